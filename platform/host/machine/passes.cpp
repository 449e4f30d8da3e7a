// passes.cpp - the passes of the frontend: where the virtual PC serves
// signals, host input, the clock, frames and the script.
//
// Every key-waiting test is a pass. A loop that never tests the keyboard
// (for (;;) { PollMouse(); ... }) spins on other calls instead: the driver's
// read (function 03h) and reads of the BIOS tick word. These spin calls are
// counted; once a program has made SpinCallsBeforePasses of them without
// testing or reading the keyboard, each further one is a pass, until the
// keyboard is used again. A program that tests the keyboard on every turn
// of its loop makes only a few spin calls between two tests, so its passes
// are its key tests alone, exactly as before spin calls counted.
#include "platform/host/machine/vpc.h"
#include "platform/host/machine/record.h"

enum { SpinCallsBeforePasses = 64 };

struct VpcPassState {
    uint32_t SpinCalls;  // spin calls since the keyboard was last tested or read
    bool     InPass;     // a pass runs: the frontend's own reads are no spin calls
};
static VpcPassState Passes;

// A recorded session ends each pass in the recording (record.h).
static void RunPass(void (*frontendStep)())
{
    Passes.InPass = true;
    VpcCheckSignal();
    if (VpcActiveFrontend) frontendStep();
    VpcRecordPass();
    Passes.InPass = false;
}

static void FrontendPass() { VpcActiveFrontend->Pass(); }
static void FrontendWait() { VpcActiveFrontend->WaitForKey(); }

void VpcKeyTestPass()
{
    Passes.SpinCalls = 0;
    RunPass(FrontendPass);
}

void VpcKeyWaitPass()
{
    Passes.SpinCalls = 0;
    RunPass(FrontendWait);
}

void VpcSpinCall()
{
    if (Passes.InPass) return;
    if (Passes.SpinCalls < SpinCallsBeforePasses) {
        Passes.SpinCalls++;
        return;
    }
    RunPass(FrontendPass);
}

void VpcPassesReset()
{
    Passes.SpinCalls = 0;
    Passes.InPass = false;
}
