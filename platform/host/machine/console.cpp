// console.cpp - the text console over the emulated text page, and the keyboard.
//
// Index
//   [SECTION] Text page
//   [SECTION] Output
//   [SECTION] Keyboard
//
// Characters go into the active page of the text screen at B800h (B000h in
// mode 7) with TextAttr; the cursor is the BIOS's, at 0040:0050 for the page.
// As the Turbo Pascal console does, CR returns to the first column, LF goes
// down a row, BS goes back a column and BEL sounds nothing; every other byte
// is shown as its glyph. A character written in the last cell scrolls the
// screen at once, leaving the cursor at the start of the blank last row.
// In a graphics mode the text page is not on the screen and output is dropped.
#include "platform/host/machine/vpc.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/runtime.h"

#include <cstdio>

uint8_t        TextAttr = 0x07;
static uint8_t PendingScanCode;  // second half of an extended key, 0 when none

void VpcConsoleReset()
{
    TextAttr = 0x07;
    PendingScanCode = 0;
}

// [SECTION] Text page
// Where the active page is and how big it is, from the BIOS data area.
struct TextPage {
    uint16_t Segment;  // B800h or B000h
    uint16_t Start;    // offset of the page
    uint8_t  Page;     // active page number
    uint8_t  Columns;  // cells a row
    uint8_t  Rows;     // rows
};

static bool ReadTextPage(TextPage* t)
{
    if (!VpcTextShown()) return false;
    t->Segment = FarReadByte(BiosPtr(BiosVideoMode)) == VideoModeMonoText ? VideoSegmentMono : VideoSegmentColorText;
    t->Start = FarReadWord(BiosPtr(BiosPageStart));
    t->Page = (uint8_t)(FarReadByte(BiosPtr(BiosActivePage)) & 7);
    t->Columns = (uint8_t)FarReadWord(BiosPtr(BiosColumns));
    t->Rows = VpcTextRows();
    return t->Columns > 0;
}

static FarPtr CellPtr(const TextPage& t, int column, int row)
{
    return MakeFarPtr(t.Segment, (uint16_t)(t.Start + (row * t.Columns + column) * 2));
}

static FarPtr CursorPtr(const TextPage& t) { return BiosPtr((uint16_t)(BiosCursorPos + 2 * t.Page)); }

static void BlankRow(const TextPage& t, int row)
{
    uint16_t blank = MakeWord(TextAttr, ' ');
    for (int c = 0; c < t.Columns; c++) FarWriteWord(CellPtr(t, c, row), blank);
}

static void ScrollUp(const TextPage& t)
{
    for (int r = 1; r < t.Rows; r++)
        for (int c = 0; c < t.Columns; c++) FarWriteWord(CellPtr(t, c, r - 1), FarReadWord(CellPtr(t, c, r)));
    BlankRow(t, t.Rows - 1);
}

// [SECTION] Output
void ClrScr()
{
    TextPage t;
    if (!ReadTextPage(&t)) return;
    for (int r = 0; r < t.Rows; r++) BlankRow(t, r);
    FarWriteWord(CursorPtr(t), 0);
}

void GotoXY(uint8_t column, uint8_t row)
{
    TextPage t;
    if (!ReadTextPage(&t)) return;
    if (column < 1 || column > t.Columns || row < 1 || row > t.Rows) return;
    FarWriteWord(CursorPtr(t), MakeWord((uint8_t)(row - 1), (uint8_t)(column - 1)));
}

void TextColor(uint8_t color)
{
    uint8_t blink = (color & 0xF0) ? 0x80 : 0;
    TextAttr = (uint8_t)((TextAttr & 0x70) | (color & 0x0F) | blink);
}

void WriteChar(char c)
{
    TextPage t;
    if (!ReadTextPage(&t)) return;
    uint16_t at = FarReadWord(CursorPtr(t));
    int      column = LowByte(at), row = HighByte(at);
    if (column >= t.Columns) column = t.Columns - 1;
    if (row >= t.Rows) row = t.Rows - 1;

    switch ((uint8_t)c) {
    case 7: break;
    case 8:
        if (column > 0) column--;
        break;
    case 13: column = 0; break;
    case 10: row++; break;
    default:
        FarWriteWord(CellPtr(t, column, row), MakeWord(TextAttr, (uint8_t)c));
        if (++column == t.Columns) {
            column = 0;
            row++;
        }
    }
    if (row == t.Rows) {
        ScrollUp(t);
        row = t.Rows - 1;
    }
    FarWriteWord(CursorPtr(t), MakeWord((uint8_t)row, (uint8_t)column));
}

void WriteString(const char* text)
{
    while (*text) WriteChar(*text++);
}

void WriteStdoutLine(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
    WriteString(text);
    WriteString("\r\n");
}

// [SECTION] Keyboard
// One key-waiting test is one pass (passes.cpp), also while the second half
// of an extended key waits: a pending signal ends the program here, the
// frontend brings in what happened meanwhile (a script runs its next
// commands), then the answer. The clock needs nothing here: the tick word
// brings itself up to date whenever it is read.
bool KeyPressed()
{
    VpcKeyTestPass();
    return PendingScanCode || VpcKeyWaiting();
}

char ReadKey()
{
    if (PendingScanCode) {
        char scan = (char)PendingScanCode;
        PendingScanCode = 0;
        return scan;
    }
    while (!VpcKeyWaiting()) {
        if (!VpcActiveFrontend) {
            std::fprintf(stderr, "ReadKey: no key is waiting and no frontend runs to type one\n");
            Halt(3);
        }
        VpcKeyWaitPass();
    }
    uint16_t key = VpcTakeKey();
    if (LowByte(key) == 0) PendingScanCode = HighByte(key);
    return (char)LowByte(key);
}
