// draw_test.cpp - pixels, lines, rectangles, bars, fill patterns, circles
// and ellipses, pixel by pixel against small pictures; shapes cut by the
// screen's edges against the same shapes drawn whole.
//
// Index
//   [SECTION] Rectangles, bars, lines
//   [SECTION] Fill patterns
//   [SECTION] Circles and ellipses
#include "graph_fixture.h"

#include <functional>

namespace {

using Draw = GraphTest;

// Paints the whole screen through Bar, whose corners are inclusive, hence GetMaxX() and GetMaxY()
// with nothing added. The fill style stays at EmptyFill in colour 0 afterwards, so a test that
// fills next must call SetFillStyle again; the drawing colour is not touched.
void ClearScreen()
{
    SetFillStyle(EmptyFill, 0);
    Bar(0, 0, GetMaxX(), GetMaxY());
}

// [SECTION] Rectangles, bars, lines
TEST_F(Draw, RectangleTakesCornersInAnyOrder)
{
    const Picture expected = {
        ".......",
        ".44444.",
        ".4...4.",
        ".4...4.",
        ".44444.",
        ".......",
    };
    SetColor(4);
    Rectangle(11, 11, 15, 14);
    EXPECT_PICTURE(expected, Snap(10, 10, 7, 6));
    // Without this the second picture would match on the pixels the first Rectangle left behind,
    // even if the swapped corners drew nothing.
    ClearScreen();
    Rectangle(15, 14, 11, 11);
    EXPECT_PICTURE(expected, Snap(10, 10, 7, 6));
    ClearScreen();
    // Both corners on one pixel: the four sides collapse into a single dot.
    Rectangle(11, 11, 11, 11);
    EXPECT_PICTURE(Picture({"...", ".4.", "..."}), Snap(10, 10, 3, 3));
}

TEST_F(Draw, BarFillsInStyleWithoutOutline)
{
    SetColor(15);
    SetFillStyle(SolidFill, 3);
    // The corners come in reverse order and both count: columns 11 to 13 and rows 11 to 12 make 3
    // x 2 pixels. Drawing colour 15 would show as F if Bar drew an outline.
    Bar(13, 12, 11, 11);
    EXPECT_PICTURE(Picture({".....", ".333.", ".333.", "....."}), Snap(10, 10, 5, 4));
}

TEST_F(Draw, LinesIncludeBothEnds)
{
    SetColor(2);
    // Six columns over three rows give two pixels a row: (1,1) (2,1), (3,2) (4,2), (5,3) (6,3).
    Line(1, 1, 6, 3);
    // Drawn from right to left, so that both ends are checked in that direction too.
    Line(6, 5, 1, 5);
    const Picture expected = {
        "........",
        ".22.....",
        "...22...",
        ".....22.",
        "........",
        ".222222.",
        "........",
    };
    EXPECT_PICTURE(expected, Snap(0, 0, 8, 7));
}

TEST_F(Draw, DrawingClipsToTheScreen)
{
    SetColor(5);
    Rectangle(-3, -3, 2, 2);  // only the right and bottom sides are on the screen
    // Here the left and top sides are the visible ones: column 637 from row 477 down, and row 477
    // from column 637 to 639.
    Rectangle(637, 477, 700, 500);
    // Runs from column -10 to 10, of which columns 0 to 10 remain: eleven pixels, then a blank one
    // in the picture. The vertical line below keeps rows 0 to 5 in the same way.
    Line(-10, 100, 10, 100);
    Line(630, -5, 630, 5);
    SetFillStyle(SolidFill, 6);
    Bar(-100, 400, 1, 401);
    EXPECT_PICTURE(Picture({"..5.", "..5.", "555.", "...."}), Snap(0, 0, 4, 4));
    EXPECT_PICTURE(Picture({"....", ".555", ".5.."}), Snap(636, 476, 4, 3));
    EXPECT_PICTURE(Picture({"55555555555."}), Snap(0, 100, 12, 1));
    EXPECT_PICTURE(Picture({"5", "5", "5", "5", "5", "5", "."}), Snap(630, 0, 1, 7));
    EXPECT_PICTURE(Picture({"66.", "66."}), Snap(0, 400, 3, 2));
    // Reading outside the screen gives 0, whether before the first column or after the last.
    EXPECT_EQ(0, GetPixel(-1, 0));
    EXPECT_EQ(0, GetPixel(640, 479));
    PutPixel(-1, 5, 7);
    PutPixel(0, 480, 7);
    // A write to row 480 that was clamped to the last row instead of dropped would turn up in this
    // pixel.
    EXPECT_EQ(0, GetPixel(0, 479));
}

// [SECTION] Fill patterns
struct PatternCase {
    const char* Name;  // the test's name: the pattern's without "Fill"
    uint16_t    Pattern;
    Picture     Tile;  // 8 x 8, the pattern in colour 5 at a corner aligned to 8 pixels
};

// clang-format off
const PatternCase PatternCases[] = {
    { "Empty",      EmptyFill,      { "........", "........", "........", "........", "........", "........", "........", "........" } },
    { "Solid",      SolidFill,      { "55555555", "55555555", "55555555", "55555555", "55555555", "55555555", "55555555", "55555555" } },
    { "Line",       LineFill,       { "55555555", "55555555", "........", "........", "55555555", "55555555", "........", "........" } },
    { "LtSlash",    LtSlashFill,    { ".......5", "......5.", ".....5..", "....5...", "...5....", "..5.....", ".5......", "5......." } },
    { "Slash",      SlashFill,      { "555.....", "55.....5", "5.....55", ".....555", "....555.", "...555..", "..555...", ".555...." } },
    { "BkSlash",    BkSlashFill,    { "5555....", ".5555...", "..5555..", "...5555.", "....5555", "5....555", "55....55", "555....5" } },
    { "LtBkSlash",  LtBkSlashFill,  { "5.5..5.5", "55.5..5.", ".55.5..5", "5.55.5..", ".5.55.5.", "..5.55.5", "5..5.55.", ".5..5.55" } },
    { "Hatch",      HatchFill,      { "55555555", "5...5...", "5...5...", "5...5...", "55555555", "5...5...", "5...5...", "5...5..." } },
    { "XHatch",     XHatchFill,     { "5......5", ".5....5.", "..5..5..", "...55...", "...55...", "..5..5..", ".5....5.", "5......5" } },
    { "Interleave", InterleaveFill, { "55..55..", "..55..55", "55..55..", "..55..55", "55..55..", "..55..55", "55..55..", "..55..55" } },
    { "WideDot",    WideDotFill,    { "5.......", "........", "....5...", "........", "5.......", "........", "....5...", "........" } },
    { "CloseDot",   CloseDotFill,   { "5...5...", "........", "..5...5.", "........", "5...5...", "........", "..5...5.", "........" } },
};
// clang-format on

class Pattern : public GraphTest, public ::testing::WithParamInterface<PatternCase> {};

// Checks that the pattern's origin is the screen's corner and not the bar's: pixel (x, y) must
// show Tile[y & 7][x & 7]. The first bar has its edges on multiples of 8 and holds nine whole
// tiles; the second starts inside a tile.
TEST_P(Pattern, TiedToTheScreen)
{
    const PatternCase& c = GetParam();
    SetFillStyle(SolidFill, 9);
    Bar(0, 0, 63, 63);  // clear bits paint colour 0 over what was there
    SetFillStyle(c.Pattern, 5);
    Bar(8, 16, 31, 39);
    // Every 8 x 8 block of the bar is the tile.
    for (int16_t by = 16; by < 40; by += 8)
        for (int16_t bx = 8; bx < 32; bx += 8) EXPECT_PICTURE(c.Tile, Snap(bx, by, 8, 8)) << "block at " << bx << "," << by;
    // A bar starting off the 8-pixel grid shows the same screen-tied pattern.
    SetFillStyle(SolidFill, 9);
    Bar(0, 0, 63, 63);
    SetFillStyle(c.Pattern, 5);
    Bar(3, 5, 20, 20);
    // Columns 3 to 7 and rows 5 to 7 are the lower right part of the tile that starts at (0, 0),
    // hence substr(3, 5) of tile rows 5 to 7. For Hatch the first of these rows is ".5..."; a
    // pattern starting at the bar's own corner would give "55555".
    Picture part = Snap(3, 5, 5, 3), expected;
    for (int row = 5; row < 8; row++) expected.push_back(c.Tile[row].substr(3, 5));
    EXPECT_PICTURE(expected, part);
    EXPECT_EQ(9, GetPixel(2, 5)) << "nothing outside the bar";
}

// The prefix is empty, so the pattern's name alone tells the cases apart, as in
// TiedToTheScreen/LtSlash. Names must therefore be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, Pattern, ::testing::ValuesIn(PatternCases),
                         [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.Name); });

