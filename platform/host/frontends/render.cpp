// render.cpp - the screen as the user sees it.
//
// Index
//   [SECTION] Colours and timing
//   [SECTION] Text modes
//   [SECTION] Cursors of text modes
//   [SECTION] Graphics modes
//   [SECTION] The whole screen
//
// The renderer reads the machine as the video hardware would: text modes
// from the BIOS data area (mode, columns, rows, character height, page
// start, cursor) and the text pages in emulated memory, graphics modes from
// VpcScreen. The driver's mouse cursor is drawn over the result as the
// driver itself would draw it, without changing the machine's memory.
//
// Blinking follows the BIOS tick word (0040:006C, 18.2 a second): blinking
// characters (attribute bit 7, the BIOS default of blink rather than bright
// backgrounds) show for 8 ticks and hide for 8; the hardware cursor, like
// the VGA's, blinks twice as fast: 4 ticks on, 4 off. Both are on while
// bit 3 (characters) or bit 2 (cursor) of the tick word is clear, so a
// script run, which starts at tick 1, begins with both on.
#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include "platform/host/frontends/render.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/bios.h"
#include "platform/host/frontends/fonts.h"

#include <cstdio>
#include <cstring>

// [SECTION] Colours and timing

// Text colours come from the palette the mode set left in VpcScreen (the
// 16 standard colours); mode 7 shows its attributes in three of them.
enum {
    MonoBlack = 0,   // palette entry: mode 7 off
    MonoNormal = 7,  // palette entry: mode 7 normal intensity
    MonoBright = 15  // palette entry: mode 7 high intensity
};

static uint16_t BiosWord(uint16_t offset) { return FarReadWord(BiosPtr(offset)); }
static uint8_t  BiosByte(uint16_t offset) { return FarReadByte(BiosPtr(offset)); }

// [SECTION] Text modes

// What the renderer needs of the text screen, read from the BIOS data area.
struct TextLayout {
    bool     Mono;        // mode 7: monochrome attributes, text at B000h
    int16_t  Columns;     // cells across (0040:004A), 1..VpcMaxWidth / 8
    int16_t  Rows;        // cells down (0040:0084 + 1, 25 when that byte is 0)
    int16_t  CellHeight;  // pixel rows a cell: 8 with 8-line characters, else 16
    uint32_t Base;        // linear address of the text memory (B0000h or B8000h)
    uint16_t PageStart;   // offset of the shown page in it (0040:004E)
};

static TextLayout ReadTextLayout()
{
    TextLayout t;
    t.Mono = BiosByte(BiosVideoMode) == VideoModeMonoText;
    t.Columns = (int16_t)BiosWord(BiosColumns);
    if (t.Columns < 1) t.Columns = 80;
    if (t.Columns > VpcMaxWidth / 8) t.Columns = VpcMaxWidth / 8;
    t.Rows = VpcTextRows();
    t.CellHeight = BiosWord(BiosCharHeight) <= 8 ? 8 : 16;
    if (t.Rows > VpcMaxHeight / t.CellHeight) t.Rows = (int16_t)(VpcMaxHeight / t.CellHeight);
    t.Base = t.Mono ? (uint32_t)VideoSegmentMono << 4 : (uint32_t)VideoSegmentColorText << 4;
    t.PageStart = BiosWord(BiosPageStart);
    return t;
}

// The cell word (attribute high, character low) at a column and row of the
// shown page; the 32 KB of text memory wrap around as on the adapter.
static uint16_t CellWord(const TextLayout& t, int column, int row)
{
    uint32_t a = t.Base + ((t.PageStart + 2u * (uint32_t)(row * t.Columns + column)) & 0x7FFFu);
    return (uint16_t)(VpcMemory[a] | VpcMemory[a + 1] << 8);
}

// Foreground and background of an attribute, blinking applied, and whether
// the cell is underlined (mode 7 only).
struct CellColors {
    uint32_t Fore, Back;
    bool     Underline;
};

static CellColors AttributeColors(uint8_t attr, bool mono, bool blinkOn)
{
    uint8_t    fore, back;
    CellColors c;
    c.Underline = false;
    if (!mono) {
        fore = attr & 0x0F;
        back = (attr >> 4) & 0x07;
    } else if ((attr & 0x77) == 0x00) {  // invisible: 00h, 08h, 80h, 88h
        fore = back = MonoBlack;
    } else if ((attr & 0x77) == 0x70) {  // reverse video
        fore = MonoBlack;
        back = MonoNormal;
    } else {
        fore = (attr & 0x08) ? MonoBright : MonoNormal;
        back = MonoBlack;
        c.Underline = (attr & 0x07) == 0x01;
    }
    if ((attr & 0x80) && !blinkOn) {  // the blink phase off: only the background shows
        fore = back;
        c.Underline = false;
    }
    c.Fore = VpcScreen.Palette[fore];
    c.Back = VpcScreen.Palette[back];
    return c;
}

