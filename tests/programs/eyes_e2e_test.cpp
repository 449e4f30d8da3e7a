// eyes_e2e_test.cpp - eyes run headless: where the pupils are, and the colours.
#include "run_fixture.h"

#include "eyes/eyepair.h"
#include "eyes/tracking.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// One adapter's screen and the three pairs laid out on it.
struct Screen {
    const char* adapter;
    int         maxX, maxY;
    bool        twoColors;
};

const Screen Vga = {"vga", 639, 479, false};

// Pair n: left-eye centre, size and mode, as the program lays them out.
struct PairPlace {
    int     x, y, size;
    int16_t mode;
};

PairPlace PlaceOf(const Screen& s, int n)
{
    int third = s.maxX / 3, row = s.maxY / 3;
    switch (n) {
    case 0: return {third, row, 10, Log2};
    case 1: return {third * 2, row, 20, Scaled};
    default: return {s.maxX / 2, row * 2, 30, Clipped};
    }
}

// The vertical eye radius of each pair, measured in a snapshot whose target
// is (0, 0), which moves every pupil off its eye's centre column: the first
// pixel above the centre that differs from the eyeball is the outline.
void MeasureRadiusY(const Snapshot& s, const Screen& screen, int radiusY[3])
{
    for (int n = 0; n < 3; ++n) {
        PairPlace p = PlaceOf(screen, n);
        uint32_t  eye = s.At(p.x, p.y);
        int       y = p.y;
        while (y > 0 && s.At(p.x, y) == eye) --y;
        radiusY[n] = p.y - y;
    }
}

// The extent of the run of pixels that are not the eyeball's colour through
// (x, y), along one axis; its middle is the pupil's centre on that axis.
int RunMiddle(const Snapshot& s, int x, int y, int dx, int dy, uint32_t eye)
{
    if (s.At(x, y) == eye) return -1;
    int a = 0, b = 0;
    while (s.At(x + (a - 1) * dx, y + (a - 1) * dy) != eye) --a;
    while (s.At(x + (b + 1) * dx, y + (b + 1) * dy) != eye) ++b;
    return (dx ? x : y) + (a + b) / 2;
}

// The pupil's centre, found from the place where it is expected: the middle
// of the pupil's row and of its column through that place. A pupil stays
// clear of its eye's outline along both, so the runs end on eyeball.
EyePoint FindPupil(const Snapshot& s, EyePoint expected, uint32_t eye)
{
    return {(int16_t)RunMiddle(s, expected.X, expected.Y, 1, 0, eye), (int16_t)RunMiddle(s, expected.X, expected.Y, 0, 1, eye)};
}

// Expects every pupil where MapPupil puts it for the target.
void ExpectPupils(const Snapshot& snap, const Snapshot& origin, const Screen& screen, int tx, int ty)
{
    int radiusY[3];
    MeasureRadiusY(origin, screen, radiusY);
    for (int n = 0; n < 3; ++n) {
        PairPlace p = PlaceOf(screen, n);
        EyePair   pair = {};
        pair.Mode = p.mode;
        // An aspect of radiusY : 2 * size gives exactly the measured radius.
        LayOutEyePair(pair, (int16_t)p.x, (int16_t)p.y, (int16_t)p.size, (uint16_t)radiusY[n], (uint16_t)(2 * p.size));
        ASSERT_EQ(radiusY[n], pair.RadiusY);
        MapEyePair(pair, (int16_t)tx, (int16_t)ty, (int16_t)screen.maxX, (int16_t)screen.maxY);
        for (int e = 0; e < 2; ++e) {
            const EyeBox& box = pair.Eye[e];
            uint32_t      eye = origin.At(box.CentreX, box.CentreY);
            EyePoint      got = FindPupil(snap, pair.NewPupil[e], eye);
            EXPECT_TRUE(got.X == pair.NewPupil[e].X && got.Y == pair.NewPupil[e].Y)
                << screen.adapter << ", pair " << n << (e ? " right" : " left") << " eye, target (" << tx << ", " << ty
                << "): expected the pupil at (" << pair.NewPupil[e].X << ", " << pair.NewPupil[e].Y << "), got ("
                << got.X << ", " << got.Y << ")";
        }
    }
}

class EyesRun : public ProgramRun {
  protected:
    // Runs eyes with the pointer at (0, 0) and then at each target, three
    // ticks each, so that every pair has followed it; snapshots o.png, t0.png...
    RunResult RunTargets(const Screen& screen, const std::vector<std::pair<int, int>>& targets,
                         const std::vector<std::string>& env = {})
    {
        std::string script = "passes 2\nmouse 0 0\nticks 3\nsnap o.png\n";
        for (size_t i = 0; i < targets.size(); ++i)
            script += "mouse " + std::to_string(targets[i].first) + " " + std::to_string(targets[i].second) +
                      "\nticks 3\nsnap t" + std::to_string(i) + ".png\n";
        script += "key Esc\n";
        std::vector<std::string> settings = env;
        settings.push_back(std::string("VPC_ADAPTER=") + screen.adapter);
        return Run("eyes", script, settings);
    }
};

