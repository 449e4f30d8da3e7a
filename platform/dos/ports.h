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

// Video memory through FS, which the compiler's code never uses (nor the
// BIOS's or a mouse driver's): a surface sets the segment once per operation,
// then each access is one instruction. Offsets are 32-bit registers holding
// a 16-bit value, as everywhere in this mode.
inline void SetVideoSegment(uint16_t segment) { asm volatile("movw %w0, %%fs" : : "r"(segment)); }

inline uint8_t VideoReadByte(uint16_t offset)
{
    uint8_t value;
    asm volatile("movb %%fs:(%1), %0" : "=q"(value) : "r"((uint32_t)offset));
    return value;
}

inline void VideoWriteByte(uint16_t offset, uint8_t value)
{
    asm volatile("movb %0, %%fs:(%1)" : : "q"(value), "r"((uint32_t)offset));
}

// The byte made of bits shift..shift+7 of the pair high:low (high's bit 7
// first): how a row of bits lands on bytes it is not aligned with.
//
// VideoShiftColumn: count bytes down a column of video memory from offset,
// step bytes apart; each is read first (on EGA and VGA the read loads the
// latches) and then written with the shifted pair src[0]:src[1], XORed with
// invert; src moves srcStep bytes a row.
// VideoShiftRow: count bytes into dest, byte m the shifted pair of video
// bytes offset + m and offset + m + 1.
void VideoShiftColumn(uint16_t offset, uint16_t step, uint16_t count, const uint8_t* src, uint16_t srcStep,
                      uint8_t shift, uint8_t invert);
void VideoShiftRow(uint16_t offset, uint8_t* dest, uint16_t count, uint8_t shift);
// VideoWriteMasked: for each of count bytes of masks that is not 0, the
// word mask << 8 | 8 to port (EGA/VGA's bit mask, at the graphics
// controller's port), then video byte offset + i read and written back:
// with set/reset on, that paints the mask's pixels in its colour.
void VideoWriteMasked(uint16_t offset, const uint8_t* masks, uint16_t count, uint16_t port);

// VideoPaintByteRuns: runs given as three words each (row, first column,
// last column, first <= last, all >= 0), from runs up to end: each run that
// lies within one byte of its row (rowBytes a row) has its bits written to
// port as the word bits << 8 | 8 (EGA/VGA's bit mask, at the graphics
// controller's port), then that byte read and written back (with set/reset
// on, the run takes its colour). Stops at the first run that spans more than
// one byte and returns it (end when there is none).
const int16_t* VideoPaintByteRuns(const int16_t* runs, const int16_t* end, uint16_t rowBytes, uint16_t port);
// Where the rows of a screen lie: row y at ((y & BankMask) << 13) + (y >>
// BankShift) * RowBytes (CGA's two banks of 8 KB, Hercules' four, or one).
struct VideoRows {
    uint16_t RowBytes;
    uint8_t  BankMask, BankShift;
};
// VideoMergeByteRuns: runs as VideoPaintByteRuns takes them, on a screen of
// plain memory laid out as rows says: each run within one byte has its bits
// of that byte set to value's (FFh or 00h). Stops at the first run that
// spans more than one byte and returns it (end when there is none).
const int16_t* VideoMergeByteRuns(const int16_t* runs, const int16_t* end, const VideoRows* rows, uint8_t value);
// VideoPaintRun: video bytes first..last (first < last) the same way, the
// first through the bit mask left, the last through right, those between
// whole (mask FFh, one string store).
void VideoPaintRun(uint16_t first, uint16_t last, uint8_t left, uint8_t right, uint16_t port);

// VideoFindBit: the first column from x towards limit (both included;
// rightwards when limit >= x) whose bit in the row's bytes from offset row
// differs from fail's (00h: the first set bit, FFh: the first clear one), bit
// 7 of a byte its leftmost column; limit + 1 (rightwards) or limit - 1
// (leftwards) when there is none. The bytes between the first and the last
// are passed over with one string compare.
int16_t VideoFindBit(uint16_t row, int16_t x, int16_t limit, uint8_t fail);

// VideoFloodSeeds: a scanline flood fill's loop over its seeds, on a screen
// whose rows are one bit a pixel in the segment in FS. A seed (four words:
// row, first column, last column, direction +1 or -1, as pushed) is taken off
// the top of the stack and its columns scanned for runs: pieces of the row
// without a border pixel (a bit set in a video byte XORed with Flip). A run
// found at the seed's first column is followed leftwards to its start; each
// run is followed rightwards to its end. In a row whose bit y & 7 of
// RecordRows is set, a run is filled only once: the runs filled are recorded
// by their first column in the row's list (RowHeads[y] the first, -1 none;
// two words a run: first column, the next run's index). A run is painted
// with Values[y & 7]: through the bit mask of the graphics controller at
// Port (set/reset and the other registers set by the caller), or, when Port
// is 0, merged into the bytes at its edges. Then the seeds: the next row in
// the seed's direction over the run, and the parts of the row the fill came
// from that stick out past the seed's columns. It stops when the stack is
// empty, or at once when either buffer is full (Full set). Rows lie as Rows
// says.
struct VideoFloodJob {
    int16_t* Seeds;       // the seed stack
    int16_t* Runs;        // the runs recorded
    int16_t* RowHeads;    // per row: its first recorded run, -1 none
    uint16_t SeedCount, SeedMax;
    uint16_t RunCount, RunMax;
    int16_t  MaxX, MaxY;
    VideoRows Rows;
    uint8_t  Flip;        // XORed with a video byte: its border pixels' bits set
    uint8_t  RecordRows;
    uint8_t  Full;
    uint8_t  Unused;
    uint8_t  Values[8];   // the bits of a row in the fill, by y & 7
    uint16_t Port;        // EGA/VGA's graphics controller, or 0
};
extern "C" void VideoFloodSeeds(VideoFloodJob* job);

void FarFill(FarPtr dest, uint8_t value, uint16_t count);             // count bytes of value at dest
void FarFillWord(FarPtr dest, uint16_t value, uint16_t count);        // count words of value at dest
void FarCopyIn(void* dest, FarPtr src, uint16_t count);               // far memory into the program
void FarCopyOut(FarPtr dest, const void* src, uint16_t count);        // program data out to far memory

#endif
