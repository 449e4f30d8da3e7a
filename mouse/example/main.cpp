// example - the smallest program of one's own on the mouse library: it stays
// in the start-up text mode, shows the mouse cursor and reports each click on
// standard output until a key is pressed.
#include "mouse/mouse.h"
#include "platform/console.h"

// The mouse library's unit runs after the platform's own start-up; a program
// that uses graphics lists GraphUnitInit before it.
const UnitInitProc ProgramUnits[] = { MouseInit, nullptr };

// Appends the decimal digits of value at text and returns the end.
static char* AppendNumber(char* text, int16_t value) {
    int32_t v = value;
    if (v < 0) { *text++ = '-'; v = -v; }
    char digits[6];
    int n = 0;
    do { digits[n++] = (char)('0' + v % 10); v /= 10; } while (v != 0);
    while (n > 0) *text++ = digits[--n];
    return text;
}

static char* AppendText(char* text, const char* words) {
    while (*words) *text++ = *words++;
    return text;
}

void ProgramBody() {
    ClrScr();
    WriteString("Click anywhere; any key ends.");
    // MouseInit reset the driver for this mode; the whole screen is the window.
    SetMouseWindow(0, 0, ToMouseX((int16_t)MouseState.TextColumns), ToMouseY((int16_t)MouseState.TextRows));
    ShowMouse();
    while (!KeyPressed()) {
        if (!MouseState.TimerHooked) PollMouse();
        if (TakeMouseEvent()) {
            char line[64];
            char* p = AppendText(line, "buttons ");
            p = AppendNumber(p, (int16_t)MouseState.EventButtons);
            p = AppendText(p, " at column ");
            p = AppendNumber(p, ToScreenX(MouseState.EventX));
            p = AppendText(p, " row ");
            p = AppendNumber(p, ToScreenY(MouseState.EventY));
            *p = 0;
            WriteStdoutLine(line);
        }
    }
    ReadKey();
    HideMouse();
    // MouseDone runs on the exit chain after the body returns.
}
