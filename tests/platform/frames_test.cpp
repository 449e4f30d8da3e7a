// frames_test.cpp - the screen's kept renderings (frames.h): a screen that
// shows the same as a kept one is taken from it, one that shows anything
// else is rendered anew.
#include "platform/host/frontends/frames.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/host/machine/vpc.h"
#include "platform/int33.h"

#include <gtest/gtest.h>

namespace {

void DriverCall(uint16_t function)
{
    MouseRegs r = {};
    r.AX = function;
    CallMouseDriver(&r, nullptr);
}

VpcFrames Frames;  // too big for the stack

// A text screen left alone blinks: 16 ticks bring its phase round again,
// and the rendering with it. A move of the hidden driver cursor shows
// nowhere; the shown cursor does, and hidden again the screen is the one
// kept before.
TEST(Frames, SameScreenTakesKeptOne)
{
    VpcCfg = VpcDefaultConfig;
    VpcBoot();  // 80x25 text, tick 1, the driver's cursor hidden
    DriverCall(0);
    VpcFramesStart(&Frames);
    int first = VpcFramesCurrent(&Frames);
    Frames.Shown = first;
    VpcPointerMoveTo(320, 96);
    EXPECT_EQ(first, VpcFramesCurrent(&Frames)) << "the hidden cursor moved: nothing shows";
    DriverCall(1);
    int shown = VpcFramesCurrent(&Frames);
    EXPECT_NE(first, shown) << "the driver's cursor shown";
    DriverCall(2);
    EXPECT_EQ(first, VpcFramesCurrent(&Frames)) << "hidden again";
    for (int i = 0; i < 4; i++) VpcAdvanceTick();
    EXPECT_NE(first, VpcFramesCurrent(&Frames)) << "the hardware cursor's blink phase moved on";
    for (int i = 0; i < 12; i++) VpcAdvanceTick();
    EXPECT_EQ(first, VpcFramesCurrent(&Frames)) << "16 ticks: the blinking phase round again";
    FarWriteByte(MakeFarPtr(0xB800, 0), 'x');
    EXPECT_NE(first, VpcFramesCurrent(&Frames)) << "a write to the text page";
}

}  // namespace
