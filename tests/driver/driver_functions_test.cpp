// driver_functions_test.cpp - what each driver function answers and keeps.
//
// Index of this file
//   [SECTION] Reset per video mode
//   [SECTION] Granularity
//   [SECTION] Set position and clamping
//   [SECTION] Limits
//   [SECTION] Show counter
//   [SECTION] Conditional off
//   [SECTION] Cursor shapes
//   [SECTION] Saved state
//   [SECTION] Video mode sets
#include "driver_fixture.h"

#include "platform/bios.h"

#include <string.h>

// [SECTION] Reset per video mode
struct ResetCase {
    const char* Name;
    uint8_t     Adapter;
    // The mode byte means little without the adapter: 06h reaches 639 by 199 on VGA but 719 by 347
    // on the Hercules card.
    uint8_t     Mode;
    // In text modes the greatest Y is Rows * 8 - 1, so 43 rows give 343. The centre is then 172,
    // rounded down to 168.
    uint8_t     Rows;
    int16_t     MaxX, MaxY;        // limits after the reset, 0-based
    int16_t     CentreX, CentreY;  // pointer after the reset
    bool        Graphics;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the raw bytes of the struct.
static void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.Name; }

// The centre is (max + 1) / 2 rounded down to the mode's granularity; the
// far corner clamps to the limits themselves, on the grain or not.
static const ResetCase ResetCases[] = {
    {"Text40x25", AdapterVga, 0x01, 25, 639, 199, 320, 96, false},
    {"Text80x25", AdapterVga, 0x03, 25, 639, 199, 320, 96, false},
    {"Text80x43", AdapterVga, 0x03, 43, 639, 343, 320, 168, false},
    {"Text80x50", AdapterVga, 0x03, 50, 639, 399, 320, 200, false},
    {"Mono", AdapterHercMono, 0x07, 25, 639, 199, 320, 96, false},
    {"Cga640", AdapterVga, 0x06, 25, 639, 199, 320, 100, true},
    {"Ega320", AdapterVga, 0x0D, 25, 639, 199, 320, 100, true},
    {"Ega640x350", AdapterVga, 0x10, 25, 639, 349, 320, 175, true},
    {"Vga640x480", AdapterVga, 0x12, 30, 639, 479, 320, 240, true},
    {"Vga256", AdapterVga, 0x13, 25, 639, 199, 320, 100, true},
    {"Herc0", AdapterHercMono, 0x06, 25, 719, 347, 360, 174, true},
    {"Herc1", AdapterHercMono, 0x05, 25, 719, 347, 360, 174, true},
};

// Driver's SetUp has already booted the default machine when a test body starts. A test that needs
// another adapter boots again.
class ModeReset : public Driver, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ModeReset, CentresAndHides)
{
    const ResetCase& c = GetParam();
    MachineSetup     setup;
    setup.Adapter = c.Adapter;
    setup.TextMode = c.Adapter == AdapterHercMono ? 7 : 3;
    Boot(setup);
    // The mode goes in after the boot and before the Reset below, since the limits and centre
    // expected are those of c.Mode and not of the text mode the machine booted in.
    SetBiosMode(c.Mode, c.Rows);

    Show();  // a reset must hide even a shown cursor
    // Moves the pointer off the centre, so that finding it there later is the work of the reset.
    MoveTo(4, 4);
    MouseRegs r = Reset();
    EXPECT_EQ(0xFFFF, r.AX) << "expected status FFFFh, got " << std::hex << r.AX;
    EXPECT_EQ(2, r.BX) << "expected 2 buttons, got " << r.BX;

    EXPECT_EQ(c.CentreX, PosX()) << "centre X: expected " << c.CentreX << ", got " << PosX();
    EXPECT_EQ(c.CentreY, PosY()) << "centre Y: expected " << c.CentreY << ", got " << PosY();

    // The limits: far corners clamp to them.
    MoveTo(-1000, -1000);
    EXPECT_EQ(0, PosX());
    EXPECT_EQ(0, PosY());
    // 30000 is beyond the greatest limit in the table yet still positive as a signed word, so it
    // clamps to the far corner and not to 0.
    MoveTo(30000, 30000);
    VpcDriverCursor cur = Cursor();
    EXPECT_EQ(c.MaxX, cur.X) << "expected greatest X " << c.MaxX << ", got " << cur.X;
    EXPECT_EQ(c.MaxY, cur.Y) << "expected greatest Y " << c.MaxY << ", got " << cur.Y;

    EXPECT_FALSE(cur.Visible) << "expected the cursor hidden after reset";
    EXPECT_EQ(c.Graphics, cur.Graphics);
    // The reset leaves the counter at -1, and one 01h brings it to 0, where the cursor shows. A
    // lower start would need more than one call.
    Show();
    EXPECT_TRUE(Cursor().Visible) << "expected one 01h to show the cursor after reset (counter -1)";
}

// The empty first argument gives the suite no prefix, so a test is named like
// ModeReset.CentresAndHides/Text80x25. GoogleTest needs these names to be unique and made of plain
// letters and digits.
INSTANTIATE_TEST_SUITE_P(, ModeReset, ::testing::ValuesIn(ResetCases),
                         [](const ::testing::TestParamInfo<ResetCase>& i) { return std::string(i.param.Name); });

