// render_test.cpp - the screen as the user sees it: text cells, colours,
// blinking, the hardware and the driver's cursors, graphics with the
// driver's masks, and PNG snapshots.
//
// Index
//   [SECTION] The machine
//   [SECTION] Text cells
//   [SECTION] Hardware cursor
//   [SECTION] The driver's text cursors
//   [SECTION] Graphics
//   [SECTION] PNG
#include "platform/host/frontends/render.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/bios.h"
#include "platform/video.h"
#include "platform/host/frontends/fonts.h"
#include "png_read.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// [SECTION] The machine

enum : uint32_t {
    Black = 0x000000,
    Blue = 0x0000AA,
    Brown = 0xAA5500,
    LightGray = 0xAAAAAA,
    Red = 0xAA0000,
    Yellow = 0xFFFF55,
    White = 0xFFFFFF,
    LightRed = 0xFF5555
};

class Render : public ::testing::Test {
  protected:
    static VpcImage* Image;  // 1.3 MB: one for the whole suite

    static void SetUpTestSuite() { Image = new VpcImage; }
    static void TearDownTestSuite()
    {
        delete Image;
        Image = nullptr;
    }

    void SetUp() override { Boot(AdapterVga, 3); }

    // VpcCfg for a headless machine with a two-button mouse, then power-on.
    static void Boot(uint8_t adapter, uint8_t textMode, uint8_t rows = 25)
    {
        VpcCfg = VpcDefaultConfig;
        VpcCfg.Adapter = adapter;
        VpcCfg.TextMode = textMode;
        VpcCfg.TextRows = rows;
        VpcCfg.HeapSize = 32768;
        VpcBoot();
        SetTick(0);
    }

    static void SetTick(uint16_t tick) { FarWriteWord(BiosPtr(BiosTickLow), tick); }

    // A cell of the shown page in the current text mode.
    static void PutCell(int column, int row, uint8_t ch, uint8_t attr)
    {
        uint16_t seg = FarReadByte(BiosPtr(BiosVideoMode)) == VideoModeMonoText ? VideoSegmentMono : VideoSegmentColorText;
        uint16_t columns = FarReadWord(BiosPtr(BiosColumns));
        uint16_t offset = (uint16_t)(FarReadWord(BiosPtr(BiosPageStart)) + 2 * (row * columns + column));
        FarWriteWord(MakeFarPtr(seg, offset), (uint16_t)(attr << 8 | ch));
    }

    static MouseRegs Driver(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, void* buffer = nullptr)
    {
        MouseRegs r = {ax, bx, cx, dx, 0, 0};
        CallMouseDriver(&r, buffer);
        return r;
    }
    // Reset, show and place the driver's cursor at driver coordinates (x, y).
    static void ShowPointerAt(int16_t x, int16_t y)
    {
        Driver(0x00);
        Driver(0x01);
        Driver(0x04, 0, (uint16_t)x, (uint16_t)y);
    }

    static uint32_t Pixel(int x, int y) { return Image->Pixels[y * Image->Width + x]; }

    // Compares a rendered cell with a glyph drawn in fore on back, row by row.
    static void ExpectCell(int column, int row, int cellHeight, const uint8_t* glyph, uint32_t fore, uint32_t back,
                           const char* what)
    {
        for (int y = 0; y < cellHeight; y++)
            for (int x = 0; x < 8; x++) {
                uint32_t want = (glyph[y] & (0x80 >> x)) ? fore : back;
                uint32_t got = Pixel(column * 8 + x, row * cellHeight + y);
                ASSERT_EQ(got, want) << what << ": cell " << column << "," << row << " pixel " << x << "," << y
                                     << ": expected " << std::hex << want << ", got " << got;
            }
    }
    static const uint8_t* Glyph16(uint8_t ch) { return Cp437Font8x16[ch]; }
    static const uint8_t* Glyph8(uint8_t ch) { return Cp437Font8x8[ch]; }
};
VpcImage* Render::Image = nullptr;

