// state_test.cpp - the record's load-time values, MouseInit, the outcomes of
// ResetMouse, and MouseDone on the exit chain.
//
// Index
//   [SECTION] Load-time values
//   [SECTION] MouseInit
//   [SECTION] ResetMouse outcomes
//   [SECTION] Busy while operations run
//   [SECTION] MouseDone
#include "mouse_fixture.h"

#include "platform/heap.h"
#include "platform/runtime.h"
#include "platform/vectors.h"

#include <cstring>

// [SECTION] Load-time values
TEST(MouseState, FieldsStartAtLoadValues)
{
    // Checks LoadTimeState and not the live MouseState, because start-up changes some of these
    // values: TextCursorNo is 1 here but 0 once a machine runs, as InitInstallsDefaultsQuietly
    // expects.
    const MouseStateRecord& m = LoadTimeState;
    struct Field {
        const char* Name;
        // Signed 32 bits hold both the -1 of HideLevel and the 65535 of CursorColor; in 16 bits
        // the two would share one bit pattern and a mix-up of signedness could pass.
        int32_t     Got, Expected;
    };
    const Field fields[] = {
        {"DriverInstalled", m.DriverInstalled, 0},
        {"MousePresent", m.MousePresent, 0},
        {"ResetStatus", m.ResetStatus, 32767},
        {"ButtonCount", m.ButtonCount, 0},
        {"HideLevel", m.HideLevel, -1},
        {"CursorShown", m.CursorShown, 0},
        {"RedrawPending", m.RedrawPending, 1},
        {"ExclusionOn", m.ExclusionOn, 0},
        {"TimerHooked", m.TimerHooked, 0},
        {"GraphicsMode", m.GraphicsMode, 0},
        {"SoftCursorOn", m.SoftCursorOn, 0},
        {"SoftRebuild", m.SoftRebuild, 0},
        {"HerculesOn", m.HerculesOn, 0},
        {"CellWidth", m.CellWidth, 8},
        {"CellHeight", m.CellHeight, 8},
        {"TextColumns", m.TextColumns, 80},
        {"TextRows", m.TextRows, 25},
        {"SoftLeft", m.SoftLeft, 0},
        {"SoftTop", m.SoftTop, 0},
        {"CursorColor", m.CursorColor, 65535},
        {"ExclLeft", m.ExclLeft, -1},
        {"ExclTop", m.ExclTop, -1},
        {"ExclRight", m.ExclRight, -1},
        {"ExclBottom", m.ExclBottom, -1},
        {"WinLeft", m.WinLeft, 0},
        {"WinTop", m.WinTop, 0},
        {"WinRight", m.WinRight, 639},
        {"WinBottom", m.WinBottom, 199},
        {"GraphicsCursorNo", m.GraphicsCursorNo, 0},
        {"TextCursorNo", m.TextCursorNo, 1},
        {"TextMode", m.TextMode, 0},
        {"Animating", m.Animating, 0},
        {"ImgSize", m.ImgSize, 0},
        {"SoftRight", m.SoftRight, 0},
        {"SoftBottom", m.SoftBottom, 0},
        {"DrawnX", m.DrawnX, 0},
        {"DrawnY", m.DrawnY, 0},
        {"AnimFrame", m.AnimFrame, 0},
        {"AnimTick", m.AnimTick, 0},
        {"EventPending", m.EventPending, 0},
        {"LastButtons", m.LastButtons, 0},
        {"EventButtons", m.EventButtons, 0},
        {"MouseX", m.MouseX, 0},
        {"MouseY", m.MouseY, 0},
        {"EventX", m.EventX, 0},
        {"EventY", m.EventY, 0},
        {"Busy", m.Busy, 0},
        {"LastX", m.LastX, 0},
        {"LastY", m.LastY, 0},
    };
    // EXPECT and not ASSERT, so one wrong field does not hide the ones after it; the message names
    // the field because the line number is the same for the whole table.
    for (const Field& f : fields)
        EXPECT_EQ(f.Got, f.Expected) << f.Name << ": expected " << f.Expected << ", got " << f.Got;
    EXPECT_TRUE(m.ImgBack == nullptr && m.ImgScreen == nullptr && m.ImgCursor == nullptr);
    // These stay null until start-up fills them; InitInstallsDefaultsQuietly checks the filled
    // values.
    EXPECT_TRUE(FarIsNull(m.VideoModePtr) && FarIsNull(m.ColumnsPtr) && FarIsNull(m.RowsPtr) &&
                FarIsNull(m.TickPtr) && FarIsNull(m.CursorTypePtr) && FarIsNull(m.SavedTimerVector));
    EXPECT_TRUE(m.StackTop == nullptr && m.SavedExitProc == nullptr);
}

