// pace.h - when the interactive frontends look for input, present
// a frame and let the host rest.
//
// The programs spin in their loops and test the keyboard on every pass, as
// on a PC. Each test is a pass of the frontend. A program left alone can see
// nothing new until the next timer tick or the next host input: the tick
// word is its only clock. So once a pass finds that nothing changed since
// the last one (the stamp below: no screen change, no key, no move of a
// shown cursor; and no host input) and the program spent less than WorkUs
// of its own between the two, the pass sleeps until the next tick, host
// input, a frame waiting for its slot or a signal. A program that works
// between its key tests, or changes what a pass sees, runs at full speed
// and looks for host input every PollEveryUs.
//
// A frame is presented as soon as the screen changed, when no frame was
// presented in the last FrameEveryUs (so never more than 60 a second); a
// change that comes sooner waits for that moment, and a resting pass wakes
// for it. Only what shows counts as a change of the screen: a key or a
// move of the hidden driver cursor makes no frame check, so it cannot use
// up the slot that the program's redraw after it needs; nor does a check
// whose rendering came out the same as the frame shown (the phase of a
// blink that nothing on the screen follows), which only holds the next
// check off for CheckEveryUs, so that a program that keeps rewriting the
// screen unchanged is not rendered at every pass.
#ifndef PLATFORM_HOST_FRONTENDS_PACE_H
#define PLATFORM_HOST_FRONTENDS_PACE_H

#include "platform/host/frontends/room.h"

#include "platform/host/frontends/fingerprint.h"

#include <stdint.h>

enum {
    PollEveryUs = 1000,    // a busy program: host input is looked at at least this often
    FrameEveryUs = 16667,  // at least this long between two frames presented
    CheckEveryUs = 2000,   // at least this long after a frame check that presented nothing
    WorkUs = 20,           // the program ran this long since its last pass: it is working
    NoWaitFdUs = 2000      // the longest rest when there is no connection to wait on
};

// What a pass can see change: the screen (fingerprint.h), then the
// keyboard buffer. Compared bytewise: VpcTakeStamp clears the padding.
struct VpcStamp {
    VpcScreenFingerprint Screen;
    uint8_t              KeyQueue[BiosKeyBuffer - BiosKeyHead];  // its head and tail (not the screen)
};
void VpcTakeStamp(VpcStamp* stamp);
bool VpcSameStamp(const VpcStamp& a, const VpcStamp& b);   // nothing a pass sees changed
bool VpcSameScreen(const VpcStamp& a, const VpcStamp& b);  // nothing on the screen changed

struct VpcPacing {
    uint64_t LastPollUs;   // clock of the last look at host input
    uint64_t PassEndUs;    // clock when the last pass gave the program control back
    uint64_t LastFrameUs;  // clock of the last frame presented
    uint64_t LastCheckUs;  // clock of the last frame check (presented or not)
    bool     Input;        // host input (key, pointer, window event) since the last pass ended
    bool     FrameWaits;   // a change waits for its frame
    VpcStamp Passed;       // the stamp at the end of the last pass
    VpcStamp Framed;       // the stamp of the screen the last frame check showed
};

// Pacing                                           (clock: monotonic microseconds)
uint64_t VpcClockUs();                                            // the monotonic clock
void     VpcPaceStart(VpcPacing* pace);                           // nothing passed, no frame yet
bool     VpcPaceShouldPoll(const VpcPacing* pace, uint64_t now);  // time to look at host input
bool     VpcPaceWorking(const VpcPacing* pace, uint64_t now);     // the program ran WorkUs or more since the last pass
// The frame check: true when the screen (now) differs from the last frame
// check's, or forced, and a frame may be presented now; a change that must
// wait for its slot is kept (FrameWaits). The caller then renders, presents
// what differs from the window and calls VpcPaceFramed, saying whether
// anything differed (presented).
bool VpcPaceFrameDue(VpcPacing* pace, const VpcStamp& now, bool forced, uint64_t clock);
void VpcPaceFramed(VpcPacing* pace, const VpcStamp& now, uint64_t clock, bool presented);
// The clock a pass that changed nothing rests until: the next tick, or
// sooner the slot of a frame that waits.
uint64_t VpcPaceRestUntil(const VpcPacing* pace);
// Sleeps until the clock reaches untilUs, fd has input, or a signal arrives
// (SIGINT, SIGTERM, SIGHUP end the program through VpcCheckSignal). True
// when fd has input, or may have: with no fd (-1) the rest is at most
// NoWaitFdUs and the caller looks.
bool VpcPaceSleep(int fd, uint64_t untilUs);
void VpcPaceEndPass(VpcPacing* pace, const VpcStamp& now);  // the stamp the next pass compares with

#endif
