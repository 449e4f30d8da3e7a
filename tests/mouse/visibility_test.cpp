// visibility_test.cpp - the show/hide counter and its bounds, position,
// window and exclusion area, with the driver calls each sends.
//
// Index
//   [SECTION] Show and hide
//   [SECTION] Position
//   [SECTION] Window and exclusion area
#include "mouse_fixture.h"

// [SECTION] Show and hide
TEST_F(Mouse, ShowHideNestOneCallEach)
{
    // One call and the state it must leave: Level and Shown are compared with the record after Op
    // has run, and Call with the driver functions logged during that step alone.
    struct Step {
        void (*Op)();
        int16_t     Level;
        Flag        Shown;
        const char* Call;
    };
    // The rows share one machine and depend on their order, since each Level follows from the row
    // before: -1 goes to 0, then -1 and -2, so two shows are needed to get back to 0.
    const Step steps[] = {
        {ShowMouse, 0, 1, "01"},  // from the reset's -1
        {HideMouse, -1, 0, "02"},
        {HideMouse, -2, 0, "02"},
        {ShowMouse, -1, 0, "01"},  // still hidden
        {ShowMouse, 0, 1, "01"},
        {ShowMouse, 0, 1, "01"},  // never above 0, yet sent
    };
    int n = 0;
    for (const Step& s : steps) {
        // Restarted for each step, so that the log holds this step's call and not the earlier
        // ones.
        StartDriverLog();
        s.Op();
        EXPECT_EQ(s.Level, MouseState.HideLevel) << "step " << n;
        EXPECT_EQ(s.Shown, MouseState.CursorShown) << "step " << n;
        EXPECT_EQ(std::string(s.Call), DriverFunctions()) << "step " << n;
        EXPECT_EQ(s.Shown == 1, DriverCursor().Visible) << "step " << n << ": the driver's counter moves with HideLevel";
        n++;
    }
}

TEST_F(Mouse, ShowAndHidePutBusyBack)
{
    // Both starting values are needed: with 0 alone, code that simply cleared Busy on its way out
    // would pass as well.
    for (Flag busy : {0, 1}) {
        MouseState.Busy = busy;
        ShowMouse();
        EXPECT_EQ(busy, MouseState.Busy);
        HideMouse();
        EXPECT_EQ(busy, MouseState.Busy);
    }
}

// HideLevel stops at -32767, where the driver's counter stops too, so
// 32767 shows bring both back to visible.
static void HideFortyThousandTimesThenShow()
{
    // Brings the level from the reset's -1 to 0, so the first 32767 hides reach the bound and the
    // other 7233 must change nothing. Without a bound, -40000 would wrap in 16 bits to 25536.
    ShowMouse();
    for (int i = 0; i < 40000; i++) HideMouse();
    EXPECT_EQ(-32767, MouseState.HideLevel);
    // -32767 + 32766 = -1, one show short of visible, so the next ShowMouse is the one that must
    // bring the cursor back.
    for (int i = 0; i < 32766; i++) ShowMouse();
    EXPECT_EQ(-1, MouseState.HideLevel);
    EXPECT_EQ(0, MouseState.CursorShown);
    ShowMouse();
    EXPECT_EQ(0, MouseState.HideLevel);
    EXPECT_EQ(1, MouseState.CursorShown);
}

TEST_F(Mouse, HideLevelIsBounded)
{
    HideFortyThousandTimesThenShow();
    // This holds only if the driver's counter stopped at the same bound: had it gone on to -32768,
    // the 32767 shows would leave it at -1, still hidden.
    EXPECT_TRUE(DriverCursor().Visible) << "expected the driver's counter back at 0 too";
}

