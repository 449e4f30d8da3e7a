// boot_video_test.cpp - the machine after boot, video mode sets, the clock.
#include "platform/host/machine/vpc.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/int33.h"
#include "platform/bios.h"
#include "platform/vectors.h"
#include "platform/video.h"

#include <gtest/gtest.h>

namespace {

// These two read the BIOS data area through far memory, as a program in the machine would, so the
// tests check what boot and mode sets wrote there and not the host's own copy in VpcCfg or
// VpcScreen.
uint8_t  Byte(uint16_t offset) { return FarReadByte(BiosPtr(offset)); }
uint16_t Word(uint16_t offset) { return FarReadWord(BiosPtr(offset)); }

// Boots a machine of the given adapter and text mode; the default one after.
class Machine : public ::testing::Test {
  protected:
    void SetUp() override { Saved = VpcCfg; }
    void TearDown() override
    {
        // The configuration goes back before the boot, because VpcBoot builds the machine from
        // VpcCfg; the other way round, the next test would inherit this one's adapter.
        VpcCfg = Saved;
        VpcBoot();
    }
    // Sets just the adapter, text mode and rows; the other settings keep the values they had in
    // VpcCfg. The fields must be written before VpcBoot, which reads them.
    static void Boot(uint8_t adapter, uint8_t mode, uint8_t rows)
    {
        VpcCfg.Adapter = adapter;
        VpcCfg.TextMode = mode;
        VpcCfg.TextRows = rows;
        VpcBoot();
    }
    VpcConfig Saved;
};

struct BootCase {
    uint8_t  Adapter, Mode, Rows;
    // PageSize is the bytes of one text page, two per cell, rounded up to a multiple of 256: 80 x
    // 25 x 2 = 4000 gives 0x1000, and 80 x 43 x 2 = 6880 gives 0x1B00.
    uint16_t Columns, PageSize, CursorType, Crtc, CharHeight, Segment;
};

TEST_F(Machine, BootLeavesTextModeBiosData)
{
    // clang-format off
    const BootCase cases[] = {
        // adapter          mode rows cols page    cursor  crtc   chr  segment
        { AdapterVga,       3,  25,  80, 0x1000, 0x0607, 0x3D4, 16, 0xB800 },
        { AdapterVga,       1,  25,  40, 0x0800, 0x0607, 0x3D4, 16, 0xB800 },
        { AdapterVga,       3,  43,  80, 0x1B00, 0x0607, 0x3D4,  8, 0xB800 },
        { AdapterVga,       3,  50,  80, 0x2000, 0x0607, 0x3D4,  8, 0xB800 },
        { AdapterVga,       7,  25,  80, 0x1000, 0x0B0C, 0x3B4, 16, 0xB000 },
        { AdapterHercMono,  7,  25,  80, 0x1000, 0x0B0C, 0x3B4, 16, 0xB000 },
        { AdapterCga,       3,  25,  80, 0x1000, 0x0607, 0x3D4, 16, 0xB800 },
        { AdapterEga,       3,  43,  80, 0x1B00, 0x0607, 0x3D4,  8, 0xB800 },
    };
    // clang-format on
    for (const BootCase& c : cases) {
        // The casts make the numbers readable, as a uint8_t would be streamed as a character. The
        // trace lasts to the end of the loop body, so it names the row in every failure there.
        SCOPED_TRACE(testing::Message() << "adapter " << (int)c.Adapter << " mode " << (int)c.Mode << " rows " << (int)c.Rows);
        Boot(c.Adapter, c.Mode, c.Rows);
        EXPECT_EQ(c.Mode, Byte(BiosVideoMode)) << "mode byte";
        EXPECT_EQ(c.Columns, Word(BiosColumns)) << "columns";
        EXPECT_EQ(c.PageSize, Word(BiosPageSize)) << "page size";
        EXPECT_EQ(0, Word(BiosPageStart)) << "page start";
        // The data area holds one cursor word for each of eight pages, two bytes apart; 0 is row
        // 0, column 0.
        for (int page = 0; page < 8; page++) EXPECT_EQ(0, Word((uint16_t)(BiosCursorPos + 2 * page))) << "cursor of page " << page;
        EXPECT_EQ(c.CursorType, Word(BiosCursorType)) << "cursor scan lines";
        EXPECT_EQ(0, Byte(BiosActivePage)) << "active page";
        EXPECT_EQ(c.Crtc, Word(BiosCrtcPort)) << "CRTC port";
        EXPECT_EQ(1, Word(BiosTickLow)) << "tick word under a script";
        EXPECT_EQ(0, Word(BiosTickHigh)) << "tick high word";
        EXPECT_EQ(c.Rows - 1, Byte(BiosRowsMinusOne)) << "rows - 1";
        EXPECT_EQ(c.CharHeight, Word(BiosCharHeight)) << "character height";
        EXPECT_FALSE(VpcScreen.Graphics);
        // A text cell is 8 pixels wide in every row of the table: 80 columns make 640 pixels and
        // 40 make 320. The height follows the font, so 43 rows of 8 give 344 and 25 rows of 16
        // give 400.
        EXPECT_EQ(c.Columns * 8, VpcScreen.Width) << "text screen pixels across";
        EXPECT_EQ(c.Rows * c.CharHeight, VpcScreen.Height) << "text screen pixel rows";
        // Walks the whole 32K of text memory, beyond the page on show, expecting a blank with
        // attribute 07 in every cell. It stops at the first wrong word, or one fault could report
        // 16384 failures.
        for (uint16_t offset = 0; offset < 0x8000; offset += 2)
            if (FarReadWord(MakeFarPtr(c.Segment, offset)) != 0x0720) {
                ADD_FAILURE() << "text memory at " << std::hex << offset << ": expected 0720, got "
                              << FarReadWord(MakeFarPtr(c.Segment, offset));
                break;
            }
        EXPECT_FALSE(VpcKeyWaiting()) << "keyboard queue empty";
    }
}

TEST_F(Machine, UserTimerVectorIsAnIret)
{
    VpcBoot();
    FarPtr v = GetIntVec(0x1C);
    EXPECT_FALSE(FarIsNull(v));
    // The BIOS timer interrupt calls INT 1Ch on every tick, so the vector must lead to code that
    // returns even when no program has hooked it.
    EXPECT_EQ(IretOpcode, FarReadByte(v)) << "byte at the INT 1Ch vector";
    SetIntVec(0x1C, MakeFarPtr(0x1234, 0x5678));
    // A vector takes four bytes from address 0, offset word first: 0x1C x 4 = 0x70 holds the
    // offset and 0x72 the segment. Reading the raw memory shows that SetIntVec writes the real
    // table.
    EXPECT_EQ(0x5678, FarReadWord(MakeFarPtr(0, 0x70)));
    EXPECT_EQ(0x1234, FarReadWord(MakeFarPtr(0, 0x72)));
    EXPECT_EQ(0x1234, GetIntVec(0x1C).Segment);
    EXPECT_EQ(0x5678, GetIntVec(0x1C).Offset);
}

TEST_F(Machine, TickWordCarriesIntoHighWord)
{
    VpcBoot();
    // The last value before the carry: one tick must turn the low word to 0 and add 1 to the high
    // word.
    FarWriteWord(BiosPtr(BiosTickLow), 0xFFFF);
    VpcAdvanceTick();
    EXPECT_EQ(0, Word(BiosTickLow));
    EXPECT_EQ(1, Word(BiosTickHigh));
    VpcSyncClock();  // under a script time moves only by ticks
    EXPECT_EQ(0, Word(BiosTickLow));
}

struct ModeCase {
    uint8_t  Adapter, Mode;
    // When this is false the fields after it are 0 and are not compared, since the loop leaves the
    // row early.
    bool     Taken;  // the adapter has the mode
    bool     Graphics;
    int16_t  Width, Height;
    // ColorMask is the number of colours less one, so 15 stands for 16 colours. RowsMinusOne
    // follows from height and font: 480 / 16 = 30 rows gives 29, and 350 / 14 = 25 gives 24.
    uint8_t  ColorMask, RowsMinusOne, CharHeight;
    uint16_t Columns;
};

TEST_F(Machine, ModeSetDescribesTheScreen)
{
    // clang-format off
    const ModeCase cases[] = {
        { AdapterVga,      0x03, true,  false,   640, 400,   0, 24, 16, 80 },
        { AdapterVga,      0x01, true,  false,   320, 400,   0, 24, 16, 40 },
        { AdapterVga,      0x04, true,  true,    320, 200,   3, 24,  8, 40 },
        { AdapterVga,      0x06, true,  true,    640, 200,   1, 24,  8, 80 },
        { AdapterVga,      0x0D, true,  true,    320, 200,  15, 24,  8, 40 },
        { AdapterVga,      0x0E, true,  true,    640, 200,  15, 24,  8, 80 },
        { AdapterVga,      0x0F, true,  true,    640, 350,   1, 24, 14, 80 },
        { AdapterVga,      0x10, true,  true,    640, 350,  15, 24, 14, 80 },
        { AdapterEga64,    0x10, true,  true,    640, 350,   3, 24, 14, 80 },
        { AdapterVga,      0x11, true,  true,    640, 480,   1, 29, 16, 80 },
        { AdapterVga,      0x12, true,  true,    640, 480,  15, 29, 16, 80 },
        { AdapterVga,      0x13, true,  true,    320, 200, 255, 24,  8, 40 },
        { AdapterCga,      0x06, true,  true,    640, 200,   1, 24,  8, 80 },
        { AdapterCga,      0x12, false, false,     0,   0,   0,  0,  0,  0 },
        { AdapterCga,      0x07, false, false,     0,   0,   0,  0,  0,  0 },
        { AdapterEga,      0x12, false, false,     0,   0,   0,  0,  0,  0 },
        { AdapterEgaMono,  0x0F, true,  true,    640, 350,   1, 24, 14, 80 },
        { AdapterEgaMono,  0x10, false, false,     0,   0,   0,  0,  0,  0 },
        { AdapterHercMono, 0x06, false, false,     0,   0,   0,  0,  0,  0 },
    };
    // clang-format on
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "adapter " << (int)c.Adapter << " mode " << std::hex << (int)c.Mode);
        // These two adapters start in mono mode 7 and the others in mode 3. The same choice is the
        // mode a refused set must leave behind.
        bool mono = c.Adapter == AdapterEgaMono || c.Adapter == AdapterHercMono;
        Boot(c.Adapter, mono ? 7 : 3, 25);
        // A mark away from home, as boot leaves the cursor at 0: a mode that is taken must clear
        // it, and a refused one must leave it.
        FarWriteWord(BiosPtr(BiosCursorPos), 0x0505);
        // Read after the boot and just before the mode set, so that a difference can only come
        // from the set itself.
        uint32_t changes = VpcScreen.Changes;
        SetVideoMode(c.Mode);
        if (!c.Taken) {
            EXPECT_EQ(mono ? 7 : 3, Byte(BiosVideoMode)) << "a mode the adapter lacks leaves the mode as it was";
            EXPECT_EQ(0x0505, Word(BiosCursorPos));
            continue;
        }
        EXPECT_EQ(c.Mode, Byte(BiosVideoMode));
        EXPECT_EQ(c.Graphics, VpcScreen.Graphics);
        EXPECT_EQ(c.Width, VpcScreen.Width);
        EXPECT_EQ(c.Height, VpcScreen.Height);
        // The text rows carry 0 here as a filler, so the mask is compared for graphics modes
        // alone.
        if (c.Graphics) {
            EXPECT_EQ(c.ColorMask, VpcScreen.ColorMask) << "colour mask";
        }
        EXPECT_EQ(c.RowsMinusOne, Byte(BiosRowsMinusOne));
        EXPECT_EQ(c.CharHeight, Word(BiosCharHeight));
        EXPECT_EQ(c.Columns, Word(BiosColumns));
        EXPECT_EQ(0, Word(BiosCursorPos)) << "cursor home";
        EXPECT_NE(changes, VpcScreen.Changes) << "a mode set is a change of the screen";
        EXPECT_EQ(0x000000u, VpcScreen.Palette[0]);
    }
}

