// runtime.cpp - the exit chain, Halt, run-time errors and signals.
//
// Index
//   [SECTION] Exit chain
//   [SECTION] Signals
//   [SECTION] Frontend choice
#include "platform/host/vpc.h"
#include "platform/runtime.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

ExitProcType ExitProc = nullptr;
uint8_t      ExitCode = 0;

// [SECTION] Exit chain
// A Halt or RunError made by an exit procedure sets the code and goes on with
// the rest of the chain, as the Turbo Pascal run time does; a Halt there also
// drops a run-time error message still to be written.
static bool RunErrorPending = false;   // write "Runtime error N" after the chain
static bool FrontendStopped = false;   // Stop runs once, however deep the nesting

[[noreturn]] static void Terminate()
{
    while (ExitProc) {
        ExitProcType proc = ExitProc;
        ExitProc = nullptr;
        proc();
    }
    if (RunErrorPending) std::fprintf(stderr, "Runtime error %u\n", (unsigned)ExitCode);
    if (VpcActiveFrontend && !FrontendStopped) {
        FrontendStopped = true;
        VpcActiveFrontend->Stop();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(ExitCode);
}

void Halt(uint8_t code)
{
    ExitCode = code;
    RunErrorPending = false;
    Terminate();
}

void RunError(uint8_t code)
{
    ExitCode = code;
    RunErrorPending = true;
    Terminate();
}

// [SECTION] Signals
// SIGINT, SIGTERM and SIGHUP only leave a mark: the program ends through the
// chain at its next pass (passes.cpp: a key test, a wait for a key, a driver
// read or a tick read once the keyboard has been left alone). Their
// handlers go back to the default on the first delivery, so a second signal
// ends a program that makes none of these calls. A division fault or a
// memory fault cannot be resumed, so their handlers end the program at once
// with the run-time error; a fault inside the exit chain then gets the
// default action instead of looping.
static volatile sig_atomic_t PendingSignal = 0;

static void NoteSignal(int number) { PendingSignal = number; }

static void FaultSignal(int number)
{
    RunError(number == SIGFPE ? (uint8_t)RunErrorDivision : (uint8_t)RunErrorMemory);
}

static void Install(int number, void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
}

void VpcInstallSignalHandlers()
{
    PendingSignal = 0;
    Install(SIGINT, NoteSignal);
    Install(SIGTERM, NoteSignal);
    Install(SIGHUP, NoteSignal);
    Install(SIGFPE, FaultSignal);
    Install(SIGSEGV, FaultSignal);
    Install(SIGBUS, FaultSignal);
}

void VpcCheckSignal()
{
    int number = PendingSignal;
    if (number) {
        PendingSignal = 0;
        Halt((uint8_t)(128 + number));
    }
}

// [SECTION] Frontend choice
const VpcFrontend* VpcActiveFrontend = nullptr;

const VpcFrontend* VpcFrontendFor(VpcDisplayKind display)
{
    switch (display) {
    case DisplaySdl:      return &VpcSdlFrontend;
    case DisplayTerm:     return &VpcTermFrontend;
    case DisplayHeadless: return &VpcHeadlessFrontend;
    }
    return &VpcHeadlessFrontend;
}
