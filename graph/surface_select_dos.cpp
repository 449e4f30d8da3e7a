// surface_select_dos.cpp - the dos target's surface for each adapter, and the
// run scan the surfaces share.
#include "graph/surface_dos.h"
#include "graph/graph.h"
#include "platform/dos/ports.h"

const Surface* SurfaceForAdapter(uint8_t adapter)
{
    switch (adapter) {
    case CGA:      return &CgaSurface;
    case HercMono: return &HerculesSurface;
    default:       return &PlanarSurface;   // EGA, EGA64, EGAMono, VGA
    }
}

int16_t ScanRowBits(uint16_t row, int16_t x, int16_t limit, bool want)
{
    uint8_t fail = want ? 0x00 : 0xFF;   // a byte with no bit that passes; byte ^ fail: the bits that pass
    int16_t b = (int16_t)(x >> 3);
    if (limit >= x) {
        int16_t last = (int16_t)(limit >> 3);
        uint8_t bits = (uint8_t)((VideoReadByte((uint16_t)(row + b)) ^ fail) & (0xFFu >> (x & 7)));
        if (bits == 0 && b < last) {
            b = (int16_t)(b + 1 + VideoSkipBytes((uint16_t)(row + b + 1), (uint16_t)(last - b), fail, false));
            if (b > last) return (int16_t)(limit + 1);
            bits = (uint8_t)(VideoReadByte((uint16_t)(row + b)) ^ fail);
        }
        if (bits == 0) return (int16_t)(limit + 1);
        // The leftmost set bit: bsr on a 386 (the builtin needs no library).
        int16_t px = (int16_t)(b * 8 + __builtin_clz((unsigned)bits) - 24);
        return px <= limit ? px : (int16_t)(limit + 1);
    }
    int16_t first = (int16_t)(limit >> 3);
    uint8_t bits = (uint8_t)((VideoReadByte((uint16_t)(row + b)) ^ fail) & (0xFFu << (7 - (x & 7))));
    if (bits == 0 && b > first) {
        b = (int16_t)(b - 1 - VideoSkipBytes((uint16_t)(row + b - 1), (uint16_t)(b - first), fail, true));
        if (b < first) return (int16_t)(limit - 1);
        bits = (uint8_t)(VideoReadByte((uint16_t)(row + b)) ^ fail);
    }
    if (bits == 0) return (int16_t)(limit - 1);
    int16_t px = (int16_t)(b * 8 + 7 - __builtin_ctz((unsigned)bits));   // the rightmost set bit: bsf
    return px >= limit ? px : (int16_t)(limit - 1);
}

ImageSpan ImageSpanOf(int16_t x, int16_t count, uint16_t start)
{
    ImageSpan span;
    int16_t x2 = (int16_t)(x + count - 1);
    uint16_t end = (uint16_t)(start + count - 1);
    span.First = (uint16_t)(x >> 3);
    span.Count = (uint16_t)((x2 >> 3) - (x >> 3) + 1);
    span.Left = SpanBits(x, span.Count == 1 ? x2 : (int16_t)(x | 7));
    span.Right = SpanBits((int16_t)(x2 & ~7), x2);
    span.ImageFirst = (uint16_t)(start >> 3);
    span.Bytes = (uint16_t)((end >> 3) - (start >> 3) + 1);
    span.ImageLeft = SpanBits((int16_t)start, span.Bytes == 1 ? (int16_t)end : (int16_t)(start | 7));
    span.ImageRight = SpanBits((int16_t)(end & ~7), (int16_t)end);
    uint8_t toScreen = (uint8_t)((start & 7) - (x & 7) + 8), toImage = (uint8_t)((x & 7) - (start & 7) + 8);
    span.ScreenFrom = (uint8_t)(toScreen >> 3);
    span.ScreenShift = (uint8_t)(toScreen & 7);
    span.ImageFrom = (uint8_t)(toImage >> 3);
    span.ImageShift = (uint8_t)(toImage & 7);
    return span;
}
