// entry.cpp - the interrupt entry that runs a C++ handler, and the call of
// the handler a vector held before (chaining).
//
// An interrupt comes with the caller's registers and stack; the compiled C++
// needs SS = DS = ES = CS and the high half of ESP zero. The entry saves every
// register of the caller in a DosInterruptFrame on the program's own stack
// (a block of its BSS; a nested entry from the program's own stack goes on
// below the current one), calls the handler with the frame, and returns with
// IRET to the caller with the frame's registers and flags.
//
// The frame, from its first byte: PUSHAD's order (EDI, ESI, EBP, ESP, EBX,
// EDX, ECX, EAX), GS, FS, ES, DS, the caller's flags, then the caller's ESP
// and SS (the 6-byte pointer LSS takes to go back to its stack). The caller's
// stack holds IP, CS and FLAGS of the interrupt.
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/dos/dos.h"

extern "C" {
DosInterruptHandler DosEntryHandler;
void                DosEntry();
}

static_assert(offsetof(DosInterruptFrame, Flags) == 40, "the frame's layout is the entry's");

asm(R"(
        .pushsection .text.DosEntry, "ax"
        .code16
        .globl  DosEntry
DosEntry:
        cli
        movw    %ss, %cs:DosEntryCaller+4
        movl    %esp, %cs:DosEntryCaller
        movl    %eax, %cs:DosEntryCallerEAX
        movw    %cs, %ax
        cmpw    %ax, %cs:DosEntryCaller+4
        je      1f                      # already on the program's stack
        movw    %ax, %ss
        movl    $DosEntryStackTop, %esp
1:      movzwl  %sp, %esp
        pushw   %cs:DosEntryCaller+4    # the caller's SS and ESP, for LSS
        pushl   %cs:DosEntryCaller
        movl    %cs:DosEntryCallerEAX, %eax
        subw    $2, %sp                 # its flags, copied below
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        pushal
        movw    46(%esp), %es           # the caller's stack: IP, CS, FLAGS
        movzwl  42(%esp), %ebx
        movw    %es:4(%ebx), %ax
        movw    %ax, 40(%esp)
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        cld
        sti
        movl    %esp, %eax              # the frame: in EAX (regparm) and on the stack
        pushl   %eax
        calll   *DosEntryHandler
        addl    $4, %esp
        cli
        movw    46(%esp), %es           # the frame's flags go back with IRET
        movzwl  42(%esp), %ebx
        movw    40(%esp), %ax
        movw    %ax, %es:4(%ebx)
        popal
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        lssl    2(%esp), %esp           # back on the caller's stack
        iretw

# DosChainInterrupt(frame, handler), arguments on the stack: the handler
# called as the caller's INT would have called it, with the frame's
# registers and flags; its answer, flags included, back into the frame.
        .globl  DosChainInterrupt
DosChainInterrupt:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es                     # frame at 24(%esp), handler at 28(%esp)
        movl    24(%esp), %ebp
        pushw   40(%ebp)                # the flags INT pushes
        movl    (%ebp), %edi
        movl    4(%ebp), %esi
        movl    16(%ebp), %ebx
        movl    20(%ebp), %edx
        movl    24(%ebp), %ecx
        movl    28(%ebp), %eax
        movw    36(%ebp), %es
        movw    38(%ebp), %ds
        movl    8(%ebp), %ebp
        cli                             # as INT leaves IF
        lcallw  *30(%esp)
        pushfw                          # IRET or RETF 2 took the flags word
        pushl   %ebp
        pushw   %ds
        movw    %cs, %bp
        movw    %bp, %ds
        movl    32(%esp), %ebp          # the frame
        movl    %edi, (%ebp)
        movl    %esi, 4(%ebp)
        movl    %ebx, 16(%ebp)
        movl    %edx, 20(%ebp)
        movl    %ecx, 24(%ebp)
        movl    %eax, 28(%ebp)
        movw    %es, 36(%ebp)
        popw    38(%ebp)
        popl    8(%ebp)
        popw    40(%ebp)
        popw    %es
        popw    %ds
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl
        .popsection

        .pushsection .bss.DosEntryStack, "aw", @nobits
        .balign 4
DosEntryCaller:
        .skip   6
        .balign 4
DosEntryCallerEAX:
        .skip   4
DosEntryStack:
        .skip   2048                    # the handler, the calls it makes, interrupts
DosEntryStackTop:
        .popsection
        .code16gcc
)");

FarPtr DosInterruptEntry(DosInterruptHandler handler)
{
    DosEntryHandler = handler;
    return MakeFarPtr(DosSegment(), (uint16_t)(uintptr_t)DosEntry);
}
