// driver_config_test.cpp - the INT 33h vector per VPC_MOUSE, the buttons,
// and the call log and watch.
//
// Index of this file
//   [SECTION] The vector and what a call finds there
//   [SECTION] Buttons
//   [SECTION] Call log
#include "driver_fixture.h"

#include "platform/runtime.h"
#include "platform/vectors.h"

#include <vector>

// [SECTION] The vector and what a call finds there
struct VectorCase {
    const char*  Name;
    VpcMouseKind Mouse;
    uint16_t     Segment, Offset;  // the INT 33h vector after boot
    bool         Driver;           // it points at the driver's entry
};

static void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.Name; }

static const VectorCase VectorCases[] = {
    {"Present", MouseKindPresent, VpcDriverSeg, VpcDriverEntry, true},
    {"Status", MouseKindStatus, VpcDriverSeg, VpcDriverEntry, true},
    {"Iret", MouseKindIret, VpcIretSeg, VpcIretOffset, false},
    {"None", MouseKindNone, 0, 0, false},
};

class Vector : public Driver, public ::testing::WithParamInterface<VectorCase> {};

// The library's detection: the vector is usable only when it is not 0:0 and
// the byte it points at is not CFh.
TEST_P(Vector, BootSetsTheVector)
{
    const VectorCase& c = GetParam();
    MachineSetup      setup;
    setup.Mouse = c.Mouse;
    setup.Status = c.Mouse == MouseKindStatus ? 0 : 0xFFFF;
    Boot(setup);
    FarPtr v = GetIntVec(MouseInterrupt);
    EXPECT_EQ(c.Segment, v.Segment) << "expected segment " << std::hex << c.Segment << ", got " << v.Segment;
    EXPECT_EQ(c.Offset, v.Offset) << "expected offset " << std::hex << c.Offset << ", got " << v.Offset;
    if (!FarIsNull(v)) {
        bool iret = FarReadByte(v) == IretOpcode;
        EXPECT_EQ(!c.Driver, iret) << "expected the byte at the vector to be CFh only without a driver";
    }
}

INSTANTIATE_TEST_SUITE_P(, Vector, ::testing::ValuesIn(VectorCases),
                         [](const ::testing::TestParamInfo<VectorCase>& i) { return std::string(i.param.Name); });

TEST_F(Driver, IretVectorLeavesEveryRegister)
{
    MachineSetup setup;
    setup.Mouse = MouseKindIret;
    Boot(setup);
    VpcDriverLogStart(8);
    const uint16_t functions[] = {0x00, 0x03, 0x15};
    for (uint16_t f : functions) {
        MouseRegs r = Call(f, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555);
        EXPECT_EQ(f, r.AX) << "function " << f << ": expected AX unchanged";
        EXPECT_EQ(0x1111, r.BX);
        EXPECT_EQ(0x2222, r.CX);
        EXPECT_EQ(0x3333, r.DX);
        EXPECT_EQ(0x4444, r.SI);
        EXPECT_EQ(0x5555, r.DI);
    }
    EXPECT_EQ(0, VpcDriverLogCount()) << "expected no call to reach a driver";
}

// A call through 0000:0000 jumps into the vector table: a memory fault.
TEST_F(Driver, NullVectorIsAMemoryFault)
{
    MachineSetup setup;
    setup.Mouse = MouseKindNone;
    Boot(setup);
    EXPECT_EXIT(Reset(), ::testing::ExitedWithCode(RunErrorMemory), "Runtime error 216");
}

// A vector a program pointed somewhere without code faults the same way.
TEST_F(Driver, VectorIntoEmptyMemoryFaults)
{
    SetIntVec(MouseInterrupt, MakeFarPtr(0x9000, 0x0010));
    FarWriteByte(MakeFarPtr(0x9000, 0x0010), 0x00);
    EXPECT_EXIT(Reset(), ::testing::ExitedWithCode(RunErrorMemory), "Runtime error 216");
}

