// farptr.h - segment:offset pointers to memory outside the program.
//
// The BIOS data area, the interrupt vector table, the byte an interrupt vector
// points at and video memory are reached only through these helpers. On dos
// they load a segment register; on host they index the virtual PC's emulated
// one-megabyte memory. Program data and heap blocks use ordinary pointers.
#ifndef PLATFORM_FARPTR_H
#define PLATFORM_FARPTR_H

#include "platform/types.h"

struct FarPtr {
    uint16_t Offset;   // offset within the segment
    uint16_t Segment;  // paragraph (linear address = Segment * 16 + Offset)
};
static_assert(sizeof(FarPtr) == 4, "a far pointer is the 4-byte offset:segment pair of a vector");

inline FarPtr MakeFarPtr(uint16_t segment, uint16_t offset)
{
    FarPtr p;
    p.Offset = offset;
    p.Segment = segment;
    return p;
}
inline bool   FarIsNull(FarPtr p) { return p.Segment == 0 && p.Offset == 0; }
inline FarPtr FarAdd(FarPtr p, uint16_t bytes)
{
    p.Offset = (uint16_t)(p.Offset + bytes);
    return p;
}

uint8_t  FarReadByte(FarPtr p);                   // byte at p
uint16_t FarReadWord(FarPtr p);                   // little-endian word at p
void     FarWriteByte(FarPtr p, uint8_t value);   // store a byte at p
void     FarWriteWord(FarPtr p, uint16_t value);  // store a little-endian word at p

#endif
