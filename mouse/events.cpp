// events.cpp - the queue of button presses and releases that PollMouse
// fills from the driver's counters, double clicks, and taking the wheel's
// steps.
//
// The driver counts, for each button, the presses and the releases since it
// was last asked (functions 05h and 06h) and keeps the place of the last of
// each. A button's presses and releases alternate, so their sum and whether
// the button was held before tell each event's kind and order; only the
// order between buttons within one poll is unknown.
#include "mouse/mouse.h"
#include "mouse/driver_call.h"

// What the driver told of one button at one poll.
struct ButtonCounts {
    uint16_t Events;              // presses and releases to queue, in turn
    int16_t  PressX, PressY;      // place of the last press
    int16_t  ReleaseX, ReleaseY;  // place of the last release
};

// A reset that answers 3 has a middle button; 2, FFFFh (how some drivers
// say two) and anything else are taken as two.
static uint8_t PolledButtons() { return MouseState.ButtonCount == 3 ? 3 : 2; }

static bool Near(int16_t a, int16_t b, uint16_t distance)
{
    int32_t apart = (int32_t)a - b;
    return (apart < 0 ? -apart : apart) <= (int32_t)distance;
}

// The button's next event: a press when the queue has it up, else a release.
static void AppendEvent(uint8_t button, const ButtonCounts& c, uint16_t tick)
{
    MouseStateRecord& m = MouseState;
    uint8_t           bit = (uint8_t)(1u << button);
    MouseButtonEvent& e = m.Queue[(m.QueueHead + m.QueueCount) % ButtonQueueSize];
    m.QueueCount++;
    m.QueueButtons ^= bit;
    e.Button = button;
    e.Pressed = (m.QueueButtons & bit) ? 1 : 0;
    e.Buttons = m.QueueButtons;
    e.X = e.Pressed ? c.PressX : c.ReleaseX;
    e.Y = e.Pressed ? c.PressY : c.ReleaseY;
    e.Tick = tick;
    e.DoubleClick = 0;
    if (e.Pressed) {
        const MouseButtonEvent& last = m.LastPress;
        e.DoubleClick = last.Pressed && !last.DoubleClick && last.Button == button &&
                        (uint16_t)(tick - last.Tick) <= m.DoubleClickTicks &&
                        Near(e.X, last.X, m.DoubleClickDistance) && Near(e.Y, last.Y, m.DoubleClickDistance);
        m.LastPress = e;
    }
}

void QueueButtonEvents(uint16_t Buttons)
{
    MouseStateRecord& m = MouseState;
    uint8_t           buttons = PolledButtons();
    uint8_t           room = (uint8_t)(ButtonQueueSize - m.QueueCount);
    ButtonCounts      counts[3];
    uint16_t          total = 0;
    for (uint8_t b = 0; b < buttons; b++) {
        ButtonCounts& c = counts[b];
        c.Events = 0;
        if (room < 2) continue;  // asked later: the driver goes on counting meanwhile
        MouseRegs presses = MouseDriverCall(DriverPresses, b);
        MouseRegs releases = MouseDriverCall(DriverReleases, b);
        // Places the driver did not give are the pointer's at this poll.
        c.PressX = presses.BX ? WordToInt(presses.CX) : m.MouseX;
        c.PressY = presses.BX ? WordToInt(presses.DX) : m.MouseY;
        c.ReleaseX = releases.BX ? WordToInt(releases.CX) : m.MouseX;
        c.ReleaseY = releases.BX ? WordToInt(releases.DX) : m.MouseY;
        uint32_t events = (uint32_t)presses.BX + releases.BX;
        // The events lead from the queue's state to the one 03h read. Where
        // the counts do not (a button held down through the reset, or a
        // change between the 03h read and the counters), one event fewer or
        // one more does: a change the counters missed comes from the read.
        bool held = (m.QueueButtons >> b) & 1;
        bool down = (Buttons >> b) & 1;
        if (((events & 1) != 0) != (held != down)) events = events ? events - 1 : 1;
        if (events > room) {
            uint32_t kept = room - ((room ^ events) & 1);  // whole clicks go: the parity stays
            uint32_t lost = m.EventsLost + (events - kept);
            m.EventsLost = (uint16_t)(lost > 65535u ? 65535u : lost);
            events = kept;
        }
        c.Events = (uint16_t)events;
        room = (uint8_t)(room - events);
        total = (uint16_t)(total + events);
    }
    if (total == 0) return;
    uint16_t tick = FarReadWord(m.TickPtr);
    for (uint16_t round = 0; total > 0; round++)
        for (uint8_t b = 0; b < buttons; b++)
            if (round < counts[b].Events) {
                AppendEvent(b, counts[b], tick);
                total--;
            }
}

void DetectWheel()
{
    // Drivers without the wheel extension leave AX as it was, or answer
    // something else there (an older use of 11h).
    MouseRegs w = MouseDriverCall(DriverWheelInfo);
    MouseState.WheelPresent = w.AX == WheelApiSignature && (w.CX & 1) ? 1 : 0;
}

void AddWheelSteps(MouseRegs* read)
{
    // Kept within 16 bits: a wheel turned for long between two takes stops
    // at the end rather than turning back.
    int32_t motion = (int32_t)MouseState.WheelMotion + (int8_t)HighByte(read->BX);
    MouseState.WheelMotion = (int16_t)(motion > 32767 ? 32767 : (motion < -32767 ? -32767 : motion));
    read->BX = LowByte(read->BX);
}

bool TakeButtonEvent()
{
    MouseStateRecord& m = MouseState;
    if (m.QueueCount == 0) return false;
    m.ButtonEvent = m.Queue[m.QueueHead];
    m.QueueHead = (uint8_t)((m.QueueHead + 1) % ButtonQueueSize);
    m.QueueCount--;
    return true;
}

int16_t TakeWheelMotion()
{
    int16_t motion = MouseState.WheelMotion;
    MouseState.WheelMotion = 0;
    return motion;
}

uint16_t MouseButtonsDown() { return MouseState.LastButtons; }
