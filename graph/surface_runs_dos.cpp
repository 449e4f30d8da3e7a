// surface_runs_dos.cpp - runs of pixels in video memory for the adapter
// surfaces: the scan for where a run of bits ends (VideoFindBit) and the
// flood fill's loop over its seeds (VideoFloodSeeds), both on rows of one bit
// a pixel (bit 7 of a byte its leftmost column) in the segment in FS, and
// the fill's job that RunFloodJob hands the loop.
//
// The fill's loop is the hot part of a fill: about two thousand runs for
// gmouse's scene, each found, checked against the runs filled before,
// painted and followed by up to three seeds. Written here in assembler it
// costs about 180 instructions a run besides the painting, where the
// surface calls it replaces cost three times that.
//
// The routines are written as assembler of their own (file-scope asm), each
// in a section of its own so that a program that does not use it leaves it
// out. They are called with the dos flags' convention (-mregparm=3: the first
// argument in EAX; EBX, ESI, EDI, EBP kept) through 32-bit calls, as the
// compiler's own code is in this mode.
#include "graph/surface_dos.h"
#include "graph/state.h"

#include <string.h>

// [SECTION] The run scans
// In: ESI the row's offset, AL fail, EBX the column x, EDX limit. Out: EAX
// the column, or limit + 1 (rightwards) / limit - 1 (leftwards); ECX, EDI
// and AH changed, EBX, EDX and ESI kept. AH holds the bits of a byte that
// differ from fail; the column of bit k (7 the leftmost) of byte b is
// 8b + 7 - k. The bytes between the first and the last are passed over with
// one string compare: ES must be FS, set once by the caller rather than
// around each scan.
asm(".section .text.VideoFindRight,\"ax\",@progbits\n"
    ".LfindRight:\n\t"
    "movl %ebx, %edi\n\t"
    "sarl $3, %edi\n\t"
    "movb %fs:(%esi,%edi), %ah\n\t"
    "xorb %al, %ah\n\t"
    "movl %ebx, %ecx\n\t"
    "andb $7, %cl\n\t"
    "movb $0xFF, %ch\n\t"
    "shrb %cl, %ch\n\t"
    "andb %ch, %ah\n\t"
    "jnz 2f\n\t"
    "movl %edx, %ecx\n\t"
    "sarl $3, %ecx\n\t"
    "subl %edi, %ecx\n\t"
    "jz 3f\n\t"
    "leal 1(%esi,%edi), %edi\n\t"
    "repe scasb\n\t"
    "je 3f\n\t"
    "decl %edi\n\t"
    "movb %fs:(%edi), %ah\n\t"
    "xorb %al, %ah\n\t"
    "subl %esi, %edi\n"
    "2:\n\t"
    "movzbl %ah, %ecx\n\t"
    "bsrl %ecx, %ecx\n\t"
    "leal 7(,%edi,8), %eax\n\t"
    "subl %ecx, %eax\n\t"
    "cmpl %edx, %eax\n\t"
    "jle 4f\n"
    "3:\n\t"
    "leal 1(%edx), %eax\n"
    "4:\n\t"
    "retl\n\t"
    ".previous");

asm(".section .text.VideoFindLeft,\"ax\",@progbits\n"
    ".LfindLeft:\n\t"
    "movl %ebx, %edi\n\t"
    "sarl $3, %edi\n\t"
    "movb %fs:(%esi,%edi), %ah\n\t"
    "xorb %al, %ah\n\t"
    "movl %ebx, %ecx\n\t"
    "notb %cl\n\t"
    "andb $7, %cl\n\t"
    "movb $0xFF, %ch\n\t"
    "shlb %cl, %ch\n\t"
    "andb %ch, %ah\n\t"
    "jnz 2f\n\t"
    "movl %edx, %ecx\n\t"
    "sarl $3, %ecx\n\t"
    "negl %ecx\n\t"
    "addl %edi, %ecx\n\t"
    "jz 3f\n\t"
    "leal -1(%esi,%edi), %edi\n\t"
    "std\n\t"
    "repe scasb\n\t"
    "cld\n\t"
    "je 3f\n\t"
    "incl %edi\n\t"
    "movb %fs:(%edi), %ah\n\t"
    "xorb %al, %ah\n\t"
    "subl %esi, %edi\n"
    "2:\n\t"
    "movzbl %ah, %ecx\n\t"
    "bsfl %ecx, %ecx\n\t"
    "leal 7(,%edi,8), %eax\n\t"
    "subl %ecx, %eax\n\t"
    "cmpl %edx, %eax\n\t"
    "jge 4f\n"
    "3:\n\t"
    "leal -1(%edx), %eax\n"
    "4:\n\t"
    "retl\n\t"
    ".previous");

