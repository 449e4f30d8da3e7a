// mouse_events.cpp - the routine that a driver calls at each event, as the
// host runs it: one event appended to MouseEvents, or counted as lost.
//
// The dos target's routine (platform/dos/mouse_events.cpp) does the same
// in a few instructions from the driver's interrupt; here the driver calls
// it when a frontend or a script hands an input event to the machine.
#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include "platform/int33.h"
#include "platform/host/machine/vpc.h"

MouseEventRing MouseEvents;

static void AppendMouseEvent(MouseRegs* r)
{
    MouseEventRing& q = MouseEvents;
    uint16_t        next = (uint16_t)((q.Tail + 1) & (MouseEventRingSize - 1));
    if (next == q.Head) {
        if (q.Lost != 0xFFFF) q.Lost = (uint16_t)(q.Lost + 1);
        return;
    }
    MouseDriverEvent& e = q.Events[q.Tail];
    e.Condition = r->AX;
    e.Buttons = r->BX;
    e.X = WordToInt(r->CX);
    e.Y = WordToInt(r->DX);
    e.MickeysX = WordToInt(r->SI);
    e.MickeysY = WordToInt(r->DI);
    e.Time = VpcFineTime();
    q.Tail = next;
}

FarPtr MouseEventRoutine() { return VpcFarRoutineAddress(AppendMouseEvent); }
