// clicks.cpp - CLICKS.COM: the library's button event queue against the
// machine's own driver. It asks for the queue and the wheel, polls about
// once a second (so a quick click falls between two polls) until four
// presses and releases have come or half a minute has gone, and writes one
// finding a line:
//   clicks.wheel 0|1         WheelPresent after the reset
//   clicks.events L+L- R+ R- the events, those of one poll run together
//   clicks.in_place 1        the first press and the next release at one place
//   clicks.lost 0            EventsLost
//   clicks.end ok
// The DOSBox test clicks into DOSBox's window; on the virtual PC a script does.
#include "mouse/mouse.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/runtime.h"

const UnitInitProc ProgramUnits[] = {MouseInit, nullptr};

enum {
    TicksBetweenPolls = 18,  // about a second
    TicksAtMost = 546,       // about half a minute
    EventsWanted = 4
};

static char Line[80];

static void WriteFinding(const char* name, const char* value)
{
    char* at = Line;
    while (*name) *at++ = *name++;
    *at++ = ' ';
    while (*value) *at++ = *value++;
    *at = 0;
    WriteStdoutLine(Line);
}

static void WriteFlag(const char* name, bool value) { WriteFinding(name, value ? "1" : "0"); }

void ProgramBody()
{
    MouseState.ButtonEventsOn = 1;
    MouseState.WheelOn = 1;
    ResetMouse();
    WriteFlag("clicks.wheel", MouseState.WheelPresent != 0);

    char     events[48];
    uint16_t length = 0, taken = 0;
    bool     inPlace = false;
    int16_t  pressX = 0, pressY = 0;
    FarPtr   tickPtr = BiosPtr(BiosTickLow);
    uint16_t start = FarReadWord(tickPtr), last = start;
    while (taken < EventsWanted && (uint16_t)(FarReadWord(tickPtr) - start) < TicksAtMost) {
        uint16_t now = FarReadWord(tickPtr);
        if ((uint16_t)(now - last) < TicksBetweenPolls) continue;
        last = now;
        PollMouse();
        bool firstOfPoll = true;
        while (TakeButtonEvent() && length < sizeof events - 4) {
            const MouseButtonEvent& e = MouseState.ButtonEvent;
            if (firstOfPoll && length > 0) events[length++] = ' ';
            firstOfPoll = false;
            events[length++] = "LRM"[e.Button];
            events[length++] = e.Pressed ? '+' : '-';
            if (taken == 0) {
                pressX = e.X;
                pressY = e.Y;
            }
            if (taken == 1) inPlace = e.X == pressX && e.Y == pressY;
            taken++;
        }
    }
    events[length] = 0;
    WriteFinding("clicks.events", events);
    WriteFlag("clicks.in_place", inPlace);
    WriteFlag("clicks.lost", MouseState.EventsLost != 0);
    WriteFinding("clicks.end", "ok");
}