TEST_F(Machine, ModeSetsClearTheScreen)
{
    Boot(AdapterVga, 3, 25);
    SetVideoMode(0x12);
    VpcScreen.Pixels[1000] = 9;
    // Setting the mode that is already active must still clear the pixels; a shortcut for an
    // unchanged mode would leave the 9 in place. Text mode 3 is tried in the same way below.
    SetVideoMode(0x12);
    EXPECT_EQ(0, VpcScreen.Pixels[1000]);
    EXPECT_EQ(0x0000AAu, VpcScreen.Palette[1]) << "the standard blue";
    SetVideoMode(3);
    FarWriteWord(MakeFarPtr(0xB800, 0), 0x1E41);
    SetVideoMode(3);
    EXPECT_EQ(0x0720, FarReadWord(MakeFarPtr(0xB800, 0)));
}

TEST_F(Machine, ModeSetHidesTheDriversCursor)
{
    VpcBoot();
    // The first value is the driver's function number: 0 resets and 1 shows. A reset leaves the
    // driver's counter at -1, so a single show makes the cursor visible.
    MouseRegs reset = {0, 0, 0, 0, 0, 0}, show = {1, 0, 0, 0, 0, 0};
    CallMouseDriver(&reset, nullptr);
    CallMouseDriver(&show, nullptr);
    VpcDriverCursor cursor;
    VpcDriverCursorState(&cursor);
    // Without a visible cursor to begin with, the check after the mode set would pass for nothing.
    ASSERT_TRUE(cursor.Visible);
    SetVideoMode(0x12);
    // The struct is filled at the time of the call, so it has to be read again after the mode set.
    VpcDriverCursorState(&cursor);
    EXPECT_FALSE(cursor.Visible) << "a BIOS mode set hides the driver's cursor";
}

