// random.cpp - the generator behind Random, the same on both targets.
#include "platform/random.h"

uint32_t RandSeed = 0;

uint16_t Random(uint16_t range)
{
    // Linear congruential step of the Turbo Pascal run time; the result is the
    // high half of seed * range, which spreads the values evenly over the range.
    RandSeed = RandSeed * 134775813u + 1u;
    return (uint16_t)(((uint64_t)RandSeed * range) >> 32);
}