int16_t VideoFindBit(uint16_t row, int16_t x, int16_t limit, uint8_t fail)
{
    int32_t result = fail;
    if (limit >= x)
        asm volatile("pushl %%es\n\tpushl %%fs\n\tpopl %%es\n\tcalll .LfindRight\n\tpopl %%es"
                     : "+a"(result)
                     : "S"((uint32_t)row), "b"((int32_t)x), "d"((int32_t)limit)
                     : "ecx", "edi", "cc", "memory");
    else
        asm volatile("pushl %%es\n\tpushl %%fs\n\tpopl %%es\n\tcalll .LfindLeft\n\tpopl %%es"
                     : "+a"(result)
                     : "S"((uint32_t)row), "b"((int32_t)x), "d"((int32_t)limit)
                     : "ecx", "edi", "cc", "memory");
    return (int16_t)result;
}

// [SECTION] The flood fill's loop
// The offsets the loop reads the job at.
static_assert(offsetof(VideoFloodJob, Seeds) == 0 && offsetof(VideoFloodJob, Runs) == 4 &&
                  offsetof(VideoFloodJob, RowHeads) == 8 && offsetof(VideoFloodJob, SeedCount) == 12 &&
                  offsetof(VideoFloodJob, SeedMax) == 14 && offsetof(VideoFloodJob, RunCount) == 16 &&
                  offsetof(VideoFloodJob, RunMax) == 18 && offsetof(VideoFloodJob, MaxX) == 20 &&
                  offsetof(VideoFloodJob, MaxY) == 22 && offsetof(VideoFloodJob, Rows) == 24 &&
                  offsetof(VideoRows, BankMask) == 2 && offsetof(VideoRows, BankShift) == 3 &&
                  offsetof(VideoFloodJob, Flip) == 28 && offsetof(VideoFloodJob, RecordRows) == 29 &&
                  offsetof(VideoFloodJob, Full) == 30 && offsetof(VideoFloodJob, Values) == 32 &&
                  offsetof(VideoFloodJob, Port) == 40,
              "the fill's loop reads the job at these offsets");