struct RowsCase {
    uint8_t Adapter, Rows;
    bool    Taken;
};

TEST_F(Machine, TextRowsFollowTheAdapter)
{
    const RowsCase cases[] = {
        {AdapterVga, 50, true},
        {AdapterVga, 43, true},
        {AdapterEga, 43, true},
        {AdapterEga, 50, false},
        {AdapterCga, 43, false},
        {AdapterVga, 30, false},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "adapter " << (int)c.Adapter << " rows " << (int)c.Rows);
        // Every row starts from 25 lines of 16-pixel characters, which is therefore what a refused
        // count must leave: 24 and 16.
        Boot(c.Adapter, 3, 25);
        SetTextRows(c.Rows);
        EXPECT_EQ(c.Taken ? c.Rows - 1 : 24, Byte(BiosRowsMinusOne));
        EXPECT_EQ(c.Taken ? 8 : 16, Word(BiosCharHeight));
        if (c.Taken) {
            // The way back must restore the tall font as well as the count, or 25 rows would stay
            // 8 pixels high.
            SetTextRows(25);
            EXPECT_EQ(24, Byte(BiosRowsMinusOne));
            EXPECT_EQ(16, Word(BiosCharHeight));
        }
    }
}

TEST_F(Machine, HerculesKeepsTheBiosModeByte)
{
    Boot(AdapterHercMono, 7, 25);
    EXPECT_EQ(AdapterHercMono, DetectAdapter());
    // Hercules graphics are switched on at the card and are not a BIOS video mode, so the mode
    // byte stays 7 throughout and VpcScreen alone tells text from graphics.
    SetHerculesGraphics(true);
    EXPECT_TRUE(VpcScreen.Graphics);
    EXPECT_TRUE(VpcScreen.Hercules);
    EXPECT_EQ(720, VpcScreen.Width);
    EXPECT_EQ(348, VpcScreen.Height);
    EXPECT_EQ(1, VpcScreen.ColorMask);
    EXPECT_EQ(7, Byte(BiosVideoMode));
    SetHerculesGraphics(false);
    EXPECT_FALSE(VpcScreen.Graphics);
    EXPECT_FALSE(VpcScreen.Hercules);
    EXPECT_EQ(7, Byte(BiosVideoMode));

    Boot(AdapterVga, 3, 25);
    // On another adapter the call must do nothing, leaving the text screen up.
    SetHerculesGraphics(true);
    EXPECT_FALSE(VpcScreen.Graphics) << "only a Hercules card has Hercules graphics";
}

TEST_F(Machine, KeyBufferHoldsFifteenKeys)
{
    VpcBoot();
    // Sixteen different codes, one more than fits. The BIOS ring has sixteen word slots and keeps
    // one free to tell full from empty; the oldest fifteen keys stay, in order, and the newest is
    // dropped.
    for (uint16_t k = 1; k <= 16; k++) VpcPushKey((uint16_t)(0x1E00 + k));
    for (uint16_t k = 1; k <= 15; k++) {
        ASSERT_TRUE(VpcKeyWaiting()) << "key " << k;
        EXPECT_EQ(0x1E00 + k, VpcTakeKey()) << "key " << k;
    }
    EXPECT_FALSE(VpcKeyWaiting()) << "the sixteenth key was lost, as in the BIOS buffer";
    // An empty buffer answers 0 at once and does not wait for a key.
    EXPECT_EQ(0, VpcTakeKey());
    // The buffer wraps around its end.
    for (int round = 0; round < 40; round++) {
        // Each round moves both ends of the ring on by one slot, so 40 rounds take them past its
        // end more than once while at most one key is held.
        VpcPushKey((uint16_t)round);
        EXPECT_EQ(round, VpcTakeKey());
    }
}

}  // namespace
