// driver_fixture.cpp - boots the virtual PC for each driver test.
#include "driver_fixture.h"

#include "platform/bios.h"

void Driver::Boot(const MachineSetup& setup)
{
    // Starting from the defaults keeps one test's settings out of the next. The configuration must
    // be complete before VpcBoot.
    VpcCfg = VpcDefaultConfig;
    VpcCfg.Adapter = setup.Adapter;
    VpcCfg.TextMode = setup.TextMode;
    VpcCfg.Mouse = setup.Mouse;
    VpcCfg.ResetStatus = setup.Status;
    VpcCfg.Buttons = setup.Buttons;
    VpcCfg.Wheel = setup.Wheel;
    VpcCfg.HeapSize = 32768;
    VpcBoot();
}

// Writes the BIOS bytes and nothing else, so a test follows it with Reset or VpcDriverVideoModeSet
// before it expects the new mode's behaviour.
void Driver::SetBiosMode(uint8_t mode, uint8_t rows)
{
    FarWriteByte(BiosPtr(BiosVideoMode), mode);
    FarWriteWord(BiosPtr(BiosColumns), (mode == 0 || mode == 1 || mode == 4 || mode == 5 || mode == 0x0D || mode == 0x13) ? 40 : 80);
    FarWriteByte(BiosPtr(BiosRowsMinusOne), (uint8_t)(rows - 1));
}

MouseRegs Driver::Call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t si, uint16_t di, void* buffer)
{
    // The driver answers in the same registers, so r holds the input before the call and the
    // output after it.
    MouseRegs r = {ax, bx, cx, dx, si, di};
    CallMouseDriver(&r, buffer);
    return r;
}

VpcDriverCursor Driver::Cursor()
{
    VpcDriverCursor c;
    VpcDriverCursorState(&c);
    return c;
}
