// intcall.cpp - BIOS and DOS calls with a register record.
//
// Some video BIOSes lose BP and ES in their calls, so both are saved on the
// stack around the interrupt; no operand refers to the stack.
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/dos/dos.h"

// Carries a register record through one software interrupt and back, and reads the command tail
// from the PSP. The calls come from one macro because INT takes its number as an immediate
// operand. Results and flags overwrite the caller's record, so inputs must be set again before it
// is reused. POP changes no flags, so carry and zero are still the interrupt's after ES and EBP
// are restored.
#define DEFINE_INT_CALL(name, number)                                                           \
    void name(IntRegs* r)                                                                       \
    {                                                                                           \
        uint32_t ax = r->AX, bx = r->BX, cx = r->CX, dx = r->DX, si = r->SI, di = r->DI;        \
        bool     carry, zero;                                                                   \
        asm volatile("pushl %%ebp\n\tpushl %%es\n\tint $" #number "\n\tpopl %%es\n\tpopl %%ebp" \
                     : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(si), "+D"(di),              \
                       "=@ccc"(carry), "=@ccz"(zero)                                            \
                     :                                                                          \
                     : "memory");                                                               \
        r->AX = (uint16_t)ax;                                                                   \
        r->BX = (uint16_t)bx;                                                                   \
        r->CX = (uint16_t)cx;                                                                   \
        r->DX = (uint16_t)dx;                                                                   \
        r->SI = (uint16_t)si;                                                                   \
        r->DI = (uint16_t)di;                                                                   \
        r->Carry = carry;                                                                       \
        r->Zero = zero;                                                                         \
    }

DEFINE_INT_CALL(CallInt10, 0x10)
DEFINE_INT_CALL(CallInt16, 0x16)
DEFINE_INT_CALL(CallInt21, 0x21)

uint16_t DosSegment()
{
    uint32_t cs;
    asm("movw %%cs, %w0"
        : "=r"(cs));
    // The 16-bit move sets only the low half of the register; the cast drops the rest.
    return (uint16_t)cs;
}

uint16_t DosCommandTail(char* buffer, uint16_t size)
{
    FarPtr   psp = MakeFarPtr(DosSegment(), 0);
    uint16_t length = FarReadByte(FarAdd(psp, 0x80));
    // The text starts at 81h and the PSP ends at FFh: 126 characters reach FEh and leave the last
    // byte for the CR.
    if (length > 126)
        length = 126;
    // Keeps a byte for the zero: with size 16, a tail of 40 is cut to 15.
    if (length > size - 1)
        length = (uint16_t)(size - 1);
    // Bytes are copied unchanged, so a leading space stays.
    for (uint16_t i = 0; i < length; i++)
        buffer[i] = (char)FarReadByte(FarAdd(psp, (uint16_t)(0x81 + i)));
    buffer[length] = 0;
    return length;
}
