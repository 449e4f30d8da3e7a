// vectors.cpp - DOS get and set interrupt vector (INT 21h AH=35h / AH=25h).
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/vectors.h"

FarPtr GetIntVec(uint8_t number)
{
    // The answer is ES:BX; ES is read inside the statement and put back.
    uint32_t ax = 0x3500u | number, bx, es;
    asm volatile("pushl %%es\n\tint $0x21\n\tmovw %%es, %w2\n\tpopl %%es"
                 : "+a"(ax), "=b"(bx), "=r"(es)
                 :
                 : "memory");
    return MakeFarPtr((uint16_t)es, (uint16_t)bx);
}

void SetIntVec(uint8_t number, FarPtr handler)
{
    // DS:DX is the new vector; DS is put back at once.
    uint32_t ax = 0x2500u | number;
    asm volatile("pushl %%ds\n\tmovw %w2, %%ds\n\tint $0x21\n\tpopl %%ds"
                 : "+a"(ax)
                 : "d"((uint32_t)handler.Offset), "r"((uint32_t)handler.Segment)
                 : "memory");
}
