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

void CallInt10(IntRegs* r);  // video BIOS
void CallInt16(IntRegs* r);  // keyboard BIOS
void CallInt21(IntRegs* r);  // DOS

uint16_t        DosSegment();                                                 // CS = DS = ES = SS: the PSP segment
inline uint16_t NearOffset(const void* p) { return (uint16_t)(uintptr_t)p; }  // a pointer as an offset in DosSegment

// Command tail of the program (PSP:81h, length at PSP:80h), copied into buffer
// (size bytes, at least 1) without the terminating CR; returns its length.
uint16_t DosCommandTail(char* buffer, uint16_t size);

// [SECTION] Processes
// Resize the program's memory block (its PSP's) to paragraphs of 16 bytes;
// returns 0, else DOS's error code (8: not enough memory).
uint16_t DosResizeBlock(uint16_t paragraphs);
// The paragraphs the program uses: from its PSP to the top of its stack (the
// block DOS gave, at most the 64 KB segment).
uint16_t DosProgramParagraphs();
// Run program (a path) with arguments as its command tail (at most 126
// characters, a leading space as COMMAND.COM gives it), the parent's
// environment, and its two FCBs parsed from the tail. Returns when the child
// has ended: 0, else DOS's error code (2: no such file, 8: not enough memory).
uint16_t DosExec(const char* program, const char* arguments);
// The last child's exit code (AL) and how it ended (AH: 0 normal, 1 Ctrl-C,
// 2 critical error, 3 resident).
uint16_t DosChildExitCode();

// [SECTION] Writing files
int16_t DosFileCreate(const char* path);  // a handle, or FileNotOpen
// count bytes from data (DS is its segment during the call, so video memory
// is written in place); the bytes written, -1 on error.
int32_t DosFileWrite(int16_t handle, FarPtr data, uint16_t count);

// [SECTION] Interrupt entries
// A handler's view of the interrupted code: its registers as it had them at
// the INT; what the handler leaves here goes back to it, Flags included.
struct DosInterruptFrame {
    uint32_t EDI, ESI, EBP, ESP, EBX, EDX, ECX, EAX;  // PUSHAD's order; ESP is not put back
    uint16_t GS, FS, ES, DS;
    uint16_t Flags;
};
enum { DosFlagZero = 0x0040 };
typedef void (*DosInterruptHandler)(DosInterruptFrame* frame);

// The far address of the program's interrupt entry, for a vector: an
// interrupt there saves the caller's registers in a frame, switches to a
// stack of the program's own, calls handler with SS = DS = ES = CS and
// interrupts on, and returns to the caller with the frame's registers and
// flags. The entry is not entered again from a foreign stack while its
// handler runs.
FarPtr DosInterruptEntry(DosInterruptHandler handler);
// Call handler (a vector's old value) as the caller's INT would have, with
// the frame's registers and flags; its answer and flags go into the frame.
extern "C" __attribute__((regparm(0))) void DosChainInterrupt(DosInterruptFrame* frame, FarPtr handler);
inline uint16_t                             FrameWord(uint32_t reg) { return (uint16_t)reg; }  // AX of EAX

// [SECTION] Run time internals
extern "C" uint32_t         DosHeapStart;  // first byte of the heap (set by crt0.S)
extern "C" uint32_t         DosHeapEnd;    // one past its last byte
extern "C" volatile uint8_t DosBreakFlag;  // set by the INT 1Bh handler on Ctrl-Break

void              HeapSetUp(uint16_t start, uint16_t end);  // heap.cpp: one free block [start, end)
[[noreturn]] void BreakExit();                              // runtime.cpp: clear the flag, end with ExitCodeCtrlBreak
bool              HerculesGraphicsOn();                     // video.cpp: SetHerculesGraphics(true) is in effect

// [SECTION] For the test tools
void   DosRaiseBreak();                 // INT 1Bh, as the BIOS's keyboard interrupt raises it on Ctrl-Break
FarPtr DosSavedVector(uint8_t number);  // INT 0 or 1Bh as it was before start-up (else null)
struct MouseRegs;
void DosCallMouseEventRoutine(const MouseRegs* regs);  // the driver event routine, far-called with these registers

#endif