// [SECTION] Circles and ellipses
struct CircleCase {
    uint16_t Radius;
    Picture  Expected;  // the square of side 2 * radius + 3 around the centre
};

// Each case a picture, a row a line.
// clang-format off
const CircleCase CircleCases[] = {
    { 0, { "...",
           ".F.",
           "..." } },
    { 1, { ".....",
           "..F..",
           ".F.F.",
           "..F..",
           "....." } },
    { 2, { ".......",
           "..FFF..",
           ".F...F.",
           ".F...F.",
           ".F...F.",
           "..FFF..",
           "......." } },
    { 3, { ".........",
           "...FFF...",
           "..F...F..",
           ".F.....F.",
           ".F.....F.",
           ".F.....F.",
           "..F...F..",
           "...FFF...",
           "........." } },
    { 5, { ".............",
           "....FFFFF....",
           "...F.....F...",
           "..F.......F..",
           ".F.........F.",
           ".F.........F.",
           ".F.........F.",
           ".F.........F.",
           ".F.........F.",
           "..F.......F..",
           "...F.....F...",
           "....FFFFF....",
           "............." } },
};
// clang-format on

class Circles : public GraphTest, public ::testing::WithParamInterface<CircleCase> {};

// Sets no colour: the pictures' F relies on the drawing colour being 15 once the fixture has
// started graphics. The snapped square is one pixel wider than the circle on each side, so a stray
// pixel just outside fails as well. Radius 2 gives a 7 x 7 square from (97, 97).
TEST_P(Circles, RoundOnSquarePixels)
{
    const CircleCase& c = GetParam();
    int16_t           r = (int16_t)c.Radius;
    Circle(100, 100, c.Radius);
    EXPECT_PICTURE(c.Expected, Snap(100 - r - 1, 100 - r - 1, 2 * r + 3, 2 * r + 3));
}

