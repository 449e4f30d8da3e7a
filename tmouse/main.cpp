// main.cpp - tmouse, the text-mode test bench of the mouse library.
//
// Index of this file
//   [SECTION] Program state
//   [SECTION] Status line
//   [SECTION] Clicks
//   [SECTION] Keyboard commands
//   [SECTION] Start-up and loop
//
// Stays in the current text mode, scatters fifty asterisks, installs the
// hardware text cursor and runs a polling loop: keys move the pointer to an
// edge or by one cell, select the animated text cursor and simulate clicks.
// A left click writes an asterisk at the pointer in the current colour, a
// right click steps the colour and the built-in text cursor; the bottom row
// shows position, BIOS mode and mouse type. The driver draws the cursor.
#include "programs/shared.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/runtime.h"

// The graphics unit too: the mouse library draws its software cursor through it.
const UnitInitProc ProgramUnits[] = {GraphUnitInit, MouseInit, nullptr};

// [SECTION] Program state
enum {
    AsteriskCount = 50,
    LastColor = 15,      // colours are 1..15
    LastTextCursor = 15  // text cursors are 0..15, then AnimatedCursor
};

static bool     Quit;                           // a quit key was pressed
static uint8_t  Key;                            // the last decoded key
static char     StatusText[StatusTextMax + 1];  // text of the last status refresh
static int16_t  OldX, OldY;                     // MouseX, MouseY at the last refresh (driver units)
static uint16_t LastTick;                       // BIOS tick word at the last refresh
static FarPtr   Ticks;                          // the BIOS tick word, 0040:006C

// A console place from 1-based screen coordinates; GotoXY ignores one off the screen.
static void GotoCell(int16_t column, int16_t row) { GotoXY((uint8_t)column, (uint8_t)row); }

// [SECTION] Status line
// ShowStatus: rebuilds StatusText and rewrites the bottom row: first as many
// blanks as the text and five more, which clears what the previous text left.
static void ShowStatus()
{
    HideMouse();
    TextColor((uint8_t)MouseState.CursorColor);
    StatusText[0] = 0;
    AppendText(StatusText, "X:");
    AppendInt(StatusText, ToScreenX(MouseState.MouseX));
    AppendText(StatusText, " Y:");
    AppendInt(StatusText, ToScreenY(MouseState.MouseY));
    AppendText(StatusText, " CrtMode:");
    AppendInt(StatusText, FarReadByte(MouseState.VideoModePtr));
    AppendText(StatusText, " MouseType:");
    AppendInt(StatusText, (int16_t)MouseState.ButtonCount);

    GotoCell(1, (int16_t)MouseState.TextRows);
    for (uint16_t blank = 0; blank < TextLength(StatusText) + 5u; ++blank) WriteChar(' ');
    GotoCell(1, (int16_t)MouseState.TextRows);
    WriteString(StatusText);
    ShowMouse();
}

// [SECTION] Clicks
// LeftClick: an asterisk in the current colour at the pointer.
static void LeftClick()
{
    HideMouse();
    GotoCell(ToScreenX(MouseState.MouseX), ToScreenY(MouseState.MouseY));
    TextColor((uint8_t)MouseState.CursorColor);
    WriteChar('*');
    ShowStatus();
    ShowMouse();
}

// RightClick: the next colour (1..15) and the next text cursor (0..15, then
// the animated one). No key hides the cursor, so the closing ShowMouse
// leaves it visible.
static void RightClick()
{
    MouseState.CursorColor = (uint16_t)(MouseState.CursorColor + 1);
    if (MouseState.CursorColor > LastColor) MouseState.CursorColor = 1;
    ShowStatus();
    if (MouseState.TextCursorNo == AnimatedCursor)
        MouseState.TextCursorNo = 0;
    else
        MouseState.TextCursorNo = (int16_t)(MouseState.TextCursorNo + 1);
    if (MouseState.TextCursorNo > LastTextCursor) MouseState.TextCursorNo = AnimatedCursor;
    SelectTextCursor(MouseState.TextCursorNo);
    ShowStatus();
    ShowMouse();
}

