// gmouse_e2e_test.cpp - gmouse run headless: what the graphics screen shows.
#include "run_fixture.h"

#include "platform/host/frontends/fonts.h"

#include <set>
#include <string>
#include <vector>

namespace {

// VGA 640 x 480 x 16, the default adapter.
const int      MaxX = 639, MaxY = 479;
const int      StatusTextY = MaxY - 9;    // top row of the status text
const int      StatusBoxTop = MaxY - 12;  // top row of the status box frame
const uint32_t White = StandardColors[15];

std::string StatusAt(int x, int y, int mode, int type, int cursor)
{
    return "X:" + std::to_string(x) + " Y:" + std::to_string(y) + " CrtMode:" + std::to_string(mode) +
           " MouseType:" + std::to_string(type) + " Cur:" + std::to_string(cursor);
}

// Expects TEXT drawn at (x, y) between two snapshots: the glyphs' pixels in
// COLOR, every other pixel of the cells as it was (OutText draws no background).
void ExpectTextDrawn(const Snapshot& before, const Snapshot& after, int x, int y, const std::string& text, uint32_t color)
{
    for (size_t i = 0; i < text.size(); ++i)
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                int      px = x + 8 * (int)i + c, py = y + r;
                bool     set = Cp437Font8x8[(uint8_t)text[i]][r] & (0x80 >> c);
                uint32_t expected = set ? color : before.At(px, py);
                ASSERT_EQ(expected, after.At(px, py)) << "character " << i << " ('" << text[i] << "') of '" << text
                                                      << "' at pixel (" << px << ", " << py << ")";
            }
}

class GmouseRun : public ProgramRun {};

TEST_F(GmouseRun, StatusBoxNeverShrinks)
{
    RunResult run = Run("gmouse", "passes 3\nsnap a.png\nmouse 99 239\nticks 1\nsnap b.png\nkey Esc\n");
    ASSERT_EQ(0, run.exitCode) << "expected exit code 0, got " << run.exitCode << ": " << run.err;
    std::string first = StatusAt(319, 239, 18, 2, 0);
    int         width = 8 * ((int)first.size() + 5);
    Snapshot    a = Snap("a.png");
    EXPECT_EQ(first, ReadGraphText(a, 4, StatusTextY, (int)first.size(), White));
    for (int x = 0; x <= width; ++x)
        ASSERT_EQ(White, a.At(x, StatusBoxTop)) << "expected the box's top edge at x " << x;
    for (int y = StatusBoxTop; y <= MaxY; ++y) ASSERT_EQ(White, a.At(width, y)) << "right edge at y " << y;

    // X:99 is one character shorter: the box keeps its width, its inside is cleared.
    Snapshot    b = Snap("b.png");
    std::string second = StatusAt(99, 239, 18, 2, 0);
    EXPECT_EQ(second + " ", ReadGraphText(b, 4, StatusTextY, (int)first.size(), White));
    for (int y = StatusBoxTop; y <= MaxY; ++y) ASSERT_EQ(White, b.At(width, y)) << "right edge at y " << y;
    for (int x = 4 + 8 * (int)second.size(); x < width; ++x)
        for (int y = StatusBoxTop + 1; y < MaxY; ++y) ASSERT_EQ(0u, b.At(x, y)) << "inside at (" << x << ", " << y << ")";
}

TEST_F(GmouseRun, FailedRestoresLineUpAtTop)
{
    // D before any S fails; S and D then succeed and write nothing; the next D
    // fails again and its message follows the first one.
    RunResult run = Run("gmouse", "passes 3\nsnap a.png\nkey d\npasses 2\nsnap b.png\nkey S\npasses 2\nkey D\npasses 2\n"
                                  "snap c.png\nkey D\npasses 2\nsnap d.png\nkey Esc\n");
    ASSERT_EQ(0, run.exitCode) << run.err;
    const std::string message = " Restore Error ";
    Snapshot          a = Snap("a.png"), b = Snap("b.png"), c = Snap("c.png"), d = Snap("d.png");
    ExpectTextDrawn(a, b, 0, 0, message, White);
    EXPECT_TRUE(SameBlock(b, c, 8 * (int)message.size(), 0, 8 * (int)message.size()))
        << "expected a successful S and D to write nothing";
    ExpectTextDrawn(c, d, 8 * (int)message.size(), 0, message, White);
}