// [SECTION] Text cells

// Each text geometry: image size, cell height and font, cell addressing.
struct TextGeometryCase {
    const char* Name;
    uint8_t     Mode;
    uint8_t     Rows;
    int16_t     Width, Height;
    int         CellHeight;
};
const TextGeometryCase TextGeometries[] = {
    {"80x25", 3, 25, 640, 400, 16},
    {"40x25", 1, 25, 320, 400, 16},
    {"80x43", 3, 43, 640, 344, 8},
    {"80x50", 3, 50, 640, 400, 8},
};

TEST_F(Render, CellsShowGlyphsInTheirColours)
{
    for (const TextGeometryCase& c : TextGeometries) {
        SCOPED_TRACE(c.Name);
        Boot(AdapterVga, c.Mode, c.Rows);
        int lastColumn = c.Width / 8 - 1, lastRow = c.Rows - 1;
        PutCell(3, 2, 'A', 0x1E);                  // yellow on blue
        PutCell(lastColumn, lastRow, 0x10, 0x4F);  // white on red, the last cell
        PutCell(0, 0, 0xDB, 0x0C);                 // light red full block
        VpcRenderScreen(Image);
        ASSERT_EQ(Image->Width, c.Width) << "expected width " << c.Width << ", got " << Image->Width;
        ASSERT_EQ(Image->Height, c.Height) << "expected height " << c.Height << ", got " << Image->Height;
        const uint8_t* (*glyph)(uint8_t) = c.CellHeight == 8 ? Glyph8 : Glyph16;
        ExpectCell(3, 2, c.CellHeight, glyph('A'), Yellow, Blue, "A");
        ExpectCell(lastColumn, lastRow, c.CellHeight, glyph(0x10), White, Red, "last cell");
        ExpectCell(0, 0, c.CellHeight, glyph(0xDB), LightRed, Black, "block");
        ExpectCell(4, 2, c.CellHeight, glyph(' '), LightGray, Black, "blank after a mode set");
    }
}

// The shown page is the one the BIOS page start names.
TEST_F(Render, TextShowsThePageAtItsStart)
{
    FarWriteWord(MakeFarPtr(VideoSegmentColorText, 0x0000), 0x0741);  // 'A' on page 0
    FarWriteWord(MakeFarPtr(VideoSegmentColorText, 0x1000), 0x0742);  // 'B' on page 1
    FarWriteWord(BiosPtr(BiosPageStart), 0x1000);
    FarWriteByte(BiosPtr(BiosActivePage), 1);
    FarWriteWord(BiosPtr(BiosCursorType), 0x2000);  // no cursor over the cell
    VpcRenderScreen(Image);
    ExpectCell(0, 0, 16, Glyph16('B'), LightGray, Black, "page 1");
}

