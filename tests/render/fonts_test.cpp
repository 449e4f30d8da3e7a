// fonts_test.cpp - the converted code page 437 glyph tables.
#include "platform/host/frontends/fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace {

// One glyph table of fonts.h seen through its height.
struct FontCase {
    const char*    Name;
    int            Height;  // pixel rows a glyph
    const uint8_t* Rows;    // 256 glyphs, Height bytes each
};

const FontCase Fonts[] = {
    {"8x8", 8, &Cp437Font8x8[0][0]},
    {"8x16", 16, &Cp437Font8x16[0][0]},
};

// Names the case in test output instead of its bytes.
void PrintTo(const FontCase& f, std::ostream* os) { *os << f.Name; }

const uint8_t* Glyph(const FontCase& f, int code) { return f.Rows + code * f.Height; }

int LitPixels(const FontCase& f, int code)
{
    int n = 0;
    for (int y = 0; y < f.Height; y++)
        for (uint8_t b = Glyph(f, code)[y]; b; b &= (uint8_t)(b - 1)) n++;
    return n;
}

// Runs of lit pixels in a row, left to right.
struct PixelRun {
    int Start, Length;
};
int Runs(uint8_t row, PixelRun* runs)
{
    int n = 0;
    for (int x = 0; x < 8;) {
        if (!(row & (0x80 >> x))) {
            x++;
            continue;
        }
        int start = x;
        while (x < 8 && (row & (0x80 >> x))) x++;
        runs[n++] = {start, x - start};
    }
    return n;
}

class Font : public ::testing::TestWithParam<FontCase> {};

// Only the blanks 00h, 20h and FFh (no-break space) are empty; every other
// glyph has pixels and is unlike every other glyph, so no character was
// left blank or given another character's picture.
TEST_P(Font, GlyphsAreAllDifferent)
{
    const FontCase& f = GetParam();
    for (int code = 0; code < 256; code++) {
        bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
        int  lit = LitPixels(f, code);
        if (blank)
            EXPECT_EQ(lit, 0) << f.Name << " " << std::hex << code << "h: expected blank, got " << lit << " pixels";
        else
            EXPECT_GT(lit, 0) << f.Name << " " << std::hex << code << "h: expected pixels, got a blank glyph";
    }
    for (int a = 0; a < 256; a++)
        for (int b = a + 1; b < 256; b++) {
            if (LitPixels(f, a) == 0 && LitPixels(f, b) == 0) continue;
            EXPECT_NE(std::memcmp(Glyph(f, a), Glyph(f, b), f.Height), 0)
                << f.Name << ": expected different glyphs, got the same for " << std::hex << a << "h and " << b << "h";
        }
}

// 10h and 11h are solid triangles pointing right and left (text cursors use
// them): each row one run anchored at the left (10h) or right (11h) edge of
// the shape, widening to one widest row and narrowing again.
TEST_P(Font, TrianglesPointBothWays)
{
    const FontCase& f = GetParam();
    for (int code : {0x10, 0x11}) {
        bool right = code == 0x10;
        int  anchor = -1, widest = 0, phase = 0, previous = 0;
        for (int y = 0; y < f.Height; y++) {
            PixelRun runs[8];
            int      n = Runs(Glyph(f, code)[y], runs);
            if (n == 0) continue;
            ASSERT_EQ(n, 1) << f.Name << " " << std::hex << code << "h row " << std::dec << y
                            << ": expected one solid run, got " << n;
            int edge = right ? runs[0].Start : runs[0].Start + runs[0].Length;
            if (anchor < 0) anchor = edge;
            EXPECT_EQ(edge, anchor) << f.Name << " " << std::hex << code << "h row " << std::dec << y
                                    << ": expected the run to start at the same edge " << anchor << ", got " << edge;
            int w = runs[0].Length;
            if (phase == 0 && w < previous) phase = 1;
            if (phase == 1) {
                EXPECT_LE(w, previous) << f.Name << " " << std::hex << code << "h row " << std::dec << y
                                       << ": expected the triangle to narrow, got width " << w << " after " << previous;
            }
            if (w > widest) widest = w;
            previous = w;
        }
        EXPECT_GE(widest, 6) << f.Name << " " << std::hex << code << "h: expected a row at least 6 wide, got " << widest;
        EXPECT_EQ(phase, 1) << f.Name << " " << std::hex << code << "h: expected rows widening then narrowing";
    }
}