// [SECTION] MouseInit
TEST_F(Mouse, InitInstallsDefaultsQuietly)
{
    const MouseStateRecord& m = MouseState;
    struct Ptr {
        const char* Name;
        FarPtr      Got;
        uint16_t    Offset;
    };
    // Segment 0x40 is the BIOS data area, so VideoModePtr, for example, reaches linear address
    // 0x400 + 0x49 = 0x449.
    const Ptr ptrs[] = {{"VideoModePtr", m.VideoModePtr, 0x49}, {"ColumnsPtr", m.ColumnsPtr, 0x4A}, {"RowsPtr", m.RowsPtr, 0x84}, {"TickPtr", m.TickPtr, 0x6C}, {"CursorTypePtr", m.CursorTypePtr, 0x60}};
    // Segment and offset are compared separately, so another pair for the same byte, such as
    // 0000:0449, fails. std::hex stays in force for the rest of the message, so the values got
    // print in hex too.
    for (const Ptr& p : ptrs)
        EXPECT_TRUE(p.Got.Segment == 0x40 && p.Got.Offset == p.Offset)
            << p.Name << ": expected 0040:" << std::hex << p.Offset << ", got " << p.Got.Segment << ":" << p.Got.Offset;
    EXPECT_EQ(0, std::memcmp(&m.Shape, &GraphicsCursors[0], sizeof(CursorShape))) << "expected Shape = cursor 0";
    EXPECT_EQ(0, std::memcmp(&m.TextShape, &TextCursors[0], sizeof(TextCursor))) << "expected TextShape = entry 0";
    // The log is not restarted in this test, so it still holds the calls of start-up. A later
    // reset that already knows the driver sends 02 first, as the Present case below shows.
    EXPECT_EQ("00 03", DriverFunctions()) << "expected only the reset and a position read at start-up";
    EXPECT_TRUE(ExitProc == MouseDone) << "expected MouseDone at the head of the exit chain";
    EXPECT_TRUE(m.SavedExitProc != nullptr) << "expected the graphics library's exit procedure saved";
    // The saved vector still equals the one in force, which shows that start-up only records the
    // 1Ch timer vector and leaves it in place.
    FarPtr timer = GetIntVec(0x1C);
    EXPECT_TRUE(m.SavedTimerVector.Segment == timer.Segment && m.SavedTimerVector.Offset == timer.Offset);
    EXPECT_EQ(0, m.GraphicsCursorNo);
    EXPECT_EQ(0, m.TextCursorNo);
    EXPECT_EQ(-1, m.HideLevel);
    EXPECT_EQ(0, m.Busy);
    EXPECT_TRUE(m.StackTop == nullptr);
}

// [SECTION] ResetMouse outcomes
struct ResetCase {
    // Used as the test's name suffix by the generator at the end of the suite, so it must be
    // unique and made of characters googletest accepts in a test name.
    const char*  Name;
    VpcMouseKind Mouse;
    uint16_t     Status;
    uint8_t      Buttons;
    uint8_t      VideoMode;  // BIOS mode set before the reset
    Flag         Installed, Present;
    // Signed, so the driver's 0xFFFF is expected as -1, while 0 and 0x1234 come through unchanged.
    // With no driver to call the value is 1, whatever Status holds.
    int16_t      ResetStatus;
    // Taken from the driver even when it reports no mouse: Status0 expects 2 buttons with Present
    // 0. It is 0 only in the cases without a driver.
    uint16_t     ButtonCount;
    // Both stay 0 without a driver, also in mode 12h; the centre is taken only once a driver has
    // answered.
    int16_t      X, Y;
    const char*  Calls;  // driver functions ResetMouse sends
};

class ResetOutcome : public ::testing::TestWithParam<ResetCase> {
  protected:
    // Each case starts its own machine, so the chain has to run after each one; TearDown does so
    // even when an assertion has ended the body early.
    void TearDown() override { RunExitChain(); }
};

