// surface_loops_dos.cpp - the adapter surfaces' inner loops over video
// memory, in assembler: shifted rows and columns of image bits, rows of bits
// through the EGA/VGA bit mask, one-byte runs through the bit mask or merged
// into plain memory (CGA, Hercules), and a run painted through the bit mask.
//
// Each loop is one asm statement over video memory in FS, which the surface
// sets once per operation (SetVideoSegment). The compiler keeps ES equal to
// DS (it uses string instructions), so a loop that stores with one loads ES
// and puts it back within its statement. Offsets are 32-bit registers
// holding a 16-bit value: the assembler forms 32-bit addresses in this mode.
#include "graph/surface_dos.h"

static_assert(sizeof(SurfaceSpan) == 6 && offsetof(SurfaceSpan, X1) == 2 && offsetof(SurfaceSpan, X2) == 4,
              "the one-byte run loops read a span as three words: Y, X1, X2");

// [SECTION] Image bits
// The pair goes into AX (high in AH), is shifted left by CL, and AH is the byte.
void VideoShiftColumn(uint16_t offset, uint16_t step, uint16_t count, const uint8_t* src, uint16_t srcStep,
                      uint8_t shift, uint8_t invert)
{
    if (count == 0) return;
    uint32_t di = offset, si = (uint32_t)(uintptr_t)src, rows = count, rowStep = step;
    asm volatile("1:\n\t"
                 "movb %%fs:(%%edi), %%al\n\t"
                 "movb (%%esi), %%ah\n\t"
                 "movb 1(%%esi), %%al\n\t"
                 "shlw %%cl, %%ax\n\t"
                 "xorb %%bl, %%ah\n\t"
                 "movb %%ah, %%fs:(%%edi)\n\t"
                 "addl %%edx, %%esi\n\t"
                 "addl %[step], %%edi\n\t"
                 "decl %[rows]\n\t"
                 "jnz 1b"
                 : "+D"(di), "+S"(si), [rows] "+m"(rows)
                 : "c"((uint32_t)shift), "b"((uint32_t)invert), "d"((uint32_t)srcStep), [step] "m"(rowStep)
                 : "eax", "cc", "memory");
}

void VideoShiftRow(uint16_t offset, uint8_t* dest, uint16_t count, uint8_t shift)
{
    if (count == 0) return;
    uint32_t si = offset, di = (uint32_t)(uintptr_t)dest, n = count;
    asm volatile("movb %%fs:(%%esi), %%ah\n\t"
                 "1:\n\t"
                 "incl %%esi\n\t"
                 "movb %%fs:(%%esi), %%al\n\t"
                 "movb %%al, %%dl\n\t"
                 "shlw %%cl, %%ax\n\t"
                 "movb %%ah, (%%edi)\n\t"
                 "incl %%edi\n\t"
                 "movb %%dl, %%ah\n\t"
                 "decl %%ebx\n\t"
                 "jnz 1b"
                 : "+S"(si), "+D"(di), "+b"(n)
                 : "c"((uint32_t)shift)
                 : "eax", "edx", "cc", "memory");
}

// [SECTION] Through the bit mask, and merged
void VideoWriteMasked(uint16_t offset, const uint8_t* masks, uint16_t count, uint16_t port)
{
    if (count == 0) return;
    uint32_t di = offset, si = (uint32_t)(uintptr_t)masks, n = count;
    asm volatile("1:\n\t"
                 "movb (%%esi), %%ah\n\t"
                 "incl %%esi\n\t"
                 "testb %%ah, %%ah\n\t"
                 "jz 2f\n\t"
                 "movb $8, %%al\n\t"
                 "outw %%ax, %%dx\n\t"
                 "movb %%fs:(%%edi), %%al\n\t"
                 "movb %%al, %%fs:(%%edi)\n\t"
                 "2:\n\t"
                 "incl %%edi\n\t"
                 "decl %%ecx\n\t"
                 "jnz 1b"
                 : "+D"(di), "+S"(si), "+c"(n)
                 : "d"((uint32_t)port)
                 : "eax", "cc", "memory");
}

// The head of both loops below: at SI a span (Y, X1, X2); past END or
// a run beyond one byte ends the loop (9f); else EDI = last and AH = the
// run's mask in its byte.
#define BYTE_RUN_MASK            \
    "cmpl %[end], %%esi\n\t"     \
    "jae 9f\n\t"                 \
    "movswl 2(%%esi), %%ecx\n\t" \
    "movswl 4(%%esi), %%edi\n\t" \
    "movl %%ecx, %%eax\n\t"      \
    "xorl %%edi, %%eax\n\t"      \
    "cmpl $7, %%eax\n\t"         \
    "ja 9f\n\t"                  \
    "movb $0xFF, %%ah\n\t"       \
    "andb $7, %%cl\n\t"          \
    "shrb %%cl, %%ah\n\t"        \
    "movl %%edi, %%ecx\n\t"      \
    "notb %%cl\n\t"              \
    "andb $7, %%cl\n\t"          \
    "movb $0xFF, %%al\n\t"       \
    "shlb %%cl, %%al\n\t"        \
    "andb %%al, %%ah\n\t"