// The cells the snapshot and the text dump share: a rows byte of 0 counts
// as 25 rows, a page reaching past the 32 KB of text memory wraps to its
// start, the software text cursor is applied and the hardware kind only
// named by its cell.
TEST_F(Render, TextCellsAreThePageAsShown)
{
    static VpcTextCells cells;
    FarWriteByte(BiosPtr(BiosRowsMinusOne), 0);
    VpcReadTextCells(&cells);
    EXPECT_EQ(80, cells.Columns);
    EXPECT_EQ(25, cells.Rows) << "expected 25 rows for a rows byte of 0, got " << cells.Rows;
    EXPECT_EQ(-1, cells.PointerColumn) << "expected no pointer cell while the driver's cursor is hidden";

    FarWriteByte(BiosPtr(BiosRowsMinusOne), 24);
    FarWriteWord(BiosPtr(BiosPageStart), 0x7F00);                     // 128 cells before the end
    FarWriteWord(MakeFarPtr(VideoSegmentColorText, 0x7F00), 0x0741);  // 'A': row 0, column 0
    FarWriteWord(MakeFarPtr(VideoSegmentColorText, 0x0000), 0x0742);  // 'B': wrapped, row 1, column 48
    VpcReadTextCells(&cells);
    EXPECT_EQ(0x0741, cells.Words[0]);
    EXPECT_EQ(0x0742, cells.Words[80 + 48]) << "expected the page to wrap to the start of text memory, got "
                                            << std::hex << cells.Words[80 + 48];

    ShowPointerAt(0, 0);
    VpcReadTextCells(&cells);
    EXPECT_EQ(0, cells.PointerColumn);
    EXPECT_EQ(0, cells.PointerRow);
    EXPECT_EQ((0x0741 & 0x77FF) ^ 0x7700, cells.Words[0]) << "expected the default masks on the pointer cell, got "
                                                          << std::hex << cells.Words[0];
    Driver(0x0A, 1, 6, 7);
    VpcReadTextCells(&cells);
    EXPECT_EQ(0, cells.PointerColumn) << "expected the hardware kind's cell named too";
    EXPECT_EQ(0x0741, cells.Words[0]) << "expected the hardware kind to leave the cell word alone";
}

// Bit 7 blinks the character (8 ticks shown, 8 hidden) and never brightens
// the background.
TEST_F(Render, BlinkBitBlinksByTheTickWord)
{
    struct {
        uint16_t Tick;
        bool     Shown;
    } ticks[] = {{0, true}, {7, true}, {8, false}, {15, false}, {16, true}};
    PutCell(5, 5, 'X', 0xCE);  // blinking yellow on red
    for (auto t : ticks) {
        SetTick(t.Tick);
        VpcRenderScreen(Image);
        std::string what = "tick " + std::to_string(t.Tick);
        ExpectCell(5, 5, 16, Glyph16(t.Shown ? 'X' : ' '), Yellow, Red, what.c_str());
    }
}

// Mode 7: normal and high intensity, underline for attribute & 7 == 1,
// reverse video for 70h, invisible for 00h, blinking like colour text.
TEST_F(Render, MonochromeAttributes)
{
    struct MonoCase {
        uint8_t  Attr;
        uint16_t Tick;
        uint32_t Fore, Back;
        bool     Underline;
    };
    const MonoCase cases[] = {
        {0x07, 0, LightGray, Black, false},
        {0x0F, 0, White, Black, false},
        {0x01, 0, LightGray, Black, true},
        {0x09, 0, White, Black, true},
        {0x70, 0, Black, LightGray, false},
        {0x00, 0, Black, Black, false},
        {0x08, 0, Black, Black, false},
        {0x87, 0, LightGray, Black, false},
        {0x87, 8, Black, Black, false},
        {0x81, 8, Black, Black, false},
    };
    Boot(AdapterHercMono, 7);
    for (const MonoCase& c : cases) {
        SCOPED_TRACE("attribute " + std::to_string(c.Attr) + " tick " + std::to_string(c.Tick));
        SetTick(c.Tick);
        PutCell(10, 10, 'H', c.Attr);
        VpcRenderScreen(Image);
        uint8_t glyph[16];
        std::memcpy(glyph, Glyph16('H'), 16);
        if (c.Underline) glyph[15] = 0xFF;
        ExpectCell(10, 10, 16, glyph, c.Fore, c.Back, "mode 7");
    }
}

// [SECTION] Hardware cursor

// Rows of a cell lit in the cursor colour, as a bit set (bit y = row y).
uint32_t CursorRows(const VpcImage* image, int column, int row, int cellHeight, uint32_t color)
{
    uint32_t rows = 0;
    for (int y = 0; y < cellHeight; y++) {
        bool full = true;
        for (int x = 0; x < 8; x++)
            full = full && image->Pixels[(row * cellHeight + y) * image->Width + column * 8 + x] == color;
        if (full) rows |= 1u << y;
    }
    return rows;
}