TEST_P(ResetOutcome, IsRecorded)
{
    const ResetCase& c = GetParam();
    MachineSetup     setup;
    setup.Mouse = c.Mouse;
    setup.Status = c.Status;
    setup.Buttons = c.Buttons;
    StartMachine(setup);
    // The mode must be set before the reset, which derives the window, and from it the centre,
    // from the mode then in force: Status0 gives (320, 100) in mode 3 and (319, 239) in mode 12h.
    SetVideoMode(c.VideoMode);
    // Started after StartMachine so that the calls of start-up's own reset are not counted with
    // those of the reset under test.
    StartDriverLog();
    ResetMouse();
    const MouseStateRecord& m = MouseState;
    EXPECT_EQ(c.Installed, m.DriverInstalled) << "DriverInstalled";
    EXPECT_EQ(c.Present, m.MousePresent) << "MousePresent";
    EXPECT_EQ(c.ResetStatus, m.ResetStatus) << "ResetStatus";
    EXPECT_EQ(c.ButtonCount, m.ButtonCount) << "ButtonCount";
    EXPECT_EQ(c.X, m.MouseX) << "MouseX";
    EXPECT_EQ(c.Y, m.MouseY) << "MouseY";
    EXPECT_EQ(std::string(c.Calls), DriverFunctions()) << "driver calls";
    // Holds for each outcome, including those that return without a driver call: a mark left set
    // there would outlast the operation.
    EXPECT_EQ(0, m.Busy) << "Busy";
    EXPECT_EQ(-1, m.HideLevel) << "HideLevel";
}

// Without a mouse the library takes half of its window, remainder dropped:
// (320, 100) of the text window 640 x 200, (319, 239) in mode 12h. A mouse
// reports the driver's position: its reset centres the pointer on the
// mode's grid, (320, 96) in text, (320, 240) in mode 12h. Start-up found
// the mouse, so its reset begins with the hide.
INSTANTIATE_TEST_SUITE_P(, ResetOutcome, ::testing::Values(ResetCase{"NoVector", MouseKindNone, 0xFFFF, 2, 0x03, 0, 0, 1, 0, 0, 0, ""}, ResetCase{"IretVector", MouseKindIret, 0xFFFF, 2, 0x03, 0, 0, 1, 0, 0, 0, ""}, ResetCase{"NoVectorVga", MouseKindNone, 0xFFFF, 2, 0x12, 0, 0, 1, 0, 0, 0, ""}, ResetCase{"Status0", MouseKindStatus, 0x0000, 2, 0x03, 1, 0, 0, 2, 320, 100, "00"}, ResetCase{"Status0Vga", MouseKindStatus, 0x0000, 2, 0x12, 1, 0, 0, 2, 319, 239, "00"}, ResetCase{"StatusOther", MouseKindStatus, 0x1234, 3, 0x03, 1, 0, 0x1234, 3, 320, 100, "00"}, ResetCase{"Present", MouseKindPresent, 0xFFFF, 2, 0x03, 1, 1, -1, 2, 320, 96, "02 00 03"}, ResetCase{"PresentVga", MouseKindPresent, 0xFFFF, 3, 0x12, 1, 1, -1, 3, 320, 240, "02 00 03"}),
                         [](const ::testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.Name); });

TEST_F(Mouse, ResetHidesAShownCursorFirst)
{
    // ShowMouse lifts HideLevel from -1 to 0. The Present case sends 02 with the cursor hidden
    // too, so what this test adds is that CursorShown falls from 1 to 0 and the level returns to
    // -1.
    ShowMouse();
    ASSERT_EQ(1, MouseState.CursorShown);
    StartDriverLog();
    ResetMouse();
    EXPECT_EQ("02 00 03", DriverFunctions());
    EXPECT_EQ(-1, MouseState.HideLevel);
    EXPECT_EQ(0, MouseState.CursorShown);
}

