// driver_handler_test.cpp - the event handler: 0Ch sets it, 14h swaps it,
// 00h clears it, and the pointing device calls it at each event with the
// registers a driver passes.
#include "driver_fixture.h"

#include "platform/runtime.h"

#include <vector>

// What two host routines were called with, in order.
static std::vector<MouseRegs> CallsA, CallsB;
// Stores a copy of the registers, so each entry keeps the values of its own call.
static void                   RoutineA(MouseRegs* r) { CallsA.push_back(*r); }
static void                   RoutineB(MouseRegs* r) { CallsB.push_back(*r); }

class Handler : public Driver {
  protected:
    // The two vectors are static and outlive a test, so calls left by one test would spoil the
    // counts of the next.
    void SetUp() override
    {
        Driver::SetUp();
        CallsA.clear();
        CallsB.clear();
    }
    // 0Ch or 14h with ES:DX = routine; ES:DX and CX come back in *answer.
    static MouseRegs SetHandler(uint16_t function, FarPtr routine, uint16_t mask, FarPtr* answer = nullptr)
    {
        // The fields run AX, BX, CX, DX, SI, DI: the mask goes in CX and the routine's offset in
        // DX. The segment travels apart, in es, which the call may overwrite with its answer.
        MouseRegs r = {function, 0, mask, routine.Offset, 0, 0};
        uint16_t  es = routine.Segment;
        CallMouseDriverEs(&r, &es);
        if (answer) *answer = MakeFarPtr(es, r.DX);
        return r;
    }
    // Tests call this again to compare addresses, so they rely on one routine giving the same
    // address each time.
    static FarPtr A() { return VpcFarRoutineAddress(RoutineA); }
    static FarPtr B() { return VpcFarRoutineAddress(RoutineB); }
};

// The text mode's pointer starts at (320, 96) and moves on a grid of 8.
TEST_F(Handler, EachEventPassesItsRegisters)
{
    // 0x7F selects conditions 0x01 to 0x40, but not the wheel's 0x80.
    SetHandler(0x0C, A(), 0x7F);
    struct Step {
        const char* What;
        int         Kind;  // 0 move to (X, Y), 1 press button X, 2 release button X
        int16_t     X, Y;
        MouseRegs   Expected;  // AX condition, BX buttons, CX, DX place, SI, DI mickeys
    };
    // Mickeys add up from the start and button events repeat them: one per pixel across, two down.
    // The move to (100, 50) gives 100 - 320 = -220 and 2 * (50 - 96) = -92, while the place rounds
    // down to (96, 48). A move within a cell still makes a call, with the place unchanged. At 900
    // the place stops at 639, yet the mickeys count the full 900 - 320 = 580.
    const Step steps[] = {
        {"move", 0, 100, 50, {0x01, 0, 96, 48, IntToWord(-220), IntToWord(-92)}},
        {"left down", 1, 0, 0, {0x02, 1, 96, 48, IntToWord(-220), IntToWord(-92)}},
        {"move with it held", 0, 104, 50, {0x01, 1, 104, 48, IntToWord(-216), IntToWord(-92)}},
        {"right down", 1, 1, 0, {0x08, 3, 104, 48, IntToWord(-216), IntToWord(-92)}},
        {"left up", 2, 0, 0, {0x04, 2, 104, 48, IntToWord(-216), IntToWord(-92)}},
        {"right up", 2, 1, 0, {0x10, 0, 104, 48, IntToWord(-216), IntToWord(-92)}},
        {"a move within a cell", 0, 105, 51, {0x01, 0, 104, 48, IntToWord(-215), IntToWord(-90)}},
        {"a move past the limit", 0, 900, 51, {0x01, 0, 639, 48, 580, IntToWord(-90)}},
    };
    for (const Step& s : steps) {
        size_t before = CallsA.size();
        if (s.Kind == 0) VpcPointerMoveTo(s.X, s.Y);
        else VpcPointerButton((uint8_t)s.X, s.Kind == 1);
        // Must end the test on failure: with no call recorded, back() on an empty vector would be
        // undefined.
        ASSERT_EQ(before + 1, CallsA.size()) << s.What << ": expected one call of the handler, got " << CallsA.size() - before;
        const MouseRegs& got = CallsA.back();
        const MouseRegs& e = s.Expected;
        EXPECT_EQ(e.AX, got.AX) << s.What << ": condition";
        EXPECT_EQ(e.BX, got.BX) << s.What << ": buttons";
        EXPECT_EQ(e.CX, got.CX) << s.What << ": X";
        EXPECT_EQ(e.DX, got.DX) << s.What << ": Y";
        EXPECT_EQ(e.SI, got.SI) << s.What << ": mickeys across";
        EXPECT_EQ(e.DI, got.DI) << s.What << ": mickeys down";
    }
    VpcPointerMoveTo(900, 51);   // asked for where it is: no motion
    VpcPointerButton(0, false);  // up already: no change
    VpcPointerButton(2, true);   // no middle button on two
    EXPECT_EQ(sizeof steps / sizeof steps[0], CallsA.size()) << "expected no call without an event";
}

