// surface_dos.h - what the dos target's adapter surfaces share: the byte
// layout of 1-bit-a-pixel rows (bit 7 the leftmost pixel) and the scan for
// the end of a colour run over "match bytes" (a bit set where the pixel
// passes the test).
#ifndef GRAPH_SURFACE_DOS_H
#define GRAPH_SURFACE_DOS_H

#ifndef PLATFORM_DOS
#error "the adapter surfaces are the dos target's"
#endif

#include "graph/graph.h"
#include "graph/surface.h"

// Bits of pixel columns first..last (same byte) in a row byte.
inline uint8_t SpanBits(int16_t first, int16_t last)
{
    return (uint8_t)((0xFFu >> (first & 7)) & (0xFFu << (7 - (last & 7))));
}

// A PutImage operation on one pixel: the old screen pixel and the image's;
// the caller keeps the mode's bits of the result.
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

// Reads the match byte of byte column b of the row being scanned.
typedef uint8_t (*MatchByteProc)(int16_t b);

// The scan of Surface::FindColor over match bytes: the first pixel from x
// towards limit (both included) whose bit is set; limit + 1 (rightwards) or
// limit - 1 (leftwards) when none is.
int16_t ScanMatchBytes(int16_t x, int16_t limit, MatchByteProc match, bool equal);

extern const Surface PlanarSurface;   // EGA and VGA 16-colour modes, 640 pixels across
extern const Surface CgaSurface;      // CGA 640x200 two colours
extern const Surface HerculesSurface; // Hercules 720x348 graphics page 0

#endif