TEST_F(GmouseRun, ClicksStepCursorAndColour)
{
    std::string script = "passes 3\n";
    const int   clicks = 21;
    for (int k = 1; k <= clicks; ++k) script += "key R\npasses 2\nsnap r" + std::to_string(k) + ".png\n";
    script += "key Esc\n";
    RunResult run = Run("gmouse", script);
    ASSERT_EQ(0, run.exitCode) << run.err;
    for (int k = 1; k <= clicks; ++k) {
        int         cursor = k <= 18 ? k : (k == 19 ? 32767 : k - 20);  // 1..18, animated, 0, 1
        int         color = (k - 1) % 15 + 1;                           // 1..15, 1, ...
        std::string expected = StatusAt(319, 239, 18, 2, cursor);
        EXPECT_EQ(expected, ReadGraphText(Snap("r" + std::to_string(k) + ".png"), 4, StatusTextY,
                                          (int)expected.size(), StandardColors[color]))
            << "after right click " << k << ", in colour " << color;
    }
}

// gmouse reads the buttons' state once a pass: a script's click is seen only
// with a pass between its down and its up, and the next click only after a
// pass that saw the release. A right click shows in the status at once, in
// the next colour with the next cursor number.
TEST_F(GmouseRun, ScriptClickNeedsTwoPasses)
{
    struct ClickCase {
        const char* clicks;
        const char* status;  // the whole status after them
        uint32_t    color;
    };
    const ClickCase cases[] = {
        {"down right\nup right\npasses 1\n", "X:319 Y:239 CrtMode:18 MouseType:2 Cur:0", White},
        {"down right\npasses 1\nup right\npasses 1\n", "X:319 Y:239 CrtMode:18 MouseType:2 Cur:1", StandardColors[1]},
        {"down right\nticks 1\nup right\npasses 1\n", "X:319 Y:239 CrtMode:18 MouseType:2 Cur:1", StandardColors[1]},
        // The release not seen before the second press: one click.
        {"down right\npasses 1\nup right\ndown right\npasses 1\nup right\npasses 1\n",
         "X:319 Y:239 CrtMode:18 MouseType:2 Cur:1", StandardColors[1]},
        {"down right\npasses 1\nup right\npasses 1\ndown right\npasses 1\nup right\npasses 1\n",
         "X:319 Y:239 CrtMode:18 MouseType:2 Cur:2", StandardColors[2]},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.clicks);
        RunResult run = Run("gmouse", std::string("passes 1\n") + c.clicks + "snap s.png\nkey Esc\n");
        ASSERT_EQ(0, run.exitCode) << "expected exit code 0, got " << run.exitCode << ": " << run.err;
        std::string shown = ReadGraphText(Snap("s.png"), 4, StatusTextY, (int)std::string(c.status).size(), c.color);
        EXPECT_EQ(c.status, shown) << "expected the status \"" << c.status << "\", got \"" << shown << "\"";
    }
}

TEST_F(GmouseRun, AnimatedNumberShowsOnMove)
{
    RunResult run = Run("gmouse", "passes 3\nkey c\nticks 2\nsnap still.png\nmouse 330 239\nticks 1\nsnap moved.png\nkey Esc\n");
    ASSERT_EQ(0, run.exitCode) << run.err;
    std::string still = StatusAt(319, 239, 18, 2, 0), moved = StatusAt(330, 239, 18, 2, 32767);
    EXPECT_EQ(still, ReadGraphText(Snap("still.png"), 4, StatusTextY, (int)still.size(), White))
        << "expected no refresh while the pointer is still";
    EXPECT_EQ(moved, ReadGraphText(Snap("moved.png"), 4, StatusTextY, (int)moved.size(), White));
}

TEST_F(GmouseRun, EveryRunDrawsSameCircles)
{
    ASSERT_EQ(0, Run("gmouse", "passes 3\nsnap first.png\nkey Esc\n").exitCode);
    ASSERT_EQ(0, Run("gmouse", "passes 3\nsnap second.png\nkey Esc\n").exitCode);
    Snapshot first = Snap("first.png"), second = Snap("second.png");
    EXPECT_TRUE(first.pixels == second.pixels) << "expected the same picture on every run";
    size_t lit = 0;
    for (uint32_t p : first.pixels) lit += p == White;
    EXPECT_GT(lit, 5000u) << "expected fifty circles in white";
}

