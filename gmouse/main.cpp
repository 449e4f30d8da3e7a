// main.cpp - gmouse, the graphics test bench of the mouse library.
//
// Index of this file
//   [SECTION] Program state
//   [SECTION] Clicks
//   [SECTION] Keyboard commands
//   [SECTION] Start-up, loop and shut-down
//
// Starts graphics with autodetection, draws a frame and fifty circles, turns
// the software cursor on and offers a key for every library operation. A left
// click flood-fills the area under the pointer in the current colour, a right
// click steps the colour and the built-in cursor; a status box at the bottom
// left shows position, BIOS mode, mouse type and cursor number (screen.cpp
// draws the scene and the box).
#include "programs/shared.h"
#include "gmouse/screen.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/runtime.h"

const UnitInitProc ProgramUnits[] = {GraphUnitInit, MouseInit, nullptr};

// [SECTION] Program state
enum {
    StartColor = 15,        // CursorColor at start-up
    LastBuiltInCursor = 18  // graphics cursors are 0..18, then AnimatedCursor
};

static int16_t  GraphDriver;  // Detect in; the detected driver out
static int16_t  GraphMode;    // mode in and out of InitGraph
static bool     Quit;         // a quit key was pressed
static uint8_t  Key;          // the last decoded key
static int16_t  OldX, OldY;   // MouseX, MouseY at the last refresh (driver units)
static uint16_t LastTick;     // BIOS tick word at the last refresh
static FarPtr   Ticks;        // the BIOS tick word, 0040:006C

// [SECTION] Clicks
// While an exclusion area is on, drawing is not bracketed by HideMouse /
// ShowMouse: either would end the area.

// LeftClick: flood-fills the area around the pointer, bounded by the circles' colour.
static void LeftClick()
{
    if (!MouseState.ExclusionOn) HideMouse();
    SetFillStyle(SolidFill, MouseState.CursorColor);
    FloodFill(ToScreenX(MouseState.MouseX), ToScreenY(MouseState.MouseY), GetMaxColor());
    ShowStatus();
    if (!MouseState.ExclusionOn) ShowMouse();
}

// RightClick: the next colour (1..GetMaxColor) and the next built-in cursor
// (0..18, then the animated one). The closing ShowMouse undoes one hide.
static void RightClick()
{
    MouseState.CursorColor = (uint16_t)(MouseState.CursorColor + 1);
    if (MouseState.CursorColor > GetMaxColor()) MouseState.CursorColor = 1;
    if (MouseState.GraphicsCursorNo == AnimatedCursor)
        MouseState.GraphicsCursorNo = 0;
    else
        MouseState.GraphicsCursorNo = (int16_t)(MouseState.GraphicsCursorNo + 1);
    if (MouseState.GraphicsCursorNo > LastBuiltInCursor) MouseState.GraphicsCursorNo = AnimatedCursor;
    SelectGraphicsCursor(MouseState.GraphicsCursorNo);
    ShowStatus();
    if (!MouseState.ExclusionOn) ShowMouse();
}

// [SECTION] Keyboard commands
// One pixel from the pointer, vertically or horizontally, in driver units.
static int16_t PixelLeftOrRight(int16_t step) { return ToMouseX((int16_t)(ToScreenX(MouseState.MouseX) + step)); }
static int16_t PixelUpOrDown(int16_t step) { return ToMouseY((int16_t)(ToScreenY(MouseState.MouseY) + step)); }

static void DoKey(uint8_t code)
{
    int16_t maxX = GetMaxX();
    int16_t maxY = GetMaxY();
    switch (code) {
    case KeyCodeEnter: break;
    case 'A': {
        // The four pixel values go to HideMouseIn unconverted.
        int16_t left = (int16_t)((uint16_t)maxX >> 2), top = (int16_t)((uint16_t)maxY >> 2);
        int16_t right = (int16_t)((uint16_t)maxX >> 1), bottom = (int16_t)((uint16_t)maxY >> 1);
        HideMouseIn(left, top, right, bottom);
        Rectangle((int16_t)(left - 1), (int16_t)(top - 1), (int16_t)(right + 1), (int16_t)(bottom + 1));
        break;
    }
    case 'C': SelectGraphicsCursor(AnimatedCursor); break;
    case 'D':
        if (!PopMouseState()) OutText(" Restore Error ");
        break;
    case 'G': ShowMouse(); break;
    case 'H': HideMouse(); break;
    case 'L':
        MouseState.EventPending = 1;
        MouseState.EventButtons = 1;
        break;
    case 'R':
        MouseState.EventPending = 1;
        MouseState.EventButtons = 2;
        break;
    case 'S':
        if (!PushMouseState()) OutText(" Save Error ");
        break;
    case KeyCodeHome: SetMousePos(ToMouseX(0), MouseState.MouseY); break;
    case KeyCodeUp: SetMousePos(MouseState.MouseX, PixelUpOrDown(-1)); break;
    case KeyCodePgUp: SetMousePos(MouseState.MouseX, ToMouseY(0)); break;
    case KeyCodeLeft: SetMousePos(PixelLeftOrRight(-1), MouseState.MouseY); break;
    case KeyCodeRight: SetMousePos(PixelLeftOrRight(1), MouseState.MouseY); break;
    case KeyCodeEnd: SetMousePos(ToMouseX(maxX), MouseState.MouseY); break;
    case KeyCodeDown: SetMousePos(MouseState.MouseX, PixelUpOrDown(1)); break;
    case KeyCodePgDn: SetMousePos(MouseState.MouseX, ToMouseY(maxY)); break;
    default:
        if (code < KeyCodeQuitEnd) Quit = true;
        break;
    }
}

// [SECTION] Start-up, loop and shut-down
void ProgramBody()
{
    Quit = false;
    Ticks = BiosPtr(BiosTickLow);

    // The outcome is not tested: if graphics did not start, the first drawing
    // call below stops the program with the graphics library's error line.
    GraphDriver = Detect;
    GraphMode = 0;
    InitGraph(&GraphDriver, &GraphMode, "");
    if (GraphDriver == HercMono) SetHercules(0);

    DrawScene();

    MouseState.SoftCursorOn = 1;
    MouseState.CursorColor = StartColor;
    ResetMouse();
    SetMouseWindow(ToMouseX(0), ToMouseY(0), ToMouseX(GetMaxX()), ToMouseY(GetMaxY()));
    SetMousePos(ToMouseX((int16_t)((uint16_t)GetMaxX() >> 1)), ToMouseY((int16_t)((uint16_t)GetMaxY() >> 1)));
    ShowMouse();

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

    HideMouse();
    CloseGraph();
}