// Within one byte: first ^ last below 8. The mask is AH = (FFh >> (first &
// 7)) & (FFh << (7 - (last & 7))), sent with AL = 8.
const SurfaceSpan* VideoPaintByteRuns(const SurfaceSpan* spans, const SurfaceSpan* end, uint16_t rowBytes,
                                      uint16_t port)
{
    uint32_t si = (uint32_t)(uintptr_t)spans, step = rowBytes;
    asm volatile("1:\n\t" BYTE_RUN_MASK
                 "movb $8, %%al\n\t"
                 "outw %%ax, %%dx\n\t"
                 "sarl $3, %%edi\n\t"
                 "movswl (%%esi), %%eax\n\t"
                 "imull %[step], %%eax\n\t"
                 "addl %%eax, %%edi\n\t"
                 "movb %%fs:(%%edi), %%al\n\t"
                 "movb %%al, %%fs:(%%edi)\n\t"
                 "addl $6, %%esi\n\t"
                 "jmp 1b\n\t"
                 "9:"
                 : "+S"(si)
                 : [end] "r"((uint32_t)(uintptr_t)end), [step] "m"(step), "d"((uint32_t)port)
                 : "eax", "ecx", "edi", "cc", "memory");
    return (const SurfaceSpan*)(uintptr_t)si;
}

// As VideoPaintByteRuns; the byte's bits become value's as old ^ ((old ^
// value) & mask).
const SurfaceSpan* VideoMergeByteRuns(const SurfaceSpan* spans, const SurfaceSpan* end, const VideoRows* rows,
                                      uint8_t value)
{
    uint32_t si = (uint32_t)(uintptr_t)spans, bytes = rows->RowBytes, banks = rows->BankMask, shift = rows->BankShift;
    asm volatile("1:\n\t" BYTE_RUN_MASK
                 "sarl $3, %%edi\n\t"
                 "movswl (%%esi), %%edx\n\t"
                 "movl %%edx, %%ebx\n\t"
                 "andl %[banks], %%ebx\n\t"
                 "shll $13, %%ebx\n\t"
                 "movb %[shift], %%cl\n\t"
                 "shrl %%cl, %%edx\n\t"
                 "imull %[bytes], %%edx\n\t"
                 "addl %%edx, %%edi\n\t"
                 "addl %%ebx, %%edi\n\t"
                 "movb %%fs:(%%edi), %%al\n\t"
                 "xorb %[value], %%al\n\t"
                 "andb %%ah, %%al\n\t"
                 "xorb %%al, %%fs:(%%edi)\n\t"
                 "addl $6, %%esi\n\t"
                 "jmp 1b\n\t"
                 "9:"
                 : "+S"(si)
                 : [end] "r"((uint32_t)(uintptr_t)end), [bytes] "m"(bytes), [banks] "m"(banks), [shift] "m"(shift),
                   [value] "m"(value)
                 : "eax", "ebx", "ecx", "edx", "edi", "cc", "memory");
    return (const SurfaceSpan*)(uintptr_t)si;
}

void VideoPaintRun(uint16_t first, uint16_t last, uint8_t left, uint8_t right, uint16_t port)
{
    uint32_t di = first, between = (uint32_t)(last - first - 1), masks = (uint32_t)(left | right << 8);
    asm volatile("movb %b[masks], %%ah\n\t"
                 "movb $8, %%al\n\t"
                 "outw %%ax, %%dx\n\t"
                 "movb %%fs:(%%edi), %%al\n\t"
                 "movb %%al, %%fs:(%%edi)\n\t"
                 "incl %%edi\n\t"
                 "jecxz 1f\n\t"
                 "movw $0xFF08, %%ax\n\t"
                 "outw %%ax, %%dx\n\t"
                 "pushl %%es\n\t"
                 "pushl %%fs\n\t"
                 "popl %%es\n\t"
                 "rep stosb\n\t"
                 "popl %%es\n\t"
                 "1:\n\t"
                 "movb %h[masks], %%ah\n\t"
                 "movb $8, %%al\n\t"
                 "outw %%ax, %%dx\n\t"
                 "movb %%fs:(%%edi), %%al\n\t"
                 "movb %%al, %%fs:(%%edi)"
                 : "+D"(di), "+c"(between)
                 : [masks] "b"(masks), "d"((uint32_t)port)
                 : "eax", "cc", "memory");
}