// A seed: in EAX its row (y + dir, any value), ECX its first column, EDX its
// last, SI its direction; none for a row off the screen or an empty range, and
// Full set when the stack has no room. EDI changed.
asm(".section .text.VideoFloodSeeds,\"ax\",@progbits\n"
    ".LpushSeed:\n\t"
    "testl %eax, %eax\n\t"
    "js 1f\n\t"
    "cmpw 22(%ebp), %ax\n\t"
    "jg 1f\n\t"
    "cmpl %edx, %ecx\n\t"
    "jg 1f\n\t"
    "movzwl 12(%ebp), %edi\n\t"
    "cmpw 14(%ebp), %di\n\t"
    "je 2f\n\t"
    "incw 12(%ebp)\n\t"
    "shll $3, %edi\n\t"
    "addl 0(%ebp), %edi\n\t"
    "movw %ax, (%edi)\n\t"
    "movw %cx, 2(%edi)\n\t"
    "movw %dx, 4(%edi)\n\t"
    "movw %si, 6(%edi)\n"
    "1:\n\t"
    "retl\n"
    "2:\n\t"
    "movb $1, 30(%ebp)\n\t"
    "retl\n\t"

    // The loop. EBP: the job; on the stack: 0 the seed's row, 2 its first
    // column, 4 its last, 6 its direction (the seed as it was stored), 8 the
    // row's offset, 12 the run's first column, 14 its last, 16 the right
    // edge's bit mask, 20 RecordRows in each of its four bytes (a bit test
    // of a register takes the row modulo 32).
    ".globl VideoFloodSeeds\n"
    "VideoFloodSeeds:\n\t"
    "pushl %ebp\n\t"
    "pushl %ebx\n\t"
    "pushl %esi\n\t"
    "pushl %edi\n\t"
    "pushl %es\n\t"  // ES is FS for the string instructions
    "pushl %fs\n\t"
    "popl %es\n\t"
    "subl $24, %esp\n\t"
    "movl %eax, %ebp\n\t"
    "movzbl 29(%ebp), %eax\n\t"
    "imull $0x01010101, %eax, %eax\n\t"
    "movl %eax, 20(%esp)\n"
    ".LfloodSeed:\n\t"
    "movzwl 12(%ebp), %ecx\n\t"  // the last seed off the stack
    "subl $1, %ecx\n\t"
    "jb .LfloodDone\n\t"
    "movw %cx, 12(%ebp)\n\t"
    "movl 0(%ebp), %esi\n\t"
    "movl (%esi,%ecx,8), %eax\n\t"
    "movl %eax, 0(%esp)\n\t"
    "movl 4(%esi,%ecx,8), %eax\n\t"
    "movl %eax, 4(%esp)\n\t"
    "movswl 0(%esp), %eax\n\t"  // the row's offset: bank, then row of the bank
    "movzbl 26(%ebp), %edx\n\t"
    "andl %eax, %edx\n\t"
    "shll $13, %edx\n\t"
    "movb 27(%ebp), %cl\n\t"
    "shrl %cl, %eax\n\t"
    "movzwl 24(%ebp), %ecx\n\t"
    "imull %ecx, %eax\n\t"
    "addl %edx, %eax\n\t"
    "movl %eax, 8(%esp)\n\t"
    "movswl 2(%esp), %ebx\n\t"  // the seed's first pixel, tested on its own
    "movl %ebx, %edi\n\t"
    "sarl $3, %edi\n\t"
    "movzbl %es:(%eax,%edi), %edx\n\t"
    "xorb 28(%ebp), %dl\n\t"
    "movl %ebx, %ecx\n\t"
    "notl %ecx\n\t"
    "andl $7, %ecx\n\t"
    "btl %ecx, %edx\n\t"
    "jc .LfloodScan\n\t"
    "movl %eax, %esi\n\t"  // not of the border: the run may begin further left
    "movw %bx, 12(%esp)\n\t"
    "testl %ebx, %ebx\n\t"
    "jz .LfloodEnd\n\t"
    "incl %ecx\n\t"  // a border pixel left of it in its byte: bit 0 the column before
    "shrl %cl, %edx\n\t"
    "jz 1f\n\t"
    "bsfl %edx, %edx\n\t"
    "movl %ebx, %eax\n\t"
    "subl %edx, %eax\n\t"
    "movw %ax, 12(%esp)\n\t"
    "jmp .LfloodEnd\n"
    "1:\n\t"
    "movb 28(%ebp), %al\n\t"
    "xorl %edx, %edx\n\t"
    "calll .LfindLeft\n\t"
    "incl %eax\n\t"
    "movw %ax, 12(%esp)\n\t"
    "jmp .LfloodEnd\n"
    ".LfloodScan:\n\t"  // EBX: the column the scan goes on from
    "movswl 4(%esp), %edx\n\t"
    "cmpl %edx, %ebx\n\t"
    "jg .LfloodSeed\n\t"
    "movl 8(%esp), %esi\n\t"
    "movb 28(%ebp), %al\n\t"  // a pixel not of the border
    "notb %al\n\t"
    "calll .LfindRight\n\t"
    "cmpl %edx, %eax\n\t"
    "jg .LfloodSeed\n\t"
    "movl %eax, %ebx\n\t"
    "movw %bx, 12(%esp)\n"
    ".LfloodEnd:\n\t"
    "movb 28(%ebp), %al\n\t"  // the run's end: the next border pixel, or the screen's edge
    "movswl 20(%ebp), %edx\n\t"
    "calll .LfindRight\n\t"
    "decl %eax\n\t"
    "movw %ax, 14(%esp)\n\t"

    // Filled before? The row's list of recorded runs, where rows of this
    // pattern row are recorded.
    "movswl 0(%esp), %ecx\n\t"
    "movl 20(%esp), %edx\n\t"
    "btl %ecx, %edx\n\t"
    "jnc .LfloodPaint\n\t"
    "movl 8(%ebp), %edi\n\t"
    "leal (%edi,%ecx,2), %edi\n\t"
    "movl 4(%ebp), %esi\n\t"
    "movw 12(%esp), %dx\n\t"
    "movswl (%edi), %eax\n\t"
    "testl %eax, %eax\n\t"
    "js .LfloodRecord\n"
    ".LfloodWalk:\n\t"
    "cmpw %dx, (%esi,%eax,4)\n\t"
    "je .LfloodNext\n\t"
    "movswl 2(%esi,%eax,4), %eax\n\t"
    "testl %eax, %eax\n\t"
    "jns .LfloodWalk\n"
    ".LfloodRecord:\n\t"
    "movzwl 16(%ebp), %eax\n\t"
    "cmpw 18(%ebp), %ax\n\t"
    "je .LfloodFull\n\t"
    "incw 16(%ebp)\n\t"
    "movw %dx, (%esi,%eax,4)\n\t"
    "movw (%edi), %cx\n\t"
    "movw %cx, 2(%esi,%eax,4)\n\t"
    "movw %ax, (%edi)\n"

    // Paint: ESI the first byte, EDI the last, BH the first's mask, AH the
    // last's, BL the row's value, ECX the bytes from the first to the last;
    // the bytes between whole. On EGA/VGA an edge byte goes through the bit
    // mask (its read loads the latches, which keep the other pixels); in
    // plain memory it is merged, as old ^ ((old ^ value) & mask).
    ".LfloodPaint:\n\t"
    "movswl 0(%esp), %eax\n\t"
    "andl $7, %eax\n\t"
    "movb 32(%ebp,%eax), %bl\n\t"
    "movswl 12(%esp), %esi\n\t"
    "movl %esi, %ecx\n\t"
    "andb $7, %cl\n\t"
    "movb $0xFF, %bh\n\t"
    "shrb %cl, %bh\n\t"
    "sarl $3, %esi\n\t"
    "addl 8(%esp), %esi\n\t"
    "movswl 14(%esp), %edi\n\t"
    "movl %edi, %ecx\n\t"
    "notb %cl\n\t"
    "andb $7, %cl\n\t"
    "movb $0xFF, %ah\n\t"
    "shlb %cl, %ah\n\t"
    "sarl $3, %edi\n\t"
    "addl 8(%esp), %edi\n\t"
    "movl %edi, %ecx\n\t"
    "subl %esi, %ecx\n\t"
    "jnz 1f\n\t"
    "andb %ah, %bh\n"  // one byte: both masks
    "1:\n\t"
    "movzwl 40(%ebp), %edx\n\t"
    "testl %edx, %edx\n\t"
    "jz .LfloodMerge\n\t"
    "movb %ah, 16(%esp)\n\t"
    "movb %bh, %ah\n\t"
    "movb $8, %al\n\t"
    "outw %ax, %dx\n\t"
    "movb %es:(%esi), %al\n\t"
    "movb %bl, %es:(%esi)\n\t"
    "testl %ecx, %ecx\n\t"
    "jz .LfloodSeeds\n\t"
    "decl %ecx\n\t"
    "jz 2f\n\t"
    "movw $0xFF08, %ax\n\t"  // every pixel of the bytes between
    "outw %ax, %dx\n\t"
    "leal 1(%esi), %edi\n\t"
    "movb %bl, %al\n\t"
    "rep stosb\n"  // EDI ends on the last byte
    "2:\n\t"
    "movb 16(%esp), %ah\n\t"
    "movb $8, %al\n\t"
    "outw %ax, %dx\n\t"
    "movb %es:(%edi), %al\n\t"
    "movb %bl, %es:(%edi)\n\t"
    "jmp .LfloodSeeds\n"
    ".LfloodMerge:\n\t"
    "movb %es:(%esi), %dl\n\t"
    "xorb %bl, %dl\n\t"
    "andb %bh, %dl\n\t"
    "xorb %dl, %es:(%esi)\n\t"
    "testl %ecx, %ecx\n\t"
    "jz .LfloodSeeds\n\t"
    "decl %ecx\n\t"
    "jz 2f\n\t"
    "leal 1(%esi), %edi\n\t"
    "movb %bl, %al\n\t"  // AH, the last byte's mask, stays
    "rep stosb\n"
    "2:\n\t"
    "movb %es:(%edi), %dl\n\t"
    "xorb %bl, %dl\n\t"
    "andb %ah, %dl\n\t"
    "xorb %dl, %es:(%edi)\n"

    // The seeds: the next row in the direction over the run (pushed here:
    // its range is never empty, and when the stack is full the seeds of the
    // row behind find it full too), and the parts of the row the fill came
    // from that stick out past the seed's range.
    ".LfloodSeeds:\n\t"
    "movw 0(%esp), %ax\n\t"
    "addw 6(%esp), %ax\n\t"
    "cmpw 22(%ebp), %ax\n\t"  // unsigned: row -1 is off the screen too
    "ja 1f\n\t"
    "movzwl 12(%ebp), %edi\n\t"
    "cmpw 14(%ebp), %di\n\t"
    "je .LfloodFull\n\t"
    "incw 12(%ebp)\n\t"
    "shll $3, %edi\n\t"
    "addl 0(%ebp), %edi\n\t"
    "movw %ax, (%edi)\n\t"
    "movl 12(%esp), %ecx\n\t"  // the run's first and last columns
    "movl %ecx, 2(%edi)\n\t"
    "movw 6(%esp), %cx\n\t"
    "movw %cx, 6(%edi)\n"
    "1:\n\t"
    "movw 12(%esp), %cx\n\t"
    "cmpw 2(%esp), %cx\n\t"
    "jl .LfloodBackLeft\n"
    ".LfloodRight:\n\t"
    "movw 14(%esp), %dx\n\t"
    "cmpw 4(%esp), %dx\n\t"
    "jg .LfloodBackRight\n"
    ".LfloodNext:\n\t"  // on past the border pixel that ends the run
    "movswl 14(%esp), %ebx\n\t"
    "addl $2, %ebx\n\t"
    "jmp .LfloodScan\n"
    ".LfloodBackLeft:\n\t"
    "movswl %cx, %ecx\n\t"
    "movswl 2(%esp), %edx\n\t"
    "decl %edx\n\t"
    "movswl 0(%esp), %eax\n\t"
    "movswl 6(%esp), %esi\n\t"
    "subl %esi, %eax\n\t"
    "negl %esi\n\t"
    "calll .LpushSeed\n\t"
    "cmpb $0, 30(%ebp)\n\t"
    "jne .LfloodDone\n\t"
    "jmp .LfloodRight\n"
    ".LfloodBackRight:\n\t"
    "movswl %dx, %edx\n\t"
    "movswl 4(%esp), %ecx\n\t"
    "incl %ecx\n\t"
    "movswl 0(%esp), %eax\n\t"
    "movswl 6(%esp), %esi\n\t"
    "subl %esi, %eax\n\t"
    "negl %esi\n\t"
    "calll .LpushSeed\n\t"
    "cmpb $0, 30(%ebp)\n\t"
    "jne .LfloodDone\n\t"
    "jmp .LfloodNext\n"
    ".LfloodFull:\n\t"
    "movb $1, 30(%ebp)\n"
    ".LfloodDone:\n\t"
    "addl $24, %esp\n\t"
    "popl %es\n\t"
    "popl %edi\n\t"
    "popl %esi\n\t"
    "popl %ebx\n\t"
    "popl %ebp\n\t"
    "retl\n\t"
    ".previous");

