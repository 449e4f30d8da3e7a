// handler.cpp - the driver's event handler: the platform's routine given
// to the driver at a reset and taken back on every way out, and taking the
// events it queued.
//
// The routine (platform/int33.h) writes only the ring's Tail and Lost and
// the events past Tail; this file writes only Head, so neither side needs
// to stop the other.
#include "mouse/mouse.h"
#include "mouse/driver_call.h"

// Moves, and each button's press and release: two bits a button from bit 1.
static uint16_t HandlerMaskForMouse()
{
    const MouseStateRecord& m = MouseState;
    uint16_t                mask = MouseEventMoved | MouseEventLeftDown | MouseEventLeftUp | MouseEventRightDown | MouseEventRightUp;
    if (m.ButtonCount == 3) mask |= MouseEventMiddleDown | MouseEventMiddleUp;
    if (m.WheelPresent) mask |= MouseEventWheel;
    return mask;
}

// 14h with the registers; the answer's CX and ES:DX come back.
static MouseRegs SwapHandler(FarPtr routine, uint16_t mask, uint16_t* segment)
{
    MouseRegs r = {DriverSwapHandler, 0, mask, routine.Offset, 0, 0};
    *segment = routine.Segment;
    CallMouseDriverEs(&r, segment);
    return r;
}

void InstallEventHandler()
{
    MouseStateRecord& m = MouseState;
    MouseEvents.Head = MouseEvents.Tail;  // nothing calls the routine now: the ring starts empty
    MouseEvents.Lost = 0;
    m.DriverEventsLost = 0;
    FarPtr    routine = MouseEventRoutine();
    uint16_t  segment;
    MouseRegs before = SwapHandler(routine, HandlerMaskForMouse(), &segment);
    m.SavedHandler = MakeFarPtr(segment, before.DX);
    m.SavedHandlerMask = before.CX;
    m.HandlerInstalled = 1;
}

void RemoveEventHandler()
{
    MouseStateRecord& m = MouseState;
    if (!m.HandlerInstalled) return;
    m.HandlerInstalled = 0;
    uint16_t segment;
    SwapHandler(m.SavedHandler, m.SavedHandlerMask, &segment);
}

bool TakeDriverEvent()
{
    MouseStateRecord& m = MouseState;
    MouseEventRing&   q = MouseEvents;
    m.DriverEventsLost = q.Lost;
    uint16_t head = q.Head;
    if (head == q.Tail) return false;
    m.DriverEvent = q.Events[head];
    q.Head = (uint16_t)((head + 1) & (MouseEventRingSize - 1));  // the place is the routine's again
    return true;
}