TEST_F(EyesRun, PupilsFollowInEachMode)
{
    const std::vector<std::pair<int, int>> targets = {{639, 479}, {600, 40}, {40, 440}, {300, 100}};
    RunResult                              run = RunTargets(Vga, targets);
    ASSERT_EQ(0, run.exitCode) << "expected exit code 0, got " << run.exitCode << ": " << run.err;
    Snapshot origin = Snap("o.png");
    ExpectPupils(origin, origin, Vga, 0, 0);
    for (size_t i = 0; i < targets.size(); ++i)
        ExpectPupils(Snap("t" + std::to_string(i) + ".png"), origin, Vga, targets[i].first, targets[i].second);
}

TEST_F(EyesRun, ColourSchemeOnVga)
{
    RunResult run = RunTargets(Vga, {});
    ASSERT_EQ(0, run.exitCode) << run.err;
    Snapshot o = Snap("o.png");
    int      radiusY[3];
    MeasureRadiusY(o, Vga, radiusY);
    const struct {
        uint8_t eye, outline;
    } colors[3] = {{15, 6}, {0, 15}, {4, 2}};
    for (int n = 0; n < 3; ++n) {
        PairPlace p = PlaceOf(Vga, n);
        EXPECT_EQ(StandardColors[colors[n].eye], o.At(p.x, p.y)) << "pair " << n << " eyeball";
        EXPECT_EQ(StandardColors[colors[n].outline], o.At(p.x, p.y - radiusY[n])) << "pair " << n << " outline";
    }
    std::set<uint32_t> background;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) background.insert(o.At(x + 600, y + 440));
    EXPECT_EQ((std::set<uint32_t>{StandardColors[0], StandardColors[1]}), background)
        << "expected the close-dot background in blue";
}

TEST_F(EyesRun, TwoColoursOnOtherAdapters)
{
    const Screen screens[] = {{"cga", 639, 199, true}, {"herc", 719, 347, true}, {"ega64", 639, 349, true}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.adapter);
        const std::vector<std::pair<int, int>> targets = {{screen.maxX, screen.maxY}, {screen.maxX - 30, 10}};
        RunResult                              run = RunTargets(screen, targets);
        ASSERT_EQ(0, run.exitCode) << run.err;
        Snapshot origin = Snap("o.png");
        ASSERT_EQ(screen.maxX + 1, origin.width);
        ASSERT_EQ(screen.maxY + 1, origin.height);
        std::set<uint32_t> colors(origin.pixels.begin(), origin.pixels.end());
        EXPECT_EQ(2u, colors.size()) << "expected two colours";
        PairPlace first = PlaceOf(screen, 0), second = PlaceOf(screen, 1);
        EXPECT_NE(origin.At(first.x, first.y), origin.At(second.x, second.y))
            << "expected pair 0's eyeball lit and pair 1's dark";
        for (size_t i = 0; i < targets.size(); ++i)
            ExpectPupils(Snap("t" + std::to_string(i) + ".png"), origin, screen, targets[i].first, targets[i].second);
    }
}

TEST_F(EyesRun, NoMouseLooksAtFixedPosition)
{
    ASSERT_EQ(0, RunTargets(Vga, {}).exitCode);
    Snapshot origin = Snap("o.png");
    // The library's position without a driver is (0, 0); with a driver that
    // finds no mouse it is half the window, (319, 239).
    const struct {
        const char* mouse;
        int         x, y;
    } cases[] = {{"none", 0, 0}, {"iret", 0, 0}, {"status=0", 319, 239}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mouse);
        RunResult run = Run("eyes", "passes 2\nticks 3\nsnap m.png\nkey Esc\n", {std::string("VPC_MOUSE=") + c.mouse});
        ASSERT_EQ(0, run.exitCode) << run.err;
        ExpectPupils(Snap("m.png"), origin, Vga, c.x, c.y);
    }
}

TEST_F(EyesRun, NoDriverFileSaysGraphError)
{
    RunResult run = Run("eyes", "# eyes stops before its first key test\n", {}, dir_);
    EXPECT_EQ(1, run.exitCode) << "expected exit code 1, got " << run.exitCode << ": " << run.err;
    EXPECT_EQ("GraphError:-3\n", run.out);
}

}  // namespace
