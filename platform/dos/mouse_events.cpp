// mouse_events.cpp - the routine that the driver calls at each event: it
// appends one MouseDriverEvent to MouseEvents, or counts it as lost, and
// returns with RETF.
//
// The driver calls it from its interrupt with a FAR CALL, on its own stack,
// with DS its own: the routine makes DS the program's segment (CS), calls
// neither DOS nor the BIOS, and puts back every register it uses. The time
// comes from channel 0 of the PIT, read back with its status so that both
// of the BIOS's modes read right: in mode 3 (square wave) the counter steps
// by two, twice a period, and the output bit tells the halves apart; in
// mode 2 it steps by one. The tick word is one short while the timer's
// interrupt for a tick that has just begun still waits (the PIC's request
// bit) behind the driver's; the clock is read with interrupts off, so the
// tick word cannot move between the three reads.
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/int33.h"
#include "platform/dos/dos.h"

MouseEventRing MouseEvents;

extern "C" void DosMouseEventRoutine();

static_assert(offsetof(MouseEventRing, Tail) == 2 && offsetof(MouseEventRing, Lost) == 4, "the routine's layout");
static_assert(offsetof(MouseDriverEvent, Time) == 12 && MouseEventRingSize == 64, "the routine's layout");

asm(R"(
        .pushsection .text.DosMouseEventRoutine, "ax"
        .code16
        .globl  DosMouseEventRoutine
DosMouseEventRoutine:
        pushw   %bp
        movw    %sp, %bp
        pushw   %ds                     # -2(%bp)
        pushw   %ax                     # -4
        pushw   %bx                     # -6: the buttons
        pushw   %cx                     # -8
        pushw   %dx                     # -10
        pushw   %si                     # -12: the mickeys across
        pushfw
        movw    %cs, %si
        movw    %si, %ds
        movw    MouseEvents+2, %si      # Tail
        leaw    1(%si), %bx
        andw    $63, %bx                # the Tail after this event
        cmpw    MouseEvents, %bx
        je      8f                      # Head: no room
        shlw    $4, %si
        addw    $MouseEvents+8, %si     # the event's place
        movw    %ax, (%si)              # Condition
        movw    -6(%bp), %ax
        movw    %ax, 2(%si)             # Buttons
        movw    %cx, 4(%si)             # X
        movw    %dx, 6(%si)             # Y
        movw    -12(%bp), %ax
        movw    %ax, 8(%si)             # MickeysX
        movw    %di, 10(%si)            # MickeysY
        cli
        movb    $0xC2, %al              # read-back: channel 0's count and status
        outb    %al, $0x43
        inb     $0x40, %al
        movb    %al, %ch                # status: bit 7 the output, bits 1-3 the mode
        inb     $0x40, %al
        movb    %al, %dl
        inb     $0x40, %al
        movb    %al, %dh                # the count, down from 65536 (0)
        negw    %dx                     # clocks gone, in counter steps
        testb   $0x02, %ch
        jz      1f                      # mode 2: a step a clock
        shrw    $1, %dx                 # mode 3: two steps a clock ...
        testb   $0x80, %ch
        jnz     1f
        orb     $0x80, %dh              # ... and the output low: the second half
1:      movw    %dx, 12(%si)            # Time, low word
        movb    $0x0A, %al              # the PIC's request register
        outb    %al, $0x20
        inb     $0x20, %al
        shlb    $1, %dh                 # CF: the second half
        sbbb    %ah, %ah
        notb    %ah
        andb    %ah, %al
        andw    $1, %ax                 # 1: the tick's interrupt waits, early in the tick
        movw    $0x40, %cx
        movw    %cx, %ds
        addw    0x6C, %ax               # the BIOS tick word
        pushw   %cs
        popw    %ds
        movw    %ax, 14(%si)            # Time, high word
        movw    %bx, MouseEvents+2      # the event counts from now on
        jmp     9f
8:      incw    MouseEvents+4           # Lost, stopping at FFFFh
        jnz     9f
        decw    MouseEvents+4
9:      popfw
        popw    %si
        popw    %dx
        popw    %cx
        popw    %bx
        popw    %ax
        popw    %ds
        popw    %bp
        lretw
        .popsection
        .code16gcc
)");

FarPtr MouseEventRoutine()
{
    return MakeFarPtr(DosSegment(), (uint16_t)(uintptr_t)DosMouseEventRoutine);
}

// The routine called as a driver calls it: a FAR CALL with the registers,
// DS the program's here (the routine sets its own either way).
void DosCallMouseEventRoutine(const MouseRegs* regs)
{
    uint32_t ax = regs->AX, bx = regs->BX, cx = regs->CX, dx = regs->DX, si = regs->SI, di = regs->DI;
    asm volatile("pushw %%cs\n\tcallw DosMouseEventRoutine"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(si), "+D"(di)
                 :
                 : "memory", "cc");
}
