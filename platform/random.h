// random.h - a pseudo-random generator from a fixed seed.
//
// The same sequence on every run and on both targets: the generator is plain
// 32-bit integer arithmetic and is never seeded from the clock.
#ifndef PLATFORM_RANDOM_H
#define PLATFORM_RANDOM_H

#include "platform/types.h"

extern uint32_t RandSeed;                // state of the generator; 0 at load
uint16_t        Random(uint16_t range);  // a value in 0 .. range-1; 0 when range is 0

#endif
