// driver_call.h - the library's one way of calling the INT 33h driver.
//
// Internal to mouse/. Callers test MousePresent first (function 00h is the
// only one made without it, after the vector test in ResetMouse).
#ifndef MOUSE_DRIVER_CALL_H
#define MOUSE_DRIVER_CALL_H

#include "platform/int33.h"

// INT 33h functions the library uses.
enum {
    DriverReset = 0x00,  // BX = 0 -> AX status, BX buttons
    DriverShow = 0x01,
    DriverHide = 0x02,
    DriverRead = 0x03,      // -> BX buttons, CX X, DX Y
    DriverMove = 0x04,      // CX X, DX Y
    DriverPresses = 0x05,   // BX button -> BX presses since the last 05h, CX X, DX Y of the last
    DriverReleases = 0x06,  // BX button -> BX releases since the last 06h, CX X, DX Y of the last
    DriverLimitsX = 0x07,   // CX least, DX greatest
    DriverLimitsY = 0x08,
    DriverGraphicsShape = 0x09,   // BX hot X, CX hot Y, ES:DX 32 mask words
    DriverTextShape = 0x0A,       // BX kind, CX screen mask, DX cursor mask
    DriverConditionalOff = 0x10,  // CX left, DX top, SI right, DI bottom
    DriverWheelInfo = 0x11,       // -> AX WheelApiSignature, CX bit 0 a wheel (wheel drivers only)
    DriverSwapHandler = 0x14,     // CX mask, ES:DX far routine -> CX, ES:DX the ones before
    DriverStateSize = 0x15,       // -> BX bytes
    DriverSaveState = 0x16,       // BX bytes, ES:DX buffer
    DriverRestoreState = 0x17     // BX bytes, ES:DX buffer
};

// What a driver with the wheel extension answers in AX to 11h ("WM"). Once
// asked, it reports the wheel's steps since the last read in BH of 03h.
enum { WheelApiSignature = 0x574D };

// One driver call with the given registers; the answer comes back in the
// returned registers. buffer, when not null, is passed as ES:DX.
inline MouseRegs MouseDriverCall(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                                 uint16_t si = 0, uint16_t di = 0, const void* buffer = nullptr)
{
    MouseRegs regs;
    regs.AX = ax;
    regs.BX = bx;
    regs.CX = cx;
    regs.DX = dx;
    regs.SI = si;
    regs.DI = di;
    CallMouseDriver(&regs, const_cast<void*>(buffer));
    return regs;
}


// The button event queue and the wheel (events.cpp). A .COM has one 64 KB
// segment for everything, so a program that takes no events should not
// carry their code: these references are weak, null unless the program
// calls an operation of events.cpp, which links them in. Callers test the
// flag that asks for them and the reference both.
void QueueButtonEvents(uint16_t buttons) __attribute__((weak));  // what the counters tell; buttons from 03h
void DetectWheel() __attribute__((weak));                        // 11h: WheelPresent
void AddWheelSteps(MouseRegs* read) __attribute__((weak));       // BH of a 03h answer into WheelMotion
// The driver's event handler (handler.cpp), linked by TakeDriverEvent.
void InstallEventHandler() __attribute__((weak));  // HandlerOn at a reset: the routine in, the one before saved
void RemoveEventHandler() __attribute__((weak));   // the one before back, when installed

// Driver function 03h, the one read of position and buttons. With a wheel,
// BH holds its steps since the last read: they go to WheelMotion and BX
// comes back holding the buttons alone. Inline: the poll reads it on every
// pass of a program's loop.
inline MouseRegs ReadDriverState()
{
    MouseRegs r = MouseDriverCall(DriverRead);
    if (MouseState.WheelPresent && AddWheelSteps) AddWheelSteps(&r);
    return r;
}

#endif
