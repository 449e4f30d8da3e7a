// poll_test.cpp - event latching on button mask changes, TakeMouseEvent, and
// the software cursor kept at the pointer and out of the exclusion area.
#include "mouse_fixture.h"

// [SECTION] Event latching
struct MaskChange {
    uint16_t From, To;
    bool     Latches;
};

TEST(MouseEvents, OnlyANonZeroMaskLatches)
{
    MachineSetup setup;
    setup.Buttons = 3;
    StartMachine(setup);
    const MaskChange changes[] = {
        {0, 1, true},   // left pressed
        {1, 1, false},  // held
        {1, 3, true},   // right pressed while left is held
        {3, 1, true},   // right released, left still held
        {1, 0, false},  // left released
        {0, 0, false},
        {0, 2, true},
        {2, 6, true},
        {6, 4, true},
        {4, 0, false},
        {0, 7, true},
        {7, 7, false},
    };
    for (const MaskChange& c : changes) {
        SetButtons(c.From);
        PollMouse();
        TakeMouseEvent();
        MovePointer(96, 40);
        SetButtons(c.To);
        PollMouse();
        bool taken = TakeMouseEvent();
        EXPECT_EQ(c.Latches, taken) << "mask " << c.From << " -> " << c.To;
        if (c.Latches) {
            EXPECT_EQ(c.To, MouseState.EventButtons) << "mask " << c.From << " -> " << c.To;
            EXPECT_EQ(96, MouseState.EventX);
            EXPECT_EQ(40, MouseState.EventY);
        }
        EXPECT_EQ(c.To, MouseState.LastButtons);
        MovePointer(320, 96);
    }
    RunExitChain();
}

TEST_F(Mouse, ClickBetweenPollsGivesNothing)
{
    PollMouse();
    SetButtons(1);
    SetButtons(0);
    PollMouse();
    EXPECT_FALSE(TakeMouseEvent());
}

TEST_F(Mouse, LaterLatchOverwritesUntaken)
{
    MovePointer(16, 8);
    SetButtons(1);
    PollMouse();
    MovePointer(200, 64);
    SetButtons(3);
    PollMouse();
    EXPECT_TRUE(TakeMouseEvent());
    EXPECT_EQ(3, MouseState.EventButtons);
    EXPECT_EQ(200, MouseState.EventX);
    EXPECT_EQ(64, MouseState.EventY);
    EXPECT_FALSE(TakeMouseEvent()) << "expected the event reported once";
    EXPECT_EQ(3, MouseState.EventButtons) << "expected the event's fields kept after taking it";
}

TEST_F(Mouse, PollSendsOneReadWhileStill)
{
    MovePointer(400, 120);
    StartDriverLog();
    PollMouse();
    EXPECT_EQ("03", DriverFunctions());
    EXPECT_EQ(400, MouseState.MouseX);
    EXPECT_EQ(120, MouseState.MouseY);
    EXPECT_EQ(0, MouseState.Busy);
}

TEST(MouseNoDriver, OnlyInjectedEventsCome)
{
    MachineSetup setup;
    setup.Mouse = MouseKindIret;
    StartMachine(setup);
    MouseState.MouseX = 11;
    MouseState.LastButtons = 2;
    PollMouse();
    EXPECT_EQ(11, MouseState.MouseX);
    EXPECT_EQ(2, MouseState.LastButtons);
    EXPECT_FALSE(TakeMouseEvent());
    MouseState.EventPending = 1;
    MouseState.EventButtons = 2;
    PollMouse();
    EXPECT_TRUE(TakeMouseEvent()) << "expected an injected click reported";
    EXPECT_EQ(2, MouseState.EventButtons);
    EXPECT_FALSE(TakeMouseEvent());
    RunExitChain();
}

// [SECTION] Software cursor kept at the pointer
TEST_F(SoftCursor, StillPointerDrawsNothing)
{
    SetMouseWindow(0, 0, 639, 479);
    ShowMouse();
    PollMouse();  // the redraw that the reset asked for
    ResetGraphSpy();
    StartDriverLog();
    for (int i = 0; i < 5; i++) PollMouse();
    EXPECT_EQ(0u, GraphSpy.GetImages + GraphSpy.PutImages + GraphSpy.PutPixels) << "expected nothing drawn";
    EXPECT_EQ("03 03 03 03 03", DriverFunctions());

    HideMouseIn(0, 0, 1, 1);  // sets RedrawPending; its own poll redraws once
    uint32_t afterArea = GraphSpy.GetImages;
    EXPECT_GT(afterArea, 0u) << "expected one redraw for the new area";
    PollMouse();
    EXPECT_EQ(afterArea, GraphSpy.GetImages) << "expected no second redraw";

    ShowMouse();              // ends the area, whose poll would redraw at once
    SelectGraphicsCursor(4);  // a new shape: the next poll after it redraws
    EXPECT_EQ(1, MouseState.RedrawPending);
    uint32_t before = GraphSpy.GetImages;
    PollMouse();
    EXPECT_GT(GraphSpy.GetImages, before);
    EXPECT_EQ(0, MouseState.RedrawPending);
}