TEST_F(Mouse, ResetKeepsShapesClearsNumbers)
{
    // After the reset a number of 0 no longer tells which shape is installed: Shape is still that
    // of cursor 11. Text cursor numbers count from 1, so number 5 is TextCursors[4], while
    // graphics numbers index their table directly.
    SelectGraphicsCursor(11);
    SelectTextCursor(5);
    // Differs from the load-time 65535, so a reset that put the default back would be noticed.
    MouseState.CursorColor = 9;
    ASSERT_TRUE(PushMouseState());
    // The address is kept to show that the reset leaves the very same record on top, not merely
    // some record.
    SavedMouseState* top = MouseState.StackTop;
    // Set by hand to stand for an event not yet collected; the reset must drop it together with
    // its buttons.
    MouseState.EventPending = 1;
    MouseState.EventButtons = 2;
    ResetMouse();
    const MouseStateRecord& m = MouseState;
    EXPECT_EQ(0, std::memcmp(&m.Shape, &GraphicsCursors[11], sizeof(CursorShape))) << "expected Shape kept";
    EXPECT_EQ(0, std::memcmp(&m.TextShape, &TextCursors[4], sizeof(TextCursor))) << "expected TextShape kept";
    EXPECT_EQ(0, m.GraphicsCursorNo);
    EXPECT_EQ(0, m.TextCursorNo);
    EXPECT_EQ(9, m.CursorColor);
    EXPECT_TRUE(m.StackTop == top) << "expected the stack kept";
    EXPECT_EQ(0, m.EventPending);
    EXPECT_EQ(0, m.EventButtons);
}

// [SECTION] Busy while operations run
// Busy as each driver call sees it: set throughout every operation, also
// after the ShowMouse and HideMouse it calls and after the animation's
// install within a poll (an operation inside another leaves the mark as it
// found it), and 0 again when it returns.
TEST(MouseBusy, IsSetDuringDriverCalls)
{
    struct Case {
        // Prepare brings the cursor into the state the case needs and runs before the log starts;
        // Op is the operation measured. Each entry in Calls is the driver function in hex, a colon
        // and the value of Busy during that call.
        const char* Name;
        void (*Prepare)();
        void (*Op)();
        const char* Calls;
    };
    // With the cursor shown, a shape change is enclosed by a hide and a show, as in 02 09 01.
    // SetMouseWindow does the same around its X and Y limits (07, 08) and then sets the area again
    // with 10, after the show. In the animating poll the four ticks make a frame due, so the new
    // shape goes in before the position is read with 03.
    const Case cases[] = {
        {"ResetMouse", [] { ShowMouse(); }, [] { ResetMouse(); }, "02:1 00:1 03:1"},
        {"ShowMouse", [] {}, [] { ShowMouse(); }, "01:1"},
        {"HideMouse", [] { ShowMouse(); }, [] { HideMouse(); }, "02:1"},
        {"SetMousePos", [] {}, [] { SetMousePos(10, 20); }, "04:1"},
        {"SetMouseWindow", [] { ShowMouse(); HideMouseIn(1, 2, 3, 4); },
         [] { SetMouseWindow(0, 0, 600, 180); }, "02:1 07:1 08:1 01:1 10:1"},
        {"HideMouseIn", [] {}, [] { HideMouseIn(1, 2, 3, 4); }, "10:1"},
        {"PollMouse", [] {}, [] { PollMouse(); }, "03:1"},
        {"PollMouse animating", [] { SelectTextCursor(AnimatedCursor); ShowMouse(); for (int i = 0; i < 4; i++) VpcAdvanceTick(); },
         [] { PollMouse(); }, "02:1 0A:1 01:1 03:1"},
        {"SetGraphicsCursor", [] { ShowMouse(); }, [] { SetGraphicsCursor(&GraphicsCursors[3]); }, "02:1 09:1 01:1"},
        {"SelectGraphicsCursor", [] { ShowMouse(); }, [] { SelectGraphicsCursor(3); }, "02:1 09:1 01:1"},
        {"SetTextCursor", [] { ShowMouse(); }, [] { SetTextCursor(0, 0x7000, 0x0741); }, "02:1 0A:1 01:1"},
        {"SelectTextCursor", [] { ShowMouse(); }, [] { SelectTextCursor(3); }, "02:1 0A:1 01:1"},
        {"PushMouseState", [] { ShowMouse(); }, [] { PushMouseState(); }, "15:1 16:1 01:1"},
        {"PopMouseState", [] { ShowMouse(); PushMouseState(); }, [] { PopMouseState(); }, "02:1 17:1 01:1 03:1"},
    };
    for (const Case& c : cases) {
        // A fresh machine per case keeps hide levels, areas and pushed records from reaching the
        // next one; RunExitChain at the foot of the loop closes it before the next start.
        StartMachine(MachineSetup());
        c.Prepare();
        // Must follow Prepare, or the calls made by its ShowMouse would appear in front of those
        // expected.
        StartBusyLog();
        c.Op();
        std::string got = DriverFunctionsWithBusy();
        EXPECT_EQ(std::string(c.Calls), got) << c.Name << ": expected calls with Busy " << c.Calls << ", got " << got;
        EXPECT_EQ(0, MouseState.Busy) << c.Name << ": expected Busy 0 afterwards, got " << (int)MouseState.Busy;
        RunExitChain();
    }
}

