// steps.h - what the library's files share beyond mouse.h: the busy mark of
// a running operation, and the steps public operations are made of where
// one operation needs only part of another (internal).
#ifndef MOUSE_STEPS_H
#define MOUSE_STEPS_H

#include "mouse/mouse.h"

// Held by every operation for its whole body: Busy is 1 while it runs and
// goes back to what it was, so an operation called from another leaves its
// caller's mark set, and no way out of a body leaves Busy set.
struct MouseBusy {
    Flag Was;
    MouseBusy() : Was(MouseState.Busy) { MouseState.Busy = 1; }
    ~MouseBusy() { MouseState.Busy = Was; }
    MouseBusy(const MouseBusy&) = delete;
    MouseBusy& operator=(const MouseBusy&) = delete;
};

// [SECTION] Visibility steps (visibility.cpp)
// The cursor off the screen, driver's or software, and CursorShown 0; the
// count and the exclusion area stay: a pop and a reset set both anew.
void TakeCursorOff();
// TakeCursorOff and the count down: HideMouse but for the exclusion area,
// which the poll's hide inside the area keeps.
void HideCursor();
// The software cursor drawn at the position read afresh (with a mouse):
// what ShowMouse does to a cursor that is up, without the count and the area.
void DrawCursorAtPointer();

// A change made with the cursor off the screen, for the body of a scope: a
// shown cursor is hidden at the start and shown again at the end, and an
// exclusion area that was on is set again (the hide and show ended it).
// HideLevel ends where it began.
struct HideFrame {
    Flag WasShown;
    Flag WasExcluding;
    HideFrame();
    ~HideFrame();
    HideFrame(const HideFrame&) = delete;
    HideFrame& operator=(const HideFrame&) = delete;
};

#endif
