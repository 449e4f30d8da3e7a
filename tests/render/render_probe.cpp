// render_probe.cpp - a small program of the virtual PC whose screen the
// snapshot tests look at. RENDER_PROBE says which screen: "text" writes a
// line and shows the driver's default text cursor, "graphics" sets mode 12h
// and shows the driver's default graphics cursor. Then it reads keys until q.
#include "platform/console.h"
#include "platform/int33.h"
#include "platform/runtime.h"
#include "platform/video.h"

#include <cstdlib>
#include <cstring>

const UnitInitProc ProgramUnits[] = {nullptr};

static void Driver(uint16_t ax)
{
    MouseRegs r = {ax, 0, 0, 0, 0, 0};
    CallMouseDriver(&r, nullptr);
}

void ProgramBody()
{
    const char* screen = std::getenv("RENDER_PROBE");
    if (screen && !std::strcmp(screen, "graphics")) {
        SetVideoMode(0x12);
    } else {
        ClrScr();
        WriteString("Snapshot");
    }
    Driver(0x00);  // reset: default cursor of the mode, hidden
    Driver(0x01);  // show
    while (ReadKey() != 'q') {}
}
