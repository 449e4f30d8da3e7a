// events_test.cpp - the queue of presses and releases, double clicks and the
// wheel, and the driver calls of programs that use none of them.
//
// Index of this file
//   [SECTION] Helpers
//   [SECTION] Driver calls with and without the additions
//   [SECTION] Presses and releases between polls
//   [SECTION] Order over several buttons
//   [SECTION] Double clicks
//   [SECTION] A full queue
//   [SECTION] The wheel
#include "mouse_fixture.h"

#include <sstream>

// [SECTION] Helpers
// Boots with the queue asked for, as a program does before its reset.
static void StartWithEvents(MachineSetup setup = MachineSetup())
{
    StartMachine(setup);
    MouseState.ButtonEventsOn = 1;
    ResetMouse();
}

// Every queued event, taken, as "L+ R+ L- R-": the button, + for a press,
// - for a release, * after a double click.
static std::string TakeAllEvents()
{
    std::string text;
    while (TakeButtonEvent()) {
        const MouseButtonEvent& e = MouseState.ButtonEvent;
        if (!text.empty()) text += ' ';
        text += "LRM"[e.Button];
        text += e.Pressed ? '+' : '-';
        if (e.DoubleClick) text += '*';
    }
    return text;
}

static std::string Describe(const MouseButtonEvent& e)
{
    std::ostringstream s;
    s << "button " << (int)e.Button << (e.Pressed ? " pressed" : " released") << " at " << e.X << "," << e.Y
      << " holding " << (int)e.Buttons << " tick " << e.Tick << (e.DoubleClick ? " double" : "");
    return s.str();
}

static uint16_t Tick() { return FarReadWord(BiosPtr(BiosTickLow)); }

static void Ticks(int n)
{
    for (int i = 0; i < n; i++) VpcAdvanceTick();
}

// [SECTION] Driver calls with and without the additions
// One run of a program's life: reset, window, show, polls over clicks and
// wheel turns, the latch, push and pop, hide.
static void RunProgramDay()
{
    ResetMouse();
    SetMouseWindow(0, 0, 639, 199);
    ShowMouse();
    MovePointer(96, 40);
    SetButtons(1);
    VpcPointerWheel(2);
    PollMouse();
    SetButtons(3);
    SetButtons(0);
    VpcPointerWheel(-1);
    PollMouse();
    TakeMouseEvent();
    PushMouseState();
    PopMouseState();
    PollMouse();
    HideMouse();
}

struct CallCase {
    const char* Name;
    Flag        ButtonEventsOn, WheelOn, HandlerOn;
    const char* Functions;  // the driver functions RunProgramDay makes
};

static void PrintTo(const CallCase& c, std::ostream* os) { *os << c.Name; }

// The first row is what the library has always sent: the additions, unused,
// add nothing and change nothing.
static const CallCase CallCases[] = {
    {"Neither", 0, 0, 0, "02 00 03 07 08 01 03 03 15 16 01 02 17 01 03 03 02"},
    {"Queue", 1, 0, 0, "02 00 03 07 08 01 03 05 06 05 06 03 05 06 05 06 15 16 01 02 17 01 03 05 06 05 06 03 05 06 05 06 02"},
    {"Wheel", 0, 1, 0, "02 00 11 03 07 08 01 03 03 15 16 01 02 17 01 03 03 02"},
    {"Both", 1, 1, 0, "02 00 11 03 07 08 01 03 05 06 05 06 03 05 06 05 06 15 16 01 02 17 01 03 05 06 05 06 03 05 06 05 06 02"},
    {"Handler", 0, 0, 1, "02 00 14 03 07 08 01 03 03 15 16 01 02 17 01 03 03 02"},
};

class Additions : public Mouse, public ::testing::WithParamInterface<CallCase> {};

TEST_P(Additions, CallOnlyWhenAsked)
{
    const CallCase& c = GetParam();
    MouseState.ButtonEventsOn = c.ButtonEventsOn;
    MouseState.WheelOn = c.WheelOn;
    MouseState.HandlerOn = c.HandlerOn;
    StartDriverLog();
    RunProgramDay();
    EXPECT_EQ(c.Functions, DriverFunctions());
    EXPECT_EQ(1, MouseState.EventButtons) << "expected the latch to keep its meaning (the quick chord between polls is no event)";
    EXPECT_EQ(c.WheelOn, MouseState.WheelPresent);
}

