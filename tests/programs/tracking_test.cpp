// tracking_test.cpp - the pupil mappings, the fixed-point logarithm and RoundDiv.
#include "eyes/tracking.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Log2Table, EveryEntryIsTheRoundedLog)
{
    for (int k = 0; k < Log2TableSize; ++k) {
        long expected = std::lround(1000.0 * std::log2(1.0 + k / 128.0));
        EXPECT_EQ(expected, Log2Table[k]) << "entry " << k << ": expected " << expected << ", got " << Log2Table[k];
    }
    EXPECT_EQ(11, Log2Table[1]);
    EXPECT_EQ(585, Log2Table[64]);
    EXPECT_EQ(735, Log2Table[85]);
    EXPECT_EQ(994, Log2Table[127]);
    EXPECT_EQ(1000, Log2Table[128]);
}

TEST(Log2Milli, KnownValues)
{
    struct Case {
        int32_t  value;
        uint16_t expected;
    };
    const Case cases[] = {
        {0, 0},
        {1, 0},
        {2, 1000},
        {3, 1585},
        {257, 8005},  // odd fraction bits: half a step towards the next entry
        {426, 8735},
        {511, 8997},
        {1000, 9966},
        {65535, 15997},
        {2147483647, 30997},
        {-5, 0},
        {-2147483647 - 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Log2Milli(c.value)) << "Log2Milli(" << c.value << "): expected " << c.expected
                                                  << ", got " << Log2Milli(c.value);
}

TEST(Log2Milli, StaysNearTheLogarithm)
{
    // A geometric spread of values from 2 up to 2^31 - 1.
    for (int64_t step = 2; step <= 2147483647; step = step + 1 + step / 7) {
        int32_t v = (int32_t)step;
        // The bits below the first eight of the fraction are dropped, which
        // costs at most 1000 * log2(1 + 1/256), under 6 units; the table's
        // rounding adds at most one unit either way.
        double   exact = 1000.0 * std::log2((double)v);
        uint16_t got = Log2Milli(v);
        EXPECT_TRUE(got >= exact - 7.0 && got <= exact + 1.0)
            << "Log2Milli(" << v << "): expected " << exact << " within -7..+1, got " << got;
    }
}

TEST(RoundDiv, RoundsToNearestHalfDown)
{
    struct Case {
        uint32_t n;
        uint16_t d;
        uint16_t expected;
    };
    const Case cases[] = {
        {11, 4, 3}, {10, 4, 2}, {20, 8, 2}, {852, 113, 8}, {0, 7, 0}, {7, 7, 1}, {65535, 1, 65535},
        // A remainder above 32767: twice it does not fit in 16 bits, and the
        // quotient still rounds up.
        {40000, 50000, 1},
        {65534, 65535, 1},
        {32767, 65535, 0},
        {0, 0, 65535},
        {5, 0, 65535},  // no divisor: the largest quotient
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, RoundDiv(c.n, c.d)) << "RoundDiv(" << c.n << ", " << c.d << "): expected "
                                                  << c.expected << ", got " << RoundDiv(c.n, c.d);
}

// One axis of one eye and the pupil positions the modes give for targets on it.
struct AxisCase {
    int16_t mode;
    int16_t low, centre, high, max;
    int32_t pos;
    int16_t expected;
};

void ExpectMapped(const AxisCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const AxisCase& c = cases[i];
        int16_t         got = MapPupil(c.mode, c.low, c.centre, c.high, c.max, c.pos);
        EXPECT_EQ(c.expected, got) << "mode " << c.mode << ", range " << c.low << ".." << c.centre << ".." << c.high
                                   << ", max " << c.max << ", pos " << c.pos << ": expected " << c.expected
                                   << ", got " << got;
    }
}

// The left eye of the first pair on a 640 x 480 screen, X axis.
TEST(MapPupil, FirstPairXAxisInEachMode)
{
    const AxisCase cases[] = {
        {Clipped, 208, 213, 218, 639, 100, 208},
        {Clipped, 208, 213, 218, 639, 215, 215},
        {Clipped, 208, 213, 218, 639, 639, 218},
        {Scaled, 208, 213, 218, 639, 0, 208},
        {Scaled, 208, 213, 218, 639, 100, 211},  // Q1 = RoundDiv(852, 113) = 8, RoundDiv(20, 8) = 2
        {Scaled, 208, 213, 218, 639, 213, 213},
        {Scaled, 208, 213, 218, 639, 300, 214},
        {Scaled, 208, 213, 218, 639, 500, 216},
        {Scaled, 208, 213, 218, 639, 600, 218},
        {Scaled, 208, 213, 218, 639, 639, 218},
        {Log2, 208, 213, 218, 639, 0, 208},
        {Log2, 208, 213, 218, 639, 100, 209},
        {Log2, 208, 213, 218, 639, 212, 213},  // one pixel off: log2 1 = 0
        {Log2, 208, 213, 218, 639, 214, 213},
        {Log2, 208, 213, 218, 639, 215, 214},
        {Log2, 208, 213, 218, 639, 220, 215},
        {Log2, 208, 213, 218, 639, 300, 217},
        {Log2, 208, 213, 218, 639, 639, 218},
    };
    ExpectMapped(cases, sizeof cases / sizeof cases[0]);
}

