// mouse_fixture.h - a booted virtual PC with the mouse library started, the
// driver's call log, the screen, and a spy on the library's graphics work.
#ifndef TESTS_MOUSE_MOUSE_FIXTURE_H
#define TESTS_MOUSE_MOUSE_FIXTURE_H

#include "mouse/mouse.h"
#include "graph/graph.h"
#include "platform/bios.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// [SECTION] The machine a test boots
// VGA in 80x25 text with a two-button mouse with a wheel unless the test
// says otherwise.
struct MachineSetup {
    uint8_t      Adapter = AdapterVga;
    uint8_t      TextMode = 3;
    uint8_t      TextRows = 25;
    VpcMouseKind Mouse = MouseKindPresent;
    uint16_t     Status = 0xFFFF;
    uint8_t      Buttons = 2;
    bool         Wheel = true;      // the mouse has a wheel (the driver answers 11h)
    uint32_t     HeapSize = 28416;  // what a .COM of this size has left
};

// The record as it was loaded, before any test touched it.
extern const MouseStateRecord LoadTimeState;

// Boots the machine, puts MouseState back to its load-time values, and runs
// the units' start-up as a program does: GraphUnitInit, then MouseInit.
void StartMachine(const MachineSetup& setup);
// Runs the exit chain as the platform does at the end of a program.
void RunExitChain();
// InitGraph with autodetection and the driver files of the build, drawing
// through the spy's surface; true on grOk.
bool StartGraphics();

// [SECTION] Driver call log
void                   StartDriverLog();                   // clear and record
std::vector<MouseRegs> DriverCalls();                      // registers passed, oldest first
std::string            DriverFunctions();                  // "01 03 02", the AX of each call
void                   MovePointer(int16_t x, int16_t y);  // the pointing device, driver units
void                   SetButtons(uint16_t mask);          // press/release to this mask
// The pointer moves to (x, y) just before the driver answers the reads-th
// read (function 03h) from now, as a DOS driver moves it from its interrupt
// between two reads of the library.
void            MovePointerAtRead(int reads, int16_t x, int16_t y);
void            StartBusyLog();             // clear and record Busy at each driver call
std::string     DriverFunctionsWithBusy();  // "02:1 07:1": each call's AX and Busy then
VpcDriverCursor DriverCursor();             // the driver's cursor as the renderer reads it

// [SECTION] Screen
std::vector<uint8_t> ScreenPixels();               // the graphics screen, row by row
void                 PaintPattern(uint32_t seed);  // a pseudo-random picture, every pixel
// Pixels that differ between two screens outside the box x1..x2, y1..y2
// (inclusive; an empty box when x1 > x2).
int32_t DiffOutside(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                    int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// [SECTION] Graphics call spy
// A surface over the real one that StartGraphics installs: the library's
// GetImage, PutImage and PutImagePart, and PutPixel as they reach it, cut to
// the screen by the graphics library. The heap counts its own allocations.
struct GraphSpyRecord {
    bool     On;         // calls are counted and checked
    uint32_t GetImages;  // calls since the last reset
    uint32_t PutImages;  // PutImage and PutImagePart
    uint32_t PutPixels;
    uint32_t HeapAllocsAtReset;  // VpcHeapAllocations at the last reset
    // Calls cut at the screen's edge: a read that does not cover its image
    // whole, a put or a pixel not on the place where the background was
    // saved last, or an image that is not the library's.
    uint32_t    Outside;
    std::string FirstOutside;  // the first such call, for the failure message
};
extern GraphSpyRecord GraphSpy;
void                  ResetGraphSpy();            // zero the counts and switch the spy on
uint32_t              HeapAllocsSinceSpyReset();  // HeapAlloc's blocks since then

// [SECTION] Fixture
class Mouse : public ::testing::Test {
  protected:
    void SetUp() override { StartMachine(MachineSetup()); }
    void TearDown() override { RunExitChain(); }
};

// Graphics (VGA mode 12h, 640 x 480, 16 colours) with the software cursor
// on, reset for the mode and a pattern on the screen; cursor still hidden.
class SoftCursor : public Mouse {
  protected:
    void SetUp() override;
};

#endif
