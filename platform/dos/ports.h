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
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

inline void PortOutByte(uint16_t port, uint8_t value)
{
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

// Two consecutive registers at once: low byte to port, high byte to port + 1
// (the index/data pairs of the VGA sequencer and graphics controller).
inline void PortOutWord(uint16_t port, uint16_t value)
{
    asm volatile("outw %0, %w1" : : "a"(value), "Nd"(port));
}

void FarFill(FarPtr dest, uint8_t value, uint16_t count);             // count bytes of value at dest
void FarFillWord(FarPtr dest, uint16_t value, uint16_t count);        // count words of value at dest
void FarCopyIn(void* dest, FarPtr src, uint16_t count);               // far memory into the program
void FarCopyOut(FarPtr dest, const void* src, uint16_t count);        // program data out to far memory

#endif
