// surface_dos.h - what the dos target's adapter surfaces share: the byte
// layout of 1-bit-a-pixel rows (bit 7 the leftmost pixel), where an image
// row's bits fall on the screen's bytes, and the PutImage operations on a
// byte. Their video memory and registers are reached through
// platform/dos/ports.h (the colour-run scan is its VideoFindBit).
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
    uint8_t  ScreenFrom, ScreenShift;
    // Image byte m is BitsAt(screen[ImageFrom + m], screen[ImageFrom + m + 1],
    // ImageShift), ImageFrom counted from screen byte First - 1.
    uint8_t  ImageFrom, ImageShift;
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
    case OrPut:  return (uint8_t)(old | pixel);
    case AndPut: return (uint8_t)(old & pixel);
    case NotPut: return (uint8_t)~pixel;
    default:     return pixel;
    }
}

// The flood fill's seeds worked off by the platform's loop (VideoFloodSeeds)
// on the screen whose segment and registers the surface has set: its rows as
// rows says, border pixels the set bits of a video byte XORed with flip, the
// fill's bits of row y values[y & 7], painted through the bit mask at port
// (EGA/VGA) or merged (0).
void RunFloodJob(FloodWork* work, const VideoRows& rows, uint8_t flip, const uint8_t values[8], uint16_t port);

extern const Surface PlanarSurface;   // EGA and VGA 16-colour modes, 640 pixels across
extern const Surface CgaSurface;      // CGA 640x200 two colours
extern const Surface HerculesSurface; // Hercules 720x348 graphics page 0

#endif