TEST_F(Handler, TheMaskChoosesTheEvents)
{
    struct Case {
        uint16_t              Mask;
        std::vector<uint16_t> Conditions;
    };
    // The events below come in the order 01, 02, 08, 04, 01, 10. Each mask keeps the conditions
    // whose bit it has: 0x02 | 0x10 leaves the left press and the right release.
    const Case cases[] = {
        {0x00, {}},
        {0x01, {0x01, 0x01}},
        {0x02 | 0x10, {0x02, 0x10}},
        {0x1E, {0x02, 0x08, 0x04, 0x10}},
    };
    for (const Case& c : cases) {
        // A new boot puts the pointer and buttons back to their start, so every case sees the same
        // events.
        Boot(MachineSetup());
        CallsA.clear();
        SetHandler(0x0C, A(), c.Mask);
        VpcPointerMoveTo(16, 16);
        VpcPointerButton(0, true);
        VpcPointerButton(1, true);
        VpcPointerButton(0, false);
        VpcPointerMoveTo(24, 16);
        VpcPointerButton(1, false);
        std::vector<uint16_t> got;
        for (const MouseRegs& r : CallsA) got.push_back(r.AX);
        EXPECT_EQ(c.Conditions, got) << "mask " << std::hex << c.Mask;
    }
}

TEST_F(Handler, SwapReturnsOldAndCallsNew)
{
    SetHandler(0x0C, A(), 0x1F);
    FarPtr    before;
    MouseRegs r = SetHandler(0x14, B(), 0x03, &before);
    EXPECT_EQ(0x1F, r.CX) << "expected the mask before in CX";
    EXPECT_EQ(A().Segment, before.Segment) << "expected the routine before in ES:DX";
    EXPECT_EQ(A().Offset, before.Offset);
    // A left press is condition 0x02, which both masks 0x1F and 0x03 let through, so only the swap
    // can explain A's silence.
    VpcPointerButton(0, true);
    EXPECT_EQ(0u, CallsA.size()) << "expected the handler before no longer called";
    ASSERT_EQ(1u, CallsB.size());
    EXPECT_EQ(0x02, CallsB[0].AX);

    // The routine is passed by value, so before can give the address to restore and then receive
    // B's.
    r = SetHandler(0x14, before, r.CX, &before);  // put back, as a program does at its end
    EXPECT_EQ(0x03, r.CX);
    EXPECT_EQ(B().Offset, before.Offset);
    FarPtr   now;
    uint16_t mask;
    VpcDriverEventHandler(&now, &mask);
    EXPECT_EQ(A().Offset, now.Offset) << "expected the first handler back";
    EXPECT_EQ(0x1F, mask);
}

TEST_F(Handler, ResetAndBootLeaveNoHandler)
{
    FarPtr   now;
    uint16_t mask;
    VpcDriverEventHandler(&now, &mask);
    EXPECT_TRUE(FarIsNull(now) && mask == 0) << "expected no handler after boot, got mask " << mask;
    SetHandler(0x0C, A(), 0x7F);
    Reset();
    VpcDriverEventHandler(&now, &mask);
    EXPECT_TRUE(FarIsNull(now)) << "expected 0000:0000 after 00h, got " << now.Segment << ":" << now.Offset;
    EXPECT_EQ(0, mask);
    // Both events were in the mask 0x7F set before the reset, so a handler that survived it would
    // be called.
    VpcPointerMoveTo(16, 16);
    VpcPointerButton(0, true);
    EXPECT_EQ(0u, CallsA.size()) << "expected no call after 00h";
    FarPtr    before;
    // This call also installs A, but its answer describes the state before it.
    MouseRegs r = SetHandler(0x14, A(), 0x01, &before);
    EXPECT_TRUE(FarIsNull(before) && r.CX == 0) << "expected 14h after 00h to give no handler, got mask " << r.CX;
}

TEST_F(Handler, WheelStepsComeOnceItIsOn)
{
    SetHandler(0x0C, A(), 0x80);
    VpcPointerWheel(3);
    EXPECT_EQ(0u, CallsA.size()) << "expected no wheel event before 11h";
    Call(0x11);
    // Held so that BL is 1 in each case. The press itself makes no call, as the mask has only the
    // wheel's bit.
    VpcPointerButton(0, true);
    struct Case {
        int16_t  Steps;
        uint16_t Bx;
    };
    // BH is the step count held to -128..127: -2 gives FE, -200 stops at 80h and 300 at 7Fh.
    // However many steps a turn has, it makes one call.
    const Case cases[] = {{3, 0x0301}, {-2, 0xFE01}, {-200, 0x8001}, {300, 0x7F01}};
    for (const Case& c : cases) {
        CallsA.clear();
        VpcPointerWheel(c.Steps);
        ASSERT_EQ(1u, CallsA.size()) << c.Steps << " steps";
        EXPECT_EQ(0x80, CallsA[0].AX) << c.Steps << " steps";
        EXPECT_EQ(c.Bx, CallsA[0].BX) << c.Steps << " steps: expected BH the steps (a signed byte), BL the buttons";
    }
}

TEST_F(Handler, MiddleButtonOfThreeButtons)
{
    MachineSetup three;
    three.Buttons = 3;
    Boot(three);
    // 0x20 is the middle press and 0x40 its release. BX shows the buttons after the event: 4 (bit
    // 2) when pressed, 0 when released.
    SetHandler(0x0C, A(), 0x60);
    VpcPointerButton(2, true);
    VpcPointerButton(2, false);
    ASSERT_EQ(2u, CallsA.size());
    EXPECT_EQ(0x20, CallsA[0].AX);
    EXPECT_EQ(4, CallsA[0].BX);
    EXPECT_EQ(0x40, CallsA[1].AX);
    EXPECT_EQ(0, CallsA[1].BX);
}

TEST_F(Handler, AddressWithNoCodeIsAFault)
{
    // Setting the address raises no fault; the first event that the mask lets through does.
    // EXPECT_EXIT runs that move in a child process, so the exit doesn't end the test program.
    SetHandler(0x0C, MakeFarPtr(0x1234, 0x0010), 0x01);
    EXPECT_EXIT(VpcPointerMoveTo(16, 16), ::testing::ExitedWithCode(RunErrorMemory), "Runtime error 216");
}
