// memory.cpp - the emulated megabyte, far pointers into it, and the
// interrupt vector table at 0000:0000 as DOS's get/set vector reach it.
#include "platform/host/machine/vpc.h"
#include "platform/bios.h"
#include "platform/vectors.h"

uint8_t VpcMemory[VpcMemorySize];

// The BIOS tick word, its high word and the midnight flag after them
// (0040:006C..0070): reading them in real time brings them up to date first,
// as the timer interrupt would have done meanwhile. This is the clock's one
// way in; nothing else needs to call VpcSyncClock before it reads the time.
// A loop that waits on the clock alone moves the frontend on from here too
// (a spin call, passes.cpp), so under a script its ticks come.
static inline void SyncIfTick(uint32_t linear)
{
    const uint32_t tick = VpcLinear(BiosPtr(BiosTickLow));
    if (linear >= tick && linear <= tick + 4) {
        VpcSpinCall();
        VpcSyncClock();
    }
}

// [SECTION] Far pointers
// The highest address a far pointer reaches is FFFF:FFFF = 10FFEFh, and a word
// there ends at 10FFF0h, so VpcMemorySize covers every access without a check.
uint8_t FarReadByte(FarPtr p)
{
    uint32_t a = VpcLinear(p);
    SyncIfTick(a);
    return VpcMemory[a];
}

uint16_t FarReadWord(FarPtr p)
{
    uint32_t a = VpcLinear(p);
    SyncIfTick(a);
    return (uint16_t)(VpcMemory[a] | (VpcMemory[a + 1] << 8));
}

void FarWriteByte(FarPtr p, uint8_t value)
{
    uint32_t a = VpcLinear(p);
    VpcMemory[a] = value;
    VpcNoteMemoryWrite(a, 1);
}

void FarWriteWord(FarPtr p, uint16_t value)
{
    uint32_t a = VpcLinear(p);
    VpcMemory[a] = (uint8_t)value;
    VpcMemory[a + 1] = (uint8_t)(value >> 8);
    VpcNoteMemoryWrite(a, 2);
}

// [SECTION] Interrupt vectors
// Vector N is the offset word at 4*N and the segment word at 4*N+2.
FarPtr GetIntVec(uint8_t number)
{
    FarPtr at = MakeFarPtr(0, (uint16_t)(number * 4));
    return MakeFarPtr(FarReadWord(FarAdd(at, 2)), FarReadWord(at));
}

void SetIntVec(uint8_t number, FarPtr handler)
{
    FarPtr at = MakeFarPtr(0, (uint16_t)(number * 4));
    FarWriteWord(at, handler.Offset);
    FarWriteWord(FarAdd(at, 2), handler.Segment);
}

// [SECTION] Screen changes
// A write into video memory (A000:0000 up to the end of the text pages)
// counts as a change of the screen, so frontends that redraw on change see it.
void VpcNoteMemoryWrite(uint32_t linear, uint16_t bytes)
{
    if (linear + bytes > (uint32_t)VideoSegmentPlanar << 4 && linear < 0xC0000) VpcScreen.Changes++;
}