TEST_F(Driver, ResetRestoresDefaultShapes)
{
    uint16_t masks[32];
    // 32 words, the 16 screen rows followed by the 16 cursor rows. The last one is 1111h, with bit
    // 0 set, so the check of cursor row 15 below would notice if these masks outlived the reset.
    for (int i = 0; i < 32; i++) masks[i] = (uint16_t)(0x1111 * (i % 15));
    // 09h takes the hot spot in BX and CX and the masks through the buffer.
    Call(0x09, 5, 6, 0, 0, 0, masks);
    Call(0x0A, 1, 6, 7);
    Call(0x10, 0, 0, 0, 639, 199);
    Reset();
    Show();
    VpcDriverCursor c = Cursor();
    EXPECT_TRUE(c.Visible) << "expected the 10h area to end at reset";
    EXPECT_EQ(0, c.TextKind);
    EXPECT_EQ(0x77FF, c.TextScreenMask) << "expected AND 77FFh, got " << std::hex << c.TextScreenMask;
    EXPECT_EQ(0x7700, c.TextCursorMask) << "expected XOR 7700h, got " << std::hex << c.TextCursorMask;
    EXPECT_EQ(0, c.HotX);
    EXPECT_EQ(0, c.HotY);
    // The default arrow: its tip (top-left pixel) is drawn, the far corner is not.
    EXPECT_EQ(0, c.ScreenMask[0] & 0x8000) << "expected the arrow's tip in the screen mask";
    // Together with the line above, this pins row 0 of the screen mask to exactly 7FFFh: bit 15
    // clear and the other fifteen set. The custom row 0 is 0000h and would fail here.
    EXPECT_EQ(0xFFFF, c.ScreenMask[0] | 0x8000);
    EXPECT_NE(0, c.CursorMask[5]) << "expected the arrow's body in the cursor mask";
    EXPECT_EQ(0, c.CursorMask[15] & 0x0001);
}

TEST_F(Driver, ResetKeepsButtonsHeldDown)
{
    // The button goes down before the reset and no new press follows, so the mask read afterwards
    // can come only from state the driver kept.
    VpcPointerButton(0, true);
    Reset();
    EXPECT_EQ(1, Call(0x03).BX) << "the left button is still held down";
}

// A rows byte of 0 (a BIOS that does not keep it) counts as 25 rows.
TEST_F(Driver, ResetReadsNoRowsByteAs25Rows)
{
    // The byte holds rows minus one. Taken at its word, 0 would mean a single row and a greatest Y
    // of 7.
    FarWriteByte(BiosPtr(BiosRowsMinusOne), 0);
    Reset();
    MoveTo(30000, 30000);
    EXPECT_EQ(199, PosY()) << "expected Y 0..199 in 25-row text, got greatest " << PosY();
}

// [SECTION] Granularity
struct GrainCase {
    const char* Name;
    uint8_t     Adapter;
    uint8_t     Mode;
    // The position asked for, before any rounding.
    int16_t     InX, InY;
    int16_t     OutX, OutY;
};

static void PrintTo(const GrainCase& c, std::ostream* os) { *os << c.Name; }

// The grain expected is 8 by 8 in 80-column text, 16 by 8 in 40-column text, 2 by 1 in the
// 320-pixel graphics modes and 1 by 1 in the wider ones. X 31 in 40 columns thus becomes 16, and X
// 101 in mode 04h becomes 100. Rounding goes down, so 639 in 80 columns gives 632, the start of
// the last cell.
static const GrainCase GrainCases[] = {
    {"Text80Cell", AdapterVga, 0x03, 13, 21, 8, 16},
    {"Text80Last", AdapterVga, 0x03, 639, 199, 632, 192},
    {"Text80Exact", AdapterVga, 0x03, 320, 96, 320, 96},
    {"Text40Cell", AdapterVga, 0x01, 31, 9, 16, 8},
    {"Text40Last", AdapterVga, 0x01, 639, 199, 624, 192},
    {"Text40XIs16", AdapterVga, 0x01, 8, 8, 0, 8},
    {"Mode4", AdapterVga, 0x04, 101, 57, 100, 57},
    {"Mode5", AdapterVga, 0x05, 639, 57, 638, 57},
    {"Mode0D", AdapterVga, 0x0D, 101, 57, 100, 57},
    {"Mode13", AdapterVga, 0x13, 639, 199, 638, 199},
    {"Mode06", AdapterVga, 0x06, 101, 57, 101, 57},
    {"Mode12", AdapterVga, 0x12, 101, 477, 101, 477},
    {"Herc1", AdapterHercMono, 0x05, 101, 57, 101, 57},
};

class Grain : public Driver, public ::testing::WithParamInterface<GrainCase> {};