TEST_F(SoftCursor, HideLevelIsBounded)
{
    // The two pictures, before and after the first show, are the references for all the
    // comparisons below. If they were equal those comparisons would prove nothing, hence the
    // ASSERT.
    std::vector<uint8_t> before = ScreenPixels();
    ShowMouse();
    std::vector<uint8_t> drawn = ScreenPixels();
    ASSERT_NE(before, drawn) << "expected the cursor drawn";
    for (int i = 0; i < 40000; i++) HideMouse();
    EXPECT_EQ(-32767, MouseState.HideLevel);
    EXPECT_EQ(before, ScreenPixels()) << "expected the background back, and untouched by further hides";
    for (int i = 0; i < 32766; i++) ShowMouse();
    EXPECT_EQ(before, ScreenPixels()) << "expected nothing drawn while still hidden";
    ShowMouse();
    EXPECT_EQ(0, MouseState.HideLevel);
    EXPECT_EQ(drawn, ScreenPixels()) << "expected the cursor drawn again at the same place";
    EXPECT_FALSE(DriverCursor().Visible) << "expected the driver's own cursor never shown";
}

// [SECTION] Position
TEST_F(Mouse, SetMousePosClampsOnlyRecord)
{
    SetMouseWindow(0, 0, 639, 199);
    StartDriverLog();
    // Each coordinate leaves the window on a different side: 700 is cut to the right limit 639 and
    // -5 to the top limit 0.
    SetMousePos(700, -5);
    EXPECT_EQ(639, MouseState.MouseX);
    EXPECT_EQ(0, MouseState.MouseY);
    std::vector<MouseRegs> calls = DriverCalls();
    ASSERT_EQ(1u, calls.size());
    // The driver gets the position as it was passed, before clamping; -5 in a 16-bit register is
    // 0x10000 - 5 = 0xFFFB.
    EXPECT_EQ(0x04, calls[0].AX);
    EXPECT_EQ(700, calls[0].CX);
    EXPECT_EQ(0xFFFB, calls[0].DX);
}

TEST_F(Mouse, ReversedWindowIsKeptAsGiven)
{
    SetMouseWindow(600, 150, 100, 20);
    EXPECT_TRUE(MouseState.WinLeft == 600 && MouseState.WinTop == 150 && MouseState.WinRight == 100 &&
                MouseState.WinBottom == 20)
        << "expected the window stored unchanged";
    struct Case {
        int16_t X, Y, MouseX, MouseY;
    };
    // At most one limit is applied to a coordinate. X 700 is above Right and becomes 100, which is
    // not then raised to Left 600; X 100 equals Right, so it is not above it, but it is below Left
    // and becomes 600.
    const Case cases[] = {{700, 300, 100, 20},   // above Right/Bottom: Right, Bottom
                          {50, 10, 600, 150},    // below Left/Top: Left, Top
                          {100, 20, 600, 150}};  // Right is below Left: Left wins
    for (const Case& c : cases) {
        SetMousePos(c.X, c.Y);
        EXPECT_EQ(c.MouseX, MouseState.MouseX) << "X " << c.X;
        EXPECT_EQ(c.MouseY, MouseState.MouseY) << "Y " << c.Y;
    }
}

TEST_F(SoftCursor, SetMousePosTakesTheReply)
{
    // The driver orders the limits (100..600); the record's window stays as given.
    SetMouseWindow(600, 0, 100, 479);
    ShowMouse();
    SetMousePos(700, 5);
    // The number tells whose clamping won: the record's own rule would turn 700 into Right, 100,
    // while the driver with its limits in order answers 600.
    EXPECT_EQ(600, MouseState.MouseX) << "expected the driver's position from the poll";
    EXPECT_EQ(5, MouseState.MouseY);
    EXPECT_EQ(600, MouseState.LastX) << "expected the cursor drawn there";
}

TEST(MouseNoDriver, PositionStillMoves)
{
    MachineSetup setup;
    setup.Mouse = MouseKindNone;
    StartMachine(setup);
    StartDriverLog();
    SetMousePos(100, 50);
    EXPECT_EQ(100, MouseState.MouseX);
    EXPECT_EQ(50, MouseState.MouseY);
    // The window contains (100, 50), so clamping to it gives no reason for the position to change
    // in the calls that follow.
    SetMouseWindow(0, 0, 320, 100);
    ShowMouse();
    HideMouseIn(0, 0, 10, 10);
    HideMouse();
    PollMouse();
    EXPECT_EQ(100, MouseState.MouseX) << "expected the poll to leave the position";
    // The log was started before SetMousePos and not restarted, so the empty string covers every
    // mouse call made since then.
    EXPECT_EQ("", DriverFunctions());
    // There is no fixture here, so the test starts the machine and runs the exit chain itself.
    RunExitChain();
}

