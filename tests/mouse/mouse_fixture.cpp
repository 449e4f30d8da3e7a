// mouse_fixture.cpp - booting, the driver log, the screen and the spy.
//
// Index
//   [SECTION] Driver call log
//   [SECTION] Screen
//   [SECTION] Graphics call spy
//   [SECTION] Fixture
#include "mouse_fixture.h"

#include "platform/heap.h"
#include "platform/runtime.h"

#include <map>

// MouseState is constant data at load, so this copy is taken before main.
const MouseStateRecord LoadTimeState = MouseState;

// Each driver call's function and Busy as it stood then, since
// StartBusyLog (filled by the wrapped CallMouseDriver; off after boot, so
// long runs do not collect it).
static bool        BusyLogOn;
static std::string BusyAtCalls;

// A pending move of MovePointerAtRead: reads to go (0: none), and where to.
static int     ReadsBeforeMove;
static int16_t MoveAtReadX, MoveAtReadY;

void StartMachine(const MachineSetup& setup)
{
    VpcCfg = VpcDefaultConfig;
    VpcCfg.Adapter     = setup.Adapter;
    VpcCfg.TextMode    = setup.TextMode;
    VpcCfg.TextRows    = setup.TextRows;
    VpcCfg.Mouse       = setup.Mouse;
    VpcCfg.ResetStatus = setup.Status;
    VpcCfg.Buttons     = setup.Buttons;
    VpcCfg.Wheel       = setup.Wheel;
    VpcCfg.HeapSize    = setup.HeapSize;
    VpcBoot();
    StartDriverLog();  // from boot on, so a test sees what start-up sent
    BusyLogOn = false;
    ReadsBeforeMove = 0;
    MouseState = LoadTimeState;
    GraphSpy = GraphSpyRecord();
    ExitProc = nullptr;
    GraphUnitInit();
    MouseInit();
}

void RunExitChain()
{
    GraphSpy.On = false;
    while (ExitProc) {
        ExitProcType proc = ExitProc;
        ExitProc = nullptr;
        proc();
    }
}

bool StartGraphics()
{
    int16_t driver = Detect, mode = 0;
    InitGraph(&driver, &mode, MOUSE_TEST_DRIVER_PATH);
    return GraphResult() == grOk;
}

// [SECTION] Driver call log
void StartDriverLog() { VpcDriverLogStart(60000); }

void StartBusyLog()
{
    BusyLogOn = true;
    BusyAtCalls.clear();
}

std::string DriverFunctionsWithBusy() { return BusyAtCalls; }

std::vector<MouseRegs> DriverCalls()
{
    std::vector<MouseRegs> calls;
    for (uint16_t i = 0; i < VpcDriverLogCount(); i++) calls.push_back(VpcDriverLogEntry(i)->In);
    return calls;
}

std::string DriverFunctions()
{
    std::string names;
    static const char hex[] = "0123456789ABCDEF";
    for (const MouseRegs& r : DriverCalls()) {
        if (!names.empty()) names += ' ';
        names += hex[(r.AX >> 4) & 15];
        names += hex[r.AX & 15];
    }
    return names;
}

void MovePointer(int16_t x, int16_t y) { VpcPointerMoveTo(x, y); }

void SetButtons(uint16_t mask)
{
    for (uint8_t b = 0; b < 3; b++) VpcPointerButton(b, (mask >> b) & 1);
}

void MovePointerAtRead(int reads, int16_t x, int16_t y)
{
    ReadsBeforeMove = reads;
    MoveAtReadX = x;
    MoveAtReadY = y;
}

VpcDriverCursor DriverCursor()
{
    VpcDriverCursor c;
    VpcDriverCursorState(&c);
    return c;
}

// [SECTION] Screen
std::vector<uint8_t> ScreenPixels()
{
    return std::vector<uint8_t>(VpcScreen.Pixels, VpcScreen.Pixels + VpcScreen.Width * VpcScreen.Height);
}

void PaintPattern(uint32_t seed)
{
    bool spy = GraphSpy.On;
    GraphSpy.On = false;
    uint32_t s = seed | 1;
    for (int16_t y = 0; y <= GetMaxY(); y++)
        for (int16_t x = 0; x <= GetMaxX(); x++) {
            s = s * 1103515245u + 12345u;
            PutPixel(x, y, (uint16_t)((s >> 16) & GetMaxColor()));
        }
    GraphSpy.On = spy;
}

