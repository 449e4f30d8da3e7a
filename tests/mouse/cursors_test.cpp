// cursors_test.cpp - installing cursors: clamped numbers, what the driver
// gets, the hide frame, and the animation frame sequences under ticks.
//
// Index
//   [SECTION] Graphics cursors
//   [SECTION] The hide frame
//   [SECTION] Text cursors
//   [SECTION] Without a driver
//   [SECTION] The tables
#include "mouse_fixture.h"

#include <cstring>

// Installs cursors through the library and checks each result in two places: the MouseState record
// and what the emulated driver received. A typical test selects or sets a cursor, then compares
// the recorded number and shape with the tables, the driver's shape with the same entry, and the
// logged function numbers with the expected calls. The animation tests also advance the BIOS tick
// and poll, since a new frame appears only on a poll that finds a new group of four ticks.
// SameShape compares whole records, hot spot and both masks together.
static bool SameShape(const CursorShape& a, const CursorShape& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The driver holds exactly this graphics shape.
static ::testing::AssertionResult DriverHas(const CursorShape& s)
{
    VpcDriverCursor c = DriverCursor();
    // Each mask is 16 rows of two bytes, hence the 32.
    if (c.HotX != s.HotX || c.HotY != s.HotY || std::memcmp(c.ScreenMask, s.ScreenMask, 32) != 0 ||
        std::memcmp(c.CursorMask, s.CursorMask, 32) != 0)
        return ::testing::AssertionFailure() << "the driver holds another graphics cursor (hot spot "
                                             << c.HotX << ", " << c.HotY << ")";
    return ::testing::AssertionSuccess();
}

// Four ticks: the next group of the animation.
static void NextTickGroup()
{
    // Four ticks cross exactly one multiple of four from any starting value: from 1 to 5 the group
    // goes from 0 to 4.
    for (int i = 0; i < 4; i++) VpcAdvanceTick();
}

// [SECTION] Graphics cursors
TEST_F(Mouse, SelectGraphicsCursorClamps)
{
    struct Case {
        int16_t Number, Installed;
    };
    // Numbers below 0 become 0 and numbers above 18 become 18, even 32766; AnimatedCursor is a
    // value apart that escapes this clamp.
    const Case cases[] = {{0, 0}, {5, 5}, {18, 18}, {19, 18}, {32766, 18}, {-1, 0}, {-5, 0}, {-32768, 0}};
    for (const Case& c : cases) {
        // Restarting the log each round leaves only that round's call to compare with "09".
        StartDriverLog();
        SelectGraphicsCursor(c.Number);
        EXPECT_EQ(c.Installed, MouseState.GraphicsCursorNo) << "number " << c.Number;
        EXPECT_TRUE(SameShape(GraphicsCursors[c.Installed], MouseState.Shape)) << "number " << c.Number;
        EXPECT_TRUE(DriverHas(GraphicsCursors[c.Installed])) << "number " << c.Number;
        EXPECT_EQ("09", DriverFunctions()) << "number " << c.Number << ": hidden, so no hide and show";
        EXPECT_EQ(0, MouseState.Animating);
        EXPECT_EQ(1, MouseState.SoftRebuild);
        EXPECT_EQ(1, MouseState.RedrawPending);
    }
    // The log now holds the last round alone, number -32768 clamped to 0, so its hot spot must be
    // that of entry 0.
    std::vector<MouseRegs> calls = DriverCalls();
    EXPECT_EQ(GraphicsCursors[0].HotX, calls[0].BX);
    EXPECT_EQ(GraphicsCursors[0].HotY, calls[0].CX);
}

TEST_F(Mouse, AnimationStepsEveryFourTicks)
{
    // Graphics frames step only in a graphics mode, and ResetMouse has to follow the mode change
    // for MouseState to take it up.
    SetVideoMode(0x12);
    ResetMouse();
    SelectGraphicsCursor(AnimatedCursor);
    EXPECT_EQ(AnimatedCursor, MouseState.GraphicsCursorNo);
    EXPECT_EQ(1, MouseState.Animating);
    EXPECT_TRUE(SameShape(AnimFrames[0], MouseState.Shape)) << "expected the hand at 3 o'clock first";
    // Frame 0 is installed by the selection itself, so the first step shows 1; nine steps go past
    // frame 7 and prove the wrap to 0.
    const uint16_t expected[] = {1, 2, 3, 4, 5, 6, 7, 0, 1};
    for (uint16_t frame : expected) {
        NextTickGroup();
        PollMouse();
        PollMouse();  // a second poll in the same group of four ticks steps nothing
        EXPECT_EQ(frame, MouseState.AnimFrame);
        EXPECT_TRUE(SameShape(AnimFrames[frame], MouseState.Shape)) << "frame " << frame;
        EXPECT_TRUE(DriverHas(AnimFrames[frame])) << "frame " << frame;
        // A step must not record -1 as SetGraphicsCursor does, or the animation would lose its
        // number.
        EXPECT_EQ(AnimatedCursor, MouseState.GraphicsCursorNo);
        EXPECT_EQ(1, MouseState.Animating);
    }
}

TEST_F(Mouse, NewAnimationStartsAtFrameZero)
{
    SetVideoMode(0x12);
    ResetMouse();
    SelectGraphicsCursor(AnimatedCursor);
    for (int i = 0; i < 3; i++) {
        NextTickGroup();
        PollMouse();
    }
    ASSERT_EQ(3, MouseState.AnimFrame);
    SelectGraphicsCursor(2);
    NextTickGroup();
    PollMouse();
    EXPECT_EQ(3, MouseState.AnimFrame) << "expected no step without the animated cursor";
    EXPECT_TRUE(SameShape(GraphicsCursors[2], MouseState.Shape));
    // Selecting installs frame 0 but leaves the counter at 3, so the next step shows frame 4 and
    // not frame 1.
    SelectGraphicsCursor(AnimatedCursor);
    EXPECT_TRUE(SameShape(AnimFrames[0], MouseState.Shape));
    NextTickGroup();
    PollMouse();
    EXPECT_EQ(4, MouseState.AnimFrame);
    EXPECT_TRUE(SameShape(AnimFrames[4], MouseState.Shape));
}

TEST_F(Mouse, TicksWithinFourDoNotStep)
{
    SetVideoMode(0x12);
    ResetMouse();
    // The tick word starts at 1 under test: ticks 1..3 are one group with 0.
    SelectGraphicsCursor(AnimatedCursor);
    PollMouse();  // takes the group (tick AND FFFCh = 0 = AnimTick): no step
    EXPECT_EQ(0, MouseState.AnimFrame);
    VpcAdvanceTick();
    VpcAdvanceTick();  // tick 3
    PollMouse();
    EXPECT_EQ(0, MouseState.AnimFrame);
    VpcAdvanceTick();  // tick 4: a new group
    PollMouse();
    EXPECT_EQ(1, MouseState.AnimFrame);
}

TEST_F(Mouse, SetCursorInstallsACopyAsMinus1)
{
    CursorShape custom = GraphicsCursors[16];
    custom.HotX = 3;
    custom.HotY = 12;
    // Starting from the animated cursor gives the later check a flag to see cleared.
    SelectGraphicsCursor(AnimatedCursor);
    StartDriverLog();
    SetGraphicsCursor(&custom);
    custom.HotX = 0;  // the library keeps its own copy
    EXPECT_EQ(-1, MouseState.GraphicsCursorNo);
    EXPECT_EQ(0, MouseState.Animating);
    EXPECT_EQ(3, MouseState.Shape.HotX);
    EXPECT_EQ("09", DriverFunctions());
    std::vector<MouseRegs> calls = DriverCalls();
    // Function 09h takes the hot spot in BX and CX.
    EXPECT_TRUE(calls[0].BX == 3 && calls[0].CX == 12);
}

// [SECTION] The hide frame
TEST_F(Mouse, InstallWhileShownRedoesArea)
{
    ShowMouse();
    StartDriverLog();
    SelectGraphicsCursor(3);
    // A visible pointer is hidden (02), given its shape (09) and shown again (01), which brings
    // the hide level back to 0.
    EXPECT_EQ("02 09 01", DriverFunctions());
    EXPECT_EQ(0, MouseState.HideLevel);
    HideMouseIn(5, 6, 7, 8);
    StartDriverLog();
    SelectTextCursor(4);
    // Showing the pointer ends the driver's exclusion area, so function 10h must set it again, and
    // after 01, not before.
    EXPECT_EQ("02 0A 01 10", DriverFunctions());
    std::vector<MouseRegs> calls = DriverCalls();
    EXPECT_TRUE(calls[3].CX == 5 && calls[3].DX == 6 && calls[3].SI == 7 && calls[3].DI == 8);
    EXPECT_EQ(1, MouseState.ExclusionOn);
    EXPECT_EQ(0, MouseState.HideLevel);
}

TEST_F(Mouse, InstallWhileHiddenStaysHidden)
{
    ShowMouse();
    HideMouse();
    // Two hides take the level from 0 to -2; an install that added a hide and show would log 02
    // and 01 here.
    HideMouse();
    StartDriverLog();
    SetTextCursor(0, 0x7000, 0x0741);
    CursorShape s = GraphicsCursors[9];
    SetGraphicsCursor(&s);
    EXPECT_EQ("0A 09", DriverFunctions());
    EXPECT_EQ(-2, MouseState.HideLevel);
    EXPECT_EQ(0, MouseState.CursorShown);
}

// [SECTION] Text cursors
TEST_F(Mouse, SelectTextCursorClampsUsesBios)
{
    // Colour text: start line 6 at 0040:0061, end line 7 at 0040:0060.
    struct Case {
        int16_t    Number, Recorded;
        TextCursor Shape;
    };
    // Number 0 is the hardware cursor, kind 1 with its scan lines. Numbers 1 to 15 use table entry
    // Number - 1, so 40 clamps to 15 and takes entry 14.
    const Case cases[] = {
        {0, 0, {1, 6, 7}},
        {-3, 0, {1, 6, 7}},
        {-32768, 0, {1, 6, 7}},
        {1, 1, TextCursors[0]},
        {2, 2, TextCursors[1]},
        {14, 14, TextCursors[13]},
        {15, 15, TextCursors[14]},
        {40, 15, TextCursors[14]},
        {32766, 15, TextCursors[14]},
    };
    for (const Case& c : cases) {
        StartDriverLog();
        SelectTextCursor(c.Number);
        EXPECT_EQ(c.Recorded, MouseState.TextCursorNo) << "number " << c.Number;
        EXPECT_EQ(0, std::memcmp(&c.Shape, &MouseState.TextShape, sizeof(TextCursor))) << "number " << c.Number;
        std::vector<MouseRegs> calls = DriverCalls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_TRUE(calls[0].AX == 0x0A && calls[0].BX == c.Shape.Kind && calls[0].CX == c.Shape.ScreenMask &&
                    calls[0].DX == c.Shape.CursorMask)
            << "number " << c.Number;
        VpcDriverCursor d = DriverCursor();
        EXPECT_TRUE(d.TextKind == c.Shape.Kind && d.TextScreenMask == c.Shape.ScreenMask &&
                    d.TextCursorMask == c.Shape.CursorMask)
            << "number " << c.Number;
    }
    // The high byte is the start line and the low byte the end line: 0B0Ch gives 0Bh and 0Ch.
    FarWriteWord(BiosPtr(BiosCursorType), 0x0B0C);
    SelectTextCursor(0);
    EXPECT_TRUE(MouseState.TextShape.ScreenMask == 0x0B && MouseState.TextShape.CursorMask == 0x0C)
        << "expected the BIOS's lines read at each selection";
}

TEST_F(Mouse, AnimatedTextCursorTurnsTheBar)
{
    SelectTextCursor(AnimatedCursor);
    EXPECT_EQ(AnimatedCursor, MouseState.TextCursorNo);
    EXPECT_EQ(0x077C, MouseState.TextShape.CursorMask) << "expected the vertical bar first";
    // Five steps over four bars: the fifth shows that the sequence repeats.
    const uint16_t chars[] = {0x072F, 0x072D, 0x075C, 0x077C, 0x072F};  // / - \ | /
    for (uint16_t ch : chars) {
        NextTickGroup();
        PollMouse();
        EXPECT_EQ(ch, MouseState.TextShape.CursorMask);
        // The driver ANDs the cell with this mask and XORs the cursor mask: 1F41h becomes 1000h,
        // then 177Ch, a bar on the cell's own background.
        EXPECT_EQ(0x7000, MouseState.TextShape.ScreenMask);
        EXPECT_EQ(ch, DriverCursor().TextCursorMask);
        EXPECT_EQ(AnimatedCursor, MouseState.TextCursorNo);
        EXPECT_EQ(1, MouseState.Animating);
    }
}

TEST_F(Mouse, TextStepAfterHighCountShowsBar)
{
    MouseState.AnimFrame = 5;  // as a graphics animation may leave it
    SelectTextCursor(AnimatedCursor);
    NextTickGroup();
    PollMouse();
    // A count of 5 lies beyond the four bars and restarts at 0; a wrap by remainder would have
    // given 6 mod 4 = 2.
    EXPECT_EQ(0, MouseState.AnimFrame);
    EXPECT_EQ(0x077C, MouseState.TextShape.CursorMask);
}

TEST_F(Mouse, TextModeTakesOnlyTheTick)
{
    // The machine is in text mode here, so a graphics animation is selected but must not step.
    SelectGraphicsCursor(AnimatedCursor);
    ASSERT_EQ(1, MouseState.TextMode);
    NextTickGroup();
    StartDriverLog();
    PollMouse();
    EXPECT_EQ("03", DriverFunctions()) << "expected nothing installed";
    EXPECT_EQ(0, MouseState.AnimFrame);
    // The tick is stored rounded down to its group, so tick 5 is kept as 4.
    EXPECT_EQ(FarReadWord(BiosPtr(BiosTickLow)) & 0xFFFC, MouseState.AnimTick) << "expected the tick taken";
}

// [SECTION] Without a driver
TEST(MouseNoDriver, CursorCallsOnlyInstall)
{
    MachineSetup setup;
    setup.Mouse = MouseKindNone;
    StartMachine(setup);
    MouseStateRecord before = MouseState;
    SelectGraphicsCursor(5);
    SelectTextCursor(5);
    SetTextCursor(1, 2, 3);
    // Without a driver these three calls leave the whole record as it was, whereas
    // SetGraphicsCursor below still stores its shape.
    EXPECT_EQ(0, std::memcmp(&before, &MouseState, sizeof before)) << "expected nothing changed";
    CursorShape s = GraphicsCursors[7];
    // The flags are preset to the opposite of what the call must leave, so that a missing write
    // shows.
    MouseState.SoftRebuild = 0;
    MouseState.RedrawPending = 0;
    MouseState.Animating = 1;
    SetGraphicsCursor(&s);
    EXPECT_TRUE(SameShape(GraphicsCursors[7], MouseState.Shape));
    EXPECT_EQ(-1, MouseState.GraphicsCursorNo);
    EXPECT_EQ(0, MouseState.Animating);
    EXPECT_EQ(1, MouseState.SoftRebuild);
    EXPECT_EQ(1, MouseState.RedrawPending);
    EXPECT_EQ(0, std::memcmp(&before.TextShape, &MouseState.TextShape, sizeof(TextCursor)));
    EXPECT_EQ(before.TextCursorNo, MouseState.TextCursorNo);
    // A plain TEST has no fixture to tear down, so it runs the exit chain itself.
    RunExitChain();
}

// [SECTION] The tables
TEST(MouseTables, HotSpotsAndMasksAsListed)
{
    // Pairs are X then Y. Cursors 6 and 7 mirror each other, so the hot spot's row 0 becomes row
    // 15.
    const int16_t hot[19][2] = {{1, 0}, {5, 0}, {5, 15}, {0, 3}, {15, 3}, {5, 11}, {5, 0}, {5, 15}, {0, 7}, {15, 7}, {7, 7}, {7, 7}, {7, 4}, {7, 4}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 7}};
    for (int i = 0; i < 19; i++)
        EXPECT_TRUE(GraphicsCursors[i].HotX == hot[i][0] && GraphicsCursors[i].HotY == hot[i][1]) << "cursor " << i;
    // Cursor 7 is cursor 6 upside down.
    for (int r = 0; r < 16; r++) {
        EXPECT_EQ(GraphicsCursors[6].ScreenMask[r], GraphicsCursors[7].ScreenMask[15 - r]);
        EXPECT_EQ(GraphicsCursors[6].CursorMask[r], GraphicsCursors[7].CursorMask[15 - r]);
    }
    for (int f = 0; f < 8; f++) {
        EXPECT_TRUE(AnimFrames[f].HotX == 7 && AnimFrames[f].HotY == 7) << "frame " << f;
        // All frames share one screen mask; the hand is drawn in the cursor mask alone.
        EXPECT_EQ(0, std::memcmp(AnimFrames[f].ScreenMask, AnimFrames[0].ScreenMask, 32)) << "frame " << f;
    }
    // Bit 15 is the leftmost pixel. In the hot spot's row, 61FCh sets columns 7 to 13, the hand
    // pointing right, while 7F0Ch in frame 4, half a turn on, sets columns 1 to 7.
    EXPECT_EQ(0x61FC, AnimFrames[0].CursorMask[7]) << "expected the hand at 3 o'clock";
    EXPECT_EQ(0x7F0C, AnimFrames[4].CursorMask[7]) << "expected the hand at 9 o'clock";
    for (int t = 0; t < 19; t++) EXPECT_EQ(0, TextCursors[t].Kind) << "text cursor " << t;
    // Together these masks swap ordinary colours: cell 0741h stays 0741h after the AND and becomes
    // 7041h after the XOR.
    EXPECT_TRUE(TextCursors[0].ScreenMask == 0x77FF && TextCursors[0].CursorMask == 0x7700);
    // Entry 18 lies beyond the numbers a program can select directly and holds the backslash of
    // the turning bar.
    EXPECT_TRUE(TextCursors[14].CursorMask == 0x07F0 && TextCursors[18].CursorMask == 0x075C);
}
