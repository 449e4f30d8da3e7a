// mouse_fixture.cpp - booting, the driver log, the screen and the spy.
//
// Index
//   [SECTION] Driver call log
//   [SECTION] Screen
//   [SECTION] Graphics call spy
//   [SECTION] Fixture
#include "mouse_fixture.h"

#include "graph/state.h"
#include "platform/heap.h"
#include "platform/runtime.h"

// MouseState is constant data at load, so this copy is taken before main.
const MouseStateRecord LoadTimeState = MouseState;

// Each driver call's function and Busy as it stood then, since
// StartBusyLog (filled by the driver's call watch; off after boot, so long
// runs do not collect it).
static bool        BusyLogOn;
static std::string BusyAtCalls;

// A pending move of MovePointerAtRead: reads to go (0: none), and where to.
static int     ReadsBeforeMove;
static int16_t MoveAtReadX, MoveAtReadY;

// Each driver call as it comes: a pending move of MovePointerAtRead, and
// the function and Busy for the busy log.
static void WatchDriverCall(const MouseRegs* in)
{
    static const char hex[] = "0123456789ABCDEF";
    if (in->AX == 0x03 && ReadsBeforeMove > 0 && --ReadsBeforeMove == 0) VpcPointerMoveTo(MoveAtReadX, MoveAtReadY);
    if (!BusyLogOn) return;
    if (!BusyAtCalls.empty()) BusyAtCalls += ' ';
    BusyAtCalls += hex[(in->AX >> 4) & 15];
    BusyAtCalls += hex[in->AX & 15];
    BusyAtCalls += ':';
    BusyAtCalls += (char)('0' + MouseState.Busy);  // a flag: 0 or 1, also within a nested operation
}

// The spy's surface (below): put over the real one, and the place of the
// cursor's saved background forgotten with the machine of before.
static void InstallCountingSurface();
static void ForgetSavedPlace();

void StartMachine(const MachineSetup& setup)
{
    VpcCfg = VpcDefaultConfig;
    VpcCfg.Adapter = setup.Adapter;
    VpcCfg.TextMode = setup.TextMode;
    VpcCfg.TextRows = setup.TextRows;
    VpcCfg.Mouse = setup.Mouse;
    VpcCfg.ResetStatus = setup.Status;
    VpcCfg.Buttons = setup.Buttons;
    VpcCfg.Wheel = setup.Wheel;
    VpcCfg.HeapSize = setup.HeapSize;
    VpcBoot();
    StartDriverLog();  // from boot on, so a test sees what start-up sent
    VpcDriverWatchCalls(WatchDriverCall);
    BusyLogOn = false;
    ReadsBeforeMove = 0;
    ForgetSavedPlace();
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
    if (GraphResult() != grOk) return false;
    InstallCountingSurface();
    return true;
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
    std::string       names;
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
        bool    inside = x1 <= x && x <= x2 && y1 <= y && y <= y2;
        if (!inside && a[i] != b[i]) count++;
    }
    return count + (int32_t)(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

// [SECTION] Graphics call spy
// The spy is a surface over the real one (graph/surface.h): what the
// library's image and pixel calls come to, checked and counted, then
// drawn by the real surface. The graphics library has cut each call to the
// screen by then, so a call that went past an edge shows as one that does
// not cover its image whole (a read) or does not land on the background
// saved last (a put, a pixel).
GraphSpyRecord GraphSpy;

// The screen rectangle of the last read into ImgBack: where the cursor's
// background was saved, which every put and pixel of the cursor lands on.
// Kept with the spy off too, for the puts that follow.
struct SavedPlace {
    bool    Known;
    int32_t X, Y, Width, Height;
};
static SavedPlace     Saved;
static const Surface* RealSurface;
static Surface        CountingSurface;

static void ForgetSavedPlace() { Saved = SavedPlace(); }

void ResetGraphSpy()
{
    GraphSpy = GraphSpyRecord();
    GraphSpy.On = true;
    GraphSpy.HeapAllocsAtReset = VpcHeapAllocations();
}

uint32_t HeapAllocsSinceSpyReset() { return VpcHeapAllocations() - GraphSpy.HeapAllocsAtReset; }

static void NoteOutside(const std::string& what)
{
    if (GraphSpy.Outside++ == 0) GraphSpy.FirstOutside = what;
}

static std::string Box(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return " (" + std::to_string(x) + ", " + std::to_string(y) + ") - (" + std::to_string(x + w - 1) + ", " +
           std::to_string(y + h - 1) + ")";
}

// The library's image that holds the image row at p, or null.
static const uint8_t* LibraryImage(const uint8_t* p)
{
    const MouseStateRecord& m = MouseState;
    for (const void* image : {m.ImgBack, m.ImgScreen, m.ImgCursor}) {
        const uint8_t* start = (const uint8_t*)image;
        if (start && start <= p && p < start + m.ImgSize) return start;
    }
    return nullptr;
}

static int32_t ImageWidth(const uint8_t* image) { return (image[0] | (image[1] << 8)) + 1; }
static int32_t ImageHeight(const uint8_t* image) { return (image[2] | (image[3] << 8)) + 1; }

static bool OnSavedPlace(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return Saved.Known && x == Saved.X && y == Saved.Y && w == Saved.Width && h == Saved.Height;
}

static void SpyReadRows(int16_t y, int16_t rows, int16_t x, int16_t count, uint8_t* image, uint16_t rowBytes,
                        uint16_t start)
{
    const uint8_t* base = LibraryImage(image);
    bool           whole = base && image == base + 4 && start == 0 && count == ImageWidth(base) && rows == ImageHeight(base);
    if (GraphSpy.On) {
        GraphSpy.GetImages++;
        if (!base) NoteOutside("GetImage into an image not the library's" + Box(x, y, count, rows));
        else if (!whole) NoteOutside("GetImage cut to" + Box(x, y, count, rows));
    }
    if (base && base == MouseState.ImgBack) Saved = SavedPlace{whole, x, y, count, rows};
    RealSurface->ReadRows(y, rows, x, count, image, rowBytes, start);
}

static void SpyWriteRows(int16_t y, int16_t rows, int16_t x, int16_t count, const uint8_t* image, uint16_t rowBytes,
                         uint16_t start, uint8_t op)
{
    if (GraphSpy.On) {
        GraphSpy.PutImages++;
        if (!LibraryImage(image)) NoteOutside("PutImage of an image not the library's" + Box(x, y, count, rows));
        else if (!OnSavedPlace(x, y, count, rows)) NoteOutside("PutImage off the saved place, at" + Box(x, y, count, rows));
    }
    RealSurface->WriteRows(y, rows, x, count, image, rowBytes, start, op);
}

static void SpyPutPixel(int16_t x, int16_t y, uint8_t color)
{
    if (GraphSpy.On) {
        GraphSpy.PutPixels++;
        bool inside = Saved.Known && Saved.X <= x && x < Saved.X + Saved.Width && Saved.Y <= y && y < Saved.Y + Saved.Height;
        if (!inside) NoteOutside("PutPixel off the saved place, at" + Box(x, y, 1, 1));
    }
    RealSurface->PutPixel(x, y, color);
}

static void InstallCountingSurface()
{
    RealSurface = Graph.Screen;
    CountingSurface = *RealSurface;
    CountingSurface.ReadRows = SpyReadRows;
    CountingSurface.WriteRows = SpyWriteRows;
    CountingSurface.PutPixel = SpyPutPixel;
    Graph.Screen = &CountingSurface;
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