// Runs the same input through a 04h call and through the pointing device, which must round alike.
TEST_P(Grain, RoundsPosAndMotion)
{
    const GrainCase& c = GetParam();
    MachineSetup     setup;
    setup.Adapter = c.Adapter;
    setup.TextMode = c.Adapter == AdapterHercMono ? 7 : 3;
    Boot(setup);
    SetBiosMode(c.Mode);
    // Without this reset the driver would not be expected to work with the grain of the mode just
    // written.
    Reset();

    MoveTo(c.InX, c.InY);
    EXPECT_EQ(c.OutX, PosX()) << "04h X " << c.InX << ": expected " << c.OutX << ", got " << PosX();
    EXPECT_EQ(c.OutY, PosY()) << "04h Y " << c.InY << ": expected " << c.OutY << ", got " << PosY();

    // Goes back to the origin first, so the position left by the 04h half cannot stand in for a
    // motion that did nothing.
    MoveTo(0, 0);
    VpcPointerMoveTo(c.InX, c.InY);
    EXPECT_EQ(c.OutX, PosX()) << "motion X " << c.InX << ": expected " << c.OutX << ", got " << PosX();
    EXPECT_EQ(c.OutY, PosY()) << "motion Y " << c.InY << ": expected " << c.OutY << ", got " << PosY();
}

INSTANTIATE_TEST_SUITE_P(, Grain, ::testing::ValuesIn(GrainCases),
                         [](const ::testing::TestParamInfo<GrainCase>& i) { return std::string(i.param.Name); });

// [SECTION] Set position and clamping
struct ClampCase {
    const char* Name;
    uint8_t     Mode;
    // Kept as unsigned words so that a case can spell out the exact bits: FFFBh must be read as -5
    // and not as 65531.
    uint16_t    CX, DX;  // the words passed to 04h
    int16_t     OutX, OutY;
};

static void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.Name; }

static const ClampCase ClampCases[] = {
    {"Inside", 0x12, 100, 200, 100, 200},
    {"Negative", 0x12, 0xFFFB, 0xFFFF, 0, 0},  // -5, -1
    {"Beyond", 0x12, 700, 500, 639, 479},
    {"SignedExtremes", 0x12, 0x8000, 0x7FFF, 0, 479},  // -32768 is below, not above
    {"HighWordIsBelow", 0x12, 0xFFFF, 0x8001, 0, 0},
    {"TextNegative", 0x03, 0xFFFB, 0xFFFD, 0, 0},
    {"TextBeyond", 0x03, 700, 250, 639, 199},  // rounded (696, 248), then clamped to the limits
    {"Text40Beyond", 0x01, 700, 250, 639, 199},
    {"TextLast", 0x03, 639, 199, 632, 192},       // inside the limits: rounded only
    {"Text40Below", 0x01, 0xFFF1, 0xFFF9, 0, 0},  // -15, -7: rounded to -16, -8, then clamped
};

class SetPos : public Driver, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SetPos, ClampsSigned)
{
    const ClampCase& c = GetParam();
    // The rows byte stays at the default 25 even for mode 12h, whose cases expect a greatest Y of
    // 479. In graphics the limit comes from the mode and not from the rows.
    SetBiosMode(c.Mode);
    Reset();
    // Passes the words directly, since MoveTo takes signed values and would hide the point of the
    // unsigned table entries.
    Call(0x04, 0, c.CX, c.DX);
    MouseRegs r = Call(0x03);
    EXPECT_EQ(c.OutX, WordToInt(r.CX)) << "expected X " << c.OutX << ", got " << WordToInt(r.CX);
    EXPECT_EQ(c.OutY, WordToInt(r.DX)) << "expected Y " << c.OutY << ", got " << WordToInt(r.DX);
}

INSTANTIATE_TEST_SUITE_P(, SetPos, ::testing::ValuesIn(ClampCases),
                         [](const ::testing::TestParamInfo<ClampCase>& i) { return std::string(i.param.Name); });

TEST_F(Driver, MotionIsClampedToTheLimits)
{
    SetBiosMode(0x12);
    Reset();
    // The reset left the pointer at (320, 240), outside both new ranges. The motion then
    // overshoots in opposite directions, so X must stop at the least limit and Y at the greatest.
    LimitsX(100, 200);
    LimitsY(50, 60);
    VpcPointerMoveTo(-300, 1000);
    EXPECT_EQ(100, PosX());
    EXPECT_EQ(60, PosY());
}

// [SECTION] Limits
struct LimitsCase {
    const char* Name;
    uint8_t     Mode;
    int16_t     CX, DX;           // 07h and 08h both get these
    int16_t     Least, Greatest;  // the limits the driver keeps, as the pointer reaches them
    // A pointer already inside the new limits stays put, as in SwappedNegative, where 0 lies
    // between -20 and 10.
    int16_t     AtOnce;           // where the pointer at (0, 0) is moved by the new limits
};

static void PrintTo(const LimitsCase& c, std::ostream* os) { *os << c.Name; }