// The console cursor: BIOS cursor type at the active page's cursor
// position, in the cell's foreground colour; 8-line values stretched in
// 16-line cells as the VGA's cursor emulation does; blinking 4 on, 4 off.
TEST_F(Render, ConsoleCursorShowsBiosLines)
{
    struct CursorCase {
        const char* Name;
        uint8_t     Rows;
        uint16_t    Type;
        uint16_t    Tick;
        uint32_t    Lit;  // expected rows, bit y = row y
    };
    const CursorCase cases[] = {
        {"underline 25 rows", 25, 0x0607, 0, 0xC000},
        {"block 25 rows", 25, 0x0007, 0, 0xFFFF},
        {"lower half 25 rows", 25, 0x0307, 0, 0xFFC0},
        {"16-line value", 25, 0x0D0E, 0, 0x6000},
        {"underline 50 rows", 50, 0x0607, 0, 0x00C0},
        {"blink off", 25, 0x0607, 4, 0},
        {"blink on again", 25, 0x0607, 8, 0xC000},
        {"hidden by bit 5", 25, 0x2607, 0, 0},
        {"start after end", 25, 0x0703, 0, 0},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Boot(AdapterVga, 3, c.Rows);
        int cellHeight = c.Rows == 25 ? 16 : 8;
        SetTick(c.Tick);
        FarWriteWord(BiosPtr(BiosCursorType), c.Type);
        FarWriteWord(BiosPtr(BiosCursorPos), 0x0305);  // column 5, row 3
        PutCell(5, 3, ' ', 0x1E);                      // yellow on blue: the cursor is yellow
        VpcRenderScreen(Image);
        uint32_t lit = CursorRows(Image, 5, 3, cellHeight, Yellow);
        EXPECT_EQ(lit, c.Lit) << "expected cursor rows " << std::hex << c.Lit << ", got " << lit;
        EXPECT_EQ(CursorRows(Image, 4, 3, cellHeight, Yellow), 0u) << "expected no cursor beside it";
    }
}

// The cursor of the active page, not page 0's.
TEST_F(Render, ConsoleCursorFollowsThePage)
{
    FarWriteWord(BiosPtr(BiosPageStart), 0x1000);
    FarWriteByte(BiosPtr(BiosActivePage), 1);
    FarWriteWord(BiosPtr(BiosCursorPos), 0x0000);      // page 0: top left
    FarWriteWord(BiosPtr(BiosCursorPos + 2), 0x0A14);  // page 1: column 20, row 10
    VpcRenderScreen(Image);
    EXPECT_EQ(CursorRows(Image, 20, 10, 16, LightGray), 0xC000u) << "expected the cursor at page 1's position";
    EXPECT_EQ(CursorRows(Image, 0, 0, 16, LightGray), 0u) << "expected no cursor at page 0's position";
}

// [SECTION] The driver's text cursors

// The software cursor: the cell word under the pointer shown as
// (word AND screen mask) XOR cursor mask, the machine's memory untouched.
TEST_F(Render, SoftwareCursorChangesTheCell)
{
    struct SoftCase {
        const char* Name;
        bool        SetMasks;
        uint16_t    And, Xor;
        uint8_t     Ch;
        uint32_t    Fore, Back;
    };
    const SoftCase cases[] = {
        {"default masks invert the colours", false, 0, 0, 'A', Black, Brown},  // 1741h -> 6041h
        {"character and colour replaced", true, 0x0000, 0x0E2A, '*', Yellow, Black},
        {"character kept, colour replaced", true, 0x00FF, 0x4F00, 'A', White, Red},
    };
    // 80 columns: 8 driver units a cell across; 40 columns: 16.
    struct {
        uint8_t Mode;
        int     Columns, UnitsPerCell;
    } modes[] = {{3, 80, 8}, {1, 40, 16}};
    for (auto m : modes)
        for (const SoftCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + ", mode " + std::to_string(m.Mode));
            Boot(AdapterVga, m.Mode);
            PutCell(10, 4, 'A', 0x17);  // light grey on blue
            ShowPointerAt((int16_t)(10 * m.UnitsPerCell), 4 * 8);
            if (c.SetMasks) Driver(0x0A, 0, c.And, c.Xor);
            VpcRenderScreen(Image);
            ExpectCell(10, 4, 16, Glyph16(c.Ch), c.Fore, c.Back, "pointer cell");
            ExpectCell(11, 4, 16, Glyph16(' '), LightGray, Black, "next cell");
            EXPECT_EQ(FarReadWord(MakeFarPtr(VideoSegmentColorText, (uint16_t)(2 * (4 * m.Columns + 10)))), 0x1741)
                << "expected the text memory unchanged";
        }
}

