// farptr.cpp - memory outside the program through a segment register.
//
// The compiler keeps ES equal to DS (it uses string instructions), so ES is
// loaded only inside one asm statement and put back before it ends. Offsets
// are 32-bit registers holding a 16-bit value: the assembler forms 32-bit
// addresses in this mode.
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/farptr.h"
#include "platform/dos/ports.h"

// [SECTION] Single bytes and words
uint8_t FarReadByte(FarPtr p)
{
    uint32_t value, saved;
    asm volatile("movw %%es, %w1\n\tmovw %w2, %%es\n\tmovzbl %%es:(%3), %0\n\tmovw %w1, %%es"
                 : "=&r"(value), "=&r"(saved)
                 : "r"((uint32_t)p.Segment), "r"((uint32_t)p.Offset)
                 : "memory");
    return (uint8_t)value;
}

uint16_t FarReadWord(FarPtr p)
{
    uint32_t value, saved;
    asm volatile("movw %%es, %w1\n\tmovw %w2, %%es\n\tmovzwl %%es:(%3), %0\n\tmovw %w1, %%es"
                 : "=&r"(value), "=&r"(saved)
                 : "r"((uint32_t)p.Segment), "r"((uint32_t)p.Offset)
                 : "memory");
    return (uint16_t)value;
}

void FarWriteByte(FarPtr p, uint8_t value)
{
    uint32_t saved;
    asm volatile("movw %%es, %w0\n\tmovw %w1, %%es\n\tmovb %b3, %%es:(%2)\n\tmovw %w0, %%es"
                 : "=&r"(saved)
                 : "r"((uint32_t)p.Segment), "r"((uint32_t)p.Offset), "q"(value)
                 : "memory");
}

void FarWriteWord(FarPtr p, uint16_t value)
{
    uint32_t saved;
    asm volatile("movw %%es, %w0\n\tmovw %w1, %%es\n\tmovw %w3, %%es:(%2)\n\tmovw %w0, %%es"
                 : "=&r"(saved)
                 : "r"((uint32_t)p.Segment), "r"((uint32_t)p.Offset), "r"(value)
                 : "memory");
}

// [SECTION] Blocks
// Destination ES:DI; ES is saved on the stack, which no operand refers to.
void FarFill(FarPtr dest, uint8_t value, uint16_t count)
{
    uint32_t di = dest.Offset, cx = count;
    asm volatile("pushl %%es\n\tmovw %w3, %%es\n\trep stosb\n\tpopl %%es"
                 : "+D"(di), "+c"(cx)
                 : "a"((uint32_t)value), "r"((uint32_t)dest.Segment)
                 : "memory");
}

void FarFillWord(FarPtr dest, uint16_t value, uint16_t count)
{
    uint32_t di = dest.Offset, cx = count;
    asm volatile("pushl %%es\n\tmovw %w3, %%es\n\trep stosw\n\tpopl %%es"
                 : "+D"(di), "+c"(cx)
                 : "a"((uint32_t)value), "r"((uint32_t)dest.Segment)
                 : "memory");
}
