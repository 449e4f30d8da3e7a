// round_test.cpp - the round of the interactive frontends, driven through
// hooks that stand for a frontend: when a pass rests, what follows a rest,
// the whole present a frontend asks for, the end of an input batch at a
// button change, and no input in a recorded tick's second pass.
#include "platform/host/frontends/round.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/host/machine/record.h"
#include "platform/host/machine/vpc.h"
#include "platform/int33.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// A frontend that the tests steer: what its hooks answer, and what they saw.
struct FakeHost {
    bool                                  Gone;             // Begin: no round
    bool                                  LookDue;          // LookDue's answer
    bool                                  InputOnLook;      // each look brings host input
    bool                                  InputWaits;       // InputWaits' answer
    bool                                  RestBringsInput;  // Rest's answer
    std::vector<std::pair<uint8_t, bool>> Buttons;          // the host's queue of button changes, handed on a batch a look
    int                                   Looks, LooksAfterRest, Presents, WholePresents, Rests;
    uint64_t                              RestUntilUs;
};
FakeHost Host;

bool Begin() { return !Host.Gone; }
bool LookDue() { return Host.LookDue; }
void Look(uint64_t, bool rested)
{
    Host.Looks++;
    if (rested) Host.LooksAfterRest++;
    if (Host.InputOnLook) VpcRound.Pace.Input = true;
    while (!VpcRound.ButtonChanged && !Host.Buttons.empty()) {
        VpcRoundButton(Host.Buttons.front().first, Host.Buttons.front().second);
        Host.Buttons.erase(Host.Buttons.begin());
        VpcRound.Pace.Input = true;
    }
}
bool InputWaits() { return Host.InputWaits; }
bool Present(bool whole)
{
    Host.Presents++;
    if (whole) Host.WholePresents++;
    return true;
}
bool Rest(uint64_t untilUs)
{
    Host.Rests++;
    Host.RestUntilUs = untilUs;
    return Host.RestBringsInput;
}

const VpcRoundHooks FakeHooks = {Begin, LookDue, Look, InputWaits, Present, Rest};
const VpcFrontend   FakeFrontend = {nullptr, VpcRoundPass, VpcRoundWaitForKey, nullptr};

void SleepUs(uint64_t us)
{
    struct timespec wait = {(time_t)(us / 1000000), (long)(us % 1000000) * 1000};
    nanosleep(&wait, nullptr);
}

class Round : public ::testing::Test {
  protected:
    void SetUp() override
    {
        VpcCfg = VpcDefaultConfig;  // the script's clock: no tick comes by itself
        VpcBoot();
        Host = FakeHost();
        VpcRoundStart(&FakeHooks);
        VpcActiveFrontend = &FakeFrontend;
        VpcKeyWaitPass();  // the first frame, due at once
        Host = FakeHost();
    }
    void TearDown() override
    {
        VpcRecordStop();
        VpcActiveFrontend = nullptr;
        VpcCfg = VpcDefaultConfig;
        VpcBoot();
    }
};

// A round while a key is read rests unless input came or waits; the rest
// lasts until the next tick, which under the script's clock never comes by
// itself. A frontend gone has no round at all.
TEST_F(Round, RestsWhenNothingCame)
{
    struct Case {
        const char* What;
        FakeHost    Host;
        int         Looks;  // the pacing's look (due), and the frontend's own before a rest
        int         Rests;
    };
    FakeHost quiet = FakeHost(), came = FakeHost(), waits = FakeHost(), gone = FakeHost();
    came.LookDue = came.InputOnLook = true;
    waits.InputWaits = true;
    gone.Gone = true;
    const Case cases[] = {
        {"nothing came", quiet, 1, 1},
        {"host input came", came, 1, 0},
        {"input waits in the frontend", waits, 1, 0},
        {"the frontend is gone", gone, 0, 0},
    };
    for (const Case& c : cases) {
        Host = c.Host;
        SleepUs(2 * PollEveryUs);  // a look for the pacing is due
        VpcKeyWaitPass();
        EXPECT_EQ(c.Looks, Host.Looks) << c.What << ": looks";
        EXPECT_EQ(c.Rests, Host.Rests) << c.What << ": rests";
        if (c.Rests) {
            EXPECT_EQ(UINT64_MAX, Host.RestUntilUs) << c.What << ": expected the rest to last until input";
        }
    }
}

