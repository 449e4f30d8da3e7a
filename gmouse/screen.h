// screen.h - what gmouse draws: the scene of a frame and fifty circles, and
// the status box at the bottom left. Apart from the program's loop so that
// the dos benchmark times exactly what gmouse draws.
#ifndef GMOUSE_SCREEN_H
#define GMOUSE_SCREEN_H

#include "platform/types.h"

enum {
    CircleCount = 50,
    FrameColor = 4
};

// DrawScene: the frame in FrameColor round the whole screen and CircleCount
// circles in GetMaxColor, placed by the next numbers of Random; the status
// box starts again from nothing (its width only grows).
void DrawScene();
// ShowStatus: rebuilds the status text and redraws the box at the bottom
// left: the pointer's pixel, the BIOS mode, the mouse type and the cursor
// number. The box grows to fit a longer text and never shrinks; its inside
// is cleared. Bracketed by HideMouse / ShowMouse unless an exclusion area is on.
void ShowStatus();

#endif
