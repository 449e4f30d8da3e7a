// boot.cpp - the machine's power-on state, and the BIOS clock.
//
// Index
//   [SECTION] Clock
//   [SECTION] Boot
#include "platform/host/machine/vpc.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/host/machine/record.h"
#include "platform/bios.h"
#include "platform/vectors.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>

// [SECTION] Clock
// The BIOS counts 1193182/65536 ticks a second (about 18.2) and starts again
// at 1800B0h ticks, a day, setting the midnight flag at 0040:0070. In real
// time (sdl, term, web) the count is the time of day at boot plus the real
// time gone by since; under a script it starts at 1 and moves only by
// VpcAdvanceTick. A recorded session keeps the script's time, paced by the
// real clock: from 1, a tick at the end of a pass once the real clock has
// passed one (record.cpp).
enum {
    TicksPerDay = 0x1800B0,
    BiosMidnight = 0x0070  // byte: set when the count passed midnight
};
static const double TicksPerSecond = 1193182.0 / 65536.0;

enum ClockKind {
    ClockScript,   // the tick word moves only by VpcAdvanceTick
    ClockReal,     // it follows the real clock
    ClockRecorded  // it moves by VpcAdvanceTick, as the real clock passes ticks
};
static ClockKind Clock;
static uint32_t  BootTick;  // the count at boot
static timespec  BootTime;  // CLOCK_MONOTONIC at boot
static uint32_t  DaysGone;  // midnights passed since boot

static uint32_t ReadTickCount()
{
    uint32_t a = (uint32_t)BiosSegment * 16 + BiosTickLow;
    return (uint32_t)VpcMemory[a] | ((uint32_t)VpcMemory[a + 1] << 8) |
           ((uint32_t)VpcMemory[a + 2] << 16) | ((uint32_t)VpcMemory[a + 3] << 24);
}

// Straight into memory, not through FarWrite: the clock is no screen change.
static void WriteTickCount(uint32_t count)
{
    uint32_t a = (uint32_t)BiosSegment * 16 + BiosTickLow;
    for (int i = 0; i < 4; i++) VpcMemory[a + i] = (uint8_t)(count >> (8 * i));
}

void VpcAdvanceTick()
{
    uint32_t count = ReadTickCount() + 1;
    if (count >= TicksPerDay) {
        count = 0;
        VpcMemory[BiosSegment * 16 + BiosMidnight] = 1;
    }
    WriteTickCount(count);
}

static double SecondsSinceBoot()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - BootTime.tv_sec) + (double)(now.tv_nsec - BootTime.tv_nsec) / 1e9;
}

uint64_t VpcTicksSinceBoot() { return Clock == ClockScript ? 0 : (uint64_t)(SecondsSinceBoot() * TicksPerSecond); }

void VpcSyncClock()
{
    if (Clock != ClockReal) return;
    uint64_t count = BootTick + VpcTicksSinceBoot();
    uint32_t days = (uint32_t)(count / TicksPerDay);
    if (days != DaysGone) {  // once a midnight, as the timer interrupt does
        DaysGone = days;
        VpcMemory[BiosSegment * 16 + BiosMidnight] = 1;
    }
    WriteTickCount((uint32_t)(count % TicksPerDay));
}

// The count changes when the real time gone by times TicksPerSecond reaches
// the next whole number; two microseconds later it surely has. A recorded
// session's tick that waits for its pass is due now.
uint64_t VpcNextTickUs()
{
    if (Clock == ClockScript) return UINT64_MAX;
    if (Clock == ClockRecorded && VpcRecordTickDue()) return 0;
    double   next = (std::floor(SecondsSinceBoot() * TicksPerSecond) + 1) / TicksPerSecond;
    uint64_t boot = (uint64_t)BootTime.tv_sec * 1000000u + (uint64_t)BootTime.tv_nsec / 1000u;
    return boot + (uint64_t)(next * 1e6) + 2;
}

// One reading of the clock for both halves, so the fraction belongs to the
// tick. A recorded session's is the script's: its replay reads the same.
uint32_t VpcFineTime()
{
    if (Clock != ClockReal) return ReadTickCount() << 16;
    double   ticks = SecondsSinceBoot() * TicksPerSecond;
    uint64_t count = BootTick + (uint64_t)ticks;
    uint16_t fraction = (uint16_t)((ticks - std::floor(ticks)) * 65536.0);
    return ((uint32_t)(count % TicksPerDay) << 16) | fraction;
}

static void StartClock()
{
    Clock = VpcCfg.Display == DisplayHeadless ? ClockScript : (VpcCfg.RecordPath ? ClockRecorded : ClockReal);
    clock_gettime(CLOCK_MONOTONIC, &BootTime);
    if (Clock != ClockReal) {
        WriteTickCount(1);
        return;
    }
    time_t    wall = time(nullptr);
    struct tm local;
    localtime_r(&wall, &local);
    uint32_t sinceMidnight = (uint32_t)(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    BootTick = (uint32_t)(sinceMidnight * TicksPerSecond) % TicksPerDay;
    DaysGone = 0;
    WriteTickCount(BootTick);
}

// [SECTION] Boot
enum {
    BiosEquipment = 0x0010,  // word: installed hardware; bits 4-5 the initial video mode
    BiosMemorySize = 0x0013  // word: KB of conventional memory
};

void VpcBoot()
{
    std::memset(VpcMemory, 0, sizeof VpcMemory);
    std::memset(&VpcScreen, 0, sizeof VpcScreen);

    // Every vector is 0000:0000 but the user timer hook, which a BIOS points
    // at an IRET; the driver sets its own vector.
    VpcMemory[(uint32_t)VpcIretSeg * 16 + VpcIretOffset] = IretOpcode;
    SetIntVec(0x1C, MakeFarPtr(VpcIretSeg, VpcIretOffset));

    uint16_t equipment = VpcCfg.TextMode == VideoModeMonoText ? 0x0030 : (VpcCfg.TextMode == 1 ? 0x0010 : 0x0020);
    FarWriteWord(BiosPtr(BiosEquipment), equipment);
    FarWriteWord(BiosPtr(BiosMemorySize), 640);
    VpcKeyboardReset();
    VpcPassesReset();
    VpcVideoModeReset(VpcCfg.TextMode, VpcCfg.TextRows);
    StartClock();
    VpcHeapReset();
    VpcConsoleReset();
    VpcDriverBoot();
}