static void DrawCell(VpcImage* out, const TextLayout& t, int column, int row, uint16_t word, bool blinkOn)
{
    uint8_t        ch = (uint8_t)word, attr = (uint8_t)(word >> 8);
    CellColors     c = AttributeColors(attr, t.Mono, blinkOn);
    const uint8_t* glyph = t.CellHeight == 8 ? Cp437Font8x8[ch] : Cp437Font8x16[ch];
    for (int y = 0; y < t.CellHeight; y++) {
        uint8_t bits = glyph[y];
        if (c.Underline && y == t.CellHeight - 1) bits = 0xFF;
        uint32_t* p = out->Pixels + (row * t.CellHeight + y) * out->Width + column * 8;
        for (int x = 0; x < 8; x++)
            p[x] = (bits & (0x80 >> x)) ? c.Fore : c.Back;
    }
}

// [SECTION] Cursors of text modes

// Fills scan lines first..last (cell lines, clipped to the cell) of a cell
// in the foreground colour of its attribute, as the CRTC's cursor does; a
// first line above the last shows nothing, as on the EGA and VGA.
static void DrawCursorLines(VpcImage* out, const TextLayout& t, int column, int row, int first, int last,
                            uint8_t attr)
{
    if (column < 0 || column >= t.Columns || row < 0 || row >= t.Rows) return;
    if (last > t.CellHeight - 1) last = t.CellHeight - 1;
    if (first < 0) first = 0;
    uint32_t color = VpcScreen.Palette[t.Mono ? (uint8_t)MonoNormal : attr & 0x0F];
    for (int y = first; y <= last; y++) {
        uint32_t* p = out->Pixels + (row * t.CellHeight + y) * out->Width + column * 8;
        for (int x = 0; x < 8; x++) p[x] = color;
    }
}

// Scan lines as the VGA shows them (start bit 5 off, both 0..31) at
// cells of t: lines given for an 8-line cell (both below 8) are stretched
// to a taller cell, as the VGA BIOS's cursor emulation does: in proportion
// (0007h, the block, fills the cell; 0307h the lower half), except that a
// two-line cursor stays two lines at its stretched end line (0607h shows
// as the last two lines of the cell). False when bit 5 hides the cursor.
static bool ShownCursorLines(const TextLayout& t, uint16_t start, uint16_t end, int* first, int* last)
{
    if (start & 0x20) return false;
    *first = start & 0x1F;
    *last = end & 0x1F;
    if (t.CellHeight > 8 && *first < 8 && *last < 8) {
        int h = t.CellHeight;
        *first = *last == *first + 1 ? (*last + 1) * h / 8 - 2 : *first * h / 8;
        *last = (*last + 1) * h / 8 - 1;
    }
    return true;
}

// The console cursor: the BIOS cursor type (start line 0061h, end line
// 0060h) at the cursor position of the active page.
static void DrawConsoleCursor(VpcImage* out, const TextLayout& t, const uint16_t* cells)
{
    uint16_t type = BiosWord(BiosCursorType);
    int      first, last;
    if (!ShownCursorLines(t, type >> 8, type & 0xFF, &first, &last)) return;
    uint16_t pos = BiosWord((uint16_t)(BiosCursorPos + 2 * (BiosByte(BiosActivePage) & 7)));
    int      column = pos & 0xFF, row = pos >> 8;
    if (column >= t.Columns || row >= t.Rows) return;
    DrawCursorLines(out, t, column, row, first, last, (uint8_t)(cells[row * t.Columns + column] >> 8));
}

// [SECTION] Graphics modes

// The driver's graphics cursor over the framebuffer's colours: each pixel
// of the 16x16 block keeps its value where the screen mask bit is 1 (AND
// with all colour bits) and clears it where 0, then inverts all colour bits
// (XOR with the highest colour) where the cursor mask bit is 1. The hot
// spot sits on the pointer's pixel; the block is clipped to the screen.
// Masks are one bit a pixel in every mode.
static void DrawGraphicsCursor(VpcImage* out, const VpcDriverCursor& cur)
{
    uint8_t all = VpcScreen.ColorMask;
    int     left = cur.PixelX - cur.HotX, top = cur.PixelY - cur.HotY;
    for (int r = 0; r < 16; r++) {
        int y = top + r;
        if (y < 0 || y >= out->Height) continue;
        for (int b = 0; b < 16; b++) {
            int x = left + b;
            if (x < 0 || x >= out->Width) continue;
            uint16_t bit = (uint16_t)(0x8000 >> b);
            uint8_t  pixel = VpcScreen.Pixels[y * VpcScreen.Width + x];
            pixel = (uint8_t)((pixel & ((cur.ScreenMask[r] & bit) ? all : 0)) ^ ((cur.CursorMask[r] & bit) ? all : 0));
            out->Pixels[y * out->Width + x] = VpcScreen.Palette[pixel];
        }
    }
}