// The area around the pointer at the centre, wide enough for any cursor shape.
const int PointerX = 319 - 16, PointerY = 239 - 16, PointerArea = 48;

TEST_F(GmouseRun, ClickUndoesOneHideNotTwo)
{
    const struct {
        const char* hides;
        bool        visible;
    } cases[] = {
        {"key H\npasses 2\n", true},
        {"key H\npasses 2\nkey H\npasses 2\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hides);
        RunResult run = Run("gmouse", std::string("passes 3\n") + c.hides + "snap hidden.png\nkey R\npasses 3\nsnap after.png\nkey Esc\n");
        ASSERT_EQ(0, run.exitCode) << run.err;
        bool same = SameBlock(Snap("hidden.png"), Snap("after.png"), PointerX, PointerY, PointerArea);
        EXPECT_EQ(c.visible, !same) << (c.visible ? "expected the cursor shown again" : "expected the cursor still hidden");
    }
}

TEST_F(GmouseRun, AreaHidesUntilShowOrHide)
{
    // Area (159, 119)-(319, 239), outlined one pixel outside.
    RunResult run = Run("gmouse",
                        "passes 2\nmouse 400 300\npasses 2\nkey A\npasses 2\nsnap outside.png\n"
                        "mouse 250 180\npasses 2\nsnap inside.png\n"
                        "mouse 450 350\nticks 2\nsnap left.png\n"
                        "key G\npasses 2\nsnap shown.png\nkey Esc\n");
    ASSERT_EQ(0, run.exitCode) << run.err;
    Snapshot outside = Snap("outside.png"), inside = Snap("inside.png"), left = Snap("left.png"), shown = Snap("shown.png");
    EXPECT_EQ(White, outside.At(158, 118)) << "expected the area's outline";
    EXPECT_FALSE(SameBlock(outside, inside, 400, 300)) << "expected the cursor at (400, 300) before entering";
    EXPECT_TRUE(SameBlock(outside, inside, 250, 180)) << "expected no cursor inside the area";
    EXPECT_TRUE(SameBlock(inside, left, 450, 350)) << "expected the cursor still hidden after leaving the area";
    std::string status = StatusAt(450, 350, 18, 2, 0);
    EXPECT_EQ(status, ReadGraphText(left, 4, StatusTextY, (int)status.size(), White))
        << "expected the status refresh to go on while the area is on";
    EXPECT_FALSE(SameBlock(left, shown, 450, 350)) << "expected G to show the cursor again";
}

// H after the cursor vanished in the area ends the area and hides one level
// more: one G leaves it hidden, a second shows it.
TEST_F(GmouseRun, HAfterTheAreaHidesOneMore)
{
    RunResult run = Run("gmouse",
                        "passes 2\nmouse 400 300\npasses 2\nkey A\npasses 2\n"
                        "mouse 250 180\npasses 2\nmouse 450 350\npasses 2\nsnap hidden.png\n"
                        "key H\npasses 2\nkey G\npasses 2\nsnap one.png\n"
                        "key G\npasses 2\nsnap two.png\nkey Esc\n");
    ASSERT_EQ(0, run.exitCode) << run.err;
    Snapshot hidden = Snap("hidden.png"), one = Snap("one.png"), two = Snap("two.png");
    EXPECT_TRUE(SameBlock(hidden, one, 450, 350)) << "expected the cursor still hidden after H and one G";
    EXPECT_FALSE(SameBlock(hidden, two, 450, 350)) << "expected the second G to show the cursor";
}

// The pixels a 4-connected flood fill from (x, y) reaches, bounded by white.
std::vector<bool> FillRegion(const Snapshot& s, int x, int y)
{
    std::vector<bool>                in((size_t)s.width * s.height, false);
    std::vector<std::pair<int, int>> todo = {{x, y}};
    while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        if (px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
        size_t i = (size_t)py * s.width + px;
        if (in[i] || s.At(px, py) == White) continue;
        in[i] = true;
        todo.push_back({px + 1, py});
        todo.push_back({px - 1, py});
        todo.push_back({px, py + 1});
        todo.push_back({px, py - 1});
    }
    return in;
}

// Pixels the test does not compare: the status box and the centre cursor.
bool Ignored(int x, int y)
{
    return y >= StatusBoxTop - 1 || (x >= PointerX && x < PointerX + PointerArea && y >= PointerY && y < PointerY + PointerArea);
}

TEST_F(GmouseRun, LeftClickFillsUpToCircles)
{
    ASSERT_EQ(0, Run("gmouse", "passes 3\nsnap base.png\nkey Esc\n").exitCode);
    Snapshot base = Snap("base.png");
    // A closed area inside the circles, away from the status box and the cursor.
    int               fx = -1, fy = -1;
    std::vector<bool> region;
    for (int y = 20; y < 440 && fx < 0; y += 7)
        for (int x = 20; x < 620 && fx < 0; x += 7) {
            if (base.At(x, y) == White || Ignored(x, y)) continue;
            std::vector<bool> r = FillRegion(base, x, y);
            size_t            count = 0;
            bool              clear = true;
            for (int py = 0; py < base.height; ++py)
                for (int px = 0; px < base.width; ++px)
                    if (r[(size_t)py * base.width + px]) {
                        ++count;
                        clear = clear && !Ignored(px, py) && px > 0 && py > 0 && px < MaxX && py < MaxY;
                    }
            if (clear && count > 50 && count < 20000) {
                fx = x;
                fy = y;
                region = r;
            }
        }
    ASSERT_GE(fx, 0) << "expected a closed area among the circles";

    // R makes the colour 1 (blue); H afterwards takes the cursor off the picture.
    RunResult run = Run("gmouse", "passes 2\nkey R\npasses 2\nmouse " + std::to_string(fx) + " " + std::to_string(fy) +
                                      "\npasses 2\nkey L\npasses 2\nkey H\npasses 2\nsnap after.png\nkey Esc\n");
    ASSERT_EQ(0, run.exitCode) << run.err;
    Snapshot after = Snap("after.png");
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x) {
            if (region[(size_t)y * base.width + x]) {
                ASSERT_EQ(StandardColors[1], after.At(x, y)) << "expected the fill at (" << x << ", " << y << ")";
            } else if (!Ignored(x, y)) {
                ASSERT_EQ(base.At(x, y), after.At(x, y)) << "expected no change outside the area at (" << x << ", " << y << ")";
            }
        }
}

