// round.h - the round of the interactive frontends (the window, the
// terminal, the web page): what each pass of the program does there.
//
// A round looks at the host's input when it is due (pace.h), takes the
// stamp, shows the changes, rests when the pass found nothing changed, and
// ends the pass. The pacing, the frame checks, the recording's hold and the
// batching of input are the round's; each frontend brings only its hooks:
// its input, its present and its rest.
//
// Input is handed to the machine in batches, one a look, and a button
// change ends the batch (VpcRoundButton): a click whose press and release
// come in one batch still shows as pressed to the passes in between. In a
// recorded tick's second pass the round does not look at all: the input
// waits in the host's queue (record.h).
#ifndef PLATFORM_HOST_FRONTENDS_ROUND_H
#define PLATFORM_HOST_FRONTENDS_ROUND_H

#include "platform/host/frontends/room.h"

#include "platform/host/frontends/pace.h"

#include <signal.h>
#include <stdint.h>

struct VpcRoundHooks {
    // The frontend's own work at the start of a round (job control); false:
    // no round at all (the window or the terminal is gone). Null: always a round.
    bool (*Begin)();
    // A reason of the frontend's own to look at its input now, besides
    // PollEveryUs (a present that may have read input unseen, an ESC that
    // must become the Esc key in time). Null: none.
    bool (*LookDue)();
    // Takes what the host sent and hands it to the machine, up to the end of
    // a batch, setting VpcRound.Pace.Input for any input. rested: just after
    // a rest, which was the host's turn.
    void (*Look)(uint64_t now, bool rested);
    // Input already taken from the host that the machine can have now (a
    // rest would not wake for it). Null: none.
    bool (*InputWaits)();
    // Renders and presents what differs from what is shown (all of it when
    // whole); true when anything went out.
    bool (*Present)(bool whole);
    // Rests until untilUs, host input or a signal; true when the host may
    // have sent input, to be looked at.
    bool (*Rest)(uint64_t untilUs);
};

struct VpcRoundState {
    const VpcRoundHooks*  Hooks;
    VpcPacing             Pace;           // input, frame and rest timing
    bool                  ButtonChanged;  // the batch of this look has ended (VpcRoundButton)
    volatile sig_atomic_t PresentWhole;   // the next frame check presents the whole screen (a signal may set it)
};
extern VpcRoundState VpcRound;

void VpcRoundStart(const VpcRoundHooks* hooks);  // nothing passed, no frame yet
void VpcRoundShow();                             // a frame check now, outside a pass (a frontend's start)
void VpcRoundPass();                             // VpcFrontend.Pass
void VpcRoundWaitForKey();                       // VpcFrontend.WaitForKey: each round a pass, as under a script
void VpcRoundButton(uint8_t button, bool down);  // a button of the host's pointer: it ends the batch

#endif