// A program that hooks the vector with an IRET of its own swallows the call.
TEST_F(Driver, VectorToAnIretSwallowsCalls)
{
    FarWriteByte(MakeFarPtr(0x9000, 0x0020), IretOpcode);
    SetIntVec(MouseInterrupt, MakeFarPtr(0x9000, 0x0020));
    MouseRegs r = Call(0x00, 0x1234);
    EXPECT_EQ(0x0000, r.AX);
    EXPECT_EQ(0x1234, r.BX);
}

TEST_F(Driver, StatusZeroStillAnswersTheRest)
{
    MachineSetup setup;
    setup.Mouse = MouseKindStatus;
    setup.Status = 0;
    Boot(setup);
    MouseRegs r = Reset();
    EXPECT_EQ(0, r.AX) << "expected status 0, got " << std::hex << r.AX;
    EXPECT_EQ(2, r.BX) << "expected the button count still, got " << r.BX;
    EXPECT_EQ(320, PosX()) << "expected the rest of the driver to answer as usual";
    EXPECT_EQ(96, PosY());
    EXPECT_EQ(VpcDriverStateSize, Call(0x15).BX);
}

TEST_F(Driver, StatusNAnswersN)
{
    MachineSetup setup;
    setup.Mouse = MouseKindStatus;
    setup.Status = 0x1234;
    Boot(setup);
    EXPECT_EQ(0x1234, Reset().AX);
}

TEST_F(Driver, UnknownFunctionChangesNothing)
{
    const uint16_t functions[] = {0x0B, 0x0C, 0x14, 0x18, 0x24, 0xFFFF};
    for (uint16_t f : functions) {
        MouseRegs r = Call(f, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555);
        EXPECT_EQ(f, r.AX) << "function " << std::hex << f << ": expected AX unchanged";
        EXPECT_EQ(0x1111, r.BX);
        EXPECT_EQ(0x2222, r.CX);
        EXPECT_EQ(0x3333, r.DX);
        EXPECT_EQ(0x4444, r.SI);
        EXPECT_EQ(0x5555, r.DI);
    }
}

// [SECTION] Buttons
struct ButtonCase {
    const char* Name;
    uint8_t     Buttons;     // VPC_BUTTONS
    uint8_t     Pressed[3];  // 1: press that button (left, right, middle)
    uint16_t    Mask;        // what 03h reports
};

static void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.Name; }

static const ButtonCase ButtonCases[] = {
    {"Left", 2, {1, 0, 0}, 1},
    {"Right", 2, {0, 1, 0}, 2},
    {"BothOfTwo", 2, {1, 1, 0}, 3},
    {"MiddleOfTwo", 2, {0, 0, 1}, 0},
    {"MiddleOfThree", 3, {0, 0, 1}, 4},
    {"AllThree", 3, {1, 1, 1}, 7},
};

class Buttons : public Driver, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(Buttons, StateShowsHeld)
{
    const ButtonCase& c = GetParam();
    MachineSetup      setup;
    setup.Buttons = c.Buttons;
    Boot(setup);
    EXPECT_EQ(c.Buttons, Reset().BX) << "expected reset to answer the button count";
    for (uint8_t b = 0; b < 3; b++)
        if (c.Pressed[b]) VpcPointerButton(b, true);
    EXPECT_EQ(c.Mask, Call(0x03).BX) << "expected button mask " << c.Mask;
    for (uint8_t b = 0; b < 3; b++)
        if (c.Pressed[b]) VpcPointerButton(b, false);
    EXPECT_EQ(0, Call(0x03).BX) << "expected every button released";
}

INSTANTIATE_TEST_SUITE_P(, Buttons, ::testing::ValuesIn(ButtonCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.Name); });

TEST_F(Driver, ReleaseOfOneKeepsTheOther)
{
    VpcPointerButton(0, true);
    VpcPointerButton(1, true);
    VpcPointerButton(0, false);
    VpcPointerButton(7, true);  // no such button
    EXPECT_EQ(2, Call(0x03).BX);
}

