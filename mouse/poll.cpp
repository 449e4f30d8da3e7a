// poll.cpp - polling the driver, latching button events, and keeping the
// software cursor at the pointer and out of the exclusion area. The queue
// of every press and release is events.cpp's.
#include "mouse/mouse.h"
#include "mouse/driver_call.h"
#include "mouse/steps.h"

static bool InsideArea(int16_t x, int16_t y)
{
    const MouseStateRecord& m = MouseState;
    return m.ExclLeft <= x && x <= m.ExclRight && m.ExclTop <= y && y <= m.ExclBottom;
}

void PollMouse()
{
    MouseStateRecord& m = MouseState;
    MouseBusy         busy;
    if (m.MousePresent) {
        if (m.Animating) StepAnimation();
        MouseRegs r = ReadDriverState();
        uint16_t  buttons = r.BX;
        m.MouseX = WordToInt(r.CX);
        m.MouseY = WordToInt(r.DX);
        // A change to a non-zero mask is an event; a release to 0 is not.
        if (buttons != m.LastButtons && buttons != 0) {
            m.EventButtons = buttons;
            m.EventX = m.MouseX;
            m.EventY = m.MouseY;
            m.EventPending = 1;
        }
        m.LastButtons = buttons;
        if (m.ButtonEventsOn && QueueButtonEvents) QueueButtonEvents(buttons);
    }
    if (m.SoftCursorOn && m.CursorShown && (m.MouseX != m.LastX || m.MouseY != m.LastY || m.RedrawPending)) {
        // The driver's conditional off, for the software cursor: hidden
        // inside the area, and it stays hidden until the next show. Outside
        // it the cursor is drawn at the position read once more; the pointer
        // may have moved into the area since the read above (on DOS the
        // driver moves it from its interrupt), so the place drawn at is
        // tested too.
        if (!m.ExclusionOn || !InsideArea(m.MouseX, m.MouseY)) DrawCursorAtPointer();
        if (m.ExclusionOn && InsideArea(m.MouseX, m.MouseY)) HideCursor();
        m.RedrawPending = 0;
    }
}

bool TakeMouseEvent()
{
    bool pending = MouseState.EventPending != 0;
    MouseState.EventPending = 0;
    return pending;
}
