// geometry_test.cpp - geometry from the BIOS mode, Hercules, and the four
// coordinate conversions in each kind of mode.
#include "mouse_fixture.h"

// [SECTION] Conversions by screen
struct Conversion {
    char    Fn;  // 'x' ToScreenX, 'y' ToScreenY, 'X' ToMouseX, 'Y' ToMouseY
    int16_t In, Out;
};

struct ScreenCase {
    const char*             Name;
    uint8_t                 Adapter;
    uint8_t                 BootMode;  // the text mode the machine starts in
    uint8_t                 BootRows;
    int16_t                 SetMode;       // a BIOS mode set after start-up; -1: none
    int16_t                 HerculesPage;  // SetHercules with this page; -2: not called
    Flag                    Graphics;      // GraphicsMode expected (TextMode the opposite)
    int16_t                 WinRight, WinBottom;
    std::vector<Conversion> Checks;
};

class Geometry : public ::testing::TestWithParam<ScreenCase> {
  protected:
    void TearDown() override { RunExitChain(); }
};

TEST_P(Geometry, WindowAndUnits)
{
    const ScreenCase& c = GetParam();
    MachineSetup      setup;
    setup.Adapter = c.Adapter;
    setup.TextMode = c.BootMode;
    setup.TextRows = c.BootRows;
    StartMachine(setup);
    if (c.SetMode >= 0) SetVideoMode((uint8_t)c.SetMode);
    if (c.HerculesPage != -2) SetHercules(c.HerculesPage);
    ResetMouse();
    const MouseStateRecord& m = MouseState;
    EXPECT_EQ(c.Graphics, m.GraphicsMode) << "GraphicsMode";
    EXPECT_EQ(!c.Graphics, m.TextMode) << "TextMode";
    EXPECT_EQ(0, m.WinLeft);
    EXPECT_EQ(0, m.WinTop);
    EXPECT_EQ(c.WinRight, m.WinRight) << "WinRight";
    EXPECT_EQ(c.WinBottom, m.WinBottom) << "WinBottom";
    for (const Conversion& k : c.Checks) {
        int16_t     got = k.Fn == 'x'   ? ToScreenX(k.In)
                          : k.Fn == 'y' ? ToScreenY(k.In)
                          : k.Fn == 'X' ? ToMouseX(k.In)
                                        : ToMouseY(k.In);
        const char* name = k.Fn == 'x' ? "ToScreenX" : (k.Fn == 'y' ? "ToScreenY" : (k.Fn == 'X' ? "ToMouseX" : "ToMouseY"));
        EXPECT_EQ(k.Out, got) << name << "(" << k.In << "): expected " << k.Out << ", got " << got;
    }
}

