// pace.cpp - pacing of the interactive frontends.
#include "platform/host/frontends/pace.h"
#include "platform/host/machine/vpc.h"

#include <string.h>
#include <time.h>

// Decides when a frontend pass polls, renders or rests, by comparing stamps of the screen and
// keyboard buffer and measuring intervals on the monotonic clock. VpcPaceStart must run first;
// VpcPaceFrameDue and VpcPaceFramed then share the frame state, and VpcPaceEndPass sets what the
// next pass measures from.
uint64_t VpcClockUs()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000000u + (uint64_t)now.tv_nsec / 1000u;
}

// [SECTION] Stamps
void VpcTakeStamp(VpcStamp* stamp)
{
    memset(stamp, 0, sizeof *stamp);
    VpcTakeScreenFingerprint(&stamp->Screen);
    memcpy(stamp->KeyQueue, VpcMemory + VpcLinear(BiosPtr(BiosKeyHead)), sizeof stamp->KeyQueue);
}

bool VpcSameStamp(const VpcStamp& a, const VpcStamp& b) { return memcmp(&a, &b, sizeof a) == 0; }

bool VpcSameScreen(const VpcStamp& a, const VpcStamp& b) { return memcmp(&a.Screen, &b.Screen, sizeof a.Screen) == 0; }

// [SECTION] Pacing
void VpcPaceStart(VpcPacing* pace)
{
    memset(pace, 0, sizeof *pace);
    pace->PassEndUs = VpcClockUs();
    pace->FrameWaits = true;  // the first frame is due at once
}

bool VpcPaceShouldPoll(const VpcPacing* pace, uint64_t now) { return now - pace->LastPollUs >= PollEveryUs; }

bool VpcPaceWorking(const VpcPacing* pace, uint64_t now) { return now - pace->PassEndUs >= WorkUs; }

bool VpcPaceFrameDue(VpcPacing* pace, const VpcStamp& now, bool forced, uint64_t clock)
{
    // Only ever set here, so a change seen too early stays pending until VpcPaceFramed, even if
    // the screen changes back.
    if (forced || !VpcSameScreen(now, pace->Framed)) pace->FrameWaits = true;
    // A zero clock means none yet, so that limit does not apply.
    return pace->FrameWaits && (pace->LastFrameUs == 0 || clock - pace->LastFrameUs >= FrameEveryUs) &&
           (pace->LastCheckUs == 0 || clock - pace->LastCheckUs >= CheckEveryUs);
}

void VpcPaceFramed(VpcPacing* pace, const VpcStamp& now, uint64_t clock, bool presented)
{
    pace->Framed = now;
    pace->FrameWaits = false;
    pace->LastCheckUs = clock;
    if (presented) pace->LastFrameUs = clock;
}

uint64_t VpcPaceRestUntil(const VpcPacing* pace)
{
    uint64_t until = VpcNextTickUs();
    if (pace->FrameWaits) {
        uint64_t slot = pace->LastFrameUs + FrameEveryUs;
        // The later limit wins, matching VpcPaceFrameDue: a frame at 100000 and a check at 116000
        // give 118000, not 116667.
        if (slot < pace->LastCheckUs + CheckEveryUs) slot = pace->LastCheckUs + CheckEveryUs;
        if (slot < until) until = slot;
    }
    return until;
}

void VpcPaceEndPass(VpcPacing* pace, const VpcStamp& now)
{
    pace->Passed = now;
    pace->Input = false;
    // Read last, so the pass's own time does not count as the program's work.
    pace->PassEndUs = VpcClockUs();
}
