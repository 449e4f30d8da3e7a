// int33.cpp - the INT 33h mouse driver call.
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/int33.h"

void CallMouseDriver(MouseRegs* regs, void* buffer)
{
    uint32_t ax = regs->AX, bx = regs->BX, cx = regs->CX, dx = regs->DX, si = regs->SI, di = regs->DI;
    // ES is already the program's segment, so ES:DX is the buffer once DX is
    // its offset. Drivers are not trusted to keep BP and ES.
    if (buffer != nullptr)
        dx = (uint32_t)(uintptr_t)buffer;
    asm volatile("pushl %%ebp\n\tpushl %%es\n\tint $0x33\n\tpopl %%es\n\tpopl %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(si), "+D"(di)
                 :
                 : "memory", "cc");
    regs->AX = (uint16_t)ax;
    regs->BX = (uint16_t)bx;
    regs->CX = (uint16_t)cx;
    regs->DX = (uint16_t)dx;
    regs->SI = (uint16_t)si;
    regs->DI = (uint16_t)di;
}

// ES in and out of CallMouseDriverEs: at a fixed address, which stays right
// while the stack moves in the asm below.
static uint16_t CallEs;

void CallMouseDriverEs(MouseRegs* regs, uint16_t* es)
{
    uint32_t ax = regs->AX, bx = regs->BX, cx = regs->CX, dx = regs->DX, si = regs->SI, di = regs->DI;
    CallEs = *es;
    asm volatile("pushl %%ebp\n\tpushw %%es\n\tmovw %[es], %%es\n\tint $0x33\n\t"
                 "movw %%es, %[es]\n\tpopw %%es\n\tpopl %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(si), "+D"(di), [es] "+m"(CallEs)
                 :
                 : "memory", "cc");
    *es = CallEs;
    regs->AX = (uint16_t)ax;
    regs->BX = (uint16_t)bx;
    regs->CX = (uint16_t)cx;
    regs->DX = (uint16_t)dx;
    regs->SI = (uint16_t)si;
    regs->DI = (uint16_t)di;
}