INSTANTIATE_TEST_SUITE_P(, Geometry, ::testing::Values(
                                         // 80 columns: 8 units a cell; the window reaches one cell beyond the last.
                                         ScreenCase{"Text80", AdapterVga, 3, 25, -1, -2, 0, 640, 200, {{'x', 0, 1}, {'y', 0, 1}, {'x', 632, 80}, {'y', 192, 25}, {'x', 639, 80}, {'x', 7, 1}, {'x', 8, 2}, {'x', -7, 1}, {'x', -8, 0},  // signed division truncating toward zero, then + 1
                                                                                                       {'X', 80, 632},
                                                                                                       {'X', 1, 0},
                                                                                                       {'X', 0, 0},
                                                                                                       {'X', -3, 0},
                                                                                                       {'Y', 25, 192},
                                                                                                       {'Y', 1, 0},
                                                                                                       {'Y', 0, 0},
                                                                                                       {'X', 5000, -25544},  // 4999 * 8 = 39992, low 16 bits
                                                                                                       {'X', -32768, -8}}},  // -32768 - 1 wraps to 32767 in 16 bits; 32767 * 8 = 7FFF8h
                                         ScreenCase{"Text80x50", AdapterVga, 3, 50, -1, -2, 0, 640, 400, {{'y', 392, 50}, {'Y', 50, 392}}}, ScreenCase{"Mono", AdapterHercMono, 7, 25, -1, -2, 0, 640, 200, {{'x', 632, 80}, {'X', 80, 632}, {'y', 199, 25}}},
                                         // 40 columns: 16 units a cell, and the window covers all 40 of them.
                                         ScreenCase{"Text40", AdapterVga, 1, 25, -1, -2, 0, 640, 200, {{'x', 0, 1}, {'x', 15, 1}, {'x', 16, 2}, {'x', 624, 40}, {'x', 639, 40}, {'y', 192, 25}, {'x', -16, 4096},  // FFF0h shifted as unsigned: 32760 / 8 + 1
                                                                                                       {'X', 40, 624},
                                                                                                       {'X', 1, 0},
                                                                                                       {'X', 2, 16},
                                                                                                       {'Y', 25, 192}}},
                                         ScreenCase{"Mode0", AdapterVga, 3, 25, 0x00, -2, 0, 640, 200, {{'x', 624, 40}, {'X', 40, 624}}},
                                         // 320-pixel modes: two units a pixel across, Y unchanged, no + 1.
                                         ScreenCase{"Mode4", AdapterVga, 3, 25, 0x04, -2, 1, 639, 199, {{'x', 638, 319}, {'x', 639, 319}, {'x', 0, 0}, {'x', -2, 32767}, {'X', 319, 638}, {'X', -1, 0}, {'y', 150, 150}, {'Y', 150, 150}, {'Y', -4, 0}}}, ScreenCase{"Mode0D", AdapterVga, 3, 25, 0x0D, -2, 1, 639, 199, {{'x', 638, 319}, {'X', 319, 638}, {'y', 199, 199}, {'X', 20000, -25536}}}, ScreenCase{"Mode13", AdapterVga, 3, 25, 0x13, -2, 1, 639, 199, {{'x', 638, 319}, {'X', 319, 638}, {'y', 150, 150}, {'Y', 150, 150}}},
                                         // 640-pixel modes: everything passes unchanged; only ToMouse clamps at 0.
                                         ScreenCase{"Mode6", AdapterVga, 3, 25, 0x06, -2, 1, 639, 199, {{'x', 639, 639}, {'X', 639, 639}}}, ScreenCase{"Mode10", AdapterVga, 3, 25, 0x10, -2, 1, 639, 349, {{'x', 639, 639}, {'y', 349, 349}}}, ScreenCase{"Mode12", AdapterVga, 3, 25, 0x12, -2, 1, 639, 479, {{'x', 639, 639}, {'y', 479, 479}, {'X', 639, 639}, {'Y', 479, 479}, {'x', 0, 0}, {'y', 0, 0}, {'x', -5, -5}, {'X', -5, 0}, {'Y', -5, 0}}},
                                         // Hercules graphics: 720 units across, X unchanged in both directions on
                                         // either page (mode byte 5 or 6).
                                         ScreenCase{"Herc1", AdapterHercMono, 7, 25, -1, 1, 1, 719, 347, {{'x', 719, 719}, {'X', 719, 719}, {'y', 347, 347}, {'Y', 347, 347}}}, ScreenCase{"Herc0", AdapterHercMono, 7, 25, -1, 0, 1, 719, 347, {{'x', 700, 700}, {'X', 700, 700}}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.Name); });

// [SECTION] Columns and rows from the BIOS
struct BiosTextCase {
    uint16_t Columns;       // word at 0040:004A
    uint8_t  RowsMinusOne;  // byte at 0040:0084
    uint16_t TextColumns, TextRows;
    int16_t  WinRight, WinBottom;
};

