// frontend_pace.h - when the interactive frontends look for input, present
// a frame and let the host rest.
//
// The programs spin in their loops and test the keyboard on every pass, as
// on a PC. Each test is a pass of the frontend. While the user acts (input
// within the last IdleAfterUs) or a key is queued, passes run at full speed
// and only look for host input every PollEveryUs; once the machine has been
// left alone, each pass waits for host input for at most WaitUs, so an idle
// program costs the host next to nothing and input is still seen within
// two milliseconds. Frames are presented at most every FrameEveryUs and
// only when the screen changed.
#ifndef PLATFORM_HOST_FRONTEND_PACE_H
#define PLATFORM_HOST_FRONTEND_PACE_H

#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include <stdint.h>

enum {
    PollEveryUs   = 1000,    // host input is looked at at least this often
    FrameEveryUs  = 16667,   // at most 60 frames a second
    IdleAfterUs   = 100000,  // no input for this long: passes start to wait
    WaitUs        = 2000,    // the longest wait of one pass
    KeyReadWaitUs = 5000     // the longest wait of one round while a key is being read
};

struct VpcPacing {
    uint64_t LastInputUs;   // clock of the last host input (key, pointer, window event)
    uint64_t LastPollUs;    // clock of the last look at host input
    uint64_t NextFrameUs;   // clock before which no frame is presented
};

// Pacing                                           (clock: monotonic microseconds)
uint64_t VpcClockUs();                              // the monotonic clock
void     VpcPaceStart(VpcPacing* pace);             // input just now, a frame due at once
bool     VpcPaceShouldWait(const VpcPacing* pace, uint64_t now); // left alone and no key queued
bool     VpcPaceShouldPoll(const VpcPacing* pace, uint64_t now); // time to look at host input
bool     VpcPaceFrameDue(VpcPacing* pace, uint64_t now);         // time for a frame; books the next one

#endif
