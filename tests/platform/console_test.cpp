// console_test.cpp - the console over the text page: placing, wrapping,
// scrolling at the last cell, colours, and reading keys.
#include "platform/host/machine/vpc.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the console on the emulated machine and checks what lands in text memory and the BIOS
// data area. Every test starts from a fresh boot in mode 3 with 25 rows. Boot can be called again
// for another screen, and it refreshes the Segment, Columns and Rows that Cell and RowText depend
// on. VpcCfg is global, so it is saved before a test and put back after it.
class Console : public ::testing::Test {
  protected:
    void SetUp() override
    {
        Saved = VpcCfg;
        Boot(3, 25);
    }
    void TearDown() override
    {
        // Restored before the boot, because VpcBoot sets the machine up from VpcCfg.
        VpcCfg = Saved;
        VpcActiveFrontend = nullptr;
        VpcBoot();
    }
    void Boot(uint8_t mode, uint8_t rows)
    {
        VpcCfg.TextMode = mode;
        VpcCfg.TextRows = rows;
        VpcBoot();
        Segment = mode == 7 ? 0xB000 : 0xB800;
        Columns = FarReadWord(BiosPtr(BiosColumns));
        Rows = FarReadByte(BiosPtr(BiosRowsMinusOne)) + 1;
    }
    uint16_t Cell(int column, int row) const
    {
        // A cell is two bytes, character low and attribute high. Column 4 of row 2 at 80 columns
        // is at (2 * 80 + 4) * 2 = 328. The offset counts from page 0.
        return FarReadWord(MakeFarPtr(Segment, (uint16_t)((row * Columns + column) * 2)));
    }
    std::string RowText(int row) const
    {
        std::string s;
        for (int c = 0; c < Columns; c++) s += (char)(Cell(c, row) & 0xFF);
        // On a blank row the search gives npos, and npos + 1 wraps to 0, so the result is an empty
        // string.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    static uint16_t Cursor() { return FarReadWord(BiosPtr(BiosCursorPos)); }  // row high, column low
    VpcConfig       Saved;
    uint16_t        Segment;
    int             Columns, Rows;
};

TEST_F(Console, WritesAtCursorInTextAttr)
{
    EXPECT_EQ(0x07, TextAttr);
    GotoXY(5, 3);
    // GotoXY takes column then row, both from 1; the BIOS word counts from 0 with the row high, so
    // (5, 3) becomes 0x0204.
    EXPECT_EQ(0x0204, Cursor());
    TextColor(14);
    WriteString("Hi");
    EXPECT_EQ(0x0E48, Cell(4, 2));
    EXPECT_EQ(0x0E69, Cell(5, 2));
    EXPECT_EQ(0x0206, Cursor());
    GotoXY(81, 1);
    GotoXY(1, 26);
    GotoXY(0, 1);
    EXPECT_EQ(0x0206, Cursor()) << "places outside the screen are ignored";
}

TEST_F(Console, TextColorKeepsBackAndBlinks)
{
    TextAttr = 0x17;
    TextColor(4);
    EXPECT_EQ(0x14, TextAttr);
    // The 16 in a colour asks for blinking, which is bit 7 of the attribute: 0x80 + background
    // 0x10 + colour 2 = 0x92.
    TextColor(16 + 2);
    EXPECT_EQ(0x92, TextAttr);
}

TEST_F(Console, ControlCharsMoveTheCursor)
{
    // The backspace only moves the cursor back onto the e; the X then replaces it.
    WriteString("abc\r\nde\bX");
    EXPECT_EQ("abc", RowText(0));
    EXPECT_EQ("dX", RowText(1));
    EXPECT_EQ(0x0102, Cursor());
}

struct ScreenCase {
    uint8_t Mode, Rows;
};

TEST_F(Console, WrapsAndScrollsAtTheEnd)
{
    const ScreenCase cases[] = {{3, 25}, {1, 25}, {7, 25}, {3, 43}, {3, 50}};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << (int)c.Mode << " rows " << (int)c.Rows);
        Boot(c.Mode, c.Rows);
        GotoXY(1, 1);
        WriteString("top row");
        GotoXY((uint8_t)Columns, 1);
        WriteString("AB");
        EXPECT_EQ('A', Cell(Columns - 1, 0) & 0xFF) << "A in the last column";
        EXPECT_EQ('B', Cell(0, 1) & 0xFF) << "B wrapped to the next row";
        EXPECT_EQ(0x0101, Cursor());