TEST_F(Render, HiddenTextCursorLeavesTheCell)
{
    PutCell(10, 4, 'A', 0x17);
    ShowPointerAt(10 * 8, 4 * 8);
    Driver(0x02);
    VpcRenderScreen(Image);
    ExpectCell(10, 4, 16, Glyph16('A'), LightGray, Blue, "hidden cursor");
}

// The hardware kind: the driver's scan lines at the pointer cell, in place
// of the console cursor, shown as the BIOS cursor type is: 8-line values
// stretched in 16-line cells (tmouse's 6-7 at the bottom), taller values as
// given; start bit 5 turns it off.
TEST_F(Render, HardwareCursorShowsItsLines)
{
    struct HardwareCase {
        const char* Name;
        uint8_t     Rows;
        uint16_t    First, Last;
        uint32_t    Lit;  // expected rows at the pointer, bit y = row y
    };
    const HardwareCase cases[] = {
        {"lines 2-5 stretched", 25, 2, 5, 0x0FF0},
        {"lines 6-7 at the bottom of the cell", 25, 6, 7, 0xC000},
        {"lines 6-7 in an 8-line cell", 50, 6, 7, 0x00C0},
        {"16-line value", 25, 13, 14, 0x6000},
        {"last line beyond the cell", 25, 12, 31, 0xF000},
        {"off by start bit 5", 25, 0x22, 5, 0},
        {"start after end", 25, 9, 3, 0},
    };
    for (const HardwareCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Boot(AdapterVga, 3, c.Rows);
        int cellHeight = c.Rows == 25 ? 16 : 8;
        FarWriteWord(BiosPtr(BiosCursorPos), 0x0000);
        PutCell(30, 12, ' ', 0x1E);
        ShowPointerAt(30 * 8, 12 * 8);
        Driver(0x0A, 1, c.First, c.Last);
        VpcRenderScreen(Image);
        uint32_t lit = CursorRows(Image, 30, 12, cellHeight, Yellow);
        EXPECT_EQ(lit, c.Lit) << "expected rows " << std::hex << c.Lit << ", got " << lit;
        EXPECT_EQ(CursorRows(Image, 0, 0, cellHeight, LightGray), 0u) << "expected no console cursor while the driver's is shown";
    }
}

// Hidden, the driver's hardware cursor gives the cursor back to the console.
TEST_F(Render, HiddenHardwareShowsTheConsole)
{
    FarWriteWord(BiosPtr(BiosCursorPos), 0x0000);
    ShowPointerAt(30 * 8, 12 * 8);
    Driver(0x0A, 1, 0, 15);
    Driver(0x02);
    VpcRenderScreen(Image);
    EXPECT_EQ(CursorRows(Image, 0, 0, 16, LightGray), 0xC000u) << "expected the console cursor";
    EXPECT_EQ(CursorRows(Image, 30, 12, 16, LightGray), 0u) << "expected nothing at the pointer";
}

// [SECTION] Graphics

