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
        int16_t px = (int16_t)(b * 8);
        while ((bits & 0x80) == 0) { bits = (uint8_t)(bits << 1); px++; }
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
    int16_t px = (int16_t)(b * 8 + 7);
    while ((bits & 0x01) == 0) { bits = (uint8_t)(bits >> 1); px--; }
    return px >= limit ? px : (int16_t)(limit - 1);
}