TEST_F(GmouseRun, HerculesShowsMode6)
{
    RunResult run = Run("gmouse", "passes 3\nsnap h.png\nkey Esc\n", {"VPC_ADAPTER=herc"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    Snapshot h = Snap("h.png");
    ASSERT_EQ(720, h.width);
    ASSERT_EQ(348, h.height);
    std::set<uint32_t> colors(h.pixels.begin(), h.pixels.end());
    ASSERT_EQ(2u, colors.size()) << "expected a two-colour picture";
    uint32_t    lit = *colors.begin() == 0 ? *colors.rbegin() : *colors.begin();
    std::string expected = StatusAt(359, 173, 6, 2, 0);
    EXPECT_EQ(expected, ReadGraphText(h, 4, 347 - 9, (int)expected.size(), lit));
}

TEST_F(GmouseRun, RunsWithoutAMouse)
{
    const struct {
        const char* mouse;
        int         type;
    } cases[] = {{"none", 0}, {"iret", 0}, {"status=0", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mouse);
        RunResult run = Run("gmouse", "passes 3\nsnap a.png\nkey S\npasses 2\nkey Right\nticks 1\nsnap b.png\nkey Esc\n",
                            {std::string("VPC_MOUSE=") + c.mouse});
        ASSERT_EQ(0, run.exitCode) << run.err;
        Snapshot a = Snap("a.png"), b = Snap("b.png");
        ExpectTextDrawn(a, b, 0, 0, " Save Error ", White);
        std::string expected = StatusAt(320, 239, 18, c.type, 0);
        EXPECT_EQ(expected, ReadGraphText(b, 4, StatusTextY, (int)expected.size(), White));
        EXPECT_TRUE(SameBlock(a, b, 320 - 16, 239 - 16, 48)) << "expected no cursor drawn without a mouse";
    }
}

TEST_F(GmouseRun, NoDriverFileSaysGraphError)
{
    // The graphics driver files are in the bin folder, not in the test's own.
    RunResult run = Run("gmouse", "# gmouse stops before its first key test\n", {}, dir_);
    EXPECT_EQ(1, run.exitCode) << "expected exit code 1, got " << run.exitCode << ": " << run.err;
    EXPECT_NE(std::string::npos, run.out.find("BGI Error: Graphics not initialized (use InitGraph)\n"))
        << "expected the error line on standard output, got '" << run.out << "'";
}

}  // namespace
