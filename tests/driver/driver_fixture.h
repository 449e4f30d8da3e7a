// driver_fixture.h - a booted virtual PC and short ways to call its driver.
#ifndef TESTS_DRIVER_DRIVER_FIXTURE_H
#define TESTS_DRIVER_DRIVER_FIXTURE_H

#include "platform/host/machine/mouse_driver.h"
#include "platform/video.h"

#include <gtest/gtest.h>

// The machine a test boots: VGA in 80x25 text with a two-button mouse with
// a wheel unless the test says otherwise.
struct MachineSetup {
    uint8_t      Adapter = AdapterVga;
    uint8_t      TextMode = 3;
    VpcMouseKind Mouse = MouseKindPresent;
    uint16_t     Status = 0xFFFF;
    uint8_t      Buttons = 2;
    bool         Wheel = true;
};

class Driver : public ::testing::Test {
  protected:
    void SetUp() override { Boot(MachineSetup()); }

    static void            Boot(const MachineSetup& setup);               // VpcCfg from setup, then VpcBoot
    static void            SetBiosMode(uint8_t mode, uint8_t rows = 25);  // mode byte, columns and rows as a mode set leaves them
    static MouseRegs       Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                                uint16_t si = 0, uint16_t di = 0, void* buffer = nullptr);
    static MouseRegs       Reset() { return Call(0x00); }
    static void            Show() { Call(0x01); }
    static void            Hide() { Call(0x02); }
    static void            MoveTo(int16_t x, int16_t y) { Call(0x04, 0, IntToWord(x), IntToWord(y)); }
    static void            LimitsX(int16_t a, int16_t b) { Call(0x07, 0, IntToWord(a), IntToWord(b)); }
    static void            LimitsY(int16_t a, int16_t b) { Call(0x08, 0, IntToWord(a), IntToWord(b)); }
    static VpcDriverCursor Cursor();
    static int16_t         PosX() { return WordToInt(Call(0x03).CX); }
    static int16_t         PosY() { return WordToInt(Call(0x03).DX); }
    static MouseRegs       Presses(uint16_t button) { return Call(0x05, button); }
    static MouseRegs       Releases(uint16_t button) { return Call(0x06, button); }
};

#endif
