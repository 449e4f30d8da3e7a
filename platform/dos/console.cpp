// console.cpp - the text console on the real screen, and the keyboard.
//
// Index
//   [SECTION] Screen geometry from the BIOS data area
//   [SECTION] Output
//   [SECTION] Keyboard
//
// Characters go straight into the active page of video memory with TextAttr;
// the cursor position is the BIOS's (0040:0050h per page), kept up to date
// through INT 10h so that the hardware cursor follows. Control characters act
// as on a terminal: CR to the row's start, LF one row down, BS one column
// back, BEL nothing; every other byte is shown as its glyph. In a graphics
// mode the text page is not on the screen, and output is dropped (in CGA and
// Hercules graphics it would land in the picture).
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/console.h"
#include "platform/bios.h"
#include "platform/video.h"
#include "platform/dos/dos.h"
#include "platform/dos/ports.h"

uint8_t TextAttr = 0x07;

static uint8_t PendingScan;  // scan code of an extended key whose 0 ReadKey returned; 0 none

// [SECTION] Screen geometry from the BIOS data area
struct TextScreen {
    FarPtr  Page;     // first cell of the active page
    uint8_t Columns;  // cells a row
    uint8_t Rows;     // rows on the screen
    uint8_t PageNo;   // active page
    uint8_t Column;   // cursor, 0-based
    uint8_t Row;
};

// False in a graphics mode, where there is no text page to write.
static bool ReadScreen(TextScreen& s)
{
    uint8_t mode = FarReadByte(BiosPtr(BiosVideoMode));
    if ((mode > 3 && mode != VideoModeMonoText) || HerculesGraphicsOn())
        return false;
    uint16_t crtc = FarReadWord(BiosPtr(BiosCrtcPort));
    s.Page = MakeFarPtr(crtc == CrtcPortMono ? VideoSegmentMono : VideoSegmentColorText, FarReadWord(BiosPtr(BiosPageStart)));
    s.Columns = (uint8_t)FarReadWord(BiosPtr(BiosColumns));
    if (s.Columns == 0)
        return false;
    uint8_t lastRow = FarReadByte(BiosPtr(BiosRowsMinusOne));
    s.Rows = (uint8_t)(lastRow == 0 ? 25 : lastRow + 1);  // CGA and MDA BIOSes leave 0084h at 0
    s.PageNo = (uint8_t)(FarReadByte(BiosPtr(BiosActivePage)) & 7);
    uint16_t pos = FarReadWord(BiosPtr((uint16_t)(BiosCursorPos + 2 * s.PageNo)));
    s.Column = LowByte(pos);
    s.Row = HighByte(pos);
    if (s.Column >= s.Columns) s.Column = (uint8_t)(s.Columns - 1);
    if (s.Row >= s.Rows) s.Row = (uint8_t)(s.Rows - 1);
    return true;
}

static void PlaceCursor(const TextScreen& s)
{
    IntRegs r = {};
    r.AX = 0x0200;
    r.BX = (uint16_t)(s.PageNo << 8);
    r.DX = MakeWord(s.Row, s.Column);
    CallInt10(&r);
}

static void ScrollUp(const TextScreen& s)
{
    IntRegs r = {};
    r.AX = 0x0601;
    r.BX = (uint16_t)(TextAttr << 8);
    r.CX = 0;
    r.DX = MakeWord((uint8_t)(s.Rows - 1), (uint8_t)(s.Columns - 1));
    CallInt10(&r);
}

static void NextRow(TextScreen& s)
{
    if (s.Row + 1 < s.Rows)
        s.Row++;
    else
        ScrollUp(s);
}

static void PutChar(TextScreen& s, char c)
{
    switch (c) {
    case '\r': s.Column = 0; return;
    case '\n': NextRow(s); return;
    case '\b':
        if (s.Column > 0) s.Column--;
        return;
    case '\a': return;
    default: break;
    }
    uint16_t cell = (uint16_t)((s.Row * s.Columns + s.Column) * 2);
    FarWriteWord(FarAdd(s.Page, cell), MakeWord(TextAttr, (uint8_t)c));
    if (++s.Column >= s.Columns) {
        s.Column = 0;
        NextRow(s);
    }
}

// [SECTION] Output
void ClrScr()
{
    TextScreen s;
    if (!ReadScreen(s))
        return;
    FarFillWord(s.Page, MakeWord(TextAttr, ' '), (uint16_t)(s.Rows * s.Columns));
    s.Column = 0;
    s.Row = 0;
    PlaceCursor(s);
}

void GotoXY(uint8_t column, uint8_t row)
{
    TextScreen s;
    if (!ReadScreen(s))
        return;
    if (column < 1 || column > s.Columns || row < 1 || row > s.Rows)
        return;
    s.Column = (uint8_t)(column - 1);
    s.Row = (uint8_t)(row - 1);
    PlaceCursor(s);
}

void TextColor(uint8_t color)
{
    TextAttr = (uint8_t)((TextAttr & 0x70) | (color & 0x0F) | ((color & 0xF0) != 0 ? 0x80 : 0));
}

void WriteChar(char c)
{
    TextScreen s;
    if (!ReadScreen(s))
        return;
    PutChar(s, c);
    PlaceCursor(s);
}

void WriteString(const char* text)
{
    TextScreen s;
    if (!ReadScreen(s))
        return;
    for (; *text != 0; text++)
        PutChar(s, *text);
    PlaceCursor(s);
}

void WriteStdoutLine(const char* text)
{
    // DOS handle 1, so that > on the command line captures the line.
    uint16_t length = 0;
    while (text[length] != 0)
        length++;
    IntRegs r = {};
    r.AX = 0x4000;
    r.BX = 1;
    r.CX = length;
    r.DX = NearOffset(text);
    CallInt21(&r);
    static const char newline[2] = {'\r', '\n'};
    r.AX = 0x4000;
    r.BX = 1;
    r.CX = 2;
    r.DX = NearOffset(newline);
    CallInt21(&r);
}

// [SECTION] Keyboard
bool KeyPressed()
{
    if (DosBreakFlag)
        BreakExit();
    if (PendingScan != 0)
        return true;
    IntRegs r = {};
    r.AX = 0x0100;
    CallInt16(&r);
    return !r.Zero;
}

char ReadKey()
{
    if (PendingScan != 0) {
        char scan = (char)PendingScan;
        PendingScan = 0;
        return scan;
    }
    while (!KeyPressed()) {
    }
    IntRegs r = {};
    r.AX = 0x0000;
    CallInt16(&r);
    if (LowByte(r.AX) == 0) {
        PendingScan = HighByte(r.AX);
        if (PendingScan == 0)  // the empty word the BIOS stores for Ctrl-Break
            return ReadKey();
        return 0;
    }
    return (char)LowByte(r.AX);
}
