// bench.cpp - BENCH.COM: times the graphics library's and the mouse
// library's operations on the adapter it runs on, in PIT clocks.
//
// Index of this file
//   [SECTION] The clock
//   [SECTION] Output
//   [SECTION] Floors
//   [SECTION] The operations
//   [SECTION] Body
//
// Each operation runs over and over until at least two BIOS ticks have gone
// by; one line a figure goes to standard output:
//
//     name|repetitions|PIT clocks|video bytes|port writes
//
// The last two are the floor: the video memory accesses and register writes
// that the operation cannot do without (read off the screen the operation
// leaves, or worked out from the block's bytes; empty where none is given).
// scripts/dos-bench runs this in DOSBox at a fixed cycle count and turns PIT
// clocks (1193182 a second) into cycles.
#ifndef PLATFORM_DOS
#error "the dos benchmark reads the PIT; it is the dos target's"
#endif

#include "eyes/eyepair.h"
#include "eyes/tracking.h"
#include "programs/shared.h"
#include "gmouse/screen.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/ports.h"
#include "platform/heap.h"
#include "platform/random.h"
#include "platform/runtime.h"

const UnitInitProc ProgramUnits[] = {GraphUnitInit, MouseInit, nullptr};

// [SECTION] The clock
// Channel 0 as a rate generator (mode 2) with the BIOS's divisor 65536: the
// tick comes as often as before, and the counter steps down by one each PIT
// clock (in the BIOS's mode 3 it steps by two, twice a period).
// clang-format off
enum {
    PitControl = 0x43, PitCounter0 = 0x40,
    PitRateGenerator = 0x34, PitSquareWave = 0x36, PitLatch0 = 0x00,
    TicksPerRun = 2   // each figure spans at least this many BIOS ticks
};
// clang-format on

static FarPtr Ticks;

static void SetPitMode(uint8_t mode)
{
    asm volatile("cli");
    PortOutByte(PitControl, mode);
    PortOutByte(PitCounter0, 0);
    PortOutByte(PitCounter0, 0);
    asm volatile("sti");
}

// PIT clocks since the tick word was 0: the tick word and the counter read
// again until no tick came between them.
static uint32_t Now()
{
    for (;;) {
        uint16_t before = FarReadWord(Ticks);
        PortOutByte(PitControl, PitLatch0);
        uint16_t count = PortInByte(PitCounter0);
        count = (uint16_t)(count | PortInByte(PitCounter0) << 8);
        if (FarReadWord(Ticks) == before)
            return (uint32_t)before * 65536u + (uint32_t)(uint16_t)(0u - count);
    }
}

// The BIOS keeps its mode 3 when the program ends however it ends.
static ExitProcType SavedExitProc;
static void         RestorePit()
{
    ExitProc = SavedExitProc;
    SetPitMode(PitSquareWave);
}