// Sets the driver's graphics cursor: hot spot and the two 16-row masks.
void SetGraphicsCursor(int16_t hotX, int16_t hotY, const uint16_t* screen, const uint16_t* cursor)
{
    uint16_t masks[32];
    std::memcpy(masks, screen, 32);
    std::memcpy(masks + 16, cursor, 32);
    MouseRegs r = {0x09, (uint16_t)hotX, (uint16_t)hotY, 0, 0, 0};
    CallMouseDriver(&r, masks);
}

void FillScreen(uint8_t color)
{
    std::memset(VpcScreen.Pixels, color, (size_t)VpcScreen.Width * VpcScreen.Height);
}

// Each adapter's mode: the four mask combinations per pixel, keep (AND 1,
// XOR 0), clear (0, 0), invert (1, 1), set (0, 1), with all colour bits.
TEST_F(Render, GraphicsCursorCombinesMasks)
{
    struct GraphicsCase {
        const char* Name;
        uint8_t     Adapter, Mode;
        uint8_t     Background;  // pixel value under the cursor
        uint8_t     Expect[4];   // rows 0-3: keep, clear, invert, set
    };
    const GraphicsCase cases[] = {
        {"VGA 12h", AdapterVga, 0x12, 1, {1, 0, 14, 15}},
        {"EGA64 10h", AdapterEga64, 0x10, 1, {1, 0, 2, 3}},
        {"CGA 06h", AdapterCga, 0x06, 1, {1, 0, 0, 1}},
    };
    // clang-format off
    const uint16_t screen[16] = {
        0xFFFF,  // keep
        0x0000,  // clear
        0xFFFF,  // invert
        0x0000,  // set
        0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    };
    const uint16_t cursor[16] = {
        0x0000,
        0x0000,
        0xFFFF,
        0xFFFF,
        0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    };
    // clang-format on
    for (const GraphicsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Boot(c.Adapter, 3);
        SetVideoMode(c.Mode);
        FillScreen(c.Background);
        ShowPointerAt(100, 50);
        SetGraphicsCursor(2, 1, screen, cursor);  // block at (98, 49)
        VpcRenderScreen(Image);
        ASSERT_EQ(Image->Width, VpcScreen.Width);
        ASSERT_EQ(Image->Height, VpcScreen.Height);
        for (int r = 0; r < 4; r++)
            for (int x = 98; x < 114; x++) {
                uint32_t want = VpcScreen.Palette[c.Expect[r]], got = Pixel(x, 49 + r);
                ASSERT_EQ(got, want) << "row " << r << " x " << x << ": expected " << std::hex << want << ", got " << got;
            }
        uint32_t background = VpcScreen.Palette[c.Background];
        EXPECT_EQ(Pixel(97, 49 + 2), background) << "expected the pixel left of the block untouched";
        EXPECT_EQ(Pixel(114, 49 + 2), background) << "expected the pixel right of the block untouched";
        EXPECT_EQ(Pixel(98, 48), background) << "expected the pixel above the block untouched";
        EXPECT_EQ(VpcScreen.Pixels[50 * VpcScreen.Width + 100], c.Background) << "expected the framebuffer untouched";
    }
}

