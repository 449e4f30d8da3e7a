// int33.h - the INT 33h mouse driver call.
#ifndef PLATFORM_INT33_H
#define PLATFORM_INT33_H

#include "platform/types.h"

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

#endif
