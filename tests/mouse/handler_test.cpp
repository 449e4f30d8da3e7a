// handler_test.cpp - the driver's event handler through the library: every
// event as it happened, a full queue, the mask for each mouse, and the
// handler put back on every way out.
//
// Under the tests' clock the tick word starts at 1 and moves only when a
// test moves it, and PIT clocks within a tick read 0, so an event's Time is
// its tick in the high word.
#include "mouse_fixture.h"

#include <sstream>

// Boots with the handler asked for, as a program does before its reset.
static void StartWithHandler(MachineSetup setup = MachineSetup())
{
    StartMachine(setup);
    MouseState.HandlerOn = 1;
    ResetMouse();
}

static std::string Describe(const MouseDriverEvent& e)
{
    std::ostringstream s;
    s << "condition " << std::hex << e.Condition << " buttons " << e.Buttons << std::dec << " at " << e.X << "," << e.Y
      << " mickeys " << e.MickeysX << "," << e.MickeysY << " time " << std::hex << e.Time;
    return s.str();
}

struct Expected {
    uint16_t Condition, Buttons;
    int16_t  X, Y;
    uint32_t Time;
};

// Takes every queued event and checks it against the list.
static void ExpectEvents(const std::vector<Expected>& expected)
{
    for (size_t i = 0; i < expected.size(); i++) {
        ASSERT_TRUE(TakeDriverEvent()) << "event " << i << ": expected one more event, got none";
        const MouseDriverEvent& got = MouseState.DriverEvent;
        const Expected&         e = expected[i];
        EXPECT_TRUE(got.Condition == e.Condition && got.Buttons == e.Buttons && got.X == e.X && got.Y == e.Y &&
                    got.Time == e.Time)
            << "event " << i << ": expected condition " << std::hex << e.Condition << " buttons " << e.Buttons
            << std::dec << " at " << e.X << "," << e.Y << " time " << std::hex << e.Time << ", got " << Describe(got);
    }
    EXPECT_FALSE(TakeDriverEvent()) << "expected no more events, got " << Describe(MouseState.DriverEvent);
}

TEST(MouseHandler, ClicksKeepOrderAndPlace)
{
    StartWithHandler();
    MovePointer(96, 48);
    SetButtons(1);
    VpcAdvanceTick();
    SetButtons(0);
    MovePointer(200, 80);
    VpcAdvanceTick();
    SetButtons(2);
    SetButtons(0);
    PollMouse();
    ExpectEvents({
        {MouseEventMoved, 0, 96, 48, 0x10000},
        {MouseEventLeftDown, 1, 96, 48, 0x10000},
        {MouseEventLeftUp, 0, 96, 48, 0x20000},
        {MouseEventMoved, 0, 200, 80, 0x20000},
        {MouseEventRightDown, 2, 200, 80, 0x30000},
        {MouseEventRightUp, 0, 200, 80, 0x30000},
    });
    EXPECT_EQ(0, MouseState.DriverEventsLost);
    RunExitChain();
}

TEST(MouseHandler, EachMoveHasItsMickeys)
{
    StartWithHandler();
    MovePointer(320, 96);  // where the reset put it: no move
    PollMouse();
    // Places on the text grid, so each is where the pointer lands; mickeys
    // count a unit across and two down.
    for (int16_t i = 1; i <= 30; i++) MovePointer((int16_t)(320 + 8 * i), (int16_t)(8 * (i % 10)));
    PollMouse();
    for (int16_t i = 1; i <= 30; i++) {
        ASSERT_TRUE(TakeDriverEvent()) << "move " << i << ": expected it queued, got no event";
        const MouseDriverEvent& e = MouseState.DriverEvent;
        int16_t                 x = (int16_t)(320 + 8 * i), y = (int16_t)(8 * (i % 10));
        EXPECT_TRUE(e.Condition == MouseEventMoved && e.X == x && e.Y == y && e.MickeysX == 8 * i &&
                    e.MickeysY == 2 * (y - 96))
            << "move " << i << ": expected a move to " << x << "," << y << " mickeys " << 8 * i << "," << 2 * (y - 96)
            << ", got " << Describe(e);
    }
    EXPECT_FALSE(TakeDriverEvent());
    EXPECT_EQ(560, MouseState.MouseX) << "expected the poll to follow the pointer as before";
    RunExitChain();
}