// The driver orders the pair itself: 300, 100 is kept as 100..300. In TextOffGrain the pointer at
// 0 goes up to 3, and a far move ends on 300, though neither is a multiple of 8.
static const LimitsCase LimitsCases[] = {
    {"InOrder", 0x12, 100, 300, 100, 300, 100},
    {"Swapped", 0x12, 300, 100, 100, 300, 100},
    {"SwappedNegative", 0x12, 10, -20, -20, 10, 0},
    {"Equal", 0x12, 77, 77, 77, 77, 77},
    // Text: a limit off the 8-unit grain is reached itself; values inside
    // stay on the grain.
    {"TextOffGrain", 0x03, 300, 3, 3, 300, 3},
    {"TextOnGrain", 0x03, 16, 304, 16, 304, 16},
};

class Limits : public Driver, public ::testing::WithParamInterface<LimitsCase> {};

TEST_P(Limits, SwapAndClamp)
{
    const LimitsCase& c = GetParam();
    SetBiosMode(c.Mode);
    Reset();
    // The reset's limits start at 0, so a far negative move parks the pointer at the origin, the
    // starting point that AtOnce assumes.
    MoveTo(-32000, -32000);  // at 0, 0
    LimitsX(c.CX, c.DX);
    // Y gets the same pair as X. In text mode that puts the greatest Y at 300 or 304, past the 199
    // of a 25-row screen, so new limits replace those of the reset and are not cut to the screen.
    LimitsY(c.CX, c.DX);
    // The pointer moved into the limits at once, without a further 04h.
    EXPECT_EQ(c.AtOnce, PosX()) << "expected the pointer clamped at once to " << c.AtOnce << ", got " << PosX();
    EXPECT_EQ(c.AtOnce, PosY()) << "expected the pointer clamped at once to " << c.AtOnce << ", got " << PosY();
    // Stays within int16_t while lying beyond every limit in the table, so the pointer ends on the
    // limit itself.
    MoveTo(32000, 32000);
    EXPECT_EQ(c.Greatest, PosX()) << "expected greatest X " << c.Greatest << ", got " << PosX();
    EXPECT_EQ(c.Greatest, PosY()) << "expected greatest Y " << c.Greatest << ", got " << PosY();
    MoveTo(-32000, -32000);
    EXPECT_EQ(c.Least, PosX());
    EXPECT_EQ(c.Least, PosY());
}

INSTANTIATE_TEST_SUITE_P(, Limits, ::testing::ValuesIn(LimitsCases),
                         [](const ::testing::TestParamInfo<LimitsCase>& i) { return std::string(i.param.Name); });

// Limits off the grain: a value is rounded down to the grain first and
// clamped second, so it lands on the grain inside the limits and on the
// limit itself beyond them. 04h and the pointing device agree.
struct OffGridCase {
    const char* Name;
    uint8_t     Mode;
    // One axis is tested at a time. The other keeps the limits of the reset and is placed at 0.
    bool        AcrossNotDown;    // the limits and the value are X (07h), else Y (08h)
    int16_t     Least, Greatest;  // the limits set
    int16_t     In, Out;          // the value placed, and where the pointer ends
};

static void PrintTo(const OffGridCase& c, std::ostream* os) { *os << c.Name; }

// The order of the two steps decides the result. With limits 20..180, clamping 190 first would
// give 180 and then round to 176, and 23 would round to 16, outside the limits. Rounding first
// gives 180 and 20. A value above the limit can also round back inside, as 183 does to 176.
static const OffGridCase OffGridCases[] = {
    {"TextMinOut", 0x03, false, 20, 180, 0, 20},
    {"TextMinRounds", 0x03, false, 20, 180, 23, 20},  // 16, then 20
    {"TextOnGrain", 0x03, false, 20, 180, 31, 24},
    {"TextMaxIn", 0x03, false, 20, 180, 183, 176},
    {"TextMaxOut", 0x03, false, 20, 180, 190, 180},  // 184, then 180
    {"TextXMin", 0x03, true, 3, 301, 5, 3},
    {"TextXMax", 0x03, true, 3, 301, 640, 301},
    {"Text40Min", 0x01, true, 20, 300, 31, 20},
    {"Text40OnGrain", 0x01, true, 20, 300, 47, 32},
    {"Text40MaxIn", 0x01, true, 20, 300, 303, 288},
    {"Text40MaxOut", 0x01, true, 20, 300, 310, 300},  // 304, then 300
    {"Mode13Min", 0x13, true, 101, 301, 101, 101},    // 100, then 101
    {"Mode13In", 0x13, true, 101, 301, 103, 102},
    {"Mode13Max", 0x13, true, 101, 301, 301, 300},
    {"Mode13Out", 0x13, true, 101, 301, 400, 301},
    {"NoGrainIn", 0x03, true, 3, 5, 4, 3},  // 0, then 3
    {"NoGrainOut", 0x03, true, 3, 5, 100, 5},
};

class OffGrid : public Driver, public ::testing::WithParamInterface<OffGridCase> {};

