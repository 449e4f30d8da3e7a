// gallery.cpp - every built-in cursor in one picture a kind, for the docs:
// a program of the virtual PC that scripts/pictures runs headless and snaps.
//
// First a graphics screen: each graphics cursor three times its size on a
// light grey ground, its masks combined with the ground as the driver does
// (AND with the screen mask, then XOR with the cursor mask), with its number
// and name; a key goes on. Then the text screen: each text cursor applied
// to a letter cell the same way, the hardware cursor on the last line; a key
// ends it.
#include "mouse/mouse.h"
#include "graph/graph.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/farptr.h"

const UnitInitProc ProgramUnits[] = {GraphUnitInit, MouseInit, nullptr};

static const char* const GraphicsNames[19] = {
    "Arrow", "ThickUp", "ThickDown", "ThickLeft", "ThickRight", "CheckMark", "HandUp", "HandDown",
    "HandLeft", "HandRight", "OpenHand", "Hourglass", "DiagonalCross", "Plus", "Rectangle",
    "CrossHair", "GunSight", "SquareSight", "QuestionMark"};
static const char* const TextNames[16] = {
    "Hardware", "Inverse", "Bright", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "TriangleUp",
    "TriangleDown", "TriangleLeft", "TriangleRight", "Diamond", "LowBar", "Ring", "Bullet", "Bars"};

enum { Scale = 3,
       Ground = 7,
       CellWidth = 128,
       CellHeight = 96 };

static void NumberText(int16_t n, char* text)
{
    if (n >= 10) *text++ = (char)('0' + n / 10);
    *text++ = (char)('0' + n % 10);
    *text = 0;
}

static void DrawGraphicsCursor(int16_t n, int16_t left, int16_t top)
{
    const CursorShape& shape = GraphicsCursors[n];
    SetFillStyle(SolidFill, Ground);
    Bar(left, top, left + 16 * Scale + 7, top + 16 * Scale + 7);
    for (int16_t row = 0; row < 16; row++)
        for (int16_t column = 0; column < 16; column++) {
            uint16_t bit = (uint16_t)(0x8000u >> column);
            uint16_t pixel = (shape.ScreenMask[row] & bit) ? Ground : 0;
            if (shape.CursorMask[row] & bit) pixel ^= 15;
            for (int16_t y = 0; y < Scale; y++)
                for (int16_t x = 0; x < Scale; x++)
                    PutPixel(left + 4 + column * Scale + x, top + 4 + row * Scale + y, pixel);
        }
    // The hot spot: a red mark beside the block on each axis.
    SetColor(12);
    int16_t hotX = left + 4 + shape.HotX * Scale + Scale / 2, hotY = top + 4 + shape.HotY * Scale + Scale / 2;
    Rectangle(hotX - 1, top + 16 * Scale + 9, hotX + 1, top + 16 * Scale + 11);
    Rectangle(left + 16 * Scale + 9, hotY - 1, left + 16 * Scale + 11, hotY + 1);
    char number[3];
    NumberText(n, number);
    SetColor(15);
    OutTextXY(left, top + 16 * Scale + 15, number);
    OutTextXY(left, top + 16 * Scale + 25, GraphicsNames[n]);
}

static void ShowGraphicsCursors()
{
    int16_t driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    int16_t error = GraphResult();
    if (error != grOk) {
        WriteStdoutLine(GraphErrorMsg(error));
        Halt(1);
    }
    SetColor(15);
    OutTextXY(8, 4, "Graphics cursors (SelectGraphicsCursor), 3x; red marks: the hot spot");
    for (int16_t n = 0; n < 19; n++)
        DrawGraphicsCursor(n, (int16_t)(8 + (n % 5) * CellWidth), (int16_t)(20 + (n / 5) * CellHeight + 4));
    ReadKey();
    CloseGraph();
}

// The cell word at a 1-based column and row of the 80-column text page.
static FarPtr CellAt(uint8_t column, uint8_t row)
{
    return MakeFarPtr(0xB800, (uint16_t)(((row - 1) * 80 + (column - 1)) * 2));
}

static void ShowTextCursors()
{
    TextColor(7);
    ClrScr();
    WriteString(" Text cursors (SelectTextCursor), each on the cell 'A' in grey on black:");
    for (uint8_t n = 1; n <= 15; n++) {
        uint8_t row = (uint8_t)(3 + n);
        char    number[3];
        NumberText(n, number);
        GotoXY(3, row);
        WriteString(number);
        GotoXY(7, row);
        WriteString(TextNames[n]);
        GotoXY(24, row);
        WriteString("A");
        const TextCursor& cursor = TextCursors[n - 1];
        FarPtr            cell = CellAt(24, row);
        FarWriteWord(cell, (uint16_t)((FarReadWord(cell) & cursor.ScreenMask) ^ cursor.CursorMask));
    }
    GotoXY(3, 20);
    WriteString("0");
    GotoXY(7, 20);
    WriteString(TextNames[0]);
    GotoXY(24, 20);
    WriteString("A   (the hardware cursor, blinking under the letter)");
    GotoXY(24, 20);  // the BIOS's own cursor stands here
    ReadKey();
}

void ProgramBody()
{
    ShowGraphicsCursors();
    ShowTextCursors();
}
