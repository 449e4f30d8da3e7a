// layout_test.cpp - the geometry of an eye pair for a given aspect ratio.
#include "eyes/eyepair.h"
#include "eyes/tracking.h"

#include <gtest/gtest.h>

namespace {

// One row of a comparison table: the label for the failure message, the value the layout gave and
// the value wanted. Both values have the same type, so the compiler accepts them in the wrong
// order.
struct BoxCase {
    const char* what;
    int16_t     got;
    int16_t     expected;
};

// A mismatch is reported without stopping the loop, so one run shows every wrong field of the
// table.
void ExpectAll(const BoxCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(cases[i].expected, cases[i].got)
            << cases[i].what << ": expected " << cases[i].expected << ", got " << cases[i].got;
}

TEST(LayOutEyePair, FirstPairSquarePixels)
{
    EyePair pair = {};
    LayOutEyePair(pair, 213, 159, 10, 10000, 10000);
    // Size 10 is the whole width of an eye, so a box reaches 5 to either side of its centre: 208
    // to 218 around 213. The height is twice the size, 149 to 169 around 159. The right centre
    // lies three sizes further on, at 213 + 30 = 243.
    const BoxCase cases[] = {
        {"RadiusX", pair.RadiusX, 10},
        {"RadiusY", pair.RadiusY, 20},
        {"left LowX", pair.Eye[0].LowX, 208},
        {"left HighX", pair.Eye[0].HighX, 218},
        {"left LowY", pair.Eye[0].LowY, 149},
        {"left HighY", pair.Eye[0].HighY, 169},
        {"left CentreX", pair.Eye[0].CentreX, 213},
        {"left CentreY", pair.Eye[0].CentreY, 159},
        {"right CentreX", pair.Eye[1].CentreX, 243},
        {"right CentreY", pair.Eye[1].CentreY, 159},
        {"right LowX", pair.Eye[1].LowX, 238},
        {"right HighX", pair.Eye[1].HighX, 248},
        {"right LowY", pair.Eye[1].LowY, 149},
        {"right HighY", pair.Eye[1].HighY, 169},
        {"PupilRadiusX", pair.PupilRadiusX, 2},
        {"PupilRadiusY", pair.PupilRadiusY, 4},
        {"AspectX", (int16_t)pair.AspectX, 10000},
    };
    ExpectAll(cases, sizeof cases / sizeof cases[0]);
}

TEST(LayOutEyePair, OddRadiusGrowsHighSide)
{
    EyePair pair = {};
    LayOutEyePair(pair, 100, 50, 15, 1, 1);
    // Half of 15 truncates to 7 on the low side and the high side takes the other 8, so the box
    // keeps its full width: 108 - 93 = 15.
    const BoxCase cases[] = {
        {"left LowX", pair.Eye[0].LowX, 93},     // centre - 7
        {"left HighX", pair.Eye[0].HighX, 108},  // centre + 8
        {"right CentreX", pair.Eye[1].CentreX, 145},
        {"right LowX", pair.Eye[1].LowX, 138},
        {"right HighX", pair.Eye[1].HighX, 153},
        {"RadiusY", pair.RadiusY, 30},
        {"PupilRadiusX", pair.PupilRadiusX, 3},
        {"PupilRadiusY", pair.PupilRadiusY, 6},
    };
    ExpectAll(cases, sizeof cases / sizeof cases[0]);
}

TEST(LayOutEyePair, AspectStretchesTheEyes)
{
    // RadiusY = AspectX * Size * 2 / AspectY, truncated, in 32 bits.
    const struct {
        uint16_t aspectX, aspectY;
        int16_t  size, radiusY;
    } cases[] = {
        {7750, 10000, 10, 15},  // 15.5 truncated
        {4167, 10000, 30, 25},  // 25.002
        {10000, 10000, 30, 60},
        {65535, 10000, 30, 393},  // the product needs more than 16 bits
        {60000, 1, 10, 20352},    // 1200000 kept in 16 bits
    };
    // In the last row 60000 * 10 * 2 / 1 = 1200000 loses 18 * 65536 = 1179648 when stored in 16
    // bits, which leaves 20352.
    for (const auto& c : cases) {
        EyePair pair = {};
        LayOutEyePair(pair, 0, 0, c.size, c.aspectX, c.aspectY);
        EXPECT_EQ(c.radiusY, pair.RadiusY) << "aspect " << c.aspectX << ":" << c.aspectY << ", size " << c.size
                                           << ": expected " << c.radiusY << ", got " << pair.RadiusY;
    }
}

TEST(LayOutEyePair, PupilsStartAtCentres)
{
    EyePair pair = {};
    // These markers differ from every expected centre, so a pupil that the layout failed to set
    // would show. The right one belongs at 426 + 3 * 20 = 486.
    pair.Pupil[0] = {1, 2};
    pair.Pupil[1] = {3, 4};
    pair.NewPupil[0] = {5, 6};
    LayOutEyePair(pair, 426, 159, 20, 10000, 10000);
    EXPECT_EQ(426, pair.Pupil[0].X);
    EXPECT_EQ(159, pair.Pupil[0].Y);
    EXPECT_EQ(486, pair.Pupil[1].X);
    EXPECT_EQ(159, pair.Pupil[1].Y);
    EXPECT_EQ(5, pair.NewPupil[0].X) << "NewPupil is working store and is left as it was";
}

TEST(MapEyePair, EyesLookFromTheirCentres)
{
    EyePair pair = {};
    pair.Mode = Clipped;
    LayOutEyePair(pair, 213, 159, 10, 10000, 10000);
    // Between the eyes: the left pupil goes right, the right pupil left.
    EXPECT_TRUE(MapEyePair(pair, 228, 150, 639, 479));
    // Column 228 lies outside both boxes, so each pupil stops at the edge facing it: 218 is the
    // left HighX, 238 the right LowX. Row 150 is within 149 to 169 and is kept.
    EXPECT_EQ(218, pair.NewPupil[0].X);
    EXPECT_EQ(150, pair.NewPupil[0].Y);
    EXPECT_EQ(238, pair.NewPupil[1].X);
    EXPECT_EQ(150, pair.NewPupil[1].Y);
    EXPECT_EQ(213, pair.Pupil[0].X) << "mapping alone does not move the pupils";
    // The result of MapEyePair tells whether NewPupil differs from Pupil, so the caller has to
    // copy the positions over before the same target counts as no change.
    pair.Pupil[0] = pair.NewPupil[0];
    pair.Pupil[1] = pair.NewPupil[1];
    EXPECT_FALSE(MapEyePair(pair, 228, 150, 639, 479)) << "the same target again changes nothing";
    EXPECT_TRUE(MapEyePair(pair, 228, 151, 639, 479)) << "one row down moves both";
}

}  // namespace