// [SECTION] Keyboard commands
// One cell from the pointer, vertically or horizontally, in driver units.
static int16_t CellLeftOrRight(int16_t step) { return ToMouseX((int16_t)(ToScreenX(MouseState.MouseX) + step)); }
static int16_t CellUpOrDown(int16_t step) { return ToMouseY((int16_t)(ToScreenY(MouseState.MouseY) + step)); }

static void DoKey(uint8_t code)
{
    int16_t columns = (int16_t)MouseState.TextColumns;
    int16_t rows = (int16_t)MouseState.TextRows;
    switch (code) {
    case KeyCodeEnter: break;
    case 'C': SelectTextCursor(AnimatedCursor); break;
    case 'L':
        MouseState.EventPending = 1;
        MouseState.EventButtons = 1;
        break;
    case 'R':
        MouseState.EventPending = 1;
        MouseState.EventButtons = 2;
        break;
    case KeyCodeHome: SetMousePos(ToMouseX(1), MouseState.MouseY); break;
    case KeyCodeUp: SetMousePos(MouseState.MouseX, CellUpOrDown(-1)); break;
    case KeyCodePgUp: SetMousePos(MouseState.MouseX, ToMouseY(1)); break;
    case KeyCodeLeft: SetMousePos(CellLeftOrRight(-1), MouseState.MouseY); break;
    case KeyCodeRight: SetMousePos(CellLeftOrRight(1), MouseState.MouseY); break;
    case KeyCodeEnd: SetMousePos(ToMouseX(columns), MouseState.MouseY); break;
    case KeyCodeDown: SetMousePos(MouseState.MouseX, CellUpOrDown(1)); break;
    case KeyCodePgDn: SetMousePos(MouseState.MouseX, ToMouseY(rows)); break;
    default:
        if (code < KeyCodeQuitEnd) Quit = true;
        break;
    }
}

// [SECTION] Start-up and loop
void ProgramBody()
{
    Ticks = BiosPtr(BiosTickLow);
    ClrScr();
    TextColor(15);
    for (int asterisk = 0; asterisk < AsteriskCount; ++asterisk) {
        int16_t x = (int16_t)(Random(MouseState.TextColumns) + 1);
        int16_t y = (int16_t)(Random(MouseState.TextRows) + 1);
        GotoCell(x, y);
        WriteChar('*');
    }

    MouseState.CursorColor = LastColor;
    ResetMouse();
    SelectTextCursor(0);
    SetMouseWindow(ToMouseX(1), ToMouseY(1), ToMouseX((int16_t)MouseState.TextColumns), ToMouseY((int16_t)MouseState.TextRows));
    SetMousePos(ToMouseX((int16_t)(MouseState.TextColumns >> 1)), ToMouseY((int16_t)(MouseState.TextRows >> 1)));
    ShowMouse();
    Quit = false;

    while (!Quit) {
        if (KeyPressed()) {
            Key = ReadKeyCode();
            DoKey(Key);
        }
        if (!MouseState.TimerHooked) PollMouse();
        if (TakeMouseEvent()) {
            // The actions work at the current position, not the event's.
            if (MouseState.EventButtons == 1) LeftClick();
            if (MouseState.EventButtons == 2) RightClick();
        }
        // At most one refresh a tick, and only after the pointer moved.
        if (FarReadWord(Ticks) != LastTick && (MouseState.MouseX != OldX || MouseState.MouseY != OldY)) {
            OldX = MouseState.MouseX;
            OldY = MouseState.MouseY;
            LastTick = FarReadWord(Ticks);
            ShowStatus();
        }
    }
    // The screen stays as it is; MouseDone takes the cursor off on the way out.
}
