// process.cpp - the program's memory block and its children: INT 21h 4Ah
// (resize), 4Bh 00h (load and run) and 4Dh (the child's exit code).
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/dos/dos.h"

uint16_t DosResizeBlock(uint16_t paragraphs)
{
    IntRegs r = {};  // ES is the program's segment: its PSP
    r.AX = 0x4A00;
    r.BX = paragraphs;
    CallInt21(&r);
    return r.Carry ? r.AX : 0;
}

uint16_t DosProgramParagraphs()
{
    // crt0.S put the stack at the top of the block, at most the segment.
    uint16_t psp = DosSegment();
    uint16_t given = (uint16_t)(FarReadWord(MakeFarPtr(psp, 0x0002)) - psp);
    return given < 0x1000 ? given : 0x1000;
}

// The parameter block of load-and-run: the environment's segment (0: the
// parent's), then far pointers to the command tail and the two FCBs.
struct ExecBlock {
    uint16_t Environment;
    FarPtr   Tail;
    FarPtr   Fcb1;
    FarPtr   Fcb2;
};

// DOS before 3.0 keeps no register of the parent but CS:IP: the stack is
// kept here, addressed through CS, and the rest is saved on it.
struct FarStackPointer {
    uint32_t ESP;
    uint16_t SS;
};
extern "C" {
FarStackPointer DosExecStack;
}

static uint8_t   CommandTail[128];    // length, text, CR
static uint8_t   Fcb1[37], Fcb2[37];  // unopened FCBs, as COMMAND.COM parses them
static ExecBlock Block;

// INT 21h 29h: the file name at text into fcb (leading separators skipped);
// returns where the parse stopped.
static const char* ParseFcb(const char* text, uint8_t* fcb)
{
    IntRegs r = {};
    r.AX = 0x2901;
    r.SI = NearOffset(text);
    r.DI = NearOffset(fcb);
    CallInt21(&r);
    return (const char*)(uintptr_t)r.SI;
}

uint16_t DosExec(const char* program, const char* arguments)
{
    uint16_t length = 0;
    while (arguments[length] != 0 && length < 126) {
        CommandTail[1 + length] = (uint8_t)arguments[length];
        length++;
    }
    CommandTail[0] = (uint8_t)length;
    CommandTail[1 + length] = '\r';
    const char* text = (const char*)CommandTail + 1;
    ParseFcb(ParseFcb(text, Fcb1), Fcb2);

    uint16_t segment = DosSegment();
    Block.Environment = 0;
    Block.Tail = MakeFarPtr(segment, NearOffset(CommandTail));
    Block.Fcb1 = MakeFarPtr(segment, NearOffset(Fcb1));
    Block.Fcb2 = MakeFarPtr(segment, NearOffset(Fcb2));

    uint32_t ax = 0x4B00, bx = NearOffset(&Block), dx = NearOffset(program);
    bool     carry;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%ds\n\tpushw %%es\n\tpushw %%fs\n\tpushw %%gs\n\t"
                 "movl %%esp, %%cs:DosExecStack\n\t"
                 "movw %%ss, %%cs:DosExecStack+4\n\t"
                 "int $0x21\n\t"
                 "lssl %%cs:DosExecStack, %%esp\n\t"
                 "popw %%gs\n\tpopw %%fs\n\tpopw %%es\n\tpopw %%ds\n\t"
                 "popl %%ebp\n\t"
                 "cld"
                 : "+a"(ax), "+b"(bx), "+d"(dx), "=@ccc"(carry)
                 :
                 : "ecx", "esi", "edi", "memory");
    return carry ? (uint16_t)ax : 0;
}

uint16_t DosChildExitCode()
{
    IntRegs r = {};
    r.AX = 0x4D00;
    CallInt21(&r);
    return r.AX;
}
