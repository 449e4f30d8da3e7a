// library_checks.cpp - the mouse library in the start-up text mode, against
// the driver it finds.
#include "probe.h"
#include "mouse/mouse.h"
#include "platform/console.h"

// Drives the mouse library through one fixed sequence of calls and reads MouseState back after the
// steps. The readings collect in v, with n as the next free slot, and are reported only after the
// closing ResetMouse. The steps share the library's state, so their order matters: each reading
// depends on the window, position, hide level and saved state left by the calls before it.
void ProbeLibrary()
{
    // Clearing and resetting first gives the readings a known start. Between the push and the pop,
    // the window, the position and the hide level are all changed on purpose; otherwise slots 21
    // to 25 would look right even if the pop restored nothing.
    ClrScr();
    ResetMouse();
    int16_t v[40];
    int     n = 0;
    v[n++] = MouseState.DriverInstalled;       // 0
    v[n++] = MouseState.MousePresent;          // 1
    v[n++] = MouseState.ResetStatus;           // 2
    v[n++] = (int16_t)MouseState.ButtonCount;  // 3
    v[n++] = MouseState.TextMode;              // 4
    v[n++] = (int16_t)MouseState.TextColumns;  // 5
    v[n++] = (int16_t)MouseState.TextRows;     // 6
    v[n++] = MouseState.WinRight;              // 7
    v[n++] = MouseState.WinBottom;             // 8
    ReadPosition();
    v[n++] = MouseState.MouseX;  // 9 centre after reset
    v[n++] = MouseState.MouseY;  // 10
    ShowMouse();
    v[n++] = MouseState.HideLevel;  // 11
    SetMousePos(100, 50);
    ReadPosition();
    v[n++] = MouseState.MouseX;             // 12 the driver's rounding shows here
    v[n++] = MouseState.MouseY;             // 13
    v[n++] = ToScreenX(MouseState.MouseX);  // 14
    v[n++] = ToScreenY(MouseState.MouseY);  // 15
    SetMouseWindow(80, 40, 400, 120);
    SetMousePos(0, 0);
    ReadPosition();
    v[n++] = MouseState.MouseX;     // 16 clamped into the window
    v[n++] = MouseState.MouseY;     // 17
    v[n++] = MouseState.HideLevel;  // 18 still shown after the window change
    bool pushed = PushMouseState();
    v[n++] = pushed;  // 19
    SetMouseWindow(0, 0, 639, 199);
    SetMousePos(600, 190);
    HideMouse();
    bool popped = PopMouseState();
    v[n++] = popped;  // 20
    ReadPosition();
    v[n++] = MouseState.MouseX;     // 21 position of the push
    v[n++] = MouseState.MouseY;     // 22
    v[n++] = MouseState.HideLevel;  // 23 level of the push
    v[n++] = MouseState.WinLeft;    // 24 window of the push
    v[n++] = MouseState.WinBottom;  // 25
    v[n++] = PopMouseState();       // 26 empty stack
    PollMouse();
    v[n++] = TakeMouseEvent();    // 27 no button pressed
    MouseState.EventPending = 1;  // a program's simulated click
    MouseState.EventButtons = 1;
    v[n++] = TakeMouseEvent();  // 28
    v[n++] = TakeMouseEvent();  // 29 taken once
    SelectTextCursor(3);
    v[n++] = MouseState.TextCursorNo;  // 30
    SelectTextCursor(99);
    v[n++] = MouseState.TextCursorNo;  // 31 clamped
    HideMouse();
    v[n++] = MouseState.HideLevel;  // 32
    ResetMouse();

    // Names pair with v by position alone: v[16], the X read after the move to 0,0, goes out as
    // library.window_clamp_x. A reading added in the middle needs its name at the same place, or
    // every later line is mislabelled.
    static const char* const names[] = {
        "library.driver_installed", "library.mouse_present", "library.reset_status", "library.button_count",
        "library.text_mode", "library.text_columns", "library.text_rows", "library.win_right",
        "library.win_bottom", "library.centre_x", "library.centre_y", "library.hide_level_shown",
        "library.setpos_x", "library.setpos_y", "library.screen_column", "library.screen_row",
        "library.window_clamp_x", "library.window_clamp_y", "library.hide_level_after_window",
        "library.push", "library.pop", "library.pop_x", "library.pop_y", "library.pop_hide_level",
        "library.pop_win_left", "library.pop_win_bottom", "library.pop_empty", "library.event_none",
        "library.event_injected", "library.event_once", "library.text_cursor_3", "library.text_cursor_clamped",
        "library.hide_level_hidden"};
    // The bound is n, the number of readings stored (33 here, in an array of 40), so names must
    // hold at least that many entries. Flags print as 0 or 1, and negative levels keep their sign
    // when widened to int32_t.
    for (int i = 0; i < n; i++)
        Report(names[i], v[i]);
}
