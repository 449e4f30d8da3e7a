// far_call.cpp - host routines that the machine calls by a far address.
//
// A program on DOS hands a driver the far address of its own code; here
// the code is the host's, so each routine gets an address of its own,
// VpcDriverSeg:FarRoutineBase plus 16 bytes a routine, in the order they
// were first asked for. The addresses hold no bytes: VpcCallFar looks
// them up.
#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include "platform/host/machine/vpc.h"
#include "platform/runtime.h"

enum {
    FarRoutineBase = 0x3400,  // above the driver's entry (mouse_driver.h)
    FarRoutineSlots = 8       // the library's routine and a test's few
};

static VpcFarRoutine Routines[FarRoutineSlots];

FarPtr VpcFarRoutineAddress(VpcFarRoutine routine)
{
    int slot = 0;
    while (slot < FarRoutineSlots && Routines[slot] != nullptr && Routines[slot] != routine) slot++;
    if (slot == FarRoutineSlots) RunError(RunErrorMemory);  // more far routines than any program has
    Routines[slot] = routine;
    return MakeFarPtr(VpcDriverSeg, (uint16_t)(FarRoutineBase + 16 * slot));
}

bool VpcCallFar(FarPtr address, MouseRegs* regs)
{
    uint16_t slot = (uint16_t)((address.Offset - FarRoutineBase) / 16);
    if (address.Segment != VpcDriverSeg || address.Offset < FarRoutineBase || (address.Offset - FarRoutineBase) % 16 != 0 ||
        slot >= FarRoutineSlots || Routines[slot] == nullptr)
        return false;
    Routines[slot](regs);
    return true;
}