INSTANTIATE_TEST_SUITE_P(, Circles, ::testing::ValuesIn(CircleCases),
                         [](const ::testing::TestParamInfo<CircleCase>& info) {
                             return "Radius" + std::to_string(info.param.Radius);
                         });

TEST_F(Draw, EllipseIsFillEllipsesOutline)
{
    SetColor(15);
    Ellipse(50, 50, 5, 3);
    const Picture outline = {
        ".............",
        "....FFFFF....",
        "..FF.....FF..",
        ".F.........F.",
        ".F.........F.",
        ".F.........F.",
        "..FF.....FF..",
        "....FFFFF....",
        ".............",
    };
    // The corner is the centre less radius and margin, 50 - 5 - 1 and 50 - 3 - 1; the size is 2 *
    // 5 + 3 by 2 * 3 + 3.
    EXPECT_PICTURE(outline, Snap(44, 46, 13, 9));
}

// The outline takes the drawing colour and the inside the fill style. The first picture has the
// same F pixels as the Ellipse test for equal radii. The later shapes lie apart from one another,
// so no clearing is needed between them.
TEST_F(Draw, FillEllipseUsesStyleAndColour)
{
    SetColor(15);
    SetFillStyle(SolidFill, 2);
    FillEllipse(50, 50, 5, 3);
    const Picture filled = {
        ".............",
        "....FFFFF....",
        "..FF22222FF..",
        ".F222222222F.",
        ".F222222222F.",
        ".F222222222F.",
        "..FF22222FF..",
        "....FFFFF....",
        ".............",
    };
    EXPECT_PICTURE(filled, Snap(44, 46, 13, 9));

    SetFillStyle(SolidFill, 4);
    FillEllipse(20, 20, 3, 1);
    EXPECT_PICTURE(Picture({".........", "..FFFFF..", ".F44444F.", "..FFFFF..", "........."}), Snap(16, 18, 9, 5));
    // Both radii zero leave one outline pixel and no inside, so the fill colour 4 must not appear.
    FillEllipse(10, 10, 0, 0);
    EXPECT_PICTURE(Picture({"...", ".F.", "..."}), Snap(9, 9, 3, 3));
    FillEllipse(10, 30, 1, 1);
    EXPECT_PICTURE(Picture({".....", "..F..", ".F4F.", "..F..", "....."}), Snap(8, 28, 5, 5));
    FillEllipse(10, 40, 2, 0);  // flat: the line through the centre
    EXPECT_PICTURE(Picture({".......", ".FFFFF.", "......."}), Snap(7, 39, 7, 3));
}

