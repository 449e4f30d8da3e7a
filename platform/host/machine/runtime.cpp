// runtime.cpp - the exit chain, Halt, run-time errors and signals.
//
// Index
//   [SECTION] Exit chain
//   [SECTION] Signals
//   [SECTION] The active frontend
#include "platform/host/machine/vpc.h"
#include "platform/host/machine/record.h"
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
static bool RunErrorPending = false;  // write "Runtime error N" after the chain
static bool FrontendStopped = false;  // Stop runs once, however deep the nesting
static bool ChainStarted = false;     // the end has begun: signals no longer start it

// A recording ends first, with the screen as the session last had it
// (the exit procedures may put back a text mode).
[[noreturn]] static void Terminate()
{
    ChainStarted = true;  // from here on a signal waits for the end
    VpcRecordStop();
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
// Every signal that ends a process by default and may come from outside at
// any moment (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE,
// SIGALRM, the real-time ones, ...) only leaves a mark: the program ends
// through the chain at its next pass (passes.cpp: a key test, a wait for a
// key, a driver read or a tick read once the keyboard has been left alone),
// with 128 plus the number of the first signal that came. The handlers stay
// installed, so a second signal is only a mark as well: it neither kills
// the process before the chain has put the terminal back nor changes the
// code, and one that comes while the chain runs waits for it (the chain's
// own key tests do not start it again). SIGXFSZ is ignored: a write past
// the file-size limit then fails as one on a full disk does, and the writer
// says so. A division fault or a memory fault cannot be resumed, so their
// handlers end the program at once with the run-time error; a fault inside
// the exit chain then gets the default action instead of looping.
static volatile sig_atomic_t PendingSignal = 0;  // the first signal to come; 0 none

static const int NotedSignals[] = {
    SIGHUP,
    SIGINT,
    SIGQUIT,
    SIGUSR1,
    SIGUSR2,
    SIGPIPE,
    SIGALRM,
    SIGTERM,
    SIGXCPU,
    SIGVTALRM,
    SIGPROF,
    SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// f for each signal that only leaves a mark.
template <typename F>
static void ForEachNotedSignal(F f)
{
    for (int noted : NotedSignals) f(noted);
#ifdef SIGRTMIN
    for (int rt = SIGRTMIN; rt <= SIGRTMAX; ++rt) f(rt);
#endif
}

static void NoteSignal(int number)
{
    if (!PendingSignal) PendingSignal = number;
}

static void FaultSignal(int number)
{
    RunError(number == SIGFPE ? (uint8_t)RunErrorDivision : (uint8_t)RunErrorMemory);
}

static void Install(int number, void (*handler)(int), int flags)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = flags;
    // Those that only leave a mark hold each other off while one is noted,
    // so the first to come is the one kept.
    sigemptyset(&action.sa_mask);
    ForEachNotedSignal([&action](int noted) { sigaddset(&action.sa_mask, noted); });
    sigaction(number, &action, nullptr);
}

void VpcInstallSignalHandlers()
{
    PendingSignal = 0;
    ChainStarted = false;
    // No SA_RESTART: a blocking wait of a frontend wakes up to see the mark.
    ForEachNotedSignal([](int noted) { Install(noted, NoteSignal, 0); });
    Install(SIGXFSZ, SIG_IGN, 0);
    Install(SIGFPE, FaultSignal, SA_RESETHAND | SA_NODEFER);
    Install(SIGSEGV, FaultSignal, SA_RESETHAND | SA_NODEFER);
    Install(SIGBUS, FaultSignal, SA_RESETHAND | SA_NODEFER);
}

void VpcCheckSignal()
{
    int number = PendingSignal;
    if (number && !ChainStarted) Halt((uint8_t)(128 + number));
}

// [SECTION] The active frontend
const VpcFrontend* VpcActiveFrontend = nullptr;
