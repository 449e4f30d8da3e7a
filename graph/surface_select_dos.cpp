// surface_select_dos.cpp - the dos target's surface for each adapter, and the
// run scan the surfaces share.
#include "graph/surface_dos.h"
#include "graph/graph.h"

const Surface* SurfaceForAdapter(uint8_t adapter)
{
    switch (adapter) {
    case CGA:      return &CgaSurface;
    case HercMono: return &HerculesSurface;
    default:       return &PlanarSurface;   // EGA, EGA64, EGAMono, VGA
    }
}

int16_t ScanMatchBytes(int16_t x, int16_t limit, MatchByteProc match, bool equal)
{
    uint8_t flip = equal ? 0x00 : 0xFF;
    int16_t b = (int16_t)(x >> 3);
    if (limit >= x) {
        uint8_t bits = (uint8_t)((match(b) ^ flip) & (0xFFu >> (x & 7)));
        for (;;) {
            if (bits != 0) {
                int16_t px = (int16_t)(b * 8);
                while ((bits & 0x80) == 0) { bits = (uint8_t)(bits << 1); px++; }
                return px <= limit ? px : (int16_t)(limit + 1);
            }
            b++;
            if (b * 8 > limit)
                return (int16_t)(limit + 1);
            bits = (uint8_t)(match(b) ^ flip);
        }
    }
    uint8_t bits = (uint8_t)((match(b) ^ flip) & (0xFFu << (7 - (x & 7))));
    for (;;) {
        if (bits != 0) {
            int16_t px = (int16_t)(b * 8 + 7);
            while ((bits & 0x01) == 0) { bits = (uint8_t)(bits >> 1); px--; }
            return px >= limit ? px : (int16_t)(limit - 1);
        }
        b--;
        if (b < 0 || b * 8 + 7 < limit)
            return (int16_t)(limit - 1);
        bits = (uint8_t)(match(b) ^ flip);
    }
}
