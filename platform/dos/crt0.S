// crt0.S - start-up code of a tiny-model .COM program.
//
// DOS loads the file at PSP:0100h with CS = DS = ES = SS = the PSP segment and
// SP at FFFEh, also when the memory block DOS gave the program is smaller
// than 64 KB (the word at PSP:0002h is the first paragraph past the block):
// a stack left there could lie in another program's memory or in video
// memory. This code, placed first in the file by com.ld, makes the machine
// fit for the compiled C++ (which is 16-bit code using 32-bit registers for
// addresses), then hands over to DosStart in runtime.cpp, which never returns:
//   0. the stack is moved to the top of what DOS gave, at most the segment;
//      where that cannot hold the image, BSS and STACK_BYTES of stack, the
//      program stops with a line on the screen and exit code 8 (DOS's own
//      code for too little memory) before it writes a byte of its memory;
//   1. the high half of ESP is zero, so ESP-based addresses stay in the segment;
//   2. the direction flag is clear, as the compiler assumes;
//   3. BSS is zero;
//   4. the heap lies between the end of BSS and the bottom of the stack
//      (DosHeapStart, DosHeapEnd; smaller when DOS gave less than the
//      segment, empty when there is no room for one);
//   5. the constructors listed in .init_array have run, first to last.
//
// The interrupt handlers of the run time live here too, because they must
// be entered with a known state: DosDivideHandler (INT 0) and DosBreakHandler
// (INT 1Bh and INT 23h).

#define STACK_BYTES 6144    /* reserved below the top of the segment for the stack: the deepest
                               call chain takes about 2.5 KB (gcc -fstack-usage), interrupts a few
                               hundred bytes more */

        .code16gcc
        .section .startup, "ax"
        .globl  _start
_start:
        cli
        cld                             // 2. string instructions go upwards
        movzwl  0x0002, %eax            // 0. bytes DOS gave: (end of block - PSP) * 16,
        movw    %cs, %dx                //    at most the 64 KB of the segment
        movzwl  %dx, %edx
        subl    %edx, %eax
        jb      TooLittleMemory
        cmpl    $0x1000, %eax
        jb      5f
        movl    $0x1000, %eax
5:      shll    $4, %eax
        cmpl    $(__heap_start + STACK_BYTES), %eax
        jb      TooLittleMemory
        subl    $2, %eax                //    the top word, as DOS's FFFEh in a full segment
        movl    %eax, %esp              // 1. high half of ESP zero
        sti

        movl    $__bss_start, %edi      // 3. clear BSS (ES = DS = our segment)
        movl    $__bss_end, %ecx
        subl    %edi, %ecx
        xorl    %eax, %eax
        rep stosb

        movl    $__heap_start, %eax     // 4. heap: [end of BSS, stack bottom)
        movl    %esp, %edx
        subl    $STACK_BYTES, %edx
        jc      1f                      //    a segment too small leaves no heap
        cmpl    %eax, %edx
        jae     2f
1:      movl    %eax, %edx
2:      movl    %eax, DosHeapStart
        movl    %edx, DosHeapEnd

        movl    $__init_array_start, %esi  // 5. constructors, 4-byte entries
3:      cmpl    $__init_array_end, %esi
        jae     4f
        pushl   %esi
        calll   *(%esi)
        popl    %esi
        addl    $4, %esi
        jmp     3b

4:      calll   DosStart                // never returns
        movw    $0x4CFF, %ax            // ... but end the program if it does
        int     $0x21

// Too little memory for the program: nothing of its memory is written. The
// stack for the two DOS calls is the PSP's command tail (offsets 80h-FFh),
// inside the block whatever its size; the line lies here, at the start of
// the image, which DOS has loaded whole.
TooLittleMemory:
        movw    $0x100, %sp
        sti
        movb    $0x09, %ah              // write the line ($-terminated)
        movw    $TooLittleMemoryLine, %dx
        int     $0x21
        movw    $0x4C08, %ax            // end with code 8
        int     $0x21
TooLittleMemoryLine:
        .ascii  "Not enough memory for this program\r\n$"

// INT 0: a divide error in the program. The 386 reports it with the return
// address on the faulting instruction, so returning would fault again: the
// handler never returns, it ends the program through the run time. The
// divisions are the program's own (the BIOS and the driver do not fault), so
// CS is the program's segment; DS, ES and SS are made the same.
        .globl  DosDivideHandler
DosDivideHandler:
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movzwl  %sp, %esp
        cld
        sti
        calll   DosDivideError          // never returns

// INT 1Bh: the BIOS calls it from its keyboard interrupt when Ctrl-Break is
// pressed. Only a flag is set; the key-waiting test ends the program. DS is
// unknown here, so the flag is reached through CS (= the program's segment).
// The same code serves as INT 23h, which DOS calls when it sees Ctrl-C during
// one of its own calls: returning with IRET lets the call go on, and the
// program ends through its exit chain instead of being cut off by DOS.
        .globl  DosBreakHandler
DosBreakHandler:
        movb    $1, %cs:DosBreakFlag
        iretw

        .section .note.GNU-stack, "", @progbits   // no executable stack wanted
