// stack_test.cpp - pushing and popping the mouse state: what comes back,
// the driver's own state, memory limits, and the A S D H sequence of gmouse.
//
// Index
//   [SECTION] Push and pop
//   [SECTION] Memory
//   [SECTION] With the software cursor
#include "mouse_fixture.h"

#include "platform/heap.h"

#include <cstring>

static bool SameShape(const CursorShape& a, const CursorShape& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// [SECTION] Push and pop
TEST_F(Mouse, PopRestoresWhatThePushSaved)
{
    SelectGraphicsCursor(5);
    SelectTextCursor(3);
    SetMouseWindow(8, 8, 400, 152);
    ShowMouse();
    StartDriverLog();
    ASSERT_TRUE(PushMouseState());
    EXPECT_EQ("15 16 01", DriverFunctions()) << "expected size, save, and the shown cursor re-asserted";
    SelectGraphicsCursor(11);
    SelectTextCursor(9);
    SetMouseWindow(0, 0, 639, 199);
    HideMouseIn(1, 2, 3, 4);
    ASSERT_TRUE(PopMouseState());
    const MouseStateRecord& m = MouseState;
    EXPECT_EQ(5, m.GraphicsCursorNo);
    EXPECT_EQ(3, m.TextCursorNo);
    EXPECT_TRUE(SameShape(GraphicsCursors[5], m.Shape));
    EXPECT_EQ(0, std::memcmp(&TextCursors[2], &m.TextShape, sizeof(TextCursor)));
    EXPECT_TRUE(m.WinLeft == 8 && m.WinTop == 8 && m.WinRight == 400 && m.WinBottom == 152);
    EXPECT_EQ(0, m.ExclusionOn) << "expected no area: none was on at the push";
    EXPECT_EQ(0, m.HideLevel);
    EXPECT_EQ(1, m.CursorShown);
    EXPECT_TRUE(m.StackTop == nullptr);
    // The driver took its own state back: its limits are those of the push.
    MovePointer(639, 199);
    PollMouse();
    EXPECT_EQ(400, m.MouseX) << "expected the driver's X limit of the push";
    EXPECT_EQ(152, m.MouseY) << "expected the driver's Y limit of the push";
}

TEST_F(Mouse, PopSetsAPushedAreaAgain)
{
    ShowMouse();
    HideMouseIn(16, 16, 64, 64);
    ASSERT_TRUE(PushMouseState());
    ShowMouse();
    StartDriverLog();
    ASSERT_TRUE(PopMouseState());
    EXPECT_EQ("02 17 01 10 03", DriverFunctions()) << "expected hide, restore, show, area, poll";
    EXPECT_EQ(1, MouseState.ExclusionOn);
    EXPECT_TRUE(MouseState.ExclLeft == 16 && MouseState.ExclBottom == 64);
    EXPECT_EQ(0, MouseState.HideLevel);
    EXPECT_EQ(1, MouseState.CursorShown);
}

TEST_F(Mouse, HiddenPushStaysHiddenOnPop)
{
    ShowMouse();
    HideMouse();
    HideMouse();
    ASSERT_TRUE(PushMouseState());
    ShowMouse();
    ShowMouse();
    ASSERT_EQ(0, MouseState.HideLevel);
    ASSERT_TRUE(PopMouseState());
    EXPECT_EQ(-2, MouseState.HideLevel);
    EXPECT_EQ(0, MouseState.CursorShown);
}

TEST_F(Mouse, PopsComeBackLastInFirstOut)
{
    SelectGraphicsCursor(1);
    ASSERT_TRUE(PushMouseState());
    SelectGraphicsCursor(2);
    ASSERT_TRUE(PushMouseState());
    SelectGraphicsCursor(3);
    ASSERT_TRUE(PopMouseState());
    EXPECT_EQ(2, MouseState.GraphicsCursorNo);
    ASSERT_TRUE(PopMouseState());
    EXPECT_EQ(1, MouseState.GraphicsCursorNo);
    EXPECT_FALSE(PopMouseState());
}

// The mode flags describe the mode now on, not the one of the push: a push
// in text, a switch to graphics and its reset, then a pop.
TEST_F(Mouse, PopAfterModeSetKeepsModeFlags)
{
    ASSERT_EQ(1, MouseState.TextMode);
    ASSERT_TRUE(PushMouseState());
    SetVideoMode(0x12);
    ResetMouse();
    ASSERT_TRUE(PopMouseState());
    EXPECT_EQ(1, MouseState.GraphicsMode);
    EXPECT_EQ(0, MouseState.TextMode) << "expected only GraphicsMode set after the pop";
    EXPECT_EQ(100, ToScreenY(100)) << "expected pixel lines passing unchanged in graphics";
    // And back: a push in graphics popped in text.
    ASSERT_TRUE(PushMouseState());
    SetVideoMode(3);
    ResetMouse();
    ASSERT_TRUE(PopMouseState());
    EXPECT_EQ(0, MouseState.GraphicsMode);
    EXPECT_EQ(1, MouseState.TextMode) << "expected only TextMode set after the pop";
    EXPECT_EQ(13, ToScreenY(96)) << "expected row 13 for driver Y 96 in text";
}

TEST_F(Mouse, PopOnEmptyStackTouchesNothing)
{
    ShowMouse();
    StartDriverLog();
    EXPECT_FALSE(PopMouseState());
    EXPECT_EQ("", DriverFunctions());
    EXPECT_EQ(0, MouseState.HideLevel);
    EXPECT_EQ(1, MouseState.CursorShown);
}

TEST_F(Mouse, PopResumesTheCurrentFrame)
{
    SetVideoMode(0x12);
    ResetMouse();
    SelectGraphicsCursor(AnimatedCursor);
    ASSERT_TRUE(PushMouseState());
    SelectGraphicsCursor(4);
    for (int i = 0; i < 4; i++) VpcAdvanceTick();
    PollMouse();
    ASSERT_TRUE(PopMouseState());
    EXPECT_EQ(AnimatedCursor, MouseState.GraphicsCursorNo);
    EXPECT_EQ(1, MouseState.Animating);
    // The pop's own poll steps at once: the tick moved on since the push.
    EXPECT_EQ(1, MouseState.AnimFrame);
    EXPECT_TRUE(SameShape(AnimFrames[1], MouseState.Shape));
    for (int i = 0; i < 4; i++) VpcAdvanceTick();
    PollMouse();
    EXPECT_EQ(2, MouseState.AnimFrame);
    EXPECT_TRUE(SameShape(AnimFrames[2], MouseState.Shape));
}

// [SECTION] Memory
TEST_F(Mouse, PushWithoutRoomAllocsNothing)
{
    uint16_t size = 0;
    {
        MouseRegs r = {0x15, 0, 0, 0, 0, 0};
        CallMouseDriver(&r, nullptr);
        size = r.BX;
    }
    uint32_t need = size + sizeof(SavedMouseState) + 64;
    // Blocks come in steps of 8 bytes: leave the largest free block at the
    // last step below what a push needs, then at the first step that holds it.
    uint32_t below = (need - 1) / 8 * 8, enough = (need + 7) / 8 * 8;
    uint32_t largest = HeapMaxAvail();
    ASSERT_GT(largest, need + 128);
    uint16_t shortFill = (uint16_t)(largest - below);
    void*    filler = HeapAlloc(shortFill);
    ASSERT_EQ(below, HeapMaxAvail()) << "expected the heap left short";
    uint32_t freeBefore = HeapMemAvail();
    StartDriverLog();
    EXPECT_FALSE(PushMouseState());
    EXPECT_EQ("15", DriverFunctions()) << "expected only the size asked";
    EXPECT_EQ(freeBefore, HeapMemAvail()) << "expected nothing allocated";
    EXPECT_TRUE(MouseState.StackTop == nullptr);
    EXPECT_EQ(0, MouseState.Busy);
    HeapFree(filler, shortFill);

    uint16_t roomyFill = (uint16_t)(largest - enough);
    filler = HeapAlloc(roomyFill);
    ASSERT_EQ(enough, HeapMaxAvail());
    EXPECT_TRUE(PushMouseState()) << "expected the push with " << HeapMaxAvail() << " bytes free for " << need;
    EXPECT_TRUE(MouseState.StackTop != nullptr);
    ClearMouseStack();
    HeapFree(filler, roomyFill);
}

TEST_F(Mouse, ClearReleasesEveryRecord)
{
    uint32_t freeBefore = HeapMemAvail();
    for (int i = 0; i < 3; i++) ASSERT_TRUE(PushMouseState());
    EXPECT_LT(HeapMemAvail(), freeBefore);
    StartDriverLog();
    ClearMouseStack();
    EXPECT_EQ("", DriverFunctions()) << "expected no driver call";
    EXPECT_EQ(freeBefore, HeapMemAvail());
    EXPECT_TRUE(MouseState.StackTop == nullptr);
    EXPECT_FALSE(PopMouseState());
}

TEST_F(Mouse, PushesStopWhenTheHeapRunsShort)
{
    int pushed = 0;
    while (PushMouseState()) pushed++;
    EXPECT_GT(pushed, 10);
    EXPECT_LT(HeapMaxAvail(), 100u + sizeof(SavedMouseState) + 64) << "expected the refusal by the memory test";
    for (int i = 0; i < pushed; i++) ASSERT_TRUE(PopMouseState()) << "pop " << i;
    EXPECT_FALSE(PopMouseState());
}

TEST(MouseNoDriver, PushAndPopFail)
{
    MachineSetup setup;
    setup.Mouse = MouseKindStatus;
    setup.Status = 0;
    StartMachine(setup);
    uint32_t freeBefore = HeapMemAvail();
    EXPECT_FALSE(PushMouseState());
    EXPECT_FALSE(PopMouseState());
    EXPECT_EQ(freeBefore, HeapMemAvail());
    RunExitChain();
}

// [SECTION] With the software cursor
TEST_F(SoftCursor, PopDrawsThePushedShape)
{
    SetMouseWindow(0, 0, 639, 479);
    MovePointer(200, 200);
    SelectGraphicsCursor(0);
    ShowMouse();
    std::vector<uint8_t> withCursor0 = ScreenPixels();
    ASSERT_TRUE(PushMouseState());
    SelectGraphicsCursor(11);
    ASSERT_NE(withCursor0, ScreenPixels()) << "expected the hourglass drawn";
    ASSERT_TRUE(PopMouseState());
    EXPECT_EQ(0, MouseState.GraphicsCursorNo);
    EXPECT_EQ(withCursor0, ScreenPixels()) << "expected cursor 0 drawn after the pop";
}

// Pushes made before the software cursor's images exist leave room for
// them: the first draw after the stack has filled the heap still gets its
// three images (without that room it ended the program with error 203).
TEST_F(SoftCursor, EarlyPushesLeaveImageRoom)
{
    ASSERT_EQ(0, MouseState.ImgSize) << "expected no images before the first draw";
    int pushed = 0;
    while (PushMouseState()) pushed++;
    ASSERT_GT(pushed, 10);
    uint32_t images = 3 * ((ImageSize(0, 0, 15, 15) + 7u) / 8 * 8);  // blocks come in steps of 8 bytes
    EXPECT_GE(HeapMaxAvail(), images) << "expected room for the three images, got " << HeapMaxAvail() << " bytes";
    ASSERT_GE(HeapMaxAvail(), images) << "the draw below would end the test run";
    MovePointer(300, 200);
    ShowMouse();
    EXPECT_NE(0, MouseState.ImgSize) << "expected the images built";
    EXPECT_EQ(1, MouseState.CursorShown);
    ClearMouseStack();
}

// gmouse's A (area), S (push), D (pop), H (hide), pointer outside the area.
// The pop shows the cursor before it sets the area again, as an install
// does; the area alone would leave HideLevel 0 with nothing drawn, and H
// would then put a stale background back.
TEST_F(SoftCursor, AreaPushPopHideIsClean)
{
    SetMouseWindow(0, 0, 639, 479);
    MovePointer(400, 400);
    std::vector<uint8_t> back = ScreenPixels();
    ShowMouse();
    HideMouseIn(159, 119, 319, 239);  // A
    ASSERT_TRUE(PushMouseState());    // S
    ASSERT_TRUE(PopMouseState());     // D
    EXPECT_EQ(0, MouseState.HideLevel);
    EXPECT_EQ(1, MouseState.CursorShown) << "expected the cursor counted as shown at level 0";
    EXPECT_EQ(1, MouseState.ExclusionOn);
    EXPECT_NE(back, ScreenPixels()) << "expected the cursor on the screen";
    EXPECT_EQ(0, DiffOutside(back, ScreenPixels(), MouseState.DrawnX, MouseState.DrawnY,
                             MouseState.DrawnX + 15, MouseState.DrawnY + 15));
    // The program draws while the area is on (gmouse does not hide then),
    // away from the cursor; the hide must not disturb it.
    PutPixel(10, 10, 14);
    back[10 * VpcScreen.Width + 10] = 14;
    HideMouse();  // H
    EXPECT_EQ(-1, MouseState.HideLevel);
    EXPECT_EQ(back, ScreenPixels()) << "expected the background back exactly";
    // The pointer moving into the area after the pop hides it as before.
    ShowMouse();
    HideMouseIn(159, 119, 319, 239);
    MovePointer(200, 200);
    PollMouse();
    EXPECT_EQ(-1, MouseState.HideLevel);
    EXPECT_EQ(back, ScreenPixels());
}