INSTANTIATE_TEST_SUITE_P(, Additions, ::testing::ValuesIn(CallCases),
                         [](const ::testing::TestParamInfo<CallCase>& i) { return std::string(i.param.Name); });

// With the additions on, the calls of the old kind are the same calls, with
// the same registers: the additions only put theirs in between.
TEST_F(Mouse, TheAdditionsChangeNoOtherCall)
{
    StartDriverLog();
    RunProgramDay();
    std::vector<MouseRegs> plain = DriverCalls();
    RunExitChain();
    StartMachine(MachineSetup());
    MouseState.ButtonEventsOn = 1;
    MouseState.WheelOn = 1;
    MouseState.HandlerOn = 1;
    StartDriverLog();
    RunProgramDay();
    std::vector<MouseRegs> others;
    for (const MouseRegs& r : DriverCalls())
        if (r.AX != 0x05 && r.AX != 0x06 && r.AX != 0x11 && r.AX != 0x14) others.push_back(r);
    ASSERT_EQ(plain.size(), others.size());
    for (size_t i = 0; i < plain.size(); i++) {
        EXPECT_EQ(plain[i].AX, others[i].AX) << "call " << i;
        EXPECT_EQ(plain[i].BX, others[i].BX) << "call " << i;
        EXPECT_EQ(plain[i].CX, others[i].CX) << "call " << i;
        EXPECT_EQ(plain[i].DX, others[i].DX) << "call " << i;
        EXPECT_EQ(plain[i].SI, others[i].SI) << "call " << i;
        EXPECT_EQ(plain[i].DI, others[i].DI) << "call " << i;
    }
}

TEST(MouseNoDriver, EventCallsGiveNothing)
{
    MachineSetup setup;
    setup.Mouse = MouseKindIret;
    StartMachine(setup);
    MouseState.ButtonEventsOn = 1;
    MouseState.WheelOn = 1;
    ResetMouse();
    StartDriverLog();
    PollMouse();
    EXPECT_EQ("", DriverFunctions());
    EXPECT_FALSE(TakeButtonEvent());
    EXPECT_EQ(0, MouseState.WheelPresent);
    EXPECT_EQ(0, MouseButtonsDown());
    RunExitChain();
}

// [SECTION] Presses and releases between polls
TEST(EventQueue, QuickClickIsPressRelease)
{
    StartWithEvents();
    MovePointer(96, 40);
    PollMouse();
    EXPECT_FALSE(TakeButtonEvent()) << "expected nothing before the click";
    Ticks(3);
    SetButtons(1);
    MovePointer(200, 80);
    SetButtons(0);
    PollMouse();
    ASSERT_TRUE(TakeButtonEvent());
    const MouseButtonEvent& e = MouseState.ButtonEvent;
    EXPECT_EQ("button 0 pressed at 96,40 holding 1 tick " + std::to_string(Tick()), Describe(e));
    ASSERT_TRUE(TakeButtonEvent());
    EXPECT_EQ("button 0 released at 200,80 holding 0 tick " + std::to_string(Tick()), Describe(e));
    EXPECT_FALSE(TakeButtonEvent()) << "expected each event handed over once";
    EXPECT_FALSE(TakeMouseEvent()) << "expected the latch to miss the click, as it always did";
    EXPECT_EQ(0, MouseButtonsDown());
    RunExitChain();
}

TEST(EventQueue, ManyClicksAreAllKept)
{
    StartWithEvents();
    PollMouse();
    const int16_t places[2] = {16, 320};
    for (int16_t x : places) {
        MovePointer(x, 48);
        SetButtons(1);
        MovePointer((int16_t)(x + 8), 56);
        SetButtons(0);
    }
    PollMouse();
    MovePointer(400, 96);
    SetButtons(1);
    PollMouse();
    EXPECT_EQ(1, MouseButtonsDown());
    std::vector<std::string> events;
    while (TakeButtonEvent()) events.push_back(Describe(MouseState.ButtonEvent));
    // One poll gives each kind the place of its last one: the driver keeps no more.
    std::string                    tick = " tick " + std::to_string(Tick());
    const std::vector<std::string> expected = {
        "button 0 pressed at 320,48 holding 1" + tick,
        "button 0 released at 328,56 holding 0" + tick,
        "button 0 pressed at 320,48 holding 1" + tick + " double",
        "button 0 released at 328,56 holding 0" + tick,
        "button 0 pressed at 400,96 holding 1" + tick,
    };
    EXPECT_EQ(expected, events);
    RunExitChain();
}