// [SECTION] The fill's job
static_assert(sizeof(FloodSeed) == 8 && sizeof(FloodRun) == 4, "VideoFloodSeeds reads seeds and runs as words");
// The job begins as the work does: its buffers and their counts, copied at once.
enum { FloodShared = offsetof(VideoFloodJob, MaxX) };
static_assert(offsetof(FloodWork, Seeds) == offsetof(VideoFloodJob, Seeds) &&
                  offsetof(FloodWork, Runs) == offsetof(VideoFloodJob, Runs) &&
                  offsetof(FloodWork, RowHead) == offsetof(VideoFloodJob, RowHeads) &&
                  offsetof(FloodWork, SeedCount) == offsetof(VideoFloodJob, SeedCount) &&
                  offsetof(FloodWork, SeedMax) == offsetof(VideoFloodJob, SeedMax) &&
                  offsetof(FloodWork, RunCount) == offsetof(VideoFloodJob, RunCount) &&
                  offsetof(FloodWork, RunMax) == offsetof(VideoFloodJob, RunMax) &&
                  offsetof(FloodWork, Pattern) == FloodShared,
              "the fill's work and the loop's job share their first fields");

void RunFloodJob(FloodWork* work, const VideoRows& rows, uint8_t flip, const uint8_t values[8], uint16_t port)
{
    VideoFloodJob job;
    memcpy(&job, work, FloodShared);
    job.MaxX = Graph.MaxX;
    job.MaxY = Graph.MaxY;
    job.Rows = rows;
    job.Flip = flip;
    job.RecordRows = work->RecordRows;
    job.Full = 0;
    memcpy(job.Values, values, sizeof job.Values);
    job.Port = port;
    VideoFloodSeeds(&job);
    memcpy(work, &job, FloodShared);
    work->Full = job.Full != 0;
}