// A solid white block at each edge and corner: what shows is the block cut
// by the screen, placed by the hot spot.
TEST_F(Render, GraphicsCursorClipsAtTheEdges)
{
    struct ClipCase {
        const char* Name;
        int16_t     X, Y, HotX, HotY;
        int         Left, Top, Right, Bottom;  // expected white area, inclusive
    };
    const ClipCase cases[] = {
        {"inside", 320, 240, 0, 0, 320, 240, 335, 255},
        {"hot spot in the middle", 320, 240, 8, 8, 312, 232, 327, 247},
        {"left and top edges", 0, 0, 8, 4, 0, 0, 7, 11},
        {"right and bottom edges", 639, 479, 0, 0, 639, 479, 639, 479},
        {"right edge, hot spot beyond the block", 639, 100, -4, 0, 643, 100, 639, 115},
        {"bottom left corner", 0, 479, 15, 15, 0, 464, 0, 479},
    };
    const uint16_t clear[16] = {0};
    uint16_t       set[16];
    for (uint16_t& w : set) w = 0xFFFF;
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Boot(AdapterVga, 3);
        SetVideoMode(0x12);
        ShowPointerAt(c.X, c.Y);
        SetGraphicsCursor(c.HotX, c.HotY, clear, set);
        VpcRenderScreen(Image);
        int left = 640, top = 480, right = -1, bottom = -1, count = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                if (Pixel(x, y) == White) {
                    if (x < left) left = x;
                    if (x > right) right = x;
                    if (y < top) top = y;
                    if (y > bottom) bottom = y;
                    count++;
                }
        if (c.Left > c.Right) {
            EXPECT_EQ(count, 0) << "expected nothing on the screen, got " << count << " pixels";
            continue;
        }
        EXPECT_EQ(left, c.Left);
        EXPECT_EQ(top, c.Top);
        EXPECT_EQ(right, c.Right);
        EXPECT_EQ(bottom, c.Bottom);
        EXPECT_EQ(count, (c.Right - c.Left + 1) * (c.Bottom - c.Top + 1)) << "expected a solid block";
    }
}

TEST_F(Render, HiddenGraphicsCursorNotDrawn)
{
    SetVideoMode(0x12);
    FillScreen(4);
    ShowPointerAt(320, 240);
    Driver(0x02);
    VpcRenderScreen(Image);
    for (int i = 0; i < 640 * 480; i++)
        ASSERT_EQ(Image->Pixels[i], Red) << "pixel " << i << ": expected the red screen, got " << std::hex << Image->Pixels[i];
}

// [SECTION] PNG

struct TempFile {
    std::string Path;
    TempFile()
    {
        char name[] = "/tmp/render_test_XXXXXX";
        int  fd = mkstemp(name);
        if (fd >= 0) close(fd);
        Path = name;
    }
    ~TempFile() { std::remove(Path.c_str()); }
};

TEST_F(Render, PngRoundTripKeepsEveryPixel)
{
    struct PngCase {
        const char* Name;
        bool        Graphics;
    };
    for (PngCase c : {PngCase{"text 80x25", false}, PngCase{"graphics 640x480", true}}) {
        SCOPED_TRACE(c.Name);
        Boot(AdapterVga, 3);
        if (c.Graphics) {
            SetVideoMode(0x12);
            for (int i = 0; i < 640 * 480; i++) VpcScreen.Pixels[i] = (uint8_t)((i / 7) & 15);
        } else {
            for (int i = 0; i < 80 * 25; i++) PutCell(i % 80, i / 80, (uint8_t)i, (uint8_t)(i * 7));
        }
        VpcRenderScreen(Image);
        TempFile file;
        ASSERT_TRUE(VpcWritePng(Image, file.Path.c_str()));

        PngPicture  png;
        std::string error;
        ASSERT_TRUE(ReadPng(file.Path, &png, &error)) << error;
        ASSERT_EQ(png.Width, Image->Width);
        ASSERT_EQ(png.Height, Image->Height);
        for (int i = 0; i < Image->Width * Image->Height; i++)
            ASSERT_EQ(png.Pixels[i], Image->Pixels[i]) << "pixel " << i << ": expected " << std::hex << Image->Pixels[i]
                                                       << ", got " << png.Pixels[i];
    }
}

// The writer prints nothing: its caller names the file once, with errno's cause.
TEST_F(Render, PngToBadPathFailsWithErrno)
{
    VpcRenderScreen(Image);
    testing::internal::CaptureStderr();
    errno = 0;
    bool        ok = VpcWritePng(Image, "/nonexistent-folder/snap.png");
    int         error = errno;
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok) << "expected failure for a folder that does not exist";
    EXPECT_EQ(ENOENT, error) << "expected errno ENOENT, got " << error;
    EXPECT_EQ("", message) << "expected nothing printed, got: " << message;
}

}  // namespace