// [SECTION] Call log
TEST_F(Driver, LogRecordsRegistersInAndOut)
{
    VpcDriverLogStart(4);
    Reset();
    Call(0x04, 0, 100, 50);
    MouseRegs r = Call(0x03, 0, 0xAAAA, 0xBBBB);
    ASSERT_EQ(3, VpcDriverLogCount());
    const VpcDriverCall* reset = VpcDriverLogEntry(0);
    EXPECT_EQ(0x0000, reset->In.AX);
    EXPECT_EQ(0xFFFF, reset->Out.AX);
    EXPECT_EQ(2, reset->Out.BX);
    const VpcDriverCall* move = VpcDriverLogEntry(1);
    EXPECT_EQ(4, move->In.AX);
    EXPECT_EQ(100, move->In.CX);
    EXPECT_EQ(50, move->In.DX);
    const VpcDriverCall* read = VpcDriverLogEntry(2);
    EXPECT_EQ(0xAAAA, read->In.CX);
    EXPECT_EQ(r.CX, read->Out.CX);
    EXPECT_EQ(96, read->Out.CX);
    EXPECT_EQ(48, read->Out.DX);
    EXPECT_EQ(nullptr, VpcDriverLogEntry(3)) << "expected no entry past the count";
}

TEST_F(Driver, LogIsBoundedAndCountsDrops)
{
    VpcDriverLogStart(2);
    for (int i = 0; i < 5; i++) Call(0x03);
    EXPECT_EQ(2, VpcDriverLogCount()) << "expected the log to stop at its capacity";
    EXPECT_EQ(3u, VpcDriverLogDropped()) << "expected three calls dropped";
    VpcDriverLogStart(1);
    EXPECT_EQ(0, VpcDriverLogCount()) << "expected a new start to clear the log";
    EXPECT_EQ(0u, VpcDriverLogDropped());
}

TEST_F(Driver, LogStopsAndBootClearsIt)
{
    VpcDriverLogStart(10);
    Call(0x01);
    VpcDriverLogStop();
    Call(0x02);
    EXPECT_EQ(1, VpcDriverLogCount()) << "expected nothing recorded after stop";
    VpcBoot();
    EXPECT_EQ(0, VpcDriverLogCount()) << "expected boot to clear the log";
    Call(0x01);
    EXPECT_EQ(0, VpcDriverLogCount()) << "expected boot to leave the log off";
}

// What the watch saw: each call's registers as it came, and where the
// pointer was then (the driver has not answered yet).
static std::vector<MouseRegs> Watched;
static std::vector<int16_t>   WatchedX;

static void Watch(const MouseRegs* in)
{
    Watched.push_back(*in);
    VpcDriverCursor c;
    VpcDriverCursorState(&c);
    WatchedX.push_back(c.X);
}

// A move made from the watch at a read is what that read answers: the way
// a test moves the pointer between two reads of one operation.
static void MoveAtRead(const MouseRegs* in)
{
    if (in->AX == 0x03) VpcPointerMoveTo(200, 100);
}

TEST_F(Driver, WatchSeesCallsBeforeTheAnswer)
{
    Watched.clear();
    WatchedX.clear();
    VpcDriverWatchCalls(Watch);
    VpcDriverLogStart(4);
    Call(0x04, 0, 100, 50);
    VpcDriverLogStop();  // watched, logged or not
    Call(0x03, 0, 0xAAAA);
    ASSERT_EQ(2u, Watched.size());
    EXPECT_EQ(4, Watched[0].AX);
    EXPECT_EQ(100, Watched[0].CX);
    EXPECT_EQ(320, WatchedX[0]) << "expected the call seen before the move";
    EXPECT_EQ(3, Watched[1].AX);
    EXPECT_EQ(0xAAAA, Watched[1].CX) << "expected the registers as passed, not the answer";
    EXPECT_EQ(96, WatchedX[1]);

    VpcDriverWatchCalls(MoveAtRead);
    EXPECT_EQ(200, WordToInt(Call(0x03).CX)) << "expected the read to answer the watch's move";
    VpcDriverWatchCalls(Watch);
    VpcBoot();
    Call(0x03);
    EXPECT_EQ(2u, Watched.size()) << "expected boot to drop the watch";
}