// Checks the rule for 04h and then again for motion, each from a fresh starting position.
TEST_P(OffGrid, RoundThenClamp)
{
    const OffGridCase& c = GetParam();
    SetBiosMode(c.Mode);
    Reset();
    if (c.AcrossNotDown)
        LimitsX(c.Least, c.Greatest);
    else
        LimitsY(c.Least, c.Greatest);
    int16_t x = c.AcrossNotDown ? c.In : 0;
    int16_t y = c.AcrossNotDown ? 0 : c.In;
    MoveTo(x, y);
    int16_t got = c.AcrossNotDown ? PosX() : PosY();
    EXPECT_EQ(c.Out, got) << "04h " << c.In << " in " << c.Least << ".." << c.Greatest
                          << ": expected " << c.Out << ", got " << got;
    // Takes the pointer away from where the 04h check left it. The greatest limit is rounded as
    // well, so 180 puts it at 176, and in TextMinRounds the motion must bring it from there back
    // to 20.
    MoveTo(c.AcrossNotDown ? c.Greatest : 0, c.AcrossNotDown ? 0 : c.Greatest);
    VpcPointerMoveTo(x, y);
    got = c.AcrossNotDown ? PosX() : PosY();
    EXPECT_EQ(c.Out, got) << "motion to " << c.In << " in " << c.Least << ".." << c.Greatest
                          << ": expected " << c.Out << ", got " << got;
}

INSTANTIATE_TEST_SUITE_P(, OffGrid, ::testing::ValuesIn(OffGridCases),
                         [](const ::testing::TestParamInfo<OffGridCase>& i) { return std::string(i.param.Name); });

// New limits place the pointer by the same rule at once: clamped onto a
// limit off the grain, and rounded again when wider limits let it go.
TEST_F(Driver, NewLimitsRoundThenClamp)
{
    Reset();
    MoveTo(0, 160);
    // The pointer stands at 160, on the grain but above 155, so setting the limits alone has to
    // move it.
    LimitsY(20, 155);
    EXPECT_EQ(155, PosY()) << "expected the pointer clamped at once onto the limit 155, got " << PosY();
    // 155 now lies inside the limits but off the grain, so it is rounded down to 152, which is 19
    // * 8.
    LimitsY(0, 199);
    EXPECT_EQ(152, PosY()) << "expected the pointer rounded into the wider limits, got " << PosY();
    LimitsY(20, 199);
    MoveTo(0, 0);
    EXPECT_EQ(20, PosY()) << "expected the least limit 20 itself, got " << PosY();
    // The pointer is on the old least limit 20, which rounds to 16 and then clamps up to 100.
    LimitsY(100, 199);
    EXPECT_EQ(100, PosY()) << "expected the pointer moved onto the new least limit 100, got " << PosY();
}

// Limits that hold no multiple of the grain still keep the pointer inside.
TEST_F(Driver, OffGridTextLimitsKeepItInside)
{
    Reset();
    MoveTo(0, 0);
    // No multiple of 8 lies in 3..5. The pointer at 0 is below the range and is lifted to 3.
    LimitsX(3, 5);
    EXPECT_EQ(3, PosX()) << "expected the pointer at the limit 3";
    // 100 rounds to 96, and the clamp then brings it down to 5.
    MoveTo(100, 0);
    EXPECT_EQ(5, PosX()) << "expected the pointer at the limit 5";
}

TEST_F(Driver, LimitsBeyondTheScreenAreKept)
{
    Reset();
    LimitsX(0, 640);  // the library's 80-column text window reaches one cell beyond
    LimitsY(0, 200);
    // 700 rounds to 696 and 300 to 296. Both are still beyond the limits, so the pointer lands on
    // 640 and 200, one unit past what a reset allows.
    MoveTo(700, 300);
    EXPECT_EQ(640, PosX());
    EXPECT_EQ(200, PosY());
}

// [SECTION] Show counter
TEST_F(Driver, ShowCounterNeverExceedsZero)
{
    Reset();
    // The counter goes from -1 to 0 with the first call and stays there for the other two. If it
    // went on to 2, the single Hide below would leave it at 1 and the cursor in view.
    Show();
    Show();
    Show();
    EXPECT_TRUE(Cursor().Visible);
    Hide();
    EXPECT_FALSE(Cursor().Visible) << "expected one 02h to hide after extra 01h calls";
}

// The counter runs -1 after the reset, then 0, -1, -2 and -1, so the last 02h must be undone by a
// second 01h.
TEST_F(Driver, HideHideShowLeavesItHidden)
{
    Reset();
    Show();
    Hide();
    Hide();
    Show();
    EXPECT_FALSE(Cursor().Visible) << "expected hidden at counter -1";
    Show();
    EXPECT_TRUE(Cursor().Visible) << "expected shown at counter 0";
}

TEST_F(Driver, ShowCounterFloorIsMinus32767)
{
    Reset();
    Show();
    // 40000 calls are more than enough to reach the floor, and more than a signed 16-bit counter
    // could hold without wrapping. From -32767, 32766 shows lead to -1, still hidden, and one more
    // leads to 0.
    for (int i = 0; i < 40000; i++) Hide();
    for (int i = 0; i < 32766; i++) Show();
    EXPECT_FALSE(Cursor().Visible) << "expected hidden after 32766 shows from the floor";
    Show();
    EXPECT_TRUE(Cursor().Visible) << "expected shown after 32767 shows from the floor -32767";
}

