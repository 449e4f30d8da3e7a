// tracking.cpp - the pupil mappings, the fixed-point logarithm and RoundDiv.
#include "eyes/tracking.h"

// clang-format off
const uint16_t Log2Table[Log2TableSize] = {
       0,   11,   22,   33,   44,   55,   66,   77,  // 0..7
      87,   98,  109,  119,  129,  140,  150,  160,  // 8..15
     170,  180,  190,  200,  209,  219,  229,  238,  // 16..23
     248,  257,  267,  276,  285,  295,  304,  313,  // 24..31
     322,  331,  340,  349,  358,  366,  375,  384,  // 32..39
     392,  401,  409,  418,  426,  435,  443,  451,  // 40..47
     459,  468,  476,  484,  492,  500,  508,  516,  // 48..55
     524,  531,  539,  547,  555,  562,  570,  577,  // 56..63
     585,  592,  600,  607,  615,  622,  629,  637,  // 64..71
     644,  651,  658,  665,  672,  679,  687,  693,  // 72..79
     700,  707,  714,  721,  728,  735,  741,  748,  // 80..87
     755,  762,  768,  775,  781,  788,  794,  801,  // 88..95
     807,  814,  820,  827,  833,  839,  845,  852,  // 96..103
     858,  864,  870,  877,  883,  889,  895,  901,  // 104..111
     907,  913,  919,  925,  931,  937,  943,  948,  // 112..119
     954,  960,  966,  972,  977,  983,  989,  994,  // 120..127
    1000                                             // 128
};
// clang-format on

uint16_t RoundDiv(uint32_t N, uint16_t D)
{
    if (D == 0) return 0xFFFF;  // no divisor: the largest quotient there is
    uint16_t q = (uint16_t)(N / D);
    uint16_t r = (uint16_t)(N % D);
    // Twice the remainder in 32 bits, not 16: doubled in 16 bits, a remainder
    // of 32768 or more (left only by divisors above 32768) wraps, and a
    // remainder of more than half the divisor would round down.
    return (uint32_t)r * 2u > D ? (uint16_t)(q + 1) : q;
}

uint16_t Log2Milli(int32_t Value)
{
    if (Value < 2) return 0;
    // Shift the value up until its highest set bit is bit 31; p counts down
    // from that bit's place in the value as it was.
    uint32_t v = (uint32_t)Value;
    uint16_t p = 31;
    if ((v >> 16) == 0) {
        v <<= 16;
        p = 15;
    }
    while ((v & 0x80000000u) == 0) {
        v <<= 1;
        --p;
    }
    // The eight bits below the highest one: the start of the fraction V / 2^p - 1.
    uint16_t f = (uint16_t)((v >> 23) & 0xFF);
    uint16_t i = (uint16_t)(f >> 1);
    uint16_t result = (uint16_t)(1000u * p + Log2Table[i]);
    if (f & 1) result = (uint16_t)(result + (Log2Table[i + 1] - Log2Table[i]) / 2);
    return result;
}

// The low 16 bits of a 32-bit value as a signed number.
static int32_t Signed16(int32_t v) { return (int32_t)Wrap16(v); }

// A - B and -A in 32 bits that wrap around as the machine's do, where the
// language would leave an overflow undefined.
static int32_t Minus32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
static int32_t Negate32(int32_t a) { return (int32_t)(0u - (uint32_t)a); }

int16_t MapPupil(int16_t Mode, int16_t Low, int16_t Centre, int16_t High, int16_t Max, int32_t Pos)
{
    int32_t d = Minus32(Pos, Centre);
    if (Mode == Scaled || Mode == Log2) {
        if (d == 0) return Centre;
        uint16_t q1;
        uint16_t offset;
        if (Mode == Scaled) {
            // The distance to the screen edge on the target's side is the scale;
            // the products by 4 are 16-bit values widened with sign.
            int32_t  scale = d > 0 ? Signed16(4 * (int32_t)(Max - Centre)) : Signed16(4 * (int32_t)Centre);
            int32_t  range = d > 0 ? Signed16(4 * (int32_t)(High - Centre)) : Signed16(4 * (int32_t)(Centre - Low));
            uint16_t distance = (uint16_t)(d > 0 ? d : Negate32(d));
            if (distance == 0) return d > 0 ? High : Low;
            q1 = RoundDiv((uint32_t)scale, distance);
            if (q1 == 0) return d > 0 ? High : Low;
            offset = RoundDiv((uint32_t)range, q1);
        } else {
            uint32_t scale = 4u * Log2Milli(d > 0 ? (int32_t)Max - Centre : (int32_t)Centre);
            uint16_t range = (uint16_t)(d > 0 ? High - Centre : Centre - Low);
            if (range == 0) return Centre;
            q1 = RoundDiv(scale, range);
            if (q1 == 0) return d > 0 ? High : Low;
            offset = RoundDiv(4u * Log2Milli(d > 0 ? d : Negate32(d)), q1);
        }
        return d > 0 ? Wrap16((int32_t)Centre + offset) : Wrap16((int32_t)Centre - offset);
    }
    int16_t p = Wrap16(Pos);
    if (p > High) return High;
    if (p < Low) return Low;
    return p;
}
