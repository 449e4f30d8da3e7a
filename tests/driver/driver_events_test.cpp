// driver_events_test.cpp - the press and release counters (05h, 06h) and
// the wheel extension (11h, the wheel in 03h, 05h and 06h).
//
// Index of this file
//   [SECTION] Press and release counters
//   [SECTION] The wheel
#include "driver_fixture.h"

// [SECTION] Press and release counters
TEST_F(Driver, CountsAndPlaceSinceLastAsk)
{
    // The three places all lie on the 8-unit text grain, so rounding leaves them as given. Each
    // move comes before the button change it belongs to, so a counter that kept the wrong place
    // shows up in CX and DX.
    MoveTo(96, 40);
    VpcPointerButton(0, true);
    MoveTo(200, 80);
    VpcPointerButton(0, false);
    MoveTo(304, 120);
    VpcPointerButton(0, true);
    VpcPointerButton(1, true);

    // AX is the mask of buttons held now, left 1 plus right 2, while BX counts the presses of the
    // button asked for.
    MouseRegs p = Presses(0);
    EXPECT_EQ(3, p.AX) << "expected AX the buttons held now";
    EXPECT_EQ(2, p.BX) << "expected two presses of the left button";
    EXPECT_EQ(304, p.CX) << "expected the place of the last press";
    EXPECT_EQ(120, p.DX);
    MouseRegs r = Releases(0);
    EXPECT_EQ(1, r.BX) << "expected one release of the left button";
    EXPECT_EQ(200, r.CX);
    EXPECT_EQ(80, r.DX);
    EXPECT_EQ(1, Presses(1).BX) << "expected the right button counted apart";
    EXPECT_EQ(0, Releases(1).BX);

    // The first ask took the count of 2, so a second ask gives 0 presses but still the place (304,
    // 120).
    p = Presses(0);
    EXPECT_EQ(0, p.BX) << "expected the count back at 0 once asked";
    EXPECT_EQ(304, p.CX) << "expected the last place kept";
    EXPECT_EQ(0, Releases(0).BX);
}

TEST_F(Driver, OnlyAChangeOfAButtonCounts)
{
    VpcPointerButton(0, true);
    VpcPointerButton(0, true);   // held already
    VpcPointerButton(1, false);  // up already
    EXPECT_EQ(1, Presses(0).BX);
    EXPECT_EQ(0, Releases(1).BX);
}

TEST_F(Driver, ResetRestartsCountsKeepsHeld)
{
    VpcPointerButton(0, true);
    VpcPointerButton(1, true);
    VpcPointerButton(1, false);
    Reset();
    EXPECT_EQ(0, Presses(0).BX);
    EXPECT_EQ(0, Presses(1).BX);
    EXPECT_EQ(0, Releases(1).BX);
    EXPECT_EQ(1, Call(0x03).BX) << "expected the left button still held";
    // This release counts because the button stayed held across the reset. Had the reset forgotten
    // it, the release would be no change and the count would stay 0.
    VpcPointerButton(0, false);
    EXPECT_EQ(1, Releases(0).BX);
}

TEST_F(Driver, AMissingButtonCountsNothing)
{
    VpcPointerButton(2, true);  // no middle button on two
    VpcPointerButton(0, true);
    // The pointer is away from the origin here, so a place of (0, 0) is a deliberate empty answer
    // and not the current position. FFFFh is left out because it selects the wheel.
    for (uint16_t button : {2, 7, 0x8000}) {
        MouseRegs p = Presses(button);
        EXPECT_EQ(1, p.AX) << "button " << button << ": expected AX the buttons held";
        EXPECT_EQ(0, p.BX) << "button " << button;
        EXPECT_EQ(0, p.CX) << "button " << button;
        EXPECT_EQ(0, p.DX) << "button " << button;
    }
    MachineSetup three;
    three.Buttons = 3;
    Boot(three);
    VpcPointerButton(2, true);
    EXPECT_EQ(1, Presses(2).BX) << "expected the middle button of a three-button mouse counted";
}

