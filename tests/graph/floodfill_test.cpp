// floodfill_test.cpp - FloodFill against a plain 4-connected reference fill:
// regions with holes, regions touching the screen's edges, starts on the
// border, pattern fills, the fill colour already inside the region, and the
// buffers running out.
#include "graph_fixture.h"
#include "tests/dos/fills/fill_cases.h"

#include <cstring>
#include <deque>
#include <random>

namespace {

using Fill = GraphTest;

extern const uint8_t Patterns[12][8];

// The screen as a vector of pixels, row by row.
std::vector<uint8_t> Screen()
{
    return std::vector<uint8_t>(VpcScreen.Pixels, VpcScreen.Pixels + VpcScreen.Width * VpcScreen.Height);
}

// What FloodFill must leave: every pixel 4-connected to (x, y) through
// non-border pixels of the picture before the fill gets the pattern's colour
// (fill colour on set bits, 0 on clear ones).
std::vector<uint8_t> ReferenceFill(std::vector<uint8_t> pixels, int x, int y, uint8_t border, const uint8_t pattern[8],
                                   uint8_t color)
{
    const int                       w = VpcScreen.Width, h = VpcScreen.Height;
    std::vector<bool>               seen(pixels.size(), false);
    std::deque<std::pair<int, int>> queue;
    if (pixels[y * w + x] != border) {
        queue.push_back({x, y});
        seen[y * w + x] = true;
    }
    std::vector<uint8_t> out = pixels;
    while (!queue.empty()) {
        auto [px, py] = queue.front();
        queue.pop_front();
        out[py * w + px] = (pattern[py & 7] << (px & 7)) & 0x80 ? color : 0;
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (auto& n : next) {
            if (n[0] < 0 || n[0] >= w || n[1] < 0 || n[1] >= h) continue;
            int i = n[1] * w + n[0];
            if (seen[i] || pixels[i] == border) continue;
            seen[i] = true;
            queue.push_back({n[0], n[1]});
        }
    }
    return out;
}

// Fills at (x, y) and compares the whole screen with the reference fill.
void ExpectFillLikeReference(int16_t x, int16_t y, uint16_t border, uint16_t pattern, uint16_t color, const char* what)
{
    const uint8_t        solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const uint8_t*       bits = pattern == SolidFill ? solid : Patterns[pattern];
    std::vector<uint8_t> expected = ReferenceFill(Screen(), x, y, (uint8_t)border, bits, (uint8_t)color);
    SetFillStyle(pattern, color);
    FloodFill(x, y, border);
    EXPECT_EQ(grOk, GraphResult()) << what;
    std::vector<uint8_t> got = Screen();
    size_t               wrong = 0, first = 0;
    for (size_t i = 0; i < got.size(); i++)
        if (got[i] != expected[i] && wrong++ == 0) first = i;
    EXPECT_EQ(0u, wrong) << what << ": first wrong pixel at " << first % VpcScreen.Width << "," << first / VpcScreen.Width
                         << " expected " << (int)expected[first] << " got " << (int)got[first];
}

// The twelve patterns as the tests of draw_test.cpp show them, as bytes.
// clang-format off
const uint8_t Patterns[12][8] = {
    { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 },
    { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF },
    { 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00 },
    { 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80 },
    { 0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70 },
    { 0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1 },
    { 0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B },
    { 0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88 },
    { 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 },
    { 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33 },
    { 0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00 },
    { 0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00 },
};
// clang-format on

// A box in colour 15 with holes: two boxes, a circle, a ring that touches
// the outer wall, and a line of colour 4 that is not border.
void DrawBoxWithHoles()
{
    SetColor(15);
    Rectangle(10, 10, 120, 80);
    Rectangle(20, 20, 40, 30);
    Rectangle(50, 20, 52, 22);  // a hole with a one-pixel inside
    Circle(80, 50, 12);
    Circle(110, 70, 15);  // cut by the outer wall
    SetColor(4);
    Line(15, 40, 115, 40);
    SetColor(7);
    PutPixel(51, 21, 7);  // inside the small hole, must stay
}

TEST_F(Fill, LeavesHolesAndOutsideAlone)
{
    DrawBoxWithHoles();
    ExpectFillLikeReference(30, 60, 15, SolidFill, 2, "solid fill");
    EXPECT_EQ(7, GetPixel(51, 21));
    EXPECT_EQ(0, GetPixel(30, 25)) << "inside a hole";
    EXPECT_EQ(0, GetPixel(5, 5)) << "outside the box";
    EXPECT_EQ(2, GetPixel(60, 40)) << "the colour-4 line is no border";
}

TEST_F(Fill, EveryPatternFillsTheRegion)
{
    // In colour 3, and in the border colour: then the set bits turn into
    // border pixels as the fill goes.
    for (uint16_t color : {3, 15})
        for (uint16_t pattern = EmptyFill; pattern <= CloseDotFill; pattern++) {
            BootMachine();
            ASSERT_EQ(VGA, StartGraphics());
            DrawBoxWithHoles();
            std::string what = "pattern " + std::to_string(pattern) + " colour " + std::to_string(color);
            ExpectFillLikeReference(30, 60, 15, pattern, color, what.c_str());
        }
}

TEST_F(Fill, PatternOnBorderZeroKeepsRegion)
{
    // Border 0: the pattern's clear bits paint border pixels into the region
    // as the fill goes; the region is still the one the picture had before.
    for (uint16_t pattern = EmptyFill; pattern <= CloseDotFill; pattern++) {
        BootMachine();
        ASSERT_EQ(VGA, StartGraphics());
        SetFillStyle(SolidFill, 7);
        Bar(0, 0, 200, 150);
        SetColor(0);
        Rectangle(20, 20, 60, 50);
        Circle(120, 80, 25);
        Line(0, 100, 200, 140);
        std::string what = "pattern " + std::to_string(pattern) + " on border 0";
        ExpectFillLikeReference(100, 30, 0, pattern, 3, what.c_str());
    }
}

TEST_F(Fill, OwnColourInsideDoesNotStopIt)
{
    // Lines of the fill colour cut the box into parts; they are not border.
    SetColor(15);
    Rectangle(100, 100, 200, 200);
    SetColor(2);
    Line(150, 101, 150, 199);
    Line(101, 150, 199, 150);
    SetFillStyle(SolidFill, 2);
    Bar(160, 160, 190, 190);
    ExpectFillLikeReference(120, 120, 15, SolidFill, 2, "solid fill over its own colour");
    EXPECT_EQ(2, GetPixel(180, 120));
    EXPECT_EQ(2, GetPixel(120, 180));
}

TEST_F(Fill, RegionsTouchingTheScreenEdges)
{
    SetColor(15);
    Line(0, 100, 100, 0);         // cuts off the top-left corner
    Circle(639, 479, 50);         // the bottom-right corner
    Rectangle(300, -5, 340, 20);  // a box hanging from the top edge
    ExpectFillLikeReference(320, 240, 15, SolidFill, 1, "the big region");
    EXPECT_EQ(0, GetPixel(10, 10));
    EXPECT_EQ(1, GetPixel(0, 479));
    EXPECT_EQ(1, GetPixel(639, 0));
    EXPECT_EQ(0, GetPixel(320, 5));
    ExpectFillLikeReference(5, 5, 15, LtSlashFill, 6, "the top-left corner");
    ExpectFillLikeReference(638, 478, 15, SolidFill, 9, "the bottom-right corner");
    ExpectFillLikeReference(320, 0, 15, SolidFill, 12, "inside the hanging box");
}

TEST_F(Fill, TheWholeScreen)
{
    ExpectFillLikeReference(0, 0, 15, SolidFill, 5, "empty screen");
    for (int16_t y = 0; y < 480; y += 479)
        for (int16_t x = 0; x < 640; x += 639) EXPECT_EQ(5, GetPixel(x, y));
}

TEST_F(Fill, OnBorderOrOffScreenFillsNothing)
{
    DrawBoxWithHoles();
    std::vector<uint8_t> before = Screen();
    SetFillStyle(SolidFill, 2);
    FloodFill(10, 10, 15);
    FloodFill(-1, 20, 15);
    FloodFill(20, 480, 15);
    EXPECT_EQ(grOk, GraphResult());
    EXPECT_TRUE(before == Screen());
}

// gmouse's picture: a frame and fifty circles, filled in the border colour
// and in other colours, at many points.
TEST_F(Fill, CirclesInBorderAndOtherColours)
{
    std::mt19937 random(7);
    SetColor(4);
    Rectangle(0, 0, 639, 479);
    SetColor(15);
    for (int i = 0; i < 50; i++) {
        uint16_t r = (uint16_t)(10 + random() % 40);
        int16_t  x = (int16_t)(random() % 639), y = (int16_t)(random() % 479);
        Circle(x, y, r);
    }
    // x, y, colour: the big region first in another colour, then in the border's.
    const int16_t fills[][3] = {{320, 240, 1}, {5, 5, 2}, {320, 240, 15}, {100, 400, 3}, {600, 50, 15}, {200, 200, 4}};
    for (auto& f : fills) {
        std::string what = "fill at " + std::to_string(f[0]) + "," + std::to_string(f[1]) + " colour " + std::to_string(f[2]);
        ExpectFillLikeReference(f[0], f[1], 15, SolidFill, (uint16_t)f[2], what.c_str());
    }
}

// How many pixels of the screen have colour, and the last column with one
// in rows y1..y2.
struct ColourCount {
    long Pixels;
    int  LastColumn;
};
ColourCount CountColour(uint8_t colour, int y1, int y2)
{
    ColourCount count = {0, -1};
    for (int y = y1; y <= y2; y++)
        for (int x = 0; x < VpcScreen.Width; x++)
            if (VpcScreen.Pixels[y * VpcScreen.Width + x] == colour) {
                count.Pixels++;
                if (x > count.LastColumn) count.LastColumn = x;
            }
    return count;
}

TEST_F(Fill, RunningOutOfSeedsSaysNoFloodMem)
{
    // A comb: a column of border pixels at every other column below row 0;
    // row 1 alone holds 320 runs, each waiting to go down its own tooth.
    SetColor(15);
    for (int16_t x = 0; x < 640; x += 2) Line(x, 1, x, 479);
    for (uint16_t color : {3, 15}) {
        SetFillStyle(SolidFill, color);
        FloodFill(1, 0, 15);
        EXPECT_EQ(grNoFloodMem, GraphResult()) << "colour " << color;
        EXPECT_EQ(grOk, GraphResult());
        EXPECT_EQ(color, GetPixel(1, 0)) << "what was filled stays";
        if (color == 3) {
            // Row 0, then row 1's runs from the left until the 192 seeds
            // are taken: the 193rd run, at column 385, is the last painted.
            ColourCount row1 = CountColour(3, 1, 1);
            EXPECT_EQ(193, row1.Pixels) << "expected 193 runs of row 1 filled, got " << row1.Pixels;
            EXPECT_EQ(385, row1.LastColumn) << "expected the last at column 385, got " << row1.LastColumn;
        }
    }
}

TEST_F(Fill, RunsRunOutUnlessInBorderColour)
{
    // A serpentine: walls at every other column, open at the bottom and the
    // top in turn, so the region is one long path of about 150000 runs.
    SetColor(15);
    for (int16_t k = 1; k < 320; k++) Line((int16_t)(2 * k), (int16_t)(k % 2 ? 0 : 1), (int16_t)(2 * k), (int16_t)(k % 2 ? 478 : 479));
    SetFillStyle(SolidFill, 3);
    FloodFill(1, 100, 15);
    EXPECT_EQ(grNoFloodMem, GraphResult());
    EXPECT_EQ(3, GetPixel(1, 100));
    EXPECT_EQ(0, GetPixel(639, 100)) << "the far end is not reached";
    // Where it stops: the column above the start first, then the one below
    // and on along the path, 3050 pixels up to column 11.
    ColourCount filled = CountColour(3, 0, 479);
    EXPECT_EQ(3050, filled.Pixels) << "expected 3050 pixels filled, got " << filled.Pixels;
    EXPECT_EQ(11, filled.LastColumn) << "expected the fill to stop in column 11, got " << filled.LastColumn;
    EXPECT_EQ(3, GetPixel(1, 0)) << "the column above the start is filled";
    // A fill in the border colour turns each run into border as it goes: it
    // records nothing and reaches the far end.
    ExpectFillLikeReference(1, 100, 15, SolidFill, 15, "serpentine in the border colour");
    EXPECT_EQ(15, GetPixel(639, 100));
}

TEST_F(Fill, BorderKeepsOnlyTheAdapterBits)
{
    SetColor(15);
    Rectangle(10, 10, 20, 20);
    ExpectFillLikeReference(15, 15, 15, SolidFill, 1, "");  // reference first, with the masked values
    SetFillStyle(SolidFill, 2);
    FloodFill(15, 15, 0x1F);  // the same border as 15
    EXPECT_EQ(2, GetPixel(15, 15));
    EXPECT_EQ(0, GetPixel(5, 5));
}

// The cases FILLS.COM runs in DOSBox (tests/dos/fills), each written out
// pixel by pixel, on a screen of 16 colours and on two of two colours (one
// 720 pixels wide, whose right edge is elsewhere).
TEST_F(Fill, TheWrittenOutCasesOnEachAdapter)
{
    const struct {
        uint8_t Adapter, TextMode;
    } adapters[] = {{AdapterVga, 3}, {AdapterCga, 3}, {AdapterHercMono, 7}};
    for (const auto& adapter : adapters) {
        BootMachine(adapter.Adapter, adapter.TextMode);
        ASSERT_LE(0, StartGraphics()) << "adapter " << (int)adapter.Adapter;
        for (uint16_t i = 0; i < FillCaseCount; i++) {
            char message[FillMessageSize];
            EXPECT_TRUE(RunFillCase(FillCases[i], message)) << "adapter " << (int)adapter.Adapter << ": " << message;
        }
    }
}

}  // namespace
