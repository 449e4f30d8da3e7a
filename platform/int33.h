// int33.h - the INT 33h mouse driver call.
#ifndef PLATFORM_INT33_H
#define PLATFORM_INT33_H

#include "platform/types.h"
#include "platform/farptr.h"

enum {
    MouseInterrupt = 0x33
};

// Registers in and out of one driver call, all 16-bit words.
struct MouseRegs {
    uint16_t AX;  // function number in, result out
    uint16_t BX;
    uint16_t CX;
    uint16_t DX;
    uint16_t SI;
    uint16_t DI;
};

// Calls INT 33h with the registers; each register holds the driver's answer
// afterwards. When buffer is not null, ES:DX points at it for the call
// (DX is set by the platform). The caller checks the vector beforehand.
void CallMouseDriver(MouseRegs* regs, void* buffer);

// The same call with ES in and out, for the functions that take or give a
// far address outside the program's data (0Ch, 14h: an event handler).
void CallMouseDriverEs(MouseRegs* regs, uint16_t* es);

// [SECTION] The event handler's queue
// Function 0Ch (or 14h) gives the driver a far routine and a mask of events;
// the driver calls it from its interrupt at each such event with AX = the
// condition (the mask's bits that happened), BX = the buttons (BH: the
// wheel's steps on a wheel event), CX, DX = the place, SI, DI = the mickey
// counts across and down. MouseEventRoutine is the platform's routine: it
// appends each call as one MouseDriverEvent to MouseEvents, or counts it in
// Lost when the ring is full, and does nothing else.
enum {
    MouseEventMoved = 0x01,
    MouseEventLeftDown = 0x02,
    MouseEventLeftUp = 0x04,
    MouseEventRightDown = 0x08,
    MouseEventRightUp = 0x10,
    MouseEventMiddleDown = 0x20,
    MouseEventMiddleUp = 0x40,
    MouseEventWheel = 0x80,  // drivers with the wheel extension only
    MouseEventRingSize = 64  // a power of two; one place stays free
};

struct MouseDriverEvent {
    uint16_t Condition;           // AX: the MouseEvent bits of this call
    uint16_t Buttons;             // BX: bit 0 left, 1 right, 2 middle; BH the wheel's steps (wheel events)
    int16_t  X, Y;                // CX, DX: the place, driver coordinates
    int16_t  MickeysX, MickeysY;  // SI, DI: the driver's running motion counts
    uint32_t Time;                // high word the BIOS tick (low word); low word PIT clocks into the tick (65536 a tick)
};
static_assert(sizeof(MouseDriverEvent) == 16, "the routine writes 16-byte events");

// Head is the consumer's, Tail and Lost the routine's: each side writes
// only its own words, and the routine moves Tail on once an event is whole.
struct MouseEventRing {
    volatile uint16_t Head;    // index of the oldest event
    volatile uint16_t Tail;    // index of the next place to fill; Head == Tail: empty
    volatile uint16_t Lost;    // events dropped for want of room (stops at FFFFh)
    uint16_t          Unused;  // keeps Events on an 8-byte boundary
    MouseDriverEvent  Events[MouseEventRingSize];
};
static_assert(offsetof(MouseEventRing, Events) == 8, "the routine's layout");

extern MouseEventRing MouseEvents;
FarPtr                MouseEventRoutine();  // the routine's far address, for 0Ch/14h

#endif
