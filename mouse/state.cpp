// state.cpp - the state record, start-up, driver reset and shut-down.
#include "mouse/mouse.h"
#include "mouse/driver_call.h"
#include "mouse/steps.h"
#include "platform/bios.h"
#include "platform/vectors.h"

enum { TimerInterrupt = 0x1C };

// Load-time values, field by field in the record's order. Constant data
// only: the record needs no constructor on either target.
MouseStateRecord MouseState = {
    0,      // DriverInstalled
    0,      // MousePresent
    32767,  // ResetStatus: no reset yet
    0,      // ButtonCount
    -1,     // HideLevel
    0,      // CursorShown
    1,      // RedrawPending
    0,      // ExclusionOn
    0,      // TimerHooked
    0,      // GraphicsMode
    0,      // SoftCursorOn
    0,      // SoftRebuild
    0,      // HerculesOn
    8,      // CellWidth
    8,      // CellHeight
    80,     // TextColumns
    25,     // TextRows
    0,
    0,      // SoftLeft, SoftTop
    65535,  // CursorColor
    -1,
    -1,
    -1,
    -1,  // ExclLeft, ExclTop, ExclRight, ExclBottom
    0,
    0,
    639,
    199,      // WinLeft, WinTop, WinRight, WinBottom
    0,        // GraphicsCursorNo
    1,        // TextCursorNo
    0,        // TextMode
    0,        // Animating
    nullptr,  // ImgBack
    nullptr,  // ImgScreen
    nullptr,  // ImgCursor
    0,        // ImgSize
    0,
    0,  // SoftRight, SoftBottom
    0,
    0,       // DrawnX, DrawnY
    0,       // AnimFrame
    0,       // AnimTick
    {0, 0},  // VideoModePtr
    {0, 0},  // ColumnsPtr
    {0, 0},  // RowsPtr
    {0, 0},  // TickPtr
    {0, 0},  // CursorTypePtr
    0,       // EventPending
    0,       // LastButtons
    0,       // EventButtons
    0,
    0,  // MouseX, MouseY
    0,
    0,  // EventX, EventY
    0,  // Busy
    0,
    0,                 // LastX, LastY
    {0, 0},            // SavedTimerVector
    {{0}, {0}, 0, 0},  // Shape
    {0, 0, 0},         // TextShape
    nullptr,           // StackTop
    nullptr,           // SavedExitProc
    0,                 // ButtonEventsOn
    0,                 // WheelOn
    0,                 // WheelPresent
    0,                 // WheelMotion
    9,                 // DoubleClickTicks: half a second
    8,                 // DoubleClickDistance: a text cell
    0,                 // EventsLost
    0,                 // QueueButtons
    0,                 // QueueHead
    0,                 // QueueCount
    {},                // Queue
    {},                // LastPress
    {},                // ButtonEvent
    0,                 // HandlerOn
    0,                 // HandlerInstalled
    0,                 // SavedHandlerMask
    {0, 0},            // SavedHandler
    0,                 // DriverEventsLost
    {}                 // DriverEvent
};

void MouseInit()
{
    MouseStateRecord& m = MouseState;
    m.ImgBack = nullptr;
    m.ImgScreen = nullptr;
    m.ImgCursor = nullptr;
    m.ImgSize = 0;
    m.VideoModePtr = BiosPtr(BiosVideoMode);
    m.ColumnsPtr = BiosPtr(BiosColumns);
    m.RowsPtr = BiosPtr(BiosRowsMinusOne);
    m.TickPtr = BiosPtr(BiosTickLow);
    m.CursorTypePtr = BiosPtr(BiosCursorType);
    m.Shape = GraphicsCursors[0];  // the driver keeps its own default until a program installs one
    m.TextShape = TextCursors[0];
    m.HideLevel = -1;
    m.CursorShown = 0;
    m.TimerHooked = 0;
    m.Busy = 0;
    m.SavedTimerVector = GetIntVec(TimerInterrupt);
    m.SavedExitProc = ExitProc;
    ExitProc = MouseDone;
    m.StackTop = nullptr;
    ResetMouse();
}

void ResetMouse()
{
    MouseStateRecord& m = MouseState;
    MouseBusy         busy;
    TakeCursorOff();  // the count and the area start afresh below
    // Off before the reset: a driver that keeps its handler through 00h
    // would call a routine whose queue is not ready.
    if (RemoveEventHandler) RemoveEventHandler();
    m.MousePresent = 0;
    m.DriverInstalled = 0;
    m.ButtonCount = 0;
    m.HideLevel = -1;
    m.WheelPresent = 0;
    ResetGeometry();
    m.ResetStatus = 1;
    // A vector of 0000:0000, or one that points at an IRET, is no driver.
    if (!VectorHasHandler(GetIntVec(MouseInterrupt))) return;
    m.ResetStatus = 0;
    m.DriverInstalled = 1;
    MouseRegs r = MouseDriverCall(DriverReset, 0);
    m.ResetStatus = WordToInt(r.AX);
    m.ButtonCount = r.BX;
    m.MousePresent = m.ResetStatus == -1 ? 1 : 0;
    if (m.MousePresent && m.WheelOn && DetectWheel) DetectWheel();
    if (m.MousePresent && m.HandlerOn && InstallEventHandler) InstallEventHandler();
    ReadPosition();
}

void MouseDone()
{
    MouseStateRecord& m = MouseState;
    ExitProc = m.SavedExitProc;                    // the chain goes on with it after this returns
    if (RemoveEventHandler) RemoveEventHandler();  // first: nothing may call into a program that ends
    if (m.CursorShown) HideMouse();
    if (m.HerculesOn) SetHercules(-1);
    if (m.TimerHooked) SetIntVec(TimerInterrupt, m.SavedTimerVector);
    ClearMouseStack();
    FreeCursorImages();
}
