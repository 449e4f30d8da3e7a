// dos.h - services of the dos platform shared by its own files and the dos
// test tools: BIOS and DOS calls with their registers, the program's segment,
// the command tail, and the run time's hooks.
#ifndef PLATFORM_DOS_DOS_H
#define PLATFORM_DOS_DOS_H

#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/types.h"
#include "platform/farptr.h"

// Registers in and out of one BIOS or DOS call. ES is the program's segment
// during the call (so ES:DX, ES:DI and ES:BX buffers are ordinary pointers)
// and is put back afterwards, as are BP and DS.
struct IntRegs {
    uint16_t AX;
    uint16_t BX;
    uint16_t CX;
    uint16_t DX;
    uint16_t SI;
    uint16_t DI;
    bool     Carry;  // out: the carry flag (DOS: the call failed, AX = error code)
    bool     Zero;   // out: the zero flag (INT 16h AH=01h: no key waiting)
};

void CallInt10(IntRegs* r);            // video BIOS
void CallInt16(IntRegs* r);            // keyboard BIOS
void CallInt21(IntRegs* r);            // DOS

uint16_t DosSegment();                 // CS = DS = ES = SS: the PSP segment
inline uint16_t NearOffset(const void* p) { return (uint16_t)(uintptr_t)p; } // a pointer as an offset in DosSegment

// Command tail of the program (PSP:81h, length at PSP:80h), copied into buffer
// (size bytes, at least 1) without the terminating CR; returns its length.
uint16_t DosCommandTail(char* buffer, uint16_t size);

// [SECTION] Run time internals
extern "C" uint32_t DosHeapStart;      // first byte of the heap (set by crt0.S)
extern "C" uint32_t DosHeapEnd;        // one past its last byte
extern "C" volatile uint8_t DosBreakFlag; // set by the INT 1Bh handler on Ctrl-Break

void HeapSetUp(uint16_t start, uint16_t end); // heap.cpp: one free block [start, end)
[[noreturn]] void BreakExit();         // runtime.cpp: clear the flag, end with ExitCodeCtrlBreak
bool HerculesGraphicsOn();             // video.cpp: SetHerculesGraphics(true) is in effect

// [SECTION] For the test tools
void DosRaiseBreak();                  // INT 1Bh, as the BIOS's keyboard interrupt raises it on Ctrl-Break
FarPtr DosSavedVector(uint8_t number); // INT 0 or 1Bh as it was before start-up (else null)

#endif
