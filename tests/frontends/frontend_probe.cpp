// frontend_probe.cpp - a program of the virtual PC for the frontend tests.
//
// It writes to the file PROBE_LOG "ready" once it runs, then a line for
// every key the frontend types ("key SSCC": the BIOS word in hex), for
// every change of the driver's pointer ("mouse X Y BUTTONS", function 03h)
// and for every turn of the wheel that a read finds ("wheel STEPS", positive
// towards the user; the probe asks for the wheel with 11h after the reset).
// PROBE_MODE picks the video mode first: a BIOS mode number in hex, or
// "herc" for Hercules graphics (with VPC_ADAPTER=herc). It runs until it is
// ended from outside (a closed window, a signal), or with PROBE_FAULT set,
// by the key z: a run-time error (200), as a division by zero would end it.
// With PROBE_MOUSE_ONLY set it never tests the keyboard: its loop only reads
// the mouse, with the driver's cursor shown, as a program of that kind does.
// Its exit procedure adds "exit chain" to the log, however it ends.
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/farptr.h"
#include "platform/int33.h"
#include "platform/runtime.h"
#include "platform/video.h"
#include "platform/host/machine/vpc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static ExitProcType SavedExitProc;

static void ProbeExit()
{
    ExitProc = SavedExitProc;
    const char* path = std::getenv("PROBE_LOG");
    if (std::FILE* log = path ? std::fopen(path, "a") : nullptr) {
        std::fprintf(log, "exit chain\n");
        std::fclose(log);
    }
}

static void ProbeUnit()
{
    SavedExitProc = ExitProc;
    ExitProc = ProbeExit;
}

const UnitInitProc ProgramUnits[] = {ProbeUnit, nullptr};

void ProgramBody()
{
    const char* path = std::getenv("PROBE_LOG");
    std::FILE*  log = path ? std::fopen(path, "w") : nullptr;
    if (!log) {
        std::fprintf(stderr, "frontend_probe: PROBE_LOG must name a file to write\n");
        Halt(2);
    }
    if (const char* mode = std::getenv("PROBE_MODE")) {
        if (std::strcmp(mode, "herc") == 0) {
            SetHerculesGraphics(true);
            FarWriteByte(BiosPtr(BiosVideoMode), 6);  // as SetHercules(0) does: the driver sees page 0 graphics
        } else {
            SetVideoMode((uint8_t)std::strtoul(mode, nullptr, 16));
        }
    }
    MouseRegs regs = {};
    CallMouseDriver(&regs, nullptr);  // reset: the limits of the mode
    regs = {};
    regs.AX = 0x11;  // the wheel: its steps come in BH of 03h
    CallMouseDriver(&regs, nullptr);
    bool mouseOnly = std::getenv("PROBE_MOUSE_ONLY") != nullptr;
    if (mouseOnly) {
        regs = {};
        regs.AX = 1;  // show the driver's cursor
        CallMouseDriver(&regs, nullptr);
    }
    std::fprintf(log, "ready\n");
    std::fflush(log);
    uint16_t lastX = 0xFFFF, lastY = 0xFFFF, lastButtons = 0xFFFF;
    for (;;) {
        if (!mouseOnly && KeyPressed()) {
            uint16_t key = VpcTakeKey();
            std::fprintf(log, "key %04X\n", key);
            std::fflush(log);
            if (LowByte(key) == 'z' && std::getenv("PROBE_FAULT")) RunError(RunErrorDivision);
        }
        std::memset(&regs, 0, sizeof regs);
        regs.AX = 3;
        CallMouseDriver(&regs, nullptr);
        uint16_t buttons = LowByte(regs.BX);
        if (regs.CX != lastX || regs.DX != lastY || buttons != lastButtons) {
            lastX = regs.CX;
            lastY = regs.DX;
            lastButtons = buttons;
            std::fprintf(log, "mouse %u %u %u\n", lastX, lastY, lastButtons);
            std::fflush(log);
        }
        if (HighByte(regs.BX) != 0) {
            std::fprintf(log, "wheel %d\n", (int8_t)HighByte(regs.BX));
            std::fflush(log);
        }
    }
}