TEST_F(Mouse, ColumnsRowsFromBiosOrDefault)
{
    const BiosTextCase cases[] = {
        {80, 24, 80, 25, 640, 200},
        {0, 24, 80, 25, 640, 200},  // no columns word: 80
        {80, 0, 80, 25, 640, 200},  // no rows byte: 25
        {80, 42, 80, 43, 640, 344},
        {80, 49, 80, 50, 640, 400},
        {132, 59, 132, 60, 1056, 480},
        {80, 255, 80, 0, 640, 0},  // 255 + 1 in 8 bits
    };
    for (const BiosTextCase& c : cases) {
        FarWriteWord(BiosPtr(BiosColumns), c.Columns);
        FarWriteByte(BiosPtr(BiosRowsMinusOne), c.RowsMinusOne);
        ResetMouse();
        EXPECT_EQ(c.TextColumns, MouseState.TextColumns) << "columns word " << c.Columns;
        EXPECT_EQ(c.TextRows, MouseState.TextRows) << "rows byte " << (int)c.RowsMinusOne;
        EXPECT_EQ(c.WinRight, MouseState.WinRight) << "columns word " << c.Columns;
        EXPECT_EQ(c.WinBottom, MouseState.WinBottom) << "rows byte " << (int)c.RowsMinusOne;
    }
}

// The default window of a reset, which a program that sets none keeps: in
// 40-column text the pointer reaches the last column, with a mouse or not.
TEST(MouseText40, WindowReachesLastColumn)
{
    for (VpcMouseKind kind : {MouseKindPresent, MouseKindNone}) {
        MachineSetup setup;
        setup.TextMode = 1;
        setup.Mouse = kind;
        StartMachine(setup);
        const char* with = kind == MouseKindPresent ? "with a mouse" : "without a driver";
        SetMousePos(639, 0);
        EXPECT_EQ(40, ToScreenX(MouseState.MouseX)) << with << ": expected column 40 at the right edge, got "
                                                    << ToScreenX(MouseState.MouseX);
        RunExitChain();
    }
}

// [SECTION] Hercules
TEST_F(Mouse, SetHerculesWritesOnlyModeByte)
{
    struct Case {
        int16_t Page;
        uint8_t Mode;
        Flag    On;
    };
    const Case cases[] = {{0, 6, 1}, {1, 5, 1}, {2, 7, 0}, {-1, 7, 0}, {0, 6, 1}, {32767, 7, 0}};
    StartDriverLog();
    for (const Case& c : cases) {
        int16_t winRight = MouseState.WinRight;
        SetHercules(c.Page);
        EXPECT_EQ(c.Mode, FarReadByte(BiosPtr(BiosVideoMode))) << "page " << c.Page;
        EXPECT_EQ(c.On, MouseState.HerculesOn) << "page " << c.Page;
        EXPECT_EQ(winRight, MouseState.WinRight) << "expected no new geometry before ResetMouse";
    }
    EXPECT_EQ("", DriverFunctions()) << "expected no driver call";
}

// [SECTION] What ResetGeometry clears
TEST_F(Mouse, ResetClearsEventsAreaAndPlace)
{
    HideMouseIn(1, 2, 3, 4);
    MouseState.EventPending = 1;
    MouseState.EventButtons = 3;
    MouseState.EventX = 9;
    MouseState.LastButtons = 1;
    MouseState.SoftRebuild = 1;
    MouseState.RedrawPending = 0;
    ResetMouse();
    const MouseStateRecord& m = MouseState;
    EXPECT_EQ(0, m.ExclusionOn);
    EXPECT_TRUE(m.ExclLeft == -1 && m.ExclTop == -1 && m.ExclRight == -1 && m.ExclBottom == -1)
        << "expected the rectangle at -1";
    EXPECT_TRUE(m.EventPending == 0 && m.EventButtons == 0 && m.EventX == 0 && m.EventY == 0 && m.LastButtons == 0);
    EXPECT_EQ(0, m.SoftRebuild);
    EXPECT_EQ(1, m.RedrawPending);
    EXPECT_TRUE(m.CellWidth == 8 && m.CellHeight == 8);
}