TEST_F(Draw, FillEllipseLeavesNoGapInside)
{
    // Row by row: the pixels between the outermost outline pixels are filled.
    for (uint16_t rx : {4, 9, 30, 90})
        for (uint16_t ry : {3, 10, 33}) {
            // Needed between sizes: the 4 x 33 ellipse comes just before the 9 x 3 one, and its
            // leftovers would light the pixel above the smaller shape that must be 0.
            ClearScreen();
            SetColor(15);
            // Has to follow ClearScreen, which leaves an empty fill in colour 0; the inside would
            // then count as a gap.
            SetFillStyle(SolidFill, 2);
            FillEllipse(320, 240, rx, ry);
            for (int16_t y = (int16_t)(240 - ry); y <= 240 + ry; y++) {
                // Scans inwards from both screen edges to the outermost lit pixels, which relies
                // on each row from 240 - ry to 240 + ry having one.
                int16_t left = 0, right = 639;
                while (GetPixel(left, y) == 0) left++;
                while (GetPixel(right, y) == 0) right--;
                // Columns 320 - k and 320 + k add up to 640; for rx 4 the middle row gives 316 +
                // 324.
                ASSERT_EQ(640, left + right) << "symmetric row " << y;
                for (int16_t x = left; x <= right; x++) ASSERT_NE(0, GetPixel(x, y)) << rx << "x" << ry << " at " << x << "," << y;
            }
            EXPECT_EQ(0, GetPixel(320, (int16_t)(240 - ry - 1)));
            EXPECT_EQ(15, GetPixel(320, (int16_t)(240 - ry)));
            EXPECT_EQ(15, GetPixel((int16_t)(320 + rx), 240));
            EXPECT_EQ(0, GetPixel((int16_t)(320 + rx + 1), 240));
        }
}

// A shape cut by an edge of the screen shows exactly the part of the whole
// shape that is on the screen, at every edge and corner.
struct CutCase {
    // Used in failure messages and, with '-' turned into '_', as the test's name.
    const char* Where;
    int16_t     X, Y;  // the centre, near an edge or off the screen
};

const CutCase CutCases[] = {
    {"left", 3, 240},
    {"right", 636, 240},
    {"top", 320, 2},
    {"bottom", 320, 477},
    {"top-left", -2, -1},
    {"top-right", 641, 1},
    {"bottom-left", 0, 479},
    {"bottom-right", 642, 481},
};

class Cut : public GraphTest, public ::testing::WithParamInterface<CutCase> {};

