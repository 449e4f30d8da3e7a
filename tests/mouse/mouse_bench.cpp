// mouse_bench.cpp - the costs that programs rely on:
//   PollMouse with a still pointer and the software cursor shown, against
//   the one driver call 03h it makes (goal: at most 2x); the same with the
//   button event queue on, which asks two counters of each button more;
//   with the driver's event handler on, one move through the routine and a
//   poll with eight events waiting (the eight moves included);
//   a software cursor move on the screen, against the four image operations
//   it makes: the old place restored (PutImage CopyPut), the new place saved
//   (GetImage), the mask ANDed and the cursor ORed on (PutImage AndPut,
//   OrPut), all 16 x 16 (goal: at most 1.5x), with no allocation on that path.
// It links the library as a program does, without the tests' call spies.
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/heap.h"
#include "platform/host/machine/mouse_driver.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

static uint8_t Image[4][1024];

static void RunExitChain()
{
    while (ExitProc) {
        ExitProcType proc = ExitProc;
        ExitProc = nullptr;
        proc();
    }
}

static void MovePointer(int16_t x, int16_t y) { VpcPointerMoveTo(x, y); }

// A VGA machine in 640x480 graphics with a patterned screen, the software
// cursor shown at (300, 200).
static void StartSoftCursor()
{
    VpcCfg = VpcDefaultConfig;
    VpcBoot();
    ExitProc = nullptr;
    GraphUnitInit();
    MouseInit();
    int16_t driver = Detect, mode = 0;
    InitGraph(&driver, &mode, MOUSE_TEST_DRIVER_PATH);
    if (GraphResult() != grOk) std::abort();
    uint32_t s = 7;
    for (int16_t y = 0; y <= GetMaxY(); y++)
        for (int16_t x = 0; x <= GetMaxX(); x++) {
            s = s * 1103515245u + 12345u;
            PutPixel(x, y, (uint16_t)((s >> 16) & GetMaxColor()));
        }
    MouseState.SoftCursorOn = 1;
    MouseState.CursorColor = 15;
    ResetMouse();
    SetMouseWindow(0, 0, 639, 479);
    MovePointer(300, 200);
    ShowMouse();
}

static void DriverRead(benchmark::State& state)
{
    StartSoftCursor();
    for (auto _ : state) {
        MouseRegs r = {0x03, 0, 0, 0, 0, 0};
        CallMouseDriver(&r, nullptr);
        benchmark::DoNotOptimize(r);
    }
    RunExitChain();
}
BENCHMARK(DriverRead);

static void PollStill(benchmark::State& state)
{
    StartSoftCursor();
    for (auto _ : state) PollMouse();
    RunExitChain();
}
BENCHMARK(PollStill);

// The same with the event queue and the wheel asked for: the counters of
// both buttons on every poll, a click taken now and then.
static void PollStillWithEvents(benchmark::State& state)
{
    StartSoftCursor();
    MouseState.ButtonEventsOn = 1;
    MouseState.WheelOn = 1;
    ResetMouse();
    ShowMouse();
    uint32_t polls = 0;
    for (auto _ : state) {
        if (++polls % 64 == 0) {
            VpcPointerButton(0, true);
            VpcPointerButton(0, false);
        }
        PollMouse();
        while (TakeButtonEvent()) benchmark::DoNotOptimize(MouseState.ButtonEvent);
    }
    RunExitChain();
}
BENCHMARK(PollStillWithEvents);

// The driver's event handler on: one move handed to the machine, which
// calls the library's routine (the queue taken now and then, so it never
// fills); and a poll with eight such events waiting, all taken.
static void DriverEventMove(benchmark::State& state)
{
    StartSoftCursor();
    MouseState.HandlerOn = 1;
    ResetMouse();
    ShowMouse();
    uint32_t moves = 0;
    for (auto _ : state) {
        MovePointer((int16_t)(300 + (moves & 1)), 200);
        if (++moves % 32 == 0)
            while (TakeDriverEvent()) benchmark::DoNotOptimize(MouseState.DriverEvent);
    }
    RunExitChain();
}
BENCHMARK(DriverEventMove);

static void PollWithDriverEvents(benchmark::State& state)
{
    StartSoftCursor();
    MouseState.HandlerOn = 1;
    ResetMouse();
    ShowMouse();
    for (auto _ : state) {
        for (int16_t i = 0; i < 8; i++) MovePointer((int16_t)(300 + (i & 1)), 200);
        PollMouse();
        while (TakeDriverEvent()) benchmark::DoNotOptimize(MouseState.DriverEvent);
    }
    RunExitChain();
}
BENCHMARK(PollWithDriverEvents);

// The four image operations of a move from one column to the next.
static void ImageCopies(benchmark::State& state)
{
    StartSoftCursor();
    GetImage(100, 100, 115, 115, Image[1]);
    GetImage(120, 100, 135, 115, Image[2]);
    GetImage(300, 200, 315, 215, Image[0]);
    int16_t x = 300;
    for (auto _ : state) {
        PutImage(x, 200, Image[0], CopyPut);
        x = (int16_t)(x == 300 ? 301 : 300);
        GetImage(x, 200, (int16_t)(x + 15), 215, Image[0]);
        PutImage(x, 200, Image[1], AndPut);
        PutImage(x, 200, Image[2], OrPut);
    }
    RunExitChain();
}
BENCHMARK(ImageCopies);

static void SoftCursorMove(benchmark::State& state)
{
    StartSoftCursor();
    MovePointer(301, 200);
    PollMouse();  // builds the images once, inside the screen
    uint32_t freeBefore = HeapMemAvail();
    int16_t  x = 300;
    for (auto _ : state) {
        x = (int16_t)(x == 300 ? 301 : 300);
        MovePointer(x, 200);
        PollMouse();
    }
    if (HeapMemAvail() != freeBefore) state.SkipWithError("the move path allocated heap memory");
    RunExitChain();
}
BENCHMARK(SoftCursorMove);

// The draw alone, without the two driver reads of the poll and its show.
static void DrawSoftCursorMove(benchmark::State& state)
{
    StartSoftCursor();
    MovePointer(301, 200);
    PollMouse();
    uint32_t freeBefore = HeapMemAvail();
    for (auto _ : state) {
        MouseState.MouseX = (int16_t)(MouseState.MouseX == 300 ? 301 : 300);
        DrawSoftCursor();
    }
    if (HeapMemAvail() != freeBefore) state.SkipWithError("the draw allocated heap memory");
    RunExitChain();
}
BENCHMARK(DrawSoftCursorMove);

BENCHMARK_MAIN();
