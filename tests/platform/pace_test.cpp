// pace_test.cpp - the pacing of the interactive frontends: what a pass sees
// change (a pass that sees nothing may rest), when a frame is due, and the
// clock of the next tick a resting pass wakes for.
#include "platform/host/frontends/pace.h"
#include "platform/host/machine/vpc.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/int33.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

void ShowDriverCursor()
{
    MouseRegs r = {};
    r.AX = 1;
    CallMouseDriver(&r, nullptr);
}

void WriteScreen() { FarWriteByte(MakeFarPtr(0xB800, 0), 'x'); }
void PushKey() { VpcPushKey(0x1E61); }
void TakeKey() { VpcTakeKey(); }
void Nothing() {}
void MovePointer() { VpcPointerMoveTo(100, 100); }
void PlaceCursor() { GotoXY(10, 5); }
void SetGraphicsMode() { SetVideoMode(0x12); }
void FourTicks()
{
    for (int i = 0; i < 4; i++) VpcAdvanceTick();
}  // text blinking: the cursor's phase

// Every change a program or the user can make that shows, or that the
// program must get a pass to see, changes the stamp.
TEST(PassStamp, ChangesWithAnythingShown)
{
    struct Case {
        const char* What;
        void (*Before)();
        void (*Change)();
    };
    const Case cases[] = {
        {"a write to the text page", Nothing, WriteScreen},
        {"a key typed", Nothing, PushKey},
        {"a key read", PushKey, TakeKey},
        {"the pointer moved under the driver's cursor", ShowDriverCursor, MovePointer},
        {"the BIOS cursor placed", Nothing, PlaceCursor},
        {"a video mode set", Nothing, SetGraphicsMode},
        {"the driver's cursor shown", Nothing, ShowDriverCursor},
        {"four ticks in a text mode", Nothing, FourTicks},
    };
    for (const Case& c : cases) {
        VpcCfg = VpcDefaultConfig;
        VpcBoot();
        c.Before();
        VpcStamp before, after;
        VpcTakeStamp(&before);
        VpcTakeStamp(&after);
        EXPECT_TRUE(VpcSameStamp(before, after)) << "nothing happened, yet the stamp changed";
        c.Change();
        VpcTakeStamp(&after);
        EXPECT_FALSE(VpcSameStamp(before, after)) << c.What << ": expected the stamp to change";
    }
}

// Ticks that move no blinking phase, any tick in graphics and a move of the
// hidden driver cursor show nothing; a key is no change of the screen.
TEST(PassStamp, StaysWhenNothingShows)
{
    VpcCfg = VpcDefaultConfig;
    VpcBoot();  // tick 1 in 80x25 text, the driver's cursor hidden
    VpcStamp before, after;
    VpcTakeStamp(&before);
    VpcAdvanceTick();  // 2: bits 2 and 3 as at 1
    MovePointer();
    VpcTakeStamp(&after);
    EXPECT_TRUE(VpcSameStamp(before, after)) << "tick 1 to 2 blinks nothing; the hidden cursor shows nowhere";
    PushKey();
    VpcTakeStamp(&after);
    EXPECT_FALSE(VpcSameStamp(before, after)) << "a pass sees the key";
    EXPECT_TRUE(VpcSameScreen(before, after)) << "the screen does not";
    SetVideoMode(0x12);
    VpcTakeStamp(&before);
    FourTicks();
    VpcTakeStamp(&after);
    EXPECT_TRUE(VpcSameStamp(before, after)) << "ticks in a graphics mode blink nothing";
}

// A frame goes out as soon as a change of the screen is ready, unless one
// went out less than FrameEveryUs before; input that shows nothing spends
// no slot.
// A booted machine whose first frame went out at FirstFrameUs.
const uint64_t FirstFrameUs = 1000000;
void           StartWithAFrame(VpcPacing* pace, VpcStamp* stamp)
{
    VpcCfg = VpcDefaultConfig;
    VpcBoot();
    VpcPaceStart(pace);
    VpcTakeStamp(stamp);
    ASSERT_TRUE(VpcPaceFrameDue(pace, *stamp, false, FirstFrameUs)) << "the first frame is due at once";
    VpcPaceFramed(pace, *stamp, FirstFrameUs, true);
}

