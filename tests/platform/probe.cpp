// probe.cpp - a small program of the virtual PC for the platform tests.
//
// It takes no arguments, like every program here; PROBE_ACT says what it
// does, PROBE_END how the "chain" act ends. Its two units each put an exit
// procedure on the chain, which report on standard output when they run.
#include "platform/console.h"
#include "platform/heap.h"
#include "platform/int33.h"
#include "platform/runtime.h"
#include "platform/video.h"
#include "platform/bios.h"
#include "platform/host/machine/vpc.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char* Act()
{
    const char* act = std::getenv("PROBE_ACT");
    return act ? act : "";
}
static bool ActIs(const char* name) { return std::strcmp(Act(), name) == 0; }

// [SECTION] Units and their exit procedures
static ExitProcType SavedByA, SavedByB;

static void Report(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

static void ExitA()
{
    ExitProc = SavedByA;
    Report("exit A");
}

static void ExitB()
{
    ExitProc = SavedByB;
    Report("exit B");
    // An exit procedure may end the program itself; the rest of the chain still runs.
    if (const char* end = std::getenv("PROBE_END")) {
        if (std::strcmp(end, "halt-in-exit") == 0) Halt(9);
        // Signals while the chain runs, and a key test that would act on one.
        if (std::strcmp(end, "signal-in-exit") == 0) {
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            KeyPressed();
            Report("exit B went on");
        }
    }
}

static void UnitA()
{
    SavedByA = ExitProc;
    ExitProc = ExitA;
}

static void UnitB()
{
    SavedByB = ExitProc;
    ExitProc = ExitB;
}

const UnitInitProc ProgramUnits[] = {UnitA, UnitB, nullptr};

// [SECTION] Acts
// The signals PROBE_END=sigNAME raises, each followed by key tests.
struct EndSignal {
    const char* End;
    int         Number;
};
static const EndSignal EndSignals[] = {
    {"sigterm", SIGTERM},
    {"sigint", SIGINT},
    {"sighup", SIGHUP},
    {"sigquit", SIGQUIT},
    {"sigusr1", SIGUSR1},
    {"sigusr2", SIGUSR2},
    {"sigpipe", SIGPIPE},
    {"sigalrm", SIGALRM},
    {"sigxcpu", SIGXCPU},
    {"sigvtalrm", SIGVTALRM},
    {"sigprof", SIGPROF},
    {"sigio", SIGIO},
    {"sigstkflt", SIGSTKFLT},
    {"sigpwr", SIGPWR},
    {"sigrtmin", SIGRTMIN},
    {"sigrtmax", SIGRTMAX},
};

// chain: end the way PROBE_END says.
static void ChainAct()
{
    Report("body");
    const char* end = std::getenv("PROBE_END");
    if (!end) return;
    if (!std::strcmp(end, "halt")) Halt(7);
    if (!std::strcmp(end, "heap")) HeapAlloc(65000);
    for (const EndSignal& s : EndSignals) {
        if (std::strcmp(end, s.End) != 0) continue;
        std::raise(s.Number);
        Report("signal noted");
        while (!KeyPressed()) {}
        Report("key pressed");  // never: the key-waiting test ends the program
    }
    if (!std::strcmp(end, "sigxfsz")) {
        std::raise(SIGXFSZ);
        Report("signal ignored");
    }
    // Two signals before the program looks: the first one's code, through the chain.
    if (!std::strcmp(end, "sigterm-twice") || !std::strcmp(end, "sigint-then-sigterm")) {
        std::raise(!std::strcmp(end, "sigterm-twice") ? SIGTERM : SIGINT);
        std::raise(SIGTERM);
        Report("signals noted");
        while (!KeyPressed()) {}
    }
    if (!std::strcmp(end, "signal-in-exit")) {
        std::raise(SIGHUP);
        while (!KeyPressed()) {}
    }
    if (!std::strcmp(end, "sigterm-reading")) {
        std::raise(SIGTERM);
        ReadKey();
        Report("key read");
    }
    if (!std::strcmp(end, "segv")) std::raise(SIGSEGV);
    if (!std::strcmp(end, "fpe")) std::raise(SIGFPE);
}

// write: text on the screen, then wait for keys until q.
static void WriteAct()
{
    ClrScr();
    GotoXY(3, 2);
    TextColor(14);
    WriteString("Hello, probe");
    GotoXY(1, 4);
    WriteString("\x01 \xB0\xB1\xB2 \x10 done\r\n");
    WriteStdoutLine("a line for standard output");
    while (ReadKey() != 'q') {}
}

// keys: every byte ReadKey gives, in hex, until Esc.
static void KeysAct()
{
    for (char c; (c = ReadKey()) != 27;) std::printf("%02X ", (uint8_t)c);
    std::printf("\n");
}

// poll: for each key, the key-waiting tests before it came and the tick
// count then, until Esc.
static void PollAct()
{
    unsigned passes = 0;
    while (true) {
        passes++;
        if (!KeyPressed()) continue;
        uint16_t tick = FarReadWord(BiosPtr(BiosTickLow));
        char     c = ReadKey();
        std::printf("key %02X after %u passes at tick %u\n", (uint8_t)c, passes, (unsigned)tick);
        if (c == 27) return;
        passes = 0;
    }
}

// mouse: the driver's text cursor set to draw an arrow character, shown, then
// keys until q, so a script can move the pointer and dump the screen.
static void MouseAct()
{
    MouseRegs r = {0, 0, 0, 0, 0, 0};
    CallMouseDriver(&r, nullptr);         // reset
    r = {0x0A, 0, 0x0000, 0x0718, 0, 0};  // software cursor: AND 0000h, XOR 0718h (char 18h)
    CallMouseDriver(&r, nullptr);
    r = {0x01, 0, 0, 0, 0, 0};  // show
    CallMouseDriver(&r, nullptr);
    GotoXY(1, 1);
    WriteString("pointer");
    while (ReadKey() != 'q') {}
}

// graphics: mode 12h, then wait for a key.
static void GraphicsAct()
{
    SetVideoMode(0x12);
    ReadKey();
}

// spin: a loop that reads only the mouse (driver function 03h), never the
// keyboard, until a button is down; then the place and the number of reads.
// With PROBE_END=sigterm it raises SIGTERM first, which must end the loop.
static void SpinAct()
{
    MouseRegs r = {0, 0, 0, 0, 0, 0};
    CallMouseDriver(&r, nullptr);  // reset
    const char* end = std::getenv("PROBE_END");
    if (end && !std::strcmp(end, "sigterm")) std::raise(SIGTERM);
    unsigned reads = 0;
    uint16_t startX = 0xFFFF;
    while (true) {
        r = {0x03, 0, 0, 0, 0, 0};
        CallMouseDriver(&r, nullptr);
        reads++;
        if (startX == 0xFFFF) startX = r.CX;
        if (r.CX != startX) {
            std::printf("moved to %u %u after %u reads\n", r.CX, r.DX, reads);
            startX = r.CX;
        }
        if (r.BX) break;
    }
    std::printf("buttons %u at %u %u\n", r.BX, r.CX, r.DX);
}

// tickspin: a loop that reads only the BIOS tick word until it changes.
static void TickSpinAct()
{
    uint16_t first = FarReadWord(BiosPtr(BiosTickLow));
    uint16_t now;
    while ((now = FarReadWord(BiosPtr(BiosTickLow))) == first) {}
    std::printf("tick %u to %u\n", (unsigned)first, (unsigned)now);
}

void ProgramBody()
{
    if (ActIs("spin")) SpinAct();
    else if (ActIs("tickspin")) TickSpinAct();
    else if (ActIs("chain")) ChainAct();
    else if (ActIs("write")) WriteAct();
    else if (ActIs("keys")) KeysAct();
    else if (ActIs("poll")) PollAct();
    else if (ActIs("mouse")) MouseAct();
    else if (ActIs("graphics")) GraphicsAct();
    else if (ActIs("wait")) ReadKey();
}