// After a rest the round looks only where the rest says input may have
// come, and tells the look that the rest was the host's turn.
TEST_F(Round, LooksAfterRestWithInput)
{
    VpcKeyWaitPass();
    ASSERT_EQ(1, Host.Rests);
    EXPECT_EQ(0, Host.LooksAfterRest) << "a quiet rest was a look at the input";
    Host.RestBringsInput = true;
    VpcKeyWaitPass();
    EXPECT_EQ(2, Host.Rests);
    EXPECT_EQ(1, Host.LooksAfterRest);
}

// A frontend that lost its picture (a window exposed, a terminal resized)
// gets the whole screen at the next frame check, once, though nothing
// changed.
TEST_F(Round, PresentsWholeOnceWhenAsked)
{
    VpcKeyWaitPass();
    EXPECT_EQ(0, Host.Presents) << "nothing changed, nothing presented";
    VpcRound.PresentWhole = 1;
    SleepUs(FrameEveryUs + 1000);  // the next frame's slot
    VpcKeyWaitPass();
    EXPECT_EQ(1, Host.WholePresents);
    EXPECT_EQ(0, VpcRound.PresentWhole);
    SleepUs(FrameEveryUs + 1000);
    VpcKeyWaitPass();
    EXPECT_EQ(1, Host.Presents) << "expected no present after the whole one";
}

uint16_t DriverButtons()
{
    MouseRegs r = {};
    r.AX = 3;
    CallMouseDriver(&r, nullptr);
    return r.BX;
}

// A press and a release that the host sent together reach the program in
// two batches: a pass in between sees the button down.
TEST_F(Round, ButtonChangeEndsTheBatch)
{
    MouseRegs reset = {};
    CallMouseDriver(&reset, nullptr);
    Host.LookDue = true;
    Host.Buttons = {{0, true}, {0, false}, {1, true}};
    VpcKeyWaitPass();
    EXPECT_EQ(1, DriverButtons()) << "the left button, pressed, after the first look";
    VpcKeyWaitPass();
    EXPECT_EQ(0, DriverButtons()) << "released after the second";
    VpcKeyWaitPass();
    EXPECT_EQ(2, DriverButtons()) << "the right one pressed after the third";
}

// In a recorded session a tick of the real clock is given at the end of a
// pass, and the pass after it takes no input, for the replay to see what
// the session saw: the round does not look in it, though the frontend
// asks to.
TEST_F(Round, NoLookInHeldPass)
{
    std::string dir = ::testing::TempDir() + "round_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(&dir[0]));
    std::string path = dir + "/session.script";
    VpcCfg = VpcDefaultConfig;
    VpcCfg.Display = DisplayTerm;
    VpcCfg.RecordPath = path.c_str();
    VpcBoot();
    VpcRecordStart();
    VpcRoundStart(&FakeHooks);
    Host = FakeHost();
    Host.LookDue = true;
    while (!VpcRecordTickDue()) SleepUs(1000);
    VpcKeyTestPass();  // its end gives the tick
    ASSERT_TRUE(VpcRecordHoldsInput());
    int looks = Host.Looks;
    VpcKeyTestPass();
    EXPECT_EQ(looks, Host.Looks) << "expected no look in the tick's second pass";
    VpcKeyTestPass();
    EXPECT_GT(Host.Looks, looks) << "expected the next pass to look again";
    VpcRecordStop();
    unlink(path.c_str());
    rmdir(dir.c_str());
}

}  // namespace