TEST(FramePacing, PresentsAtOnceOrNextSlot)
{
    VpcPacing pace;
    VpcStamp  stamp;
    StartWithAFrame(&pace, &stamp);
    const uint64_t t = FirstFrameUs;
    EXPECT_FALSE(VpcPaceFrameDue(&pace, stamp, false, t + 20000)) << "no change, no frame";
    EXPECT_EQ(UINT64_MAX, VpcPaceRestUntil(&pace)) << "nothing waits (and under a script no tick comes)";

    WriteScreen();
    VpcTakeStamp(&stamp);
    EXPECT_FALSE(VpcPaceFrameDue(&pace, stamp, false, t + 5000)) << "a frame went out 5 ms ago";
    EXPECT_EQ(t + FrameEveryUs, VpcPaceRestUntil(&pace)) << "a resting pass wakes for the waiting frame";
    ASSERT_TRUE(VpcPaceFrameDue(&pace, stamp, false, t + FrameEveryUs)) << "the waiting change, at its slot";
    const uint64_t u = t + FrameEveryUs;
    VpcPaceFramed(&pace, stamp, u, true);

    PushKey();
    MovePointer();  // the driver's cursor is hidden, as under a software cursor
    VpcTakeStamp(&stamp);
    EXPECT_FALSE(VpcPaceFrameDue(&pace, stamp, false, u + FrameEveryUs)) << "a key and a hidden pointer show nothing";
    WriteScreen();  // the program's redraw after them
    VpcTakeStamp(&stamp);
    EXPECT_TRUE(VpcPaceFrameDue(&pace, stamp, false, u + FrameEveryUs + 1)) << "the redraw goes out at once";
    VpcPaceFramed(&pace, stamp, u + FrameEveryUs + 1, true);
    EXPECT_TRUE(VpcPaceFrameDue(&pace, stamp, true, u + 2 * FrameEveryUs + 1)) << "a forced frame (window exposed)";
}

// A frame check whose rendering showed nothing new (a blink phase that
// nothing on the screen follows, a rewrite of the same pixels) spends no
// slot: the change after it goes out at once, only not sooner than
// CheckEveryUs after that check.
TEST(FramePacing, EmptyCheckSpendsNoSlot)
{
    VpcPacing pace;
    VpcStamp  stamp;
    StartWithAFrame(&pace, &stamp);
    const uint64_t t = FirstFrameUs;

    WriteScreen();
    VpcTakeStamp(&stamp);
    const uint64_t u = t + FrameEveryUs;
    ASSERT_TRUE(VpcPaceFrameDue(&pace, stamp, false, u));
    VpcPaceFramed(&pace, stamp, u, false);  // rendered the same as the frame shown

    WriteScreen();
    VpcTakeStamp(&stamp);
    EXPECT_FALSE(VpcPaceFrameDue(&pace, stamp, false, u + CheckEveryUs - 1))
        << "expected the next check held off for CheckEveryUs after one that showed nothing";
    EXPECT_EQ(u + CheckEveryUs, VpcPaceRestUntil(&pace)) << "a resting pass wakes when the check may come";
    EXPECT_TRUE(VpcPaceFrameDue(&pace, stamp, false, u + CheckEveryUs))
        << "expected the change at once after the hold, not at the next slot (" << FrameEveryUs << " us after the check)";
}

uint32_t TickCount()
{
    return FarReadWord(BiosPtr(BiosTickLow)) | ((uint32_t)FarReadWord(BiosPtr(BiosTickHigh)) << 16);
}

void SleepUntil(uint64_t us)
{
    uint64_t now = VpcClockUs();
    if (us > now) {
        struct timespec wait = {(time_t)((us - now) / 1000000), (long)((us - now) % 1000000) * 1000};
        nanosleep(&wait, nullptr);
    }
}

// In real time, the count has moved on at the clock of the next tick and
// not a millisecond before it.
TEST(BiosClock, NextTickIsWhenCountMoves)
{
    VpcCfg = VpcDefaultConfig;
    VpcCfg.Display = DisplayTerm;
    VpcBoot();
    uint32_t count;
    uint64_t next;
    do {  // the count read and the clock of its end, from the same tick
        count = TickCount();
        next = VpcNextTickUs();
    } while (TickCount() != count || next - VpcClockUs() < 2000);
    SleepUntil(next - 1000);
    uint32_t before = TickCount();
    if (VpcClockUs() < next - 10) {  // unless woken late
        EXPECT_EQ(count, before) << "a millisecond before the next tick";
    }
    SleepUntil(next);
    EXPECT_EQ(count + 1, TickCount()) << "at the next tick";
    VpcCfg = VpcDefaultConfig;
    VpcBoot();
    EXPECT_EQ(UINT64_MAX, VpcNextTickUs()) << "under a script the clock moves only with ticks";
}

}  // namespace