TEST(EventQueue, HeldThroughResetIsPressed)
{
    MachineSetup setup;
    StartMachine(setup);
    MouseState.ButtonEventsOn = 1;
    MovePointer(96, 40);
    SetButtons(2);
    ResetMouse();  // the driver's reset centres the pointer and starts its counters again
    PollMouse();
    ASSERT_TRUE(TakeButtonEvent());
    EXPECT_EQ("button 1 pressed at 320,96 holding 2 tick " + std::to_string(Tick()), Describe(MouseState.ButtonEvent))
        << "expected the press at the pointer of that poll";
    SetButtons(0);
    PollMouse();
    EXPECT_EQ("R-", TakeAllEvents());
    RunExitChain();
}

TEST(EventQueue, ResetEmptiesQueueAndWheel)
{
    StartWithEvents();
    MouseState.WheelOn = 1;
    ResetMouse();
    SetButtons(1);
    VpcPointerWheel(4);
    PollMouse();
    ResetMouse();
    EXPECT_FALSE(TakeButtonEvent()) << "expected the reset to empty the queue";
    EXPECT_EQ(0, TakeWheelMotion()) << "expected the reset to drop the wheel's steps";
    PollMouse();
    EXPECT_EQ("L+", TakeAllEvents()) << "expected the held button pressed again after the reset";
    RunExitChain();
}

// [SECTION] Order over several buttons
struct OrderCase {
    const char* Name;
    const char* Steps;   // L+ R- M+ press or release a button; "poll" polls
    const char* Events;  // what the queue hands over
    const char* Held;    // the Buttons mask of each event
};

static void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.Name; }

static const OrderCase OrderCases[] = {
    // A poll between every change: the true order, whatever it is.
    {"OnePollPerChange", "L+ poll R+ poll L- poll M+ poll R- poll M- poll", "L+ R+ L- M+ R- M-", "1 3 2 6 4 0"},
    {"ReleasedInOrder", "R+ poll L+ poll R- poll L- poll", "R+ L+ R- L-", "2 3 1 0"},
    // Within one poll: each button's own order, round by round between buttons.
    {"ChordInOnePoll", "L+ R+ L- R- poll", "L+ R+ L- R-", "1 3 2 0"},
    {"RollInOnePoll", "L+ poll L- R+ R- poll", "L+ L- R+ R-", "1 0 2 0"},
    {"MiddleBeforeLeft", "M+ L+ poll M- L- poll", "L+ M+ L- M-", "1 5 4 0"},
    {"TwoAgainstOne", "L+ L- L+ L- R+ R- poll", "L+ R+ L- R- L+ L-", "1 3 2 0 1 0"},
};

class ButtonOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ButtonOrder, IsKept)
{
    const OrderCase& c = GetParam();
    MachineSetup     setup;
    setup.Buttons = 3;
    StartWithEvents(setup);
    std::istringstream steps(c.Steps);
    uint16_t           mask = 0;
    for (std::string step; steps >> step;) {
        if (step == "poll") {
            PollMouse();
            continue;
        }
        uint16_t bit = (uint16_t)(1u << (step[0] == 'L' ? 0 : (step[0] == 'R' ? 1 : 2)));
        mask = step[1] == '+' ? (uint16_t)(mask | bit) : (uint16_t)(mask & ~bit);
        SetButtons(mask);
    }
    std::string events, held;
    while (TakeButtonEvent()) {
        const MouseButtonEvent& e = MouseState.ButtonEvent;
        events += std::string(events.empty() ? "" : " ") + "LRM"[e.Button] + (e.Pressed ? '+' : '-');
        held += (held.empty() ? "" : " ") + std::to_string(e.Buttons);
    }
    EXPECT_EQ(c.Events, events);
    EXPECT_EQ(c.Held, held);
    RunExitChain();
}

INSTANTIATE_TEST_SUITE_P(, ButtonOrder, ::testing::ValuesIn(OrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.Name); });