        // Leaves exactly two cells before the end of the screen, so Z fills the last one.
        GotoXY((uint8_t)(Columns - 1), (uint8_t)Rows);
        // A colour unlike the default shows that the new row is filled from TextAttr and not from
        // a fixed 0x07.
        TextAttr = 0x1F;
        WriteString("YZ");
        // Z went into the last cell, and that write scrolled the screen.
        EXPECT_EQ(0x1F59, Cell(Columns - 2, Rows - 2)) << "Y one row up";
        EXPECT_EQ(0x1F5A, Cell(Columns - 1, Rows - 2)) << "Z one row up";
        EXPECT_EQ(MakeWord((uint8_t)(Rows - 1), 0), Cursor()) << "cursor at the start of the last row";
        for (int col = 0; col < Columns; col++)
            ASSERT_EQ(0x1F20, Cell(col, Rows - 1)) << "new last row blank in TextAttr, column " << col;
        EXPECT_EQ("B", RowText(0)) << "the top row scrolled away";
        TextAttr = 0x07;
    }
}

// A rows byte of 0 (a BIOS that keeps no row count) is 25 rows, as the
// screen and the driver take it: the console places and scrolls in all 25.
TEST_F(Console, RowsByteZeroIs25Rows)
{
    FarWriteByte(BiosPtr(BiosRowsMinusOne), 0);
    GotoXY(1, 25);
    EXPECT_EQ(0x1800, FarReadWord(BiosPtr(BiosCursorPos))) << "expected the cursor on row 25, got "
                                                           << std::hex << FarReadWord(BiosPtr(BiosCursorPos));
    WriteString("last");
    EXPECT_EQ("last", RowText(24));
    EXPECT_EQ(0x0720, Cell(0, 0)) << "expected no scroll from writing on row 25";
}

TEST_F(Console, ClrScrBlanksAndHomes)
{
    WriteString("something");
    TextAttr = 0x4E;
    ClrScr();
    EXPECT_EQ(0x0000, Cursor());
    for (int r = 0; r < Rows; r++)
        for (int c = 0; c < Columns; c++) ASSERT_EQ(0x4E20, Cell(c, r)) << "cell " << c << "," << r;
}

TEST_F(Console, ActivePageIsTheOneWrittenTo)
{
    // Page 1 is made active through the BIOS fields alone. With its start at 0x1000, column 2 of
    // the first row is at 0x1002.
    FarWriteByte(BiosPtr(BiosActivePage), 1);
    FarWriteWord(BiosPtr(BiosPageStart), 0x1000);
    GotoXY(2, 1);
    WriteChar('P');
    EXPECT_EQ(0x0750, FarReadWord(MakeFarPtr(0xB800, 0x1002)));
    EXPECT_EQ(0x0720, Cell(1, 0)) << "page 0 untouched";
    // The BIOS keeps one cursor word per page, so that of page 1 is two bytes on.
    EXPECT_EQ(0x0002, FarReadWord(BiosPtr(BiosCursorPos + 2))) << "cursor of page 1";
}

TEST_F(Console, ExtendedKeysReadZeroThenScan)
{
    EXPECT_FALSE(KeyPressed());
    // The high byte is the scan code and the low byte the character. A zero character makes
    // ReadKey take two calls, 0 and then 0x48.
    VpcPushKey(0x4800);  // Up
    VpcPushKey(0x1E61);  // a
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(0, ReadKey());
    EXPECT_TRUE(KeyPressed()) << "the scan code is still to be read";
    EXPECT_EQ(0x48, (uint8_t)ReadKey());
    EXPECT_EQ('a', ReadKey());
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Console, GraphicsModeOutputIsDropped)
{
    VpcCfg.TextMode = 3;
    SetVideoMode(0x12);
    WriteString("lost");
    // A cursor still at 0 shows that the four characters did not advance it.
    EXPECT_EQ(0, FarReadWord(BiosPtr(BiosCursorPos)));
}

}  // namespace