TEST(MouseHandler, FullQueueDropsAndCounts)
{
    StartWithHandler();
    for (int16_t i = 0; i < 70; i++) MovePointer((int16_t)(8 * (i % 64)), (int16_t)(i < 64 ? 8 : 16));
    for (int16_t i = 0; i < MouseEventRingSize - 1; i++) {
        ASSERT_TRUE(TakeDriverEvent()) << "expected event " << i << " kept";
        const MouseDriverEvent& e = MouseState.DriverEvent;
        EXPECT_TRUE(e.X == 8 * i && e.Y == 8 && e.MickeysX == 8 * i - 320 && e.MickeysY == -176)
            << "event " << i << ": expected the move to " << 8 * i << ",8 whole, got " << Describe(e);
    }
    EXPECT_FALSE(TakeDriverEvent()) << "expected the queue to hold " << MouseEventRingSize - 1 << " events";
    EXPECT_EQ(7, MouseState.DriverEventsLost) << "expected the seven moves that found it full counted";
    SetButtons(1);
    ExpectEvents({{MouseEventLeftDown, 1, 40, 16, 0x10000}});
    EXPECT_EQ(7, MouseState.DriverEventsLost);
    ResetMouse();
    EXPECT_FALSE(TakeDriverEvent());
    EXPECT_EQ(0, MouseState.DriverEventsLost) << "expected a reset to start the count again";
    RunExitChain();
}

// The mask asks for moves, each button's press and release, and the wheel
// where there is one.
TEST(MouseHandler, MaskCoversWhatMouseHas)
{
    struct Case {
        const char* Name;
        uint8_t     Buttons;
        bool        Wheel;
        Flag        WheelOn;
        uint16_t    Mask;
    };
    const Case cases[] = {
        {"two buttons", 2, true, 0, 0x1F},
        {"three buttons", 3, true, 0, 0x7F},
        {"a wheel asked for", 2, true, 1, 0x9F},
        {"a wheel asked, none", 2, false, 1, 0x1F},
        {"three and a wheel", 3, true, 1, 0xFF},
    };
    for (const Case& c : cases) {
        MachineSetup setup;
        setup.Buttons = c.Buttons;
        setup.Wheel = c.Wheel;
        StartMachine(setup);
        MouseState.WheelOn = c.WheelOn;
        MouseState.HandlerOn = 1;
        ResetMouse();
        FarPtr   handler;
        uint16_t mask;
        VpcDriverEventHandler(&handler, &mask);
        EXPECT_EQ(c.Mask, mask) << c.Name << ": expected mask " << std::hex << c.Mask << ", got " << mask;
        EXPECT_EQ(MouseEventRoutine().Offset, handler.Offset) << c.Name << ": expected the library's routine";
        EXPECT_EQ(1, MouseState.HandlerInstalled) << c.Name;
        RunExitChain();
    }
}

// The driver's 00h clears any handler, so the one before the library's is
// the empty one: 0000:0000 with mask 0.
static void ExpectDriverHandler(const char* when, bool library)
{
    FarPtr   handler;
    uint16_t mask;
    VpcDriverEventHandler(&handler, &mask);
    if (library) {
        EXPECT_TRUE(handler.Segment == MouseEventRoutine().Segment && handler.Offset == MouseEventRoutine().Offset &&
                    mask == 0x1F)
            << when << ": expected the library's routine with mask 1F, got " << std::hex << handler.Segment << ":"
            << handler.Offset << " mask " << mask;
    } else {
        EXPECT_TRUE(FarIsNull(handler) && mask == 0)
            << when << ": expected the handler before back (0000:0000, mask 0), got " << std::hex << handler.Segment
            << ":" << handler.Offset << " mask " << mask;
    }
}

TEST(MouseHandler, OldHandlerComesBack)
{
    StartWithHandler();
    ExpectDriverHandler("after the reset", true);
    MovePointer(16, 16);
    StartDriverLog();
    ResetMouse();
    EXPECT_EQ("02 14 00 14 03", DriverFunctions()) << "expected the handler taken off before the reset and put in after";
    EXPECT_FALSE(TakeDriverEvent()) << "expected a reset to empty the queue";
    ExpectDriverHandler("after a second reset", true);
    RunExitChain();
    ExpectDriverHandler("after MouseDone", false);
    EXPECT_EQ(0, MouseState.HandlerInstalled);
    MovePointer(48, 48);
    SetButtons(1);
    EXPECT_FALSE(TakeDriverEvent()) << "expected nothing queued once the handler is gone";
}

TEST(MouseHandler, NoMouseNoCallsNoEvents)
{
    for (VpcMouseKind kind : {MouseKindIret, MouseKindNone, MouseKindStatus}) {
        MachineSetup setup;
        setup.Mouse = kind;
        setup.Status = 0;
        StartMachine(setup);
        MouseState.HandlerOn = 1;
        StartDriverLog();
        ResetMouse();
        EXPECT_EQ(std::string::npos, DriverFunctions().find("14")) << "mouse kind " << kind << ": expected no 14h";
        EXPECT_EQ(0, MouseState.HandlerInstalled) << "mouse kind " << kind;
        MovePointer(48, 48);
        EXPECT_FALSE(TakeDriverEvent()) << "mouse kind " << kind;
        RunExitChain();
    }
}