TEST(MouseNoMouse, ReadGivesCentreInMode12)
{
    MachineSetup setup;
    setup.Mouse = MouseKindStatus;
    setup.Status = 0;
    StartMachine(setup);
    SetVideoMode(0x12);
    ResetMouse();
    // A value other than 0, so that the check below can tell a cleared LastX from one that was
    // never touched.
    MouseState.LastX = 5;
    ReadPosition();
    // The centre of 640 by 480 counted from 0: 640 / 2 - 1 = 319 and 480 / 2 - 1 = 239.
    EXPECT_EQ(319, MouseState.MouseX);
    EXPECT_EQ(239, MouseState.MouseY);
    EXPECT_EQ(0, MouseState.LastX) << "expected LastX cleared so the next poll redraws";
    RunExitChain();
}

// [SECTION] Window and exclusion area
TEST_F(Mouse, WindowWhileShownRedoesArea)
{
    ShowMouse();
    HideMouseIn(10, 20, 30, 40);
    StartDriverLog();
    SetMouseWindow(8, 16, 400, 180);
    // Hide, X limits, Y limits, show, area. The area has to be sent last, because a show ends it.
    EXPECT_EQ("02 07 08 01 10", DriverFunctions());
    std::vector<MouseRegs> calls = DriverCalls();
    ASSERT_EQ(5u, calls.size());
    EXPECT_TRUE(calls[1].CX == 8 && calls[1].DX == 400) << "expected X limits 8..400";
    EXPECT_TRUE(calls[2].CX == 16 && calls[2].DX == 180) << "expected Y limits 16..180";
    EXPECT_TRUE(calls[4].CX == 10 && calls[4].DX == 20 && calls[4].SI == 30 && calls[4].DI == 40)
        << "expected the same rectangle again";
    // The hide and the show inside SetMouseWindow must cancel out, leaving the caller's state as
    // it was before the call.
    EXPECT_EQ(1, MouseState.ExclusionOn);
    EXPECT_EQ(0, MouseState.HideLevel);
    EXPECT_EQ(1, MouseState.CursorShown);
    EXPECT_EQ(0, MouseState.Busy);
}

TEST_F(Mouse, WindowWhileHiddenSetsLimits)
{
    StartDriverLog();
    SetMouseWindow(0, 0, 639, 199);
    EXPECT_EQ("07 08", DriverFunctions());
    EXPECT_EQ(-1, MouseState.HideLevel);
}

TEST_F(Mouse, HideMouseInLastsToShowOrHide)
{
    ShowMouse();
    // Cleared first, so that the 1 found below can only come from HideMouseIn.
    MouseState.RedrawPending = 0;
    StartDriverLog();
    HideMouseIn(-5, 7, 330, 150);
    std::vector<MouseRegs> calls = DriverCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_TRUE(calls[0].AX == 0x10 && calls[0].CX == 0xFFFB && calls[0].DX == 7 && calls[0].SI == 330 &&
                calls[0].DI == 150);
    EXPECT_EQ(1, MouseState.ExclusionOn);
    EXPECT_EQ(1, MouseState.RedrawPending);
    // An exclusion area works apart from the counter: the record still counts the cursor as shown
    // while the driver keeps it off the screen.
    EXPECT_EQ(0, MouseState.HideLevel) << "expected HideLevel unchanged";
    EXPECT_EQ(1, MouseState.CursorShown) << "expected CursorShown unchanged";
    // The pointer (320, 100) is inside: the driver hides its own cursor.
    EXPECT_FALSE(DriverCursor().Visible);
    ShowMouse();
    EXPECT_EQ(0, MouseState.ExclusionOn) << "expected the area ended by ShowMouse";
    EXPECT_EQ(-5, MouseState.ExclLeft) << "expected the rectangle kept";
    EXPECT_TRUE(DriverCursor().Visible);
    // A second area, since the ShowMouse above ended the first and HideMouse needs one of its own
    // to end.
    HideMouseIn(0, 0, 1, 1);
    HideMouse();
    EXPECT_EQ(0, MouseState.ExclusionOn) << "expected the area ended by HideMouse";
}