// [SECTION] The wheel
TEST_F(Driver, WheelReportsOnlyAfter11h)
{
    VpcPointerButton(1, true);
    VpcPointerWheel(3);
    EXPECT_EQ(2, Call(0x03).BX) << "expected no wheel in BH before 11h";
    MouseRegs info = Call(0x11);
    EXPECT_EQ(0x574D, info.AX) << "expected the wheel extension's answer";
    EXPECT_EQ(0, info.BX);
    EXPECT_EQ(1, info.CX) << "expected CX bit 0: a wheel";
    // BH reads 3 below and not 6, so the steps turned before 11h were not saved up for later.
    VpcPointerWheel(3);
    EXPECT_EQ(0x0302, Call(0x03).BX) << "expected BH 3 steps, BL the buttons";
    EXPECT_EQ(0x0002, Call(0x03).BX) << "expected the steps taken by the read";
    // The steps are a signed byte: -2 is FEh, and with the right button held BX is FE02h.
    VpcPointerWheel(-2);
    EXPECT_EQ(0xFE02, Call(0x03).BX) << "expected -2 steps in BH";
    Reset();
    VpcPointerWheel(1);
    EXPECT_EQ(2, Call(0x03).BX) << "expected 00h to end the wheel reports until the next 11h";
}

TEST_F(Driver, StepsBeyondAByteWaitForNext)
{
    // The driver keeps the sum and hands out at most one signed byte for each read: -200 gives
    // -128 (80h), then -72 (B8h), then 0.
    Call(0x11);
    VpcPointerWheel(-200);
    EXPECT_EQ(0x80, Call(0x03).BX >> 8) << "expected -128, all a byte holds";
    EXPECT_EQ(0xB8, Call(0x03).BX >> 8) << "expected the other -72 at the next read";
    EXPECT_EQ(0, Call(0x03).BX >> 8);
    // 32767 + 100 stops at 32767 instead of wrapping to a negative sum. At up to 127 steps a read
    // that takes 259 reads, so 300 drain it. The int8_t cast brings back the sign that the shift
    // of an unsigned word loses.
    VpcPointerWheel(32767);
    VpcPointerWheel(100);
    int32_t taken = 0;
    for (int i = 0; i < 300; i++) taken += (int8_t)(Call(0x03).BX >> 8);
    EXPECT_EQ(32767, taken) << "expected the sum kept within 16 bits";
}

TEST_F(Driver, CountersGiveTheWheelAfter11h)
{
    Call(0x11);
    VpcPointerButton(0, true);
    // The pointer moves before the wheel turns, because CX and DX for FFFFh are checked against
    // the place of the last step.
    MoveTo(96, 48);
    VpcPointerWheel(5);
    MouseRegs p = Presses(0);
    EXPECT_EQ(0x0501, p.AX) << "expected AH the steps, AL the buttons";
    EXPECT_EQ(1, p.BX);
    EXPECT_EQ(0x0501, Releases(0).AX) << "expected a button's counters to leave the steps";
    MouseRegs w = Releases(0xFFFF);
    EXPECT_EQ(5, w.BX) << "expected BX FFFFh to read the steps as a word";
    EXPECT_EQ(96, w.CX) << "expected the place of the last step";
    EXPECT_EQ(48, w.DX);
    // 05h and 06h share one step count: the 06h call above took the 5 steps, so 05h finds none,
    // and neither does 03h in BH.
    EXPECT_EQ(0, Presses(0xFFFF).BX) << "expected the steps taken by that read";
    EXPECT_EQ(0x0001, Call(0x03).BX);
}

TEST_F(Driver, NoWheelLeaves11hUnknown)
{
    MachineSetup setup;
    setup.Wheel = false;
    Boot(setup);
    MouseRegs info = Call(0x11, 0x1111, 0x2222, 0x3333);
    EXPECT_EQ(0x11, info.AX) << "expected AX unchanged, as an unknown function leaves it";
    EXPECT_EQ(0x1111, info.BX);
    EXPECT_EQ(0x2222, info.CX);
    EXPECT_EQ(0x3333, info.DX);
    VpcPointerWheel(4);
    EXPECT_EQ(0, Call(0x03).BX) << "expected no wheel to turn";
    EXPECT_EQ(0, Presses(0xFFFF).BX);
}
