// text_test.cpp - OutText and OutTextXY in the driver file's 8x8 font: the
// glyphs, the current position, sizes and clipping.
#include "graph_fixture.h"

#include "platform/host/frontends/fonts.h"

namespace {

using Text = GraphTest;

// The glyph of c in colour color over background bg, as a picture.
Picture Glyph(uint8_t c, char color, char bg)
{
    Picture p;
    for (int row = 0; row < 8; row++) {
        std::string line;
        // The highest bit of a font row is its leftmost pixel; shifting by col brings each bit to
        // 0x80 in turn. A row of 0x18 sets columns 3 and 4.
        for (int col = 0; col < 8; col++) line += (Cp437Font8x8[c][row] << col) & 0x80 ? color : bg;
        p.push_back(line);
    }
    return p;
}

TEST_F(Text, CharactersAreTheFontsGlyphs)
{
    // A background other than 0 shows that the unset pixels of a glyph leave the screen as it was.
    SetFillStyle(SolidFill, 1);
    Bar(0, 0, 100, 20);
    SetColor(14);
    OutTextXY(16, 8, "A\xDB\x01");
    EXPECT_PICTURE(Glyph('A', 'E', '1'), Snap(16, 8, 8, 8));
    EXPECT_PICTURE(Glyph(0xDB, 'E', '1'), Snap(24, 8, 8, 8));
    EXPECT_PICTURE(Glyph(0x01, 'E', '1'), Snap(32, 8, 8, 8));
    EXPECT_EQ(1, GetPixel(40, 8)) << "nothing past the text";
    EXPECT_EQ(1, GetPixel(16, 16)) << "nothing below it";
}

TEST_F(Text, OutTextAdvancesOutTextXYDoesNot)
{
    EXPECT_EQ(0, GetX());
    EXPECT_EQ(0, GetY());
    OutText(" Save Error ");
    // 12 characters of 8 pixels, the spaces included.
    EXPECT_EQ(96, GetX());
    EXPECT_EQ(0, GetY());
    OutText("X");
    EXPECT_EQ(104, GetX());
    // No colour was set, so the text is in the starting colour, 15.
    EXPECT_PICTURE(Glyph('X', 'F', '.'), Snap(96, 0, 8, 8));
    OutTextXY(300, 300, "Hello");
    EXPECT_EQ(104, GetX());
    MoveTo(10, 200);
    OutText("");
    EXPECT_EQ(10, GetX());
    OutText("ab");
    EXPECT_EQ(26, GetX());
    EXPECT_EQ(200, GetY());
    // The second character starts one cell on from MoveTo's column, 10 + 8 = 18.
    EXPECT_PICTURE(Glyph('b', 'F', '.'), Snap(18, 200, 8, 8));
}

TEST_F(Text, SizesAreEightPixelsACharacter)
{
    EXPECT_EQ(0, TextWidth(""));
    EXPECT_EQ(8, TextWidth("X"));
    EXPECT_EQ(8 * 255, TextWidth(std::string(255, 'x').c_str()));
    EXPECT_EQ(8, TextHeight("X"));
    // The height is that of the font, whatever the text.
    EXPECT_EQ(8, TextHeight(""));
}

TEST_F(Text, AtTheEdgesShowsItsOnScreenPart)
{
    SetColor(15);
    OutTextXY(636, 476, "\xDB\xDB");  // a full block: every pixel of the cell is set
    // The first cell shows its left 4 columns and top 4 rows; the second would start at 644, off
    // the screen. Row 475 is included to show nothing is drawn above.
    EXPECT_PICTURE(Picture({"....", "FFFF", "FFFF", "FFFF", "FFFF"}), Snap(636, 475, 4, 5));
    EXPECT_EQ(0, GetPixel(0, 477)) << "nothing wraps to the next row";
    // Columns -4..3 and rows -5..2 leave 4 columns and 3 rows visible.
    OutTextXY(-4, -5, "\xDB");
    EXPECT_PICTURE(Picture({"FFFF.", "FFFF.", "FFFF.", "....."}), Snap(0, 0, 5, 4));
    // Even the third cell ends far left of column 0, and the next call starts beyond column 639.
    OutTextXY(-20000, 100, "\xDB\xDB\xDB");
    OutTextXY(700, 100, "\xDB");
    EXPECT_EQ(0, GetPixel(0, 100));
}

}  // namespace