static void RenderGraphics(VpcImage* out, const VpcDriverCursor& cur)
{
    out->Width = VpcScreen.Width;
    out->Height = VpcScreen.Height;
    int count = out->Width * out->Height;
    for (int i = 0; i < count; i++) out->Pixels[i] = VpcScreen.Palette[VpcScreen.Pixels[i]];
    if (cur.Visible && cur.Graphics) DrawGraphicsCursor(out, cur);
}

// [SECTION] The whole screen

// The cells of layout t with the driver's cursor cur applied; the renderer
// passes the layout and cursor it has already read for the frame.
static void ReadCells(const TextLayout& t, const VpcDriverCursor& cur, VpcTextCells* out)
{
    out->Columns = t.Columns;
    out->Rows = t.Rows;
    out->CellHeight = t.CellHeight;
    out->Mono = t.Mono;
    for (int row = 0; row < t.Rows; row++)
        for (int column = 0; column < t.Columns; column++)
            out->Words[row * t.Columns + column] = CellWord(t, column, row);

    bool pointerCell = cur.Visible && !cur.Graphics && cur.Column >= 0 && cur.Column < t.Columns &&
                       cur.Row >= 0 && cur.Row < t.Rows;
    out->PointerColumn = pointerCell ? cur.Column : (int16_t)-1;
    out->PointerRow = pointerCell ? cur.Row : (int16_t)-1;
    if (pointerCell && cur.TextKind == 0) {
        uint16_t* under = &out->Words[cur.Row * t.Columns + cur.Column];
        *under = (uint16_t)((*under & cur.TextScreenMask) ^ cur.TextCursorMask);
    }
}

void VpcReadTextCells(VpcTextCells* out)
{
    VpcDriverCursor cur;
    VpcDriverCursorState(&cur);
    ReadCells(ReadTextLayout(), cur, out);
}

// Text: the cells as the user sees them (read once, as VpcReadTextCells
// reads them, with the layout and driver cursor of this frame), then one
// hardware cursor: the driver's at the pointer when its cursor is the
// hardware kind and shown, otherwise the console cursor.
static void RenderText(VpcImage* out, const VpcDriverCursor& cur)
{
    static VpcTextCells screen;  // too big for the stack
    TextLayout          t = ReadTextLayout();
    ReadCells(t, cur, &screen);
    const uint16_t* cells = screen.Words;
    out->Width = (int16_t)(t.Columns * 8);
    out->Height = (int16_t)(t.Rows * t.CellHeight);

    uint16_t tick = BiosWord(BiosTickLow);
    bool     blinkOn = !(tick & VpcBlinkCharBit);
    for (int row = 0; row < t.Rows; row++)
        for (int column = 0; column < t.Columns; column++)
            DrawCell(out, t, column, row, cells[row * t.Columns + column], blinkOn);

    if (tick & VpcBlinkCursorBit) return;
    bool driverHardware = cur.Visible && !cur.Graphics && cur.TextKind == 1;
    if (!driverHardware) {
        DrawConsoleCursor(out, t, cells);
        return;
    }
    // The driver's lines show as the BIOS cursor type's do: programs give
    // them for an 8-line cell (tmouse takes the BIOS type's 6-7), which a
    // VGA shows at the bottom of a 16-line cell; bit 5 of the start line
    // turns the cursor off here too.
    int first, last;
    if (screen.PointerColumn < 0 || !ShownCursorLines(t, cur.TextScreenMask, cur.TextCursorMask, &first, &last))
        return;
    uint16_t under = cells[screen.PointerRow * t.Columns + screen.PointerColumn];
    DrawCursorLines(out, t, screen.PointerColumn, screen.PointerRow, first, last, (uint8_t)(under >> 8));
}

void VpcRenderScreen(VpcImage* out)
{
    VpcDriverCursor cur;
    VpcDriverCursorState(&cur);
    if (VpcScreen.Graphics)
        RenderGraphics(out, cur);
    else
        RenderText(out, cur);
}