int32_t DiffOutside(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                    int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int32_t width = VpcScreen.Width, count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) {
        int32_t x = (int32_t)(i % width), y = (int32_t)(i / width);
        bool inside = x1 <= x && x <= x2 && y1 <= y && y <= y2;
        if (!inside && a[i] != b[i]) count++;
    }
    return count + (int32_t)(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

// [SECTION] Graphics call spy
// The test link wraps these symbols (-Wl,--wrap): the library's calls come
// here first, are checked against the screen and go on to the real ones.
GraphSpyRecord GraphSpy;

void ResetGraphSpy()
{
    GraphSpy = GraphSpyRecord();
    GraphSpy.On = true;
}

// Width and height of each image GetImage stored, by buffer.
static std::map<const void*, std::pair<int32_t, int32_t>> ImageExtent;

static void CheckBox(const char* call, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int32_t maxX = GetMaxX(), maxY = GetMaxY();
    bool ok = 0 <= x1 && x1 <= x2 && x2 <= maxX && 0 <= y1 && y1 <= y2 && y2 <= maxY;
    if (ok) return;
    if (GraphSpy.Outside++ == 0)
        GraphSpy.FirstOutside = std::string(call) + " (" + std::to_string(x1) + ", " + std::to_string(y1) +
                                ") - (" + std::to_string(x2) + ", " + std::to_string(y2) + ")";
}

extern "C" {
void __real__Z8GetImagessssPv(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* bitmap);
void __real__Z8PutImagessPKvt(int16_t x, int16_t y, const void* bitmap, uint16_t op);
void __real__Z12PutImagePartssPKvsssst(int16_t x, int16_t y, const void* bitmap, int16_t left, int16_t top,
                                         int16_t right, int16_t bottom, uint16_t op);
void __real__Z8PutPixelsst(int16_t x, int16_t y, uint16_t color);
void* __real__Z9HeapAlloct(uint16_t size);
void __real__Z15CallMouseDriverP9MouseRegsPv(MouseRegs* regs, void* buffer);

void __wrap__Z8GetImagessssPv(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* bitmap)
{
    ImageExtent[bitmap] = std::make_pair((int32_t)x2 - x1 + 1, (int32_t)y2 - y1 + 1);
    if (GraphSpy.On) {
        GraphSpy.GetImages++;
        CheckBox("GetImage", x1, y1, x2, y2);
    }
    __real__Z8GetImagessssPv(x1, y1, x2, y2, bitmap);
}

void __wrap__Z8PutImagessPKvt(int16_t x, int16_t y, const void* bitmap, uint16_t op)
{
    if (GraphSpy.On) {
        GraphSpy.PutImages++;
        auto it = ImageExtent.find(bitmap);
        if (it != ImageExtent.end())
            CheckBox("PutImage", x, y, x + it->second.first - 1, y + it->second.second - 1);
        else
            CheckBox("PutImage of an image not captured while spying", x, y, x, y);
    }
    __real__Z8PutImagessPKvt(x, y, bitmap, op);
}

void __wrap__Z12PutImagePartssPKvsssst(int16_t x, int16_t y, const void* bitmap, int16_t left, int16_t top,
                                       int16_t right, int16_t bottom, uint16_t op)
{
    if (GraphSpy.On) {
        GraphSpy.PutImages++;
        CheckBox("PutImagePart", x, y, (int32_t)x + right - left, (int32_t)y + bottom - top);
    }
    __real__Z12PutImagePartssPKvsssst(x, y, bitmap, left, top, right, bottom, op);
}

void __wrap__Z8PutPixelsst(int16_t x, int16_t y, uint16_t color)
{
    if (GraphSpy.On) {
        GraphSpy.PutPixels++;
        CheckBox("PutPixel", x, y, x, y);
    }
    __real__Z8PutPixelsst(x, y, color);
}

void* __wrap__Z9HeapAlloct(uint16_t size)
{
    if (GraphSpy.On) GraphSpy.HeapAllocs++;
    return __real__Z9HeapAlloct(size);
}

void __wrap__Z15CallMouseDriverP9MouseRegsPv(MouseRegs* regs, void* buffer)
{
    static const char hex[] = "0123456789ABCDEF";
    if (regs->AX == 0x03 && ReadsBeforeMove > 0 && --ReadsBeforeMove == 0) VpcPointerMoveTo(MoveAtReadX, MoveAtReadY);
    if (!BusyLogOn) return __real__Z15CallMouseDriverP9MouseRegsPv(regs, buffer);
    if (!BusyAtCalls.empty()) BusyAtCalls += ' ';
    BusyAtCalls += hex[(regs->AX >> 4) & 15];
    BusyAtCalls += hex[regs->AX & 15];
    BusyAtCalls += MouseState.Busy ? ":1" : ":0";
    __real__Z15CallMouseDriverP9MouseRegsPv(regs, buffer);
}
}

// [SECTION] Fixture
void SoftCursor::SetUp()
{
    Mouse::SetUp();
    ASSERT_TRUE(StartGraphics()) << "expected graphics to start, got an error";
    MouseState.SoftCursorOn = 1;
    MouseState.CursorColor = 15;
    ResetMouse();
    PaintPattern(12345);
}