// [SECTION] Conditional off
TEST_F(Driver, AreaHidesInsideUntilShow)
{
    SetBiosMode(0x12);
    Reset();
    Show();
    // 10h takes the left and top edges in CX and DX and the right and bottom edges in SI and DI.
    // The pointer is already inside, so the cursor must vanish without any motion.
    Call(0x10, 0, 300, 200, 340, 260);  // the centre (320, 240) is inside
    EXPECT_FALSE(Cursor().Visible) << "expected hidden inside the area";
    VpcPointerMoveTo(100, 100);
    EXPECT_TRUE(Cursor().Visible) << "expected shown outside the area";
    VpcPointerMoveTo(340, 260);
    EXPECT_FALSE(Cursor().Visible) << "expected hidden on the area's inclusive corner";
    // The pointer has not moved and the counter goes from 0 to -1 and back to 0. What makes the
    // cursor visible again is therefore the end of the area.
    Hide();
    Show();
    EXPECT_TRUE(Cursor().Visible) << "expected 01h to end the area";
    VpcPointerMoveTo(320, 240);
    EXPECT_TRUE(Cursor().Visible) << "expected the ended area to hide nothing";
}

TEST_F(Driver, AreaLeavesTheCounterAlone)
{
    SetBiosMode(0x12);
    Reset();
    Show();
    // Covers the whole 640 by 480 screen, so the cursor is hidden wherever the pointer stands.
    Call(0x10, 0, 0, 0, 639, 479);
    Show();  // ends the area; the counter stays 0
    Hide();
    EXPECT_FALSE(Cursor().Visible) << "expected one 02h to hide: 10h did not move the counter";
}

TEST_F(Driver, ReversedAreaHidesNothing)
{
    SetBiosMode(0x12);
    Reset();
    Show();
    // Left 340 is greater than right 300, and top 260 greater than bottom 200, so no point is
    // inside. Unlike the limits of 07h and 08h, the edges are not swapped: swapped, they would
    // enclose the centre (320, 240) and hide the cursor.
    Call(0x10, 0, 340, 260, 300, 200);
    EXPECT_TRUE(Cursor().Visible);
}

// [SECTION] Cursor shapes
TEST_F(Driver, CursorTakesMasksAndHotSpot)
{
    SetBiosMode(0x13);
    Reset();
    uint8_t buffer[64];
    // Gives 64 different byte values, because multiplying by the odd number 7 does not repeat
    // within 256. A swapped byte or a shifted row therefore shows up.
    for (int i = 0; i < 64; i++) buffer[i] = (uint8_t)(i * 7 + 1);
    // The hot spot is signed, and -2 puts it left of the 16-pixel shape.
    Call(0x09, IntToWord(-2), 9, 0, 0, 0, buffer);
    VpcDriverCursor c = Cursor();
    EXPECT_EQ(-2, c.HotX);
    EXPECT_EQ(9, c.HotY);
    for (int i = 0; i < 16; i++) {
        // Each row is a word with the low byte first. Row 0 of the screen mask comes from the
        // bytes 01h and 08h and is 0801h. The cursor mask starts 32 bytes in, after the 16 screen
        // rows.
        uint16_t screen = (uint16_t)(buffer[2 * i] | (buffer[2 * i + 1] << 8));
        uint16_t cursor = (uint16_t)(buffer[32 + 2 * i] | (buffer[33 + 2 * i] << 8));
        EXPECT_EQ(screen, c.ScreenMask[i]) << "screen mask row " << i;
        EXPECT_EQ(cursor, c.CursorMask[i]) << "cursor mask row " << i;
    }
}

TEST_F(Driver, TextCursorKinds)
{
    Reset();
    // BX is the kind, and CX and DX are its two words. For INT 33h kind 1 is the hardware cursor,
    // whose words are its first and last scan lines; the driver reports them in the same two
    // fields as the masks of kind 0.
    Call(0x0A, 1, 6, 7);
    VpcDriverCursor c = Cursor();
    EXPECT_EQ(1, c.TextKind);
    EXPECT_EQ(6, c.TextScreenMask);
    EXPECT_EQ(7, c.TextCursorMask);
    Call(0x0A, 0, 0xFFFF, 0x7F00);
    c = Cursor();
    EXPECT_EQ(0, c.TextKind);
    EXPECT_EQ(0xFFFF, c.TextScreenMask);
    EXPECT_EQ(0x7F00, c.TextCursorMask);
    // The words differ from those set before, so a driver that stored them before checking the
    // kind would be caught.
    Call(0x0A, 2, 1, 1);  // no such kind: nothing changes
    c = Cursor();
    EXPECT_EQ(0, c.TextKind);
    EXPECT_EQ(0xFFFF, c.TextScreenMask);
}

struct PlaceCase {
    const char* Name;
    uint8_t     Mode;
    int16_t     X, Y;
    // Compared in text modes only. The graphics rows of the table leave these at 0, and the text
    // rows do the same with the pixels.
    int16_t     Column, Row;     // text
    int16_t     PixelX, PixelY;  // graphics
};

static void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.Name; }