// [SECTION] Output
static void AppendNumber(char* line, uint32_t value)
{
    char digits[11];
    int  count = 0;
    do {
        digits[count++] = (char)('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    char* at = line + TextLength(line);
    while (count > 0) *at++ = digits[--count];
    *at = 0;
}

struct Floor {
    uint32_t Bytes;  // video memory bytes read or written
    uint32_t Ports;  // register writes
    bool     Known;
};

static void Print(const char* name, uint32_t reps, uint32_t clocks, const Floor& floor)
{
    char line[96];
    line[0] = 0;
    AppendText(line, name);
    AppendText(line, "|");
    AppendNumber(line, reps);
    AppendText(line, "|");
    AppendNumber(line, clocks);
    AppendText(line, "|");
    if (floor.Known) {
        AppendNumber(line, floor.Bytes);
        AppendText(line, "|");
        AppendNumber(line, floor.Ports);
    } else {
        AppendText(line, "|");
    }
    WriteStdoutLine(line);
}

// [SECTION] Floors
static bool    Planar;  // EGA / VGA: four planes behind each byte
static uint8_t Planes;  // bit planes a pixel has (1 on CGA and Hercules)

static const Floor NoFloor = {0, 0, false};

// The floor of drawing the pixels that differ from colour 0 inside columns
// x1..x2 of rows y1..y2 (the screen there was all 0 before): each byte with
// a pixel in it is written once, a byte only partly drawn is read first (the
// latches, or the old byte), and on planar screens each change of the set of
// pixels written in a byte is a bit mask write.
static Floor DrawnFloor(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    Floor floor = {0, 0, true};
    x1 = (int16_t)(x1 & ~7);
    x2 = (int16_t)(x2 | 7);
    if (x2 > GetMaxX()) x2 = GetMaxX();
    uint8_t lastMask = 0xFF;
    for (int16_t y = y1; y <= y2; y++) {
        for (int16_t b = x1; b <= x2; b = (int16_t)(b + 8)) {
            uint8_t mask = 0;
            for (int16_t i = 0; i < 8 && b + i <= x2; i++)
                if (GetPixel((int16_t)(b + i), y) != 0) mask = (uint8_t)(mask | 0x80 >> i);
            if (mask == 0) continue;
            floor.Bytes += mask == 0xFF ? 1 : 2;
            if (Planar && mask != lastMask) {
                floor.Ports++;
                lastMask = mask;
            }
        }
    }
    return floor;
}

// A 16-pixel row starting off a byte boundary covers three bytes, two of
// them in part. Writing a block: every byte of every plane written, the
// part bytes read (latches or old bytes); reading it: every byte of every
// plane read. One map mask or read map write a plane.
static Floor BlockFloor(bool read, bool write, bool combine)
{
    Floor    floor = {0, 0, true};
    uint32_t bytes = 16u * 3u * Planes;
    if (read) floor.Bytes += bytes;
    if (write) floor.Bytes += bytes + (combine ? bytes : 16u * 2u * Planes);
    if (Planar) floor.Ports = (uint32_t)Planes * ((read ? 1 : 0) + (write ? (combine ? 2 : 3) : 0));
    return floor;
}

// [SECTION] The operations
typedef void (*RunProc)(uint16_t i);

// Runs one operation often enough to span TicksPerRun ticks; the clocks
// of the loop itself (the call and the reading of the clock, measured once
// with an operation that does nothing) are taken off.
static uint32_t LoopClocks;  // PIT clocks of LoopReps turns of the loop around nothing
enum { LoopReps = 1024 };

static uint32_t Repeat(RunProc run, uint32_t* reps)
{
    uint32_t start = Now(), elapsed = 0;
    *reps = 0;
    while (elapsed < TicksPerRun * 65536u) {
        run((uint16_t)*reps);
        ++*reps;
        elapsed = Now() - start;
    }
    return elapsed;
}

static void RunNothing(uint16_t) {}

static void MeasureLoop()
{
    uint32_t reps, clocks = Repeat(RunNothing, &reps);
    LoopClocks = clocks * LoopReps / reps;  // below 2^32: clocks spans a few ticks
}

static void Time(const char* name, RunProc run, const Floor& floor)
{
    uint32_t reps, clocks = Repeat(run, &reps);
    uint32_t loop = reps / LoopReps * LoopClocks + reps % LoopReps * LoopClocks / LoopReps;
    Print(name, reps, clocks > loop ? clocks - loop : 0, floor);
}

static uint8_t*      Image;                       // a 16 x 16 image
static const int16_t ImageX = 101, ImageY = 100;  // off a byte boundary, as the cursor mostly is
static char          StatusLine[StatusTextMax + 1];
static int16_t       StatusBarRight;
static EyePair       Pairs[3];

static void ClearScreen()
{
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, GetMaxX(), GetMaxY());
}

static void RunGetImage(uint16_t) { GetImage(ImageX, ImageY, ImageX + 15, ImageY + 15, Image); }
static void RunCopyPut(uint16_t) { PutImage(ImageX, ImageY, Image, CopyPut); }
static void RunXorPut(uint16_t) { PutImage(ImageX, ImageY, Image, XorPut); }
static void RunOrPut(uint16_t) { PutImage(ImageX, ImageY, Image, OrPut); }
static void RunAndPut(uint16_t) { PutImage(ImageX, ImageY, Image, AndPut); }
static void RunNotPut(uint16_t) { PutImage(ImageX, ImageY, Image, NotPut); }

// The cursor between two neighbouring pixels, as a pointer moving slowly.
static void RunCursorMiddle(uint16_t i)
{
    MouseState.MouseX = ToMouseX((int16_t)(GetMaxX() / 2 + (i & 1)));
    DrawSoftCursor();
}

// The places at the screen's edges and corners: Across and Down -1 for the
// first column or row, 1 for the last, 0 for the middle. The pointer is at
// the place on odd turns and one pixel nearer the middle on even ones, so
// that the block sticks out of the screen and its clip changes at every move.
struct EdgePlace {
    const char* Name;
    int8_t      Across, Down;
};
static const EdgePlace EdgePlaces[] = {
    {"left edge", -1, 0},
    {"right edge", 1, 0},
    {"top edge", 0, -1},
    {"bottom edge", 0, 1},
    {"top-left corner", -1, -1},
    {"top-right corner", 1, -1},
    {"bottom-left corner", -1, 1},
    {"bottom-right corner", 1, 1},
};
static const EdgePlace* Place;

static int16_t PlaceCoordinate(int8_t side, int16_t max, uint16_t i)
{
    int16_t in = (int16_t)((i & 1) ? 0 : 1);
    return side < 0 ? in : (side > 0 ? (int16_t)(max - in) : (int16_t)(max / 2));
}
static int16_t PlaceX(uint16_t i) { return ToMouseX(PlaceCoordinate(Place->Across, GetMaxX(), i)); }
static int16_t PlaceY(uint16_t i) { return ToMouseY(PlaceCoordinate(Place->Down, GetMaxY(), i)); }

static void RunCursorAtPlace(uint16_t i)
{
    MouseState.MouseX = PlaceX(i);
    MouseState.MouseY = PlaceY(i);
    DrawSoftCursor();
}

static void RunPollStill(uint16_t) { PollMouse(); }

// The driver event routine as the driver calls it, one event; its queue
// emptied first, so each call appends.
static void RunEventRoutine(uint16_t i)
{
    MouseEvents.Head = MouseEvents.Tail;
    MouseRegs r = {MouseEventMoved, 1, (uint16_t)(i & 511), 100, i, (uint16_t)(i << 1)};
    DosCallMouseEventRoutine(&r);
}

// A poll with eight driver events waiting, all taken.
enum { EventsWaiting = 8 };
static void RunPollEvents(uint16_t)
{
    MouseEvents.Tail = (uint16_t)((MouseEvents.Head + EventsWaiting) & (MouseEventRingSize - 1));
    PollMouse();
    while (TakeDriverEvent()) {}
}

static void RunStatusText(uint16_t) { OutTextXY(4, (int16_t)(GetMaxY() - 9), StatusLine); }
static void RunStatusBar(uint16_t) { Bar(1, (int16_t)(GetMaxY() - 11), StatusBarRight, (int16_t)(GetMaxY() - 1)); }
static void RunCircle(uint16_t) { Circle(320, 100, 30); }
static void RunEyeBall(uint16_t) { FillEllipse(320, 100, (uint16_t)Pairs[2].RadiusX, (uint16_t)Pairs[2].RadiusY); }
static void RunPupil(uint16_t) { FillEllipse(320, 100, (uint16_t)Pairs[2].PupilRadiusX, (uint16_t)Pairs[2].PupilRadiusY); }

// gmouse's arrow key: the pointer one pixel on, the poll that redraws the
// cursor, and the status box refreshed.
static void RunPointerStep(uint16_t i)
{
    int16_t x = (int16_t)(GetMaxX() / 2 + (i & 1));
    SetMousePos(ToMouseX(x), MouseState.MouseY);
    PollMouse();
    ShowStatus();
}

// The same at an edge or a corner (Place).
static void RunPointerStepAtPlace(uint16_t i)
{
    SetMousePos(PlaceX(i), PlaceY(i));
    PollMouse();
    ShowStatus();
}

// "what, place" for each of EdgePlaces, timed with run.
static void TimeAtPlaces(const char* what, RunProc run)
{
    for (const EdgePlace& place : EdgePlaces) {
        char name[48];
        name[0] = 0;
        AppendText(name, what);
        AppendText(name, ", ");
        AppendText(name, place.Name);
        Place = &place;
        run(1);  // the first draw at the place out of the timing
        Time(name, run, NoFloor);
    }
}

// gmouse from InitGraph to its first pass, on the same circles each time.
static int16_t GraphDriver;  // what InitGraph detected
static void    StartGmouse()
{
    int16_t mode = 0;
    // Detection needs the BIOS's mode byte 7 back on a Hercules adapter.
    if (GraphDriver == HercMono) SetHercules(-1);
    GraphDriver = Detect;
    InitGraph(&GraphDriver, &mode, "");
    if (GraphDriver == HercMono) SetHercules(0);
    RandSeed = 0;
    DrawScene();
    MouseState.SoftCursorOn = 1;
    MouseState.CursorColor = 15;
    ResetMouse();
    SetMouseWindow(ToMouseX(0), ToMouseY(0), ToMouseX(GetMaxX()), ToMouseY(GetMaxY()));
    SetMousePos(ToMouseX((int16_t)((uint16_t)GetMaxX() >> 1)), ToMouseY((int16_t)((uint16_t)GetMaxY() >> 1)));
    ShowMouse();
}
static void RunStartGmouse(uint16_t) { StartGmouse(); }

// gmouse's left click on the background, alternating two fill colours so
// that every fill covers the same region again. The seed is the first pixel
// of the second row that is not a circle's.
static int16_t FillX, FillY = 1;
static void    RunFloodFill(uint16_t i)
{
    SetFillStyle(SolidFill, (i & 1) ? 1 : 2);
    FloodFill(FillX, FillY, GetMaxColor());
}

// Every byte of the screen's rows written once, as one string store a bank:
// what a fill of the whole screen cannot do faster.
static uint16_t ScreenSegment, BankBytes, BankStep, Banks;
static void     RunScreenWrite(uint16_t)
{
    for (uint16_t bank = 0; bank < Banks; bank++)
        FarFill(MakeFarPtr(ScreenSegment, (uint16_t)(bank * BankStep)), 0, BankBytes);
}

// One pair of eyes for a tick of eyes: the poll, then the pupils towards a
// pointer that jumps between two far corners (so that they always move).
static int16_t EyePairIndex;
static void    RunEyeTick(uint16_t i)
{
    PollMouse();
    int16_t x = (i & 1) ? GetMaxX() : 0, y = (i & 1) ? GetMaxY() : 0;
    UpdateEyePair(Pairs[EyePairIndex], x, y);
}

// [SECTION] Body
void ProgramBody()
{
    Ticks = BiosPtr(BiosTickLow);
    SavedExitProc = ExitProc;
    ExitProc = RestorePit;
    SetPitMode(PitRateGenerator);
    MeasureLoop();

    Time("gmouse start-up to the first pass", RunStartGmouse, NoFloor);
    if (GraphDriver < 0) {
        WriteStdoutLine("BENCH: graphics did not start");
        Halt(1);
    }
    StartGmouse();
    Planar = GraphDriver != CGA && GraphDriver != HercMono;
    Planes = Planar ? (uint8_t)(GetMaxColor() == 15 ? 4 : (GetMaxColor() == 3 ? 2 : 1)) : 1;
    {
        char line[48] = "screen|";
        AppendNumber(line, (uint32_t)GetMaxX() + 1);
        AppendText(line, "x");
        AppendNumber(line, (uint32_t)GetMaxY() + 1);
        AppendText(line, "|colours|");
        AppendNumber(line, (uint32_t)GetMaxColor() + 1);
        WriteStdoutLine(line);
    }

    // The mouse library on gmouse's screen.
    Time("PollMouse, still mouse", RunPollStill, NoFloor);
    Time("driver event routine, one event", RunEventRoutine, NoFloor);
    Time("PollMouse, 8 driver events taken", RunPollEvents, NoFloor);
    Floor move = BlockFloor(true, true, false), restore = BlockFloor(false, true, false);
    move.Bytes += restore.Bytes;  // and the old place put back
    move.Ports += restore.Ports;
    Time("cursor move, middle", RunCursorMiddle, move);
    // At the edges a shape with its hot spot in the middle, so that the block
    // sticks out of every edge: about half of it off the screen.
    SelectGraphicsCursor(CursorGunSight);
    TimeAtPlaces("cursor move", RunCursorAtPlace);
    SelectGraphicsCursor(CursorArrow);
    HideMouse();
    SetMousePos(ToMouseX((int16_t)(GetMaxX() / 2)), ToMouseY((int16_t)(GetMaxY() / 2)));
    ShowMouse();
    Time("gmouse pointer step", RunPointerStep, NoFloor);
    TimeAtPlaces("gmouse pointer step", RunPointerStepAtPlace);
    HideMouse();

    // Images.
    Image = (uint8_t*)HeapAlloc(ImageSize(0, 0, 15, 15));
    Time("GetImage 16x16", RunGetImage, BlockFloor(true, false, false));
    Time("PutImage 16x16 CopyPut", RunCopyPut, BlockFloor(false, true, false));
    Time("PutImage 16x16 XorPut", RunXorPut, BlockFloor(false, true, true));
    Time("PutImage 16x16 OrPut", RunOrPut, BlockFloor(false, true, true));
    Time("PutImage 16x16 AndPut", RunAndPut, BlockFloor(false, true, true));
    Time("PutImage 16x16 NotPut", RunNotPut, BlockFloor(false, true, false));

    // gmouse's status box: its text at the pointer's start and its bar.
    StatusLine[0] = 0;
    AppendText(StatusLine, "X:320 Y:240 CrtMode:");
    AppendInt(StatusLine, FarReadByte(MouseState.VideoModePtr));
    AppendText(StatusLine, " MouseType:");
    AppendInt(StatusLine, (int16_t)MouseState.ButtonCount);
    AppendText(StatusLine, " Cur:0");
    StatusBarRight = (int16_t)(8 * (TextLength(StatusLine) + 5) - 1);
    ClearScreen();
    SetColor(15);
    RunStatusText(0);
    Time("OutTextXY, gmouse's status", RunStatusText,
         DrawnFloor(4, (int16_t)(GetMaxY() - 9), (int16_t)(4 + 8 * TextLength(StatusLine)), (int16_t)(GetMaxY() - 2)));
    ClearScreen();
    SetFillStyle(SolidFill, 15);
    RunStatusBar(0);
    Floor bar = DrawnFloor(1, (int16_t)(GetMaxY() - 11), StatusBarRight, (int16_t)(GetMaxY() - 1));
    SetFillStyle(SolidFill, 0);
    Time("Bar, gmouse's status box", RunStatusBar, bar);

    // Circles and ellipses: a circle of gmouse's, the biggest eye of eyes and its pupil.
    {
        uint16_t ax, ay;
        GetAspectRatio(&ax, &ay);
        LayOutEyePair(Pairs[2], 320, 100, 30, ax, ay);
    }
    ClearScreen();
    SetColor(15);
    RunCircle(0);
    Time("Circle, radius 30", RunCircle, DrawnFloor(290, 60, 350, 140));
    ClearScreen();
    SetFillStyle(SolidFill, 15);
    RunEyeBall(0);
    Time("FillEllipse, eyes' biggest eye", RunEyeBall,
         DrawnFloor((int16_t)(320 - Pairs[2].RadiusX), (int16_t)(100 - Pairs[2].RadiusY),
                    (int16_t)(320 + Pairs[2].RadiusX), (int16_t)(100 + Pairs[2].RadiusY)));
    ClearScreen();
    RunPupil(0);
    Time("FillEllipse, its pupil", RunPupil,
         DrawnFloor((int16_t)(320 - Pairs[2].PupilRadiusX), (int16_t)(100 - Pairs[2].PupilRadiusY),
                    (int16_t)(320 + Pairs[2].PupilRadiusX), (int16_t)(100 + Pairs[2].PupilRadiusY)));

    // gmouse's scene and a click on its background.
    ClearScreen();
    RandSeed = 0;
    DrawScene();
    FillX = 1;
    while (FillX < GetMaxX() && GetPixel(FillX, FillY) == GetMaxColor()) FillX++;
    Time("FloodFill, gmouse's scene", RunFloodFill, NoFloor);
    if (Planar) {
        ScreenSegment = 0xA000;
        Banks = 1;
        BankStep = 0;
        BankBytes = (uint16_t)((GetMaxY() + 1) * 80);
    } else if (GetMaxX() == 639) {
        ScreenSegment = 0xB800;
        Banks = 2;
        BankStep = 0x2000;
        BankBytes = 100 * 80;
    } else {
        ScreenSegment = 0xB000;
        Banks = 4;
        BankStep = 0x2000;
        BankBytes = 87 * 90;
    }
    Floor screen = {(uint32_t)Banks * BankBytes, 0, true};
    Time("every byte of the screen written once", RunScreenWrite, screen);

    // eyes: one pair's update a tick, each pair, with the driver's cursor.
    ClearScreen();
    MouseState.SoftCursorOn = 0;
    ResetMouse();
    {
        uint8_t eye = (uint8_t)(GetMaxColor() == 15 ? 15 : 1);
        int16_t third = (int16_t)(GetMaxX() / 3), row = (int16_t)(GetMaxY() / 3);
        MakeEyePair(Pairs[0], third, row, 10, Log2, eye, 6 & GetMaxColor(), 9 & GetMaxColor());
        MakeEyePair(Pairs[1], (int16_t)(third * 2), row, 20, Scaled, 0, eye, 14 & GetMaxColor());
        MakeEyePair(Pairs[2], (int16_t)(GetMaxX() / 2), (int16_t)(row * 2), 30, Clipped, 4 & GetMaxColor(), 2 & GetMaxColor(), 0);
    }
    ShowMouse();
    const char* const eyeNames[3] = {"eyes tick, Log2 pair (size 10)", "eyes tick, Scaled pair (size 20)",
                                     "eyes tick, Clipped pair (size 30)"};
    for (EyePairIndex = 0; EyePairIndex < 3; EyePairIndex++)
        Time(eyeNames[EyePairIndex], RunEyeTick, NoFloor);
    HideMouse();
    CloseGraph();
}