// [SECTION] Double clicks
struct DoubleCase {
    const char* Name;
    int         Ticks;   // between the first press and the second
    int16_t     DX, DY;  // the second press's place from the first's
    char        Second;  // the button of the second click
    const char* Events;
};

static void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.Name; }

// The defaults: at most 9 ticks (half a second) and 8 units (a text cell).
static const DoubleCase DoubleCases[] = {
    {"SameSpot", 0, 0, 0, 'L', "L+ L- L+* L-"},
    {"AtLimits", 9, 8, -8, 'L', "L+ L- L+* L-"},
    {"TooLate", 10, 0, 0, 'L', "L+ L- L+ L-"},
    {"TooFarX", 0, 16, 0, 'L', "L+ L- L+ L-"},
    {"TooFarY", 0, 0, -16, 'L', "L+ L- L+ L-"},
    {"Button2", 0, 0, 0, 'R', "L+ L- R+ R-"},
};

class DoubleClick : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleClick, ByTimeAndPlace)
{
    const DoubleCase& c = GetParam();
    StartWithEvents();
    EXPECT_EQ(9, MouseState.DoubleClickTicks);
    EXPECT_EQ(8, MouseState.DoubleClickDistance);
    uint16_t second = c.Second == 'L' ? 1 : 2;
    MovePointer(320, 96);
    SetButtons(1);
    SetButtons(0);
    PollMouse();
    Ticks(c.Ticks);
    MovePointer((int16_t)(320 + c.DX), (int16_t)(96 + c.DY));
    SetButtons(second);
    SetButtons(0);
    PollMouse();
    EXPECT_EQ(c.Events, TakeAllEvents());
    RunExitChain();
}

INSTANTIATE_TEST_SUITE_P(, DoubleClick, ::testing::ValuesIn(DoubleCases),
                         [](const ::testing::TestParamInfo<DoubleCase>& i) { return std::string(i.param.Name); });

TEST(DoubleClicks, ThirdPressStartsAgain)
{
    StartWithEvents();
    for (int i = 0; i < 4; i++) {
        SetButtons(1);
        SetButtons(0);
    }
    PollMouse();
    EXPECT_EQ("L+ L- L+* L- L+ L- L+* L-", TakeAllEvents());
    RunExitChain();
}

TEST(DoubleClicks, TheProgramSetsTheLimits)
{
    StartWithEvents();
    MouseState.DoubleClickTicks = 0;     // only within one tick
    MouseState.DoubleClickDistance = 0;  // only at the same place
    SetButtons(1);
    SetButtons(0);
    PollMouse();
    Ticks(1);
    SetButtons(1);
    SetButtons(0);
    SetButtons(1);
    SetButtons(0);
    PollMouse();
    EXPECT_EQ("L+ L- L+ L- L+* L-", TakeAllEvents());
    RunExitChain();
}

// [SECTION] A full queue
TEST(EventQueue, WhenFullTheDriverCounts)
{
    MachineSetup setup;
    setup.Buttons = 3;
    StartWithEvents(setup);
    MouseState.DoubleClickTicks = 0;  // clicks a tick apart: no double clicks
    for (int i = 0; i < 3; i++) {
        SetButtons(1);
        SetButtons(0);
        PollMouse();
        Ticks(1);
    }
    // Two of eight places are free: room for the left button only.
    SetButtons(1);
    SetButtons(0);
    SetButtons(2);
    StartDriverLog();
    PollMouse();
    EXPECT_EQ("03 05 06", DriverFunctions()) << "expected the other buttons left to the driver";
    SetButtons(0);
    StartDriverLog();
    PollMouse();
    EXPECT_EQ("03", DriverFunctions()) << "expected no counter asked with the queue full";
    for (int i = 0; i < 6; i++) ASSERT_TRUE(TakeButtonEvent());
    PollMouse();
    EXPECT_EQ("L+ L- R+ R-", TakeAllEvents()) << "expected the rest once there was room";
    EXPECT_EQ(0, MouseState.EventsLost);
    RunExitChain();
}

struct BurstCase {
    const char* Name;
    int         Clicks;   // press and release, all between two polls
    bool        EndHeld;  // one more press after them
    const char* Events;
    uint16_t    Lost;
};

static void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.Name; }