TEST(MapPupil, FirstPairYAxis)
{
    const AxisCase cases[] = {
        {Scaled, 149, 159, 169, 479, 100, 155},
        {Log2, 149, 159, 169, 479, 170, 163},
        {Log2, 149, 159, 169, 479, 400, 169},
    };
    ExpectMapped(cases, sizeof cases / sizeof cases[0]);
}

TEST(MapPupil, UnknownModesMapAsClipped)
{
    const AxisCase cases[] = {
        {7, 208, 213, 218, 639, 100, 208},
        {7, 208, 213, 218, 639, 215, 215},
        {7, 208, 213, 218, 639, 639, 218},
        {-1, 208, 213, 218, 639, 0, 208},
        // Clipped takes the low 16 bits of the target as a signed value.
        {Clipped, 208, 213, 218, 639, 65536 + 215, 215},
    };
    ExpectMapped(cases, sizeof cases / sizeof cases[0]);
}

TEST(MapPupil, Log2CarriesPastAWideRange)
{
    // High - Centre = 175 with Max - Centre = 176: the rounding of Q1 takes
    // the pupil one pixel past the end of its range for a target at Max.
    const AxisCase cases[] = {
        {Log2, 0, 1000, 1175, 1176, 1176, 1176},
    };
    ExpectMapped(cases, sizeof cases / sizeof cases[0]);
}

TEST(MapPupil, ScaledAndClippedStayInRange)
{
    // Every target on a 640-pixel axis, for each pair's widths of range.
    const struct {
        int16_t low, centre, high;
    } ranges[] = {{208, 213, 218}, {416, 426, 436}, {304, 319, 334}, {1, 2, 638}};
    for (const auto& r : ranges) {
        for (int16_t mode : {Clipped, Scaled}) {
            for (int32_t pos = 0; pos <= 639; ++pos) {
                int16_t got = MapPupil(mode, r.low, r.centre, r.high, 639, pos);
                ASSERT_TRUE(got >= r.low && got <= r.high) << "mode " << mode << ", pos " << pos << ": expected "
                                                           << r.low << ".." << r.high << ", got " << got;
            }
        }
    }
}

TEST(MapPupil, NoDivisorGoesToTheRangeEnd)
{
    // Outside the documented inputs (rest on the screen edge, empty half-range)
    // no division by zero happens and the pupil stays at an end of its range.
    const AxisCase cases[] = {
        {Scaled, 629, 639, 639, 639, 700, 639},        // rest on the screen edge, target beyond it
        {Scaled, 0, 100, 200, 639, 65536 + 100, 200},  // an offset whose low 16 bits are 0
        {Log2, 0, 1, 10, 639, 0, 0},                   // log2 of the rest position is 0
        {Log2, 5, 10, 10, 639, 300, 10},               // empty high half
        {Log2, 10, 10, 20, 639, 0, 10},                // empty low half
    };
    ExpectMapped(cases, sizeof cases / sizeof cases[0]);
}

TEST(MapPupil, FarTargetsWrapIn32Bits)
{
    // D = Pos - Centre and -D are 32-bit values that wrap around: no overflow
    // is left undefined, whatever the target.
    const int32_t  Least = -2147483647 - 1;
    const AxisCase cases[] = {
        {Scaled, 0, 100, 200, 639, Least, 200},      // D wraps to a large positive offset
        {Scaled, 0, 100, 200, 639, Least + 100, 0},  // D = -2^31: the low 16 bits of -D are 0
        {Log2, 0, 100, 200, 639, Least + 100, 100},  // -D wraps to -2^31, whose logarithm is 0
        {Scaled, 0, 100, 200, 639, 2147483647, 200},
    };
    ExpectMapped(cases, sizeof cases / sizeof cases[0]);
}

}  // namespace
