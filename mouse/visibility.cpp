// visibility.cpp - the show/hide counter, position, window and exclusion area.
//
// ShowMouse and HideMouse, and the steps of steps.h they are made of, are
// the only places where the cursor goes on and off the screen: driver
// functions 01h/02h for the driver's cursor, the software cursor's draw and
// erase otherwise. All positions are driver units.
#include "mouse/mouse.h"
#include "mouse/driver_call.h"
#include "mouse/steps.h"

enum { LowestHideLevel = -32767 };

void DrawCursorAtPointer()
{
    MouseStateRecord& m = MouseState;
    if (!m.MousePresent) return;
    MouseRegs r = ReadDriverState();  // position only; no event is latched here
    m.MouseX = WordToInt(r.CX);
    m.MouseY = WordToInt(r.DX);
    DrawSoftCursor();
}

void ShowMouse()
{
    MouseStateRecord& m = MouseState;
    MouseBusy         busy;
    if (m.HideLevel < 0) m.HideLevel = (int16_t)(m.HideLevel + 1);
    else m.HideLevel = 0;
    if (!m.SoftCursorOn) {
        if (m.MousePresent) MouseDriverCall(DriverShow);  // on every call: the driver's counter moves with ours
    } else if (m.HideLevel >= 0) {
        DrawCursorAtPointer();
    }
    m.ExclusionOn = 0;
    if (m.HideLevel == 0) m.CursorShown = 1;
}

void TakeCursorOff()
{
    MouseStateRecord& m = MouseState;
    if (!m.SoftCursorOn && m.MousePresent) MouseDriverCall(DriverHide);
    else EraseSoftCursor();  // before the count goes down: it erases only a cursor that is up
    m.CursorShown = 0;
}

void HideCursor()
{
    MouseStateRecord& m = MouseState;
    TakeCursorOff();
    if (m.HideLevel > LowestHideLevel) m.HideLevel = (int16_t)(m.HideLevel - 1);
}

void HideMouse()
{
    MouseBusy busy;
    HideCursor();
    MouseState.ExclusionOn = 0;
}

HideFrame::HideFrame()
{
    WasShown = MouseState.CursorShown;
    WasExcluding = MouseState.ExclusionOn;
    if (WasShown) HideMouse();
}

HideFrame::~HideFrame()
{
    MouseStateRecord& m = MouseState;
    if (WasShown) ShowMouse();
    if (WasExcluding) HideMouseIn(m.ExclLeft, m.ExclTop, m.ExclRight, m.ExclBottom);
}

void ReadPosition()
{
    MouseStateRecord& m = MouseState;
    if (m.MousePresent) {
        MouseRegs r = ReadDriverState();
        m.MouseX = WordToInt(r.CX);
        m.MouseY = WordToInt(r.DX);
    } else {
        m.MouseX = WordToInt((uint16_t)(IntToWord(m.WinRight) >> 1));
        m.MouseY = WordToInt((uint16_t)(IntToWord(m.WinBottom) >> 1));
    }
    m.LastX = 0;  // a software cursor is redrawn at the next poll
    m.LastY = 0;
}

void SetMousePos(int16_t X, int16_t Y)
{
    MouseStateRecord& m = MouseState;
    MouseBusy         busy;
    m.MouseX = X > m.WinRight ? m.WinRight : (X < m.WinLeft ? m.WinLeft : X);
    m.MouseY = Y > m.WinBottom ? m.WinBottom : (Y < m.WinTop ? m.WinTop : Y);
    // The driver gets the arguments as they came and clamps them itself.
    if (m.MousePresent) MouseDriverCall(DriverMove, 0, IntToWord(X), IntToWord(Y));
    if (m.SoftCursorOn) PollMouse();
}

void SetMouseWindow(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom)
{
    MouseStateRecord& m = MouseState;
    MouseBusy         busy;
    m.WinLeft = Left;  // stored as given: neither ordered nor clamped
    m.WinTop = Top;
    m.WinRight = Right;
    m.WinBottom = Bottom;
    HideFrame frame;
    if (m.MousePresent) {
        MouseDriverCall(DriverLimitsX, 0, IntToWord(Left), IntToWord(Right));
        MouseDriverCall(DriverLimitsY, 0, IntToWord(Top), IntToWord(Bottom));
    }
}

void HideMouseIn(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom)
{
    MouseStateRecord& m = MouseState;
    MouseBusy         busy;
    m.ExclusionOn = 1;
    m.ExclLeft = Left;
    m.ExclRight = Right;
    m.ExclTop = Top;
    m.ExclBottom = Bottom;
    if (m.MousePresent)
        MouseDriverCall(DriverConditionalOff, 0, IntToWord(Left), IntToWord(Top),
                        IntToWord(Right), IntToWord(Bottom));
    m.RedrawPending = 1;
    if (m.SoftCursorOn) PollMouse();  // the poll hides a software cursor inside the area
}