static const BurstCase BurstCases[] = {
    {"FourClicksFit", 4, false, "L+ L- L+ L- L+ L- L+ L-", 0},
    {"TenClicks", 10, false, "L+ L- L+ L- L+ L- L+ L-", 12},
    {"TenAndAPress", 10, true, "L+ L- L+ L- L+ L- L+", 14},
};

class Burst : public ::testing::TestWithParam<BurstCase> {};

TEST_P(Burst, DropsWholeClicks)
{
    const BurstCase& c = GetParam();
    StartWithEvents();
    MouseState.DoubleClickTicks = 0;
    for (int i = 0; i < c.Clicks; i++) {
        SetButtons(1);
        SetButtons(0);
    }
    if (c.EndHeld) SetButtons(1);
    PollMouse();
    std::string events;
    while (TakeButtonEvent())
        events += std::string(events.empty() ? "" : " ") + (MouseState.ButtonEvent.Pressed ? "L+" : "L-");
    EXPECT_EQ(c.Events, events);
    EXPECT_EQ(c.Lost, MouseState.EventsLost);
    EXPECT_EQ(c.EndHeld ? 1 : 0, MouseButtonsDown());
    SetButtons(0);
    PollMouse();
    EXPECT_EQ(c.EndHeld ? "L-" : "", TakeAllEvents()) << "expected the queue to go on from where it was";
    RunExitChain();
}

INSTANTIATE_TEST_SUITE_P(, Burst, ::testing::ValuesIn(BurstCases),
                         [](const ::testing::TestParamInfo<BurstCase>& i) { return std::string(i.param.Name); });

// [SECTION] The wheel
struct WheelCase {
    const char* Name;
    Flag        WheelOn;  // the program asks for a wheel
    bool        Wheel;    // the mouse has one (VPC_WHEEL)
    Flag        Present;  // WheelPresent after the reset
    int16_t     Motion;   // what TakeWheelMotion gives after 3 and -1 steps
};

static void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.Name; }

static const WheelCase WheelCases[] = {
    {"Asked", 1, true, 1, 2},
    {"NoWheel", 1, false, 0, 0},
    {"NotAsked", 0, true, 0, 0},
};

class WheelSteps : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelSteps, AddUpUntilTaken)
{
    const WheelCase& c = GetParam();
    MachineSetup     setup;
    setup.Wheel = c.Wheel;
    StartMachine(setup);
    MouseState.WheelOn = c.WheelOn;
    ResetMouse();
    EXPECT_EQ(c.Present, MouseState.WheelPresent);
    SetButtons(1);
    VpcPointerWheel(3);
    PollMouse();
    VpcPointerWheel(-1);
    PollMouse();
    EXPECT_EQ(c.Motion, TakeWheelMotion());
    EXPECT_EQ(0, TakeWheelMotion()) << "expected the steps handed over once";
    EXPECT_EQ(1, MouseState.EventButtons) << "expected the buttons alone in the latch";
    EXPECT_EQ(1, MouseButtonsDown());
    RunExitChain();
}

INSTANTIATE_TEST_SUITE_P(, WheelSteps, ::testing::ValuesIn(WheelCases),
                         [](const ::testing::TestParamInfo<WheelCase>& i) { return std::string(i.param.Name); });

TEST(MouseWheel, LongTurnsStopAtTheEnd)
{
    StartMachine(MachineSetup());
    MouseState.WheelOn = 1;
    ResetMouse();
    for (int turn = 0; turn < 2; turn++) {
        VpcPointerWheel(-30000);
        for (int i = 0; i < 240; i++) PollMouse();  // 128 steps a read at most
    }
    EXPECT_EQ(-32767, TakeWheelMotion()) << "expected the motion held at the end, not wrapped";
    RunExitChain();
}

// Every read of the driver takes the wheel's steps, the software cursor's
// own read in ShowMouse too: none may be lost there.
TEST_F(SoftCursor, ItsWheelReadsAreKept)
{
    MouseState.WheelOn = 1;
    ResetMouse();
    ASSERT_EQ(1, MouseState.WheelPresent);
    VpcPointerWheel(2);
    StartDriverLog();
    ShowMouse();
    EXPECT_EQ("03", DriverFunctions()) << "expected the software cursor's read";
    VpcPointerWheel(1);
    PollMouse();
    EXPECT_EQ(3, TakeWheelMotion());
}
