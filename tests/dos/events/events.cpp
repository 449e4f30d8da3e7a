// events.cpp - EVENTS.COM: the library's driver event handler against the
// machine's own driver. The command tail picks what it does:
//   (none)  take the handler, poll once, stay busy for eight seconds (the
//           DOSBox test clicks left, moves, clicks right meanwhile), poll
//           again, and write one finding a line:
//             events.installed 1     HandlerInstalled after the reset
//             events.order L+ L- R+ R-   the button events, in order
//             events.one_poll 1      all four taken after the second poll
//             events.places 1        the two presses at their own places
//             events.times 1         each event's time after the one before
//             events.moves 1         at least eight moves to places of their own
//             events.lost 0          DriverEventsLost
//             events.first C B X Y SI DI   the left press's registers, as found
//             events.end ok
//   BREAK, ERROR, END  take the handler and end by Ctrl-Break, run-time
//           error 200 or a normal end.
//   CHECK   before its own reset, ask the driver which handler it holds
//           (14h, then put it back) and write "events.before SSSS:OOOO
//           MASK"; then run for a second with the handler on and end ok.
#ifndef PLATFORM_DOS
#error "EVENTS.COM asks the machine's own driver; it is the dos target's"
#endif

#include "mouse/mouse.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/vectors.h"
#include "platform/dos/dos.h"

static char     Mode[8];
static FarPtr   BeforeHandler;
static uint16_t BeforeMask;

// The mode, and for CHECK the driver's handler before anything of ours.
static void ReadMode()
{
    char     tail[16];
    uint16_t length = DosCommandTail(tail, sizeof tail);
    uint16_t at = 0, n = 0;
    while (at < length && tail[at] == ' ') at++;
    while (at < length && tail[at] != ' ' && n < sizeof Mode - 1) Mode[n++] = tail[at++];
    Mode[n] = 0;
    if (Mode[0] == 'C' && VectorHasHandler(GetIntVec(MouseInterrupt))) {
        MouseRegs r = {0x14, 0, 0, 0, 0, 0};
        uint16_t  es = 0;
        CallMouseDriverEs(&r, &es);
        BeforeHandler = MakeFarPtr(es, r.DX);
        BeforeMask = r.CX;
        MouseRegs back = {0x14, 0, BeforeMask, BeforeHandler.Offset, 0, 0};
        CallMouseDriverEs(&back, &es);
    }
}

const UnitInitProc ProgramUnits[] = {ReadMode, MouseInit, nullptr};

static char  Line[80];
static char* At;

static void Put(const char* text)
{
    while (*text) *At++ = *text++;
}
static void PutHex(uint16_t v)
{
    for (int shift = 12; shift >= 0; shift -= 4) *At++ = "0123456789ABCDEF"[(v >> shift) & 15];
}
static void Start(const char* name)
{
    At = Line;
    Put(name);
    *At++ = ' ';
}
static void End()
{
    *At = 0;
    WriteStdoutLine(Line);
}
static void WriteFlag(const char* name, bool value)
{
    Start(name);
    Put(value ? "1" : "0");
    End();
}

static void WaitTicks(uint16_t ticks)
{
    FarPtr   tickPtr = BiosPtr(BiosTickLow);
    uint16_t start = FarReadWord(tickPtr);
    while ((uint16_t)(FarReadWord(tickPtr) - start) < ticks) {}
}

static bool Same(const char* a, const char* b)
{
    while (*a && *a == *b) a++, b++;
    return *a == *b;
}

static void Watch()
{
    WriteFlag("events.installed", MouseState.HandlerInstalled != 0);
    PollMouse();
    while (TakeDriverEvent()) {}  // what came before the test's input
    WaitTicks(146);               // about eight seconds without a poll
    PollMouse();
    char             order[40];
    uint16_t         length = 0, buttons = 0, moves = 0;
    bool             timesOk = true;
    uint32_t         lastTime = 0;
    int16_t          lastX = -1, lastY = -1, leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    MouseDriverEvent first = {};
    bool             haveFirst = false;
    while (TakeDriverEvent()) {
        const MouseDriverEvent& e = MouseState.DriverEvent;
        if (e.Time < lastTime) timesOk = false;
        lastTime = e.Time;
        if ((e.Condition & MouseEventMoved) && (e.X != lastX || e.Y != lastY)) {
            moves++;
            lastX = e.X, lastY = e.Y;
        }
        static const char* const names[] = {"L+", "L-", "R+", "R-", "M+", "M-"};
        for (int bit = 0; bit < 6; bit++) {
            if (!(e.Condition & (2 << bit)) || length > sizeof order - 4) continue;
            if (length > 0) order[length++] = ' ';
            order[length++] = names[bit][0];
            order[length++] = names[bit][1];
            buttons++;
            if (bit == 0) {
                leftX = e.X, leftY = e.Y;
                if (!haveFirst) first = e, haveFirst = true;
            }
            if (bit == 2) rightX = e.X, rightY = e.Y;
        }
    }
    order[length] = 0;
    Start("events.order");
    Put(order);
    End();
    WriteFlag("events.one_poll", buttons == 4);
    WriteFlag("events.places", leftX != rightX || leftY != rightY);
    WriteFlag("events.times", timesOk);
    WriteFlag("events.moves", moves >= 8);
    WriteFlag("events.lost", MouseState.DriverEventsLost != 0);
    Start("events.first");
    PutHex(first.Condition);
    *At++ = ' ';
    PutHex(first.Buttons);
    *At++ = ' ';
    PutHex((uint16_t)first.X);
    *At++ = ' ';
    PutHex((uint16_t)first.Y);
    *At++ = ' ';
    PutHex((uint16_t)first.MickeysX);
    *At++ = ' ';
    PutHex((uint16_t)first.MickeysY);
    End();
}

void ProgramBody()
{
    MouseState.HandlerOn = 1;
    MouseState.WheelOn = 1;
    ResetMouse();
    if (Same(Mode, "BREAK")) {
        DosRaiseBreak();
        while (!KeyPressed()) {}  // the key test ends it through the exit chain
    } else if (Same(Mode, "ERROR")) {
        RunError(RunErrorDivision);
    } else if (Same(Mode, "END")) {
        return;
    } else if (Same(Mode, "CHECK")) {
        Start("events.before");
        PutHex(BeforeHandler.Segment);
        *At++ = ':';
        PutHex(BeforeHandler.Offset);
        *At++ = ' ';
        PutHex(BeforeMask);
        End();
        for (int i = 0; i < 18; i++) {
            WaitTicks(1);
            PollMouse();
            while (TakeDriverEvent()) {}
        }
    } else {
        Watch();
    }
    Start("events.end");
    Put("ok");
    End();
}