// The expected values are the pointer position divided by the size of a cell or pixel in pointer
// units: 632 / 8 is column 79, 624 / 16 is column 39, and 638 / 2 is pixel 319.
static const PlaceCase PlaceCases[] = {
    {"Text80", 0x03, 632, 192, 79, 24, 0, 0},
    {"Text40", 0x01, 624, 192, 39, 24, 0, 0},
    {"Mode13", 0x13, 638, 199, 0, 0, 319, 199},
    {"Mode04", 0x04, 100, 50, 0, 0, 50, 50},
    {"Mode12", 0x12, 639, 479, 0, 0, 639, 479},
};

class CursorState : public Driver, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(CursorState, GivesCellOrPixel)
{
    const PlaceCase& c = GetParam();
    SetBiosMode(c.Mode);
    Reset();
    MoveTo(c.X, c.Y);
    VpcDriverCursor cur = Cursor();
    // The driver's own flag picks the pair to compare, and the reset above has let it take the
    // mode.
    if (cur.Graphics) {
        EXPECT_EQ(c.PixelX, cur.PixelX) << "expected pixel " << c.PixelX << ", got " << cur.PixelX;
        EXPECT_EQ(c.PixelY, cur.PixelY) << "expected line " << c.PixelY << ", got " << cur.PixelY;
    } else {
        EXPECT_EQ(c.Column, cur.Column) << "expected column " << c.Column << ", got " << cur.Column;
        EXPECT_EQ(c.Row, cur.Row) << "expected row " << c.Row << ", got " << cur.Row;
    }
}

INSTANTIATE_TEST_SUITE_P(, CursorState, ::testing::ValuesIn(PlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.Name); });

// [SECTION] Saved state
TEST_F(Driver, StateSizeIsFixed)
{
    // Callers size their buffer from this answer, so it has to hold after a later mode change too.
    EXPECT_EQ(VpcDriverStateSize, Call(0x15).BX);
    SetBiosMode(0x12);
    Reset();
    EXPECT_EQ(VpcDriverStateSize, Call(0x15).BX) << "expected the same size in every mode";
}

// Sets every part of the state the test can observe to something a reset would not leave, saves
// it, resets, restores it and reads the parts back.
TEST_F(Driver, SaveAndRestoreRoundTrip)
{
    SetBiosMode(0x12);
    Reset();
    uint16_t masks[32];
    // Makes all 32 rows different from each other, so rows restored in the wrong order fail the
    // comparison.
    for (int i = 0; i < 32; i++) masks[i] = (uint16_t)(0xA5A5 ^ (i * 0x0101));
    Call(0x09, 3, 4, 0, 0, 0, masks);
    Call(0x0A, 1, 11, 12);
    LimitsX(10, 400);
    LimitsY(20, 300);
    MoveTo(123, 234);
    Show();
    Hide();
    Hide();  // counter -2
    Call(0x10, 0, 0, 0, 50, 50);

    uint16_t size = Call(0x15).BX;
    uint8_t  buffer[512];
    // The fill value makes a write past the end visible: the byte just after the reported size
    // must still be EEh. The buffer has to stay larger than that size for this check to be valid.
    memset(buffer, 0xEE, sizeof buffer);
    Call(0x16, size, 0, 0, 0, 0, buffer);
    EXPECT_EQ(0xEE, buffer[size]) << "expected 16h to write no more than the size 15h reported";

    // Wipes the state, so that what is found after 17h can have come only from the buffer.
    Reset();
    Call(0x17, size, 0, 0, 0, 0, buffer);

    EXPECT_EQ(123, PosX());
    EXPECT_EQ(234, PosY());
    VpcDriverCursor c = Cursor();
    EXPECT_EQ(3, c.HotX);
    EXPECT_EQ(4, c.HotY);
    // 32 bytes are the 16 rows of one mask. The cursor mask starts at masks + 16, counted in
    // words.
    EXPECT_EQ(0, memcmp(c.ScreenMask, masks, 32)) << "expected the screen mask restored";
    EXPECT_EQ(0, memcmp(c.CursorMask, masks + 16, 32)) << "expected the cursor mask restored";
    EXPECT_EQ(1, c.TextKind);
    EXPECT_EQ(11, c.TextScreenMask);
    EXPECT_EQ(12, c.TextCursorMask);
    // From -2 this call leads to -1, still hidden. A counter left at -1 by the reset would already
    // show the cursor here. The second 01h below reaches 0.
    Show();
    EXPECT_FALSE(Cursor().Visible) << "expected the counter restored to -2";
    VpcPointerMoveTo(30, 40);  // inside the restored area, which the last 01h ended
    Show();
    EXPECT_TRUE(Cursor().Visible);
    // Both targets lie outside the restored limits 10..400 and 20..300, so each move stops at the
    // limits themselves and reveals them.
    MoveTo(0, 0);
    EXPECT_EQ(10, PosX()) << "expected the X limits restored";
    EXPECT_EQ(20, PosY()) << "expected the Y limits restored";
    MoveTo(1000, 1000);
    EXPECT_EQ(400, PosX());
    EXPECT_EQ(300, PosY());
}

