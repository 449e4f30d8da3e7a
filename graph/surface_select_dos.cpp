// surface_select_dos.cpp - the dos target's surface for each adapter, and
// where an image row falls on the screen's bytes (ImageSpanOf).
#include "graph/surface_dos.h"
#include "graph/graph.h"

const Surface* SurfaceForAdapter(uint8_t adapter)
{
    switch (adapter) {
    case CGA: return &CgaSurface;
    case HercMono: return &HerculesSurface;
    default: return &PlanarSurface;  // EGA, EGA64, EGAMono, VGA
    }
}

// Both ranges are inclusive, so count must be at least 1: x = 5, count = 10 ends at column 14 and
// touches 2 screen bytes.
ImageSpan ImageSpanOf(int16_t x, int16_t count, uint16_t start)
{
    ImageSpan span;
    int16_t   x2 = (int16_t)(x + count - 1);
    uint16_t  end = (uint16_t)(start + count - 1);
    span.First = (uint16_t)(x >> 3);
    span.Count = (uint16_t)((x2 >> 3) - (x >> 3) + 1);
    // With a single byte, Left alone carries both ends; PlanarWriteRows then never reaches Right.
    span.Left = SpanBits(x, span.Count == 1 ? x2 : (int16_t)(x | 7));
    span.Right = SpanBits((int16_t)(x2 & ~7), x2);
    span.ImageFirst = (uint16_t)(start >> 3);
    span.Bytes = (uint16_t)((end >> 3) - (start >> 3) + 1);
    span.ImageLeft = SpanBits((int16_t)start, span.Bytes == 1 ? (int16_t)end : (int16_t)(start | 7));
    span.ImageRight = SpanBits((int16_t)(end & ~7), (int16_t)end);
    // The 8 keeps the difference in 1..15; From 0 starts the byte pair one byte earlier. For x =
    // 5, start = 0, toScreen = 3 gives From 0, shift 3, and toImage = 13 gives From 1, shift 5.
    uint8_t toScreen = (uint8_t)((start & 7) - (x & 7) + 8), toImage = (uint8_t)((x & 7) - (start & 7) + 8);
    span.ScreenFrom = (uint8_t)(toScreen >> 3);
    span.ScreenShift = (uint8_t)(toScreen & 7);
    span.ImageFrom = (uint8_t)(toImage >> 3);
    span.ImageShift = (uint8_t)(toImage & 7);
    return span;
}
