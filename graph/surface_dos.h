// surface_dos.h - what the dos target's adapter surfaces share: the byte
// layout of 1-bit-a-pixel rows (bit 7 the leftmost pixel), where an image
// row's bits fall on the screen's bytes, the PutImage operations on a byte,
// and their loops over video memory in assembler (surface_loops_dos.cpp,
// surface_runs_dos.cpp). Ports, the video segment in FS and single video
// bytes are the platform's (platform/dos/ports.h).
#ifndef GRAPH_SURFACE_DOS_H
#define GRAPH_SURFACE_DOS_H

#ifndef PLATFORM_DOS
#error "the adapter surfaces are the dos target's"
#endif

#include "graph/graph.h"
#include "graph/surface.h"
#include "platform/dos/ports.h"

// Bits of pixel columns first..last (same byte) in a row byte.
inline uint8_t SpanBits(int16_t first, int16_t last)
{
    return (uint8_t)((0xFFu >> (first & 7)) & (0xFFu << (7 - (last & 7))));
}

// Where image pixels start..start+count-1 of an image row (a bit a pixel,
// bit 7 of each byte the leftmost) fall on screen columns x..x+count-1, in
// bytes: each screen byte is made of two neighbouring image bytes and each
// image byte of two neighbouring screen bytes, shifted alike.
struct ImageSpan {
    uint16_t First;       // screen byte of column x
    uint16_t Count;       // screen bytes that columns x..x+count-1 touch
    uint8_t  Left;        // bits of the columns in the first screen byte
    uint8_t  Right;       // ... in the last screen byte
    uint16_t ImageFirst;  // image byte of pixel start
    uint16_t Bytes;       // image bytes that the pixels touch
    uint8_t  ImageLeft;   // bits of the pixels in the first image byte
    uint8_t  ImageRight;  // ... in the last image byte
    // Screen byte i is BitsAt(image[ScreenFrom + i], image[ScreenFrom + i + 1],
    // ScreenShift) of the row's image bytes, ScreenFrom counted from
    // ImageFirst - 1 (a byte before the row is read, never used).
    uint8_t ScreenFrom, ScreenShift;
    // Image byte m is BitsAt(screen[ImageFrom + m], screen[ImageFrom + m + 1],
    // ImageShift), ImageFrom counted from screen byte First - 1.
    uint8_t ImageFrom, ImageShift;
};

ImageSpan ImageSpanOf(int16_t x, int16_t count, uint16_t start);

// Eight bits from shift on in the pair high:low.
inline uint8_t BitsAt(uint8_t high, uint8_t low, uint8_t shift)
{
    return (uint8_t)(high << shift | low >> (8 - shift));
}

// After an image row's bytes were written whole: the first byte's bits
// before the row's first pixel back as they were (before), the last byte's
// bits after its last pixel cleared.
inline void KeepImageEdges(uint8_t* row, const ImageSpan& span, uint8_t before)
{
    row[0] = (uint8_t)(before | (row[0] & span.ImageLeft));
    if (span.Bytes > 1) row[span.Bytes - 1] = (uint8_t)(row[span.Bytes - 1] & span.ImageRight);
}

// A PutImage operation on one byte of pixels: the old screen byte and the
// image's; the caller keeps the bits it writes.
inline uint8_t CombinePixel(uint8_t old, uint8_t pixel, uint8_t op)
{
    switch (op) {
    case XorPut: return (uint8_t)(old ^ pixel);
    case OrPut: return (uint8_t)(old | pixel);
    case AndPut: return (uint8_t)(old & pixel);
    case NotPut: return (uint8_t)~pixel;
    default: return pixel;
    }
}

// [SECTION] The loops over video memory (in assembler)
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

// VideoPaintByteRuns: of the spans from spans up to end, each that lies
// within one byte of its row (rowBytes a row) has its bits written to port
// as the word bits << 8 | 8 (EGA/VGA's bit mask, at the graphics
// controller's port), then that byte read and written back (with set/reset
// on, the span takes its colour). Stops at the first span that covers more
// than one byte and returns it (end when there is none).
const SurfaceSpan* VideoPaintByteRuns(const SurfaceSpan* spans, const SurfaceSpan* end, uint16_t rowBytes,
                                      uint16_t port);
// Where the rows of a screen lie: row y at ((y & BankMask) << 13) + (y >>
// BankShift) * RowBytes (CGA's two banks of 8 KB, Hercules' four, or one).
struct VideoRows {
    uint16_t RowBytes;
    uint8_t  BankMask, BankShift;
};
// VideoMergeByteRuns: spans as VideoPaintByteRuns takes them, on a screen of
// plain memory laid out as rows says: each span within one byte has its bits
// of that byte set to value's (FFh or 00h). Stops at the first span that
// covers more than one byte and returns it (end when there is none).
const SurfaceSpan* VideoMergeByteRuns(const SurfaceSpan* spans, const SurfaceSpan* end, const VideoRows* rows,
                                      uint8_t value);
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
    FloodSeed* Seeds;     // the seed stack
    FloodRun*  Runs;      // the runs recorded
    int16_t*   RowHeads;  // per row: its first recorded run, -1 none
    uint16_t   SeedCount, SeedMax;
    uint16_t   RunCount, RunMax;
    int16_t    MaxX, MaxY;
    VideoRows  Rows;
    uint8_t    Flip;  // XORed with a video byte: its border pixels' bits set
    uint8_t    RecordRows;
    uint8_t    Full;
    uint8_t    Unused;
    uint8_t    Values[8];  // the bits of a row in the fill, by y & 7
    uint16_t   Port;       // EGA/VGA's graphics controller, or 0
};
extern "C" void VideoFloodSeeds(VideoFloodJob* job);

// The flood fill's seeds worked off by VideoFloodSeeds on the screen whose
// segment and registers the surface has set: its rows as rows says, border
// pixels the set bits of a video byte XORed with flip, the fill's bits of
// row y values[y & 7], painted through the bit mask at port (EGA/VGA) or
// merged (0).
void RunFloodJob(FloodWork* work, const VideoRows& rows, uint8_t flip, const uint8_t values[8], uint16_t port);

extern const Surface PlanarSurface;    // EGA and VGA 16-colour modes, 640 pixels across
extern const Surface CgaSurface;       // CGA 640x200 two colours
extern const Surface HerculesSurface;  // Hercules 720x348 graphics page 0

#endif
