// ports.h - I/O ports and blocks of memory outside the program, for the dos
// graphics surfaces (adapter registers, video memory).
#ifndef PLATFORM_DOS_PORTS_H
#define PLATFORM_DOS_PORTS_H

#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/types.h"
#include "platform/farptr.h"

inline uint8_t PortInByte(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %w1, %0"
                 : "=a"(value)
                 : "Nd"(port));
    return value;
}

inline void PortOutByte(uint16_t port, uint8_t value)
{
    asm volatile("outb %0, %w1"
                 :
                 : "a"(value), "Nd"(port));
}

// Two consecutive registers at once: low byte to port, high byte to port + 1
// (the index/data pairs of the VGA sequencer and graphics controller).
inline void PortOutWord(uint16_t port, uint16_t value)
{
    asm volatile("outw %0, %w1"
                 :
                 : "a"(value), "Nd"(port));
}

// Video memory through FS, which the compiler's code never uses (nor the
// BIOS's or a mouse driver's): a surface sets the segment once per operation,
// then each access is one instruction. Offsets are 32-bit registers holding
// a 16-bit value, as everywhere in this mode.
inline void SetVideoSegment(uint16_t segment) { asm volatile("movw %w0, %%fs"
                                                             :
                                                             : "r"(segment)); }

inline uint8_t VideoReadByte(uint16_t offset)
{
    uint8_t value;
    asm volatile("movb %%fs:(%1), %0"
                 : "=q"(value)
                 : "r"((uint32_t)offset));
    return value;
}

inline void VideoWriteByte(uint16_t offset, uint8_t value)
{
    asm volatile("movb %0, %%fs:(%1)"
                 :
                 : "q"(value), "r"((uint32_t)offset));
}

void FarFill(FarPtr dest, uint8_t value, uint16_t count);       // count bytes of value at dest
void FarFillWord(FarPtr dest, uint16_t value, uint16_t count);  // count words of value at dest

#endif
