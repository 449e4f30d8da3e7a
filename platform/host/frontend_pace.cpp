// frontend_pace.cpp - pacing of the interactive frontends.
#include "platform/host/frontend_pace.h"
#include "platform/host/vpc.h"

#include <time.h>

// Answers, from a monotonic clock and three stored stamps, whether a pass should wait, poll or
// present. After VpcPaceStart only NextFrameUs is moved here; the caller keeps LastInputUs and
// LastPollUs current.
uint64_t VpcClockUs()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000000u + (uint64_t)now.tv_nsec / 1000u;
}

void VpcPaceStart(VpcPacing* pace)
{
    uint64_t now = VpcClockUs();
    pace->LastInputUs = now;
    pace->LastPollUs = 0;
    pace->NextFrameUs = now;
}

bool VpcPaceShouldWait(const VpcPacing* pace, uint64_t now)
{
    return now - pace->LastInputUs >= IdleAfterUs && !VpcKeyWaiting();
}

bool VpcPaceShouldPoll(const VpcPacing* pace, uint64_t now)
{
    return now - pace->LastPollUs >= PollEveryUs;
}

bool VpcPaceFrameDue(VpcPacing* pace, uint64_t now)
{
    if (now < pace->NextFrameUs) return false;
    // Counted from now, not from the missed time, so a late frame brings no burst after it.
    pace->NextFrameUs = now + FrameEveryUs;
    return true;
}