// An A: one narrow run at its top, a crossbar of at least 5 pixels below
// that, and two legs on its bottom row.
TEST_P(Font, LetterALooksLikeAnA)
{
    const FontCase& f = GetParam();
    const uint8_t*  g = Glyph(f, 'A');
    int             top = 0, bottom = f.Height - 1;
    while (top < f.Height && !g[top]) top++;
    while (bottom > top && !g[bottom]) bottom--;
    PixelRun runs[8];
    ASSERT_EQ(Runs(g[top], runs), 1) << f.Name << ": expected one run on the top row of A";
    EXPECT_LE(runs[0].Length, 4) << f.Name << ": expected a narrow apex, got " << runs[0].Length << " pixels";
    bool crossbar = false;
    for (int y = top + 1; y < bottom; y++)
        if (Runs(g[y], runs) == 1 && runs[0].Length >= 5) crossbar = true;
    EXPECT_TRUE(crossbar) << f.Name << ": expected a crossbar row of at least 5 pixels in A";
    EXPECT_EQ(Runs(g[bottom], runs), 2) << f.Name << ": expected two legs on the bottom row of A";
}

// The block elements: the full block lit everywhere, the left and right
// halves on their half only, the upper half full rows from the top and the
// lower half full rows from the bottom, each about half the rows and never
// on the same row; the shades darkening from B0h to B2h.
TEST_P(Font, BlocksCoverTheirPart)
{
    const FontCase& f = GetParam();
    int             h = f.Height, upperRows = 0, lowerRows = 0;
    for (int y = 0; y < h; y++) {
        uint8_t upper = Glyph(f, 0xDF)[y], lower = Glyph(f, 0xDC)[h - 1 - y];
        EXPECT_EQ(Glyph(f, 0xDB)[y], 0xFF) << f.Name << " DBh row " << y;
        EXPECT_EQ(Glyph(f, 0xDD)[y], 0xF0) << f.Name << " DDh row " << y;
        EXPECT_EQ(Glyph(f, 0xDE)[y], 0x0F) << f.Name << " DEh row " << y;
        EXPECT_TRUE(upper == 0xFF ? upperRows == y : upper == 0x00)
            << f.Name << " DFh row " << y << ": expected full rows from the top, then empty ones";
        EXPECT_TRUE(lower == 0xFF ? lowerRows == y : lower == 0x00)
            << f.Name << " DCh row " << h - 1 - y << ": expected full rows from the bottom, then empty ones";
        if (upper == 0xFF) upperRows++;
        if (lower == 0xFF) lowerRows++;
    }
    EXPECT_NEAR(upperRows, h / 2, 1) << f.Name << ": expected DFh to cover about half the rows";
    EXPECT_NEAR(lowerRows, h / 2, 1) << f.Name << ": expected DCh to cover about half the rows";
    EXPECT_LE(upperRows + lowerRows, h) << f.Name << ": expected DFh and DCh on different rows";
    EXPECT_LT(LitPixels(f, 0xB0), LitPixels(f, 0xB1)) << f.Name << ": expected B0h lighter than B1h";
    EXPECT_LT(LitPixels(f, 0xB1), LitPixels(f, 0xB2)) << f.Name << ": expected B1h lighter than B2h";
}

INSTANTIATE_TEST_SUITE_P(, Font, ::testing::ValuesIn(Fonts),
                         [](const ::testing::TestParamInfo<FontCase>& info) {
                             return std::string(info.param.Height == 8 ? "Font8x8" : "Font8x16");
                         });

}  // namespace