TEST_F(Driver, RestoreKeepsAnActiveArea)
{
    SetBiosMode(0x12);
    Reset();
    Show();
    Call(0x10, 0, 0, 0, 639, 479);
    uint8_t buffer[VpcDriverStateSize];
    Call(0x16, VpcDriverStateSize, 0, 0, 0, 0, buffer);
    Reset();
    // Makes the cursor visible before the restore. The saved counter is 0 as well, so the cursor
    // can be hidden afterwards only through the area that came back.
    Show();
    Call(0x17, VpcDriverStateSize, 0, 0, 0, 0, buffer);
    EXPECT_FALSE(Cursor().Visible) << "expected the restored 10h area to hide the cursor";
}

// A buffer shorter than the state, or one that 16h did not fill, is left alone.
TEST_F(Driver, SaveRestoreRefuseBadBuffers)
{
    SetBiosMode(0x12);
    Reset();
    uint8_t buffer[VpcDriverStateSize + 8];
    memset(buffer, 0xEE, sizeof buffer);
    // One byte too few must refuse the save as a whole. Not even the part that would fit is
    // written, which the loop checks byte by byte.
    Call(0x16, VpcDriverStateSize - 1, 0, 0, 0, 0, buffer);
    for (size_t i = 0; i < sizeof buffer; i++)
        ASSERT_EQ(0xEE, buffer[i]) << "expected a short buffer untouched, byte " << i;

    MoveTo(5, 6);
    memset(buffer, 0, sizeof buffer);
    // The size is right here, so the refusal has to rest on the contents: the driver tells a
    // buffer that 16h filled from one that it did not.
    Call(0x17, VpcDriverStateSize, 0, 0, 0, 0, buffer);
    EXPECT_EQ(5, PosX()) << "expected a buffer 16h did not fill to change nothing";
    // Fills the buffer properly with the pointer at (5, 6). From here on the contents are good,
    // and the refusals below come from the size or the missing buffer. Had either call restored
    // anything, X would be back at 5.
    Call(0x16, VpcDriverStateSize, 0, 0, 0, 0, buffer);
    MoveTo(7, 8);
    Call(0x17, VpcDriverStateSize - 1, 0, 0, 0, 0, buffer);
    EXPECT_EQ(7, PosX()) << "expected a size below the state's to change nothing";
    Call(0x17, VpcDriverStateSize, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(7, PosX()) << "expected no buffer to change nothing";
}

// [SECTION] Video mode sets
TEST_F(Driver, ModeSetHidesAndEndsTheArea)
{
    SetBiosMode(0x12);
    Reset();
    Show();
    Show();
    Call(0x10, 0, 0, 0, 10, 10);
    // Stands in for the notice the driver gets from a mode set, without changing the mode bytes.
    VpcDriverVideoModeSet();
    EXPECT_FALSE(Cursor().Visible) << "expected a mode set to hide the cursor";
    // The two shows before the mode set do not add up to a credit: the counter is put to -1, and
    // one call makes it 0.
    Show();
    EXPECT_TRUE(Cursor().Visible) << "expected one 01h after a mode set to show it (counter -1)";
    VpcPointerMoveTo(5, 5);
    EXPECT_TRUE(Cursor().Visible) << "expected the mode set to end the 10h area";
}

TEST_F(Driver, ModeSetTakesGrainKeepsLimits)
{
    SetBiosMode(0x12);
    Reset();
    LimitsY(0, 100);
    // The BIOS bytes have to change before the driver is told, because the new grain and the kind
    // of cursor are expected to follow from them.
    SetBiosMode(0x03);
    VpcDriverVideoModeSet();
    EXPECT_FALSE(Cursor().Graphics) << "expected a text cursor after a mode set to text";
    // Both values lie inside the limits and are only rounded: 13 to 8 and 99 to 96.
    VpcPointerMoveTo(13, 99);
    EXPECT_EQ(8, PosX()) << "expected text granularity after the mode set, got X " << PosX();
    EXPECT_EQ(96, PosY()) << "expected text granularity after the mode set, got Y " << PosY();
    // 300 rounds to 296 and clamps to 100. Limits taken afresh from the text mode, as a reset
    // does, would have let it reach 199.
    VpcPointerMoveTo(13, 300);
    EXPECT_EQ(100, PosY()) << "expected the old limit 100 kept, got greatest Y " << PosY();
}

TEST_F(Driver, SetVideoModeTellsTheDriver)
{
    Reset();
    Show();
    // No call to VpcDriverVideoModeSet appears here: SetVideoMode has to bring the news to the
    // driver by itself.
    SetVideoMode(0x12);
    EXPECT_FALSE(Cursor().Visible) << "expected INT 10h mode 12h to hide the driver's cursor";
    EXPECT_TRUE(Cursor().Graphics);
    // A mode set keeps the old limits, so the reset is needed before Y can go past the 199 of the
    // text screen.
    Reset();
    MoveTo(639, 479);
    EXPECT_EQ(639, PosX());
    EXPECT_EQ(479, PosY()) << "expected reset after the mode set to give 0..479";
}