// [SECTION] MouseDone
TEST_F(Mouse, DoneHidesAShownCursorOnce)
{
    ShowMouse();
    StartDriverLog();
    MouseDone();
    // The single hide takes HideLevel from 0 back to -1.
    EXPECT_EQ("02", DriverFunctions());
    EXPECT_EQ(-1, MouseState.HideLevel);
}

TEST_F(Mouse, DoneLeavesAHiddenCursorAlone)
{
    // Show then hide leaves the level at -1. A further hide would still count, giving -2 as in
    // HiddenPushStaysHiddenOnPop, so MouseDone has to look at the state before hiding.
    ShowMouse();
    HideMouse();
    StartDriverLog();
    MouseDone();
    EXPECT_EQ("", DriverFunctions());
    EXPECT_EQ(-1, MouseState.HideLevel) << "expected HideLevel not lowered a second time";
}

TEST_F(Mouse, DoneRestoresAndRunsExitChain)
{
    // Copied before the call, so the comparison does not depend on what MouseDone leaves in the
    // record.
    ExitProcType saved = MouseState.SavedExitProc;
    MouseDone();
    EXPECT_TRUE(ExitProc == saved) << "expected the saved exit procedure back at the head of the chain";
}

TEST_F(Mouse, DoneUnhooksTheTimerIfHooked)
{
    FarPtr original = MouseState.SavedTimerVector;
    // Unlike the start-up vector, so a restore that ignored TimerHooked would show as a changed
    // vector after the first MouseDone.
    FarPtr other = MakeFarPtr(0x1234, 0x5678);
    SetIntVec(0x1C, other);
    MouseDone();
    FarPtr now = GetIntVec(0x1C);
    EXPECT_TRUE(now.Segment == 0x1234 && now.Offset == 0x5678) << "expected the vector left alone when not hooked";

    // Set by hand to reach the restoring branch without a real hook. The second call relies on
    // SavedTimerVector still holding the start-up value after the first.
    MouseState.TimerHooked = 1;
    MouseDone();
    now = GetIntVec(0x1C);
    EXPECT_TRUE(now.Segment == original.Segment && now.Offset == original.Offset)
        << "expected the start-up vector back, got " << now.Segment << ":" << now.Offset;
}

TEST(MouseDoneHercules, RestoresMonoText)
{
    MachineSetup setup;
    setup.Adapter = AdapterHercMono;
    setup.TextMode = 7;
    StartMachine(setup);
    SetHercules(0);
    ResetMouse();
    // Without this the final check for 0 would also pass if Hercules graphics had never been
    // recognised.
    ASSERT_EQ(1, MouseState.HerculesOn);
    // Both the step under test and the clean-up, since this test has no fixture to end the
    // machine.
    RunExitChain();
    EXPECT_EQ(7, FarReadByte(BiosPtr(BiosVideoMode)));
    EXPECT_EQ(0, MouseState.HerculesOn);
}

TEST_F(SoftCursor, DoneReleasesEveryBlock)
{
    // Measured before the first draw, because the images are only allocated then.
    uint32_t freeAtStart = HeapMemAvail();
    // The total alone would not reveal fragments: all bytes can be free while the largest block is
    // smaller than at the start.
    uint32_t largestAtStart = HeapMaxAvail();
    SetMouseWindow(0, 0, 639, 479);
    ShowMouse();
    ASSERT_NE(0, MouseState.ImgSize) << "expected the software cursor's images built";
    ASSERT_TRUE(PushMouseState());
    // A second record makes MouseDone follow the chain; with one, releasing just the top would be
    // enough to pass.
    ASSERT_TRUE(PushMouseState());
    ASSERT_LT(HeapMemAvail(), freeAtStart);
    MouseDone();
    EXPECT_EQ(freeAtStart, HeapMemAvail()) << "expected every block back";
    EXPECT_EQ(largestAtStart, HeapMaxAvail()) << "expected the free space in one piece again";
    // The pointers and ImgSize must be cleared along with the blocks, as ImgSize 0 is the sign
    // that no images exist.
    EXPECT_TRUE(MouseState.StackTop == nullptr && MouseState.ImgBack == nullptr && MouseState.ImgSize == 0);
}
