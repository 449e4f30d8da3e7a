// round.cpp - the round of the interactive frontends (round.h).
#include "platform/host/frontends/round.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/host/machine/record.h"

VpcRoundState VpcRound;

void VpcRoundStart(const VpcRoundHooks* hooks)
{
    VpcRound.Hooks = hooks;
    VpcRound.ButtonChanged = false;
    VpcRound.PresentWhole = 0;
    VpcPaceStart(&VpcRound.Pace);
}

void VpcRoundButton(uint8_t button, bool down)
{
    VpcPointerButton(button, down);
    VpcRound.ButtonChanged = true;
}

// A look at the host's input starts a batch. The clock is read again after
// it: the web page's look is the browser's turn, which takes a while.
static uint64_t Look(uint64_t now, bool rested)
{
    if (VpcRecordHoldsInput()) return now;
    VpcRound.ButtonChanged = false;
    VpcRound.Hooks->Look(now, rested);
    now = VpcClockUs();
    VpcRound.Pace.LastPollUs = now;
    return now;
}

static bool LookDue() { return VpcRound.Hooks->LookDue && VpcRound.Hooks->LookDue(); }

// The frame check, on the stamp just taken.
static void ShowChanges(const VpcStamp& stamp, uint64_t now)
{
    bool whole = VpcRound.PresentWhole != 0;
    if (!VpcPaceFrameDue(&VpcRound.Pace, stamp, whole, now)) return;
    VpcRound.PresentWhole = 0;  // before the present: a signal during it asks for the next one
    bool presented = VpcRound.Hooks->Present(whole);
    VpcPaceFramed(&VpcRound.Pace, stamp, now, presented);
}

void VpcRoundShow()
{
    VpcStamp stamp;
    VpcTakeStamp(&stamp);
    ShowChanges(stamp, VpcClockUs());
}

// Input is looked at every PollEveryUs while the program runs, and when the
// frontend has a reason of its own. A round that finds nothing changed since
// the last pass, no input come and none waiting, rests (pace.h): while a key
// is being read every round may rest.
static void Round(bool readingKey)
{
    const VpcRoundHooks& hooks = *VpcRound.Hooks;
    VpcPacing&           pace = VpcRound.Pace;
    if (hooks.Begin && !hooks.Begin()) return;
    uint64_t now = VpcClockUs();
    bool     working = !readingKey && VpcPaceWorking(&pace, now);
    if (VpcPaceShouldPoll(&pace, now) || LookDue()) now = Look(now, false);
    VpcStamp stamp;
    VpcTakeStamp(&stamp);
    ShowChanges(stamp, now);
    bool rest = !working && !pace.Input && (readingKey || VpcSameStamp(stamp, pace.Passed));
    if (rest && LookDue()) {
        now = Look(now, false);
        rest = !pace.Input;
    }
    if (rest && !(hooks.InputWaits && hooks.InputWaits())) {
        bool arrived = hooks.Rest(VpcPaceRestUntil(&pace));
        now = VpcClockUs();
        pace.LastPollUs = now;  // a quiet rest was a look at the input
        if (arrived) now = Look(now, true);
        VpcTakeStamp(&stamp);
        ShowChanges(stamp, now);
    }
    VpcPaceEndPass(&pace, stamp);
}

void VpcRoundPass() { Round(false); }

void VpcRoundWaitForKey() { Round(true); }
