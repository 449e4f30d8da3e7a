// tracking.h - where a pupil goes for a target, one axis at a time.
//
// Pure integer arithmetic without state: the three tracking modes, the
// fixed-point base-2 logarithm they use and a rounding division. Everything
// here builds for both targets (no floating point, 32-by-16-bit divisions).
#ifndef EYES_TRACKING_H
#define EYES_TRACKING_H

#include "platform/types.h"

// A pair's tracking mode, kept in EyePair.Mode; any other value maps as Clipped.
enum TrackingMode {
    Clipped = 0,  // the target itself, clamped into the range
    Scaled = 1,   // offset proportional to the target's offset; the screen edge maps to the range end
    Log2 = 2      // like Scaled, proportional in base-2 logarithms of the offsets
};

enum {
    Log2TableSize = 129  // entries 0..128 of Log2Table
};

// Entry k is round(1000 * log2(1 + k/128)): 0 at k = 0, 1000 at k = 128.
extern const uint16_t Log2Table[Log2TableSize];

// [SECTION] Tracking arithmetic
// MapPupil: one coordinate of a pupil's centre. Low..High (inclusive) is the
// range of the centre on this axis, Centre its rest position, Max the largest
// screen coordinate on the axis, Pos the target's coordinate (widened from 16
// bits). Meant for 0 <= Low < Centre < High <= Max < 8192 and 0 <= Pos <= Max
// (and 2 <= Centre <= Max - 2 in Log2); outside that, a division that would
// have no divisor puts the pupil at the end of its range on the target's side.
int16_t  MapPupil(int16_t Mode, int16_t Low, int16_t Centre, int16_t High, int16_t Max, int32_t Pos);
uint16_t Log2Milli(int32_t Value);          // 1000 * log2(Value); 0 for every Value below 2
uint16_t RoundDiv(uint32_t N, uint16_t D);  // N / D to the nearest, exact half down; 65535 when D is 0

#endif