TEST_F(SoftCursor, AMoveRedrawsAtThePointer)
{
    SetMouseWindow(0, 0, 639, 479);
    std::vector<uint8_t> background = ScreenPixels();
    ShowMouse();
    MovePointer(300, 200);
    PollMouse();
    EXPECT_EQ(300 - GraphicsCursors[0].HotX, MouseState.DrawnX);
    EXPECT_EQ(200 - GraphicsCursors[0].HotY, MouseState.DrawnY);
    EXPECT_EQ(0, DiffOutside(background, ScreenPixels(), MouseState.DrawnX, MouseState.DrawnY,
                             MouseState.DrawnX + 15, MouseState.DrawnY + 15))
        << "expected only the cursor's block changed";
    HideMouse();
    EXPECT_EQ(background, ScreenPixels()) << "expected the old place restored when the cursor moved";
}

TEST_F(SoftCursor, AreaHidesUntilTheNextShow)
{
    SetMouseWindow(0, 0, 639, 479);
    std::vector<uint8_t> background = ScreenPixels();
    MovePointer(50, 50);
    ShowMouse();
    HideMouseIn(100, 100, 200, 200);
    EXPECT_EQ(0, MouseState.HideLevel) << "expected the cursor outside the area still shown";
    EXPECT_EQ(1, MouseState.ExclusionOn);
    MovePointer(150, 150);
    PollMouse();
    EXPECT_EQ(-1, MouseState.HideLevel) << "expected the cursor hidden inside the area";
    EXPECT_EQ(0, MouseState.CursorShown);
    EXPECT_EQ(1, MouseState.ExclusionOn) << "expected the area still on";
    EXPECT_EQ(background, ScreenPixels()) << "expected the background restored";
    MovePointer(300, 300);
    PollMouse();
    EXPECT_EQ(-1, MouseState.HideLevel) << "expected leaving the area not to show it";
    EXPECT_EQ(background, ScreenPixels());
    ShowMouse();
    EXPECT_EQ(0, MouseState.HideLevel);
    EXPECT_EQ(0, MouseState.ExclusionOn) << "expected ShowMouse to end the area";
    EXPECT_EQ(300, MouseState.LastX) << "expected the cursor drawn at the pointer";
}

// The poll reads the pointer outside the area; before the show reads it
// again to draw, the pointer has moved inside. The cursor must not be left
// drawn in the area.
TEST_F(SoftCursor, EntryBetweenTwoReadsHides)
{
    SetMouseWindow(0, 0, 639, 479);
    std::vector<uint8_t> background = ScreenPixels();
    MovePointer(50, 50);
    ShowMouse();
    HideMouseIn(100, 100, 200, 200);
    ASSERT_EQ(0, MouseState.HideLevel);
    MovePointer(80, 80);             // what the poll's own read sees: outside
    MovePointerAtRead(2, 150, 150);  // what the show's read then sees: inside
    PollMouse();
    EXPECT_EQ(-1, MouseState.HideLevel) << "expected the cursor hidden at a position inside the area";
    EXPECT_EQ(0, MouseState.CursorShown);
    EXPECT_EQ(1, MouseState.ExclusionOn) << "expected the area still on";
    EXPECT_EQ(background, ScreenPixels()) << "expected no cursor left inside the area";
}

TEST_F(SoftCursor, ReversedAreaHidesNothing)
{
    SetMouseWindow(0, 0, 639, 479);
    MovePointer(150, 150);
    ShowMouse();
    HideMouseIn(200, 100, 100, 200);  // left > right
    EXPECT_EQ(0, MouseState.HideLevel);
    HideMouseIn(100, 200, 200, 100);  // top > bottom
    EXPECT_EQ(0, MouseState.HideLevel);
    EXPECT_EQ(1, MouseState.CursorShown);
}
