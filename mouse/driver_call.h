// driver_call.h - the library's one way of calling the INT 33h driver.
//
// Internal to mouse/. Callers test MousePresent first (function 00h is the
// only one made without it, after the vector test in ResetMouse).
#ifndef MOUSE_DRIVER_CALL_H
#define MOUSE_DRIVER_CALL_H

#include "platform/int33.h"

// INT 33h functions the library uses.
enum {
    DriverReset        = 0x00,  // BX = 0 -> AX status, BX buttons
    DriverShow         = 0x01,
    DriverHide         = 0x02,
    DriverRead         = 0x03,  // -> BX buttons, CX X, DX Y
    DriverMove         = 0x04,  // CX X, DX Y
    DriverLimitsX      = 0x07,  // CX least, DX greatest
    DriverLimitsY      = 0x08,
    DriverGraphicsShape= 0x09,  // BX hot X, CX hot Y, ES:DX 32 mask words
    DriverTextShape    = 0x0A,  // BX kind, CX screen mask, DX cursor mask
    DriverConditionalOff = 0x10,// CX left, DX top, SI right, DI bottom
    DriverStateSize    = 0x15,  // -> BX bytes
    DriverSaveState    = 0x16,  // BX bytes, ES:DX buffer
    DriverRestoreState = 0x17   // BX bytes, ES:DX buffer
};

// One driver call with the given registers; the answer comes back in the
// returned registers. buffer, when not null, is passed as ES:DX.
inline MouseRegs MouseDriverCall(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                                 uint16_t si = 0, uint16_t di = 0, const void* buffer = nullptr) {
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

#endif