// Draws each shape whole near the middle of the screen, keeps its picture, then draws it at the
// case's centre and compares the pixels that are on the screen, offset by offset.
TEST_P(Cut, ShowsOnScreenPart)
{
    const CutCase&                              c = GetParam();
    // half must exceed the farthest reach of the shapes, 8 for the ellipse, so that the 19 x 19
    // picture holds them entirely.
    const int16_t                               cx = 320, cy = 240, half = 9;  // where the whole shape is drawn
    const std::function<void(int16_t, int16_t)> shapes[] = {
        [](int16_t x, int16_t y) { Circle(x, y, 7); },
        [](int16_t x, int16_t y) { FillEllipse(x, y, 8, 5); },
        [](int16_t x, int16_t y) { Rectangle((int16_t)(x - 6), (int16_t)(y - 4), (int16_t)(x + 6), (int16_t)(y + 4)); },
        [](int16_t x, int16_t y) { Bar((int16_t)(x - 6), (int16_t)(y - 4), (int16_t)(x + 6), (int16_t)(y + 4)); },
    };
    // Once is enough, since ClearScreen changes the fill style but not the drawing colour.
    SetColor(15);
    int index = 0;
    for (const auto& draw : shapes) {
        ClearScreen();
        SetFillStyle(HatchFill, 3);
        // The whole shape, drawn at the same place of the 8-pixel pattern grid.
        int16_t wx = (int16_t)(cx + ((c.X - cx) & 7)), wy = (int16_t)(cy + ((c.Y - cy) & 7));
        draw(wx, wy);
        Picture whole = Snap((int16_t)(wx - half), (int16_t)(wy - half), 2 * half + 1, 2 * half + 1);
        ClearScreen();
        SetFillStyle(HatchFill, 3);
        draw(c.X, c.Y);
        int drawn = 0;
        for (int dy = -half; dy <= half; dy++)
            for (int dx = -half; dx <= half; dx++) {
                int x = c.X + dx, y = c.Y + dy;
                if (x < 0 || x > 639 || y < 0 || y > 479) continue;
                char want = whole[dy + half][dx + half];
                // The same characters the pictures use: '.' for 0, then the colour as a
                // hexadecimal digit.
                char got = ".123456789ABCDEF"[GetPixel((int16_t)x, (int16_t)y)];
                ASSERT_EQ(want, got) << c.Where << " shape " << index << " at offset " << dx << "," << dy;
                drawn += got != '.';
            }
        // Guards against a comparison of blank with blank, which would pass without any shape
        // having been drawn.
        EXPECT_GT(drawn, 0) << c.Where << " shape " << index;
        index++;
    }
}

INSTANTIATE_TEST_SUITE_P(, Cut, ::testing::ValuesIn(CutCases),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                             // GoogleTest does not accept '-' in a parameter's name, so "top-left"
                             // becomes "top_left".
                             std::string name = info.param.Where;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

TEST_F(Draw, HugeRadiiDrawTheirOnScreenArcs)
{
    SetColor(15);
    // -32000 + 32300 = 300. The dark neighbours at 299 and 301 show that the arc is one pixel wide
    // there.
    Circle(-32000, 240, 32300);  // the arc passes through column 300 at the centre's row
    EXPECT_EQ(15, GetPixel(300, 240));
    EXPECT_EQ(0, GetPixel(301, 240));
    EXPECT_EQ(0, GetPixel(299, 240));
    ClearScreen();
    Circle(320, 240, 65535);  // wholly outside: nothing shows, nothing breaks
    Ellipse(320, 240, 65535, 3);
    int lit = 0;
    // In row 240 both shapes have just their ends, at columns 320 - 65535 = -65215 and 320 + 65535
    // = 65855. Cut to 16 bits these would become 321 and 319, in the middle of the screen, and the
    // count would not be zero.
    for (int16_t x = 0; x < 640; x++) lit += GetPixel(x, 240) != 0;
    EXPECT_EQ(0, lit) << "only the flat ellipse's row could show, and its ends are off the screen";
}

}  // namespace
