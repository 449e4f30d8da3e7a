// screen.cpp - gmouse's scene and its status box.
#include "gmouse/screen.h"
#include "programs/shared.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/random.h"

// Draws a fixed scene once, then repaints a one-line status box over it on request. Both functions
// share the box width: DrawScene resets it, and ShowStatus widens it when the text needs more
// room, so the scene is drawn first.
static char    StatusText[StatusTextMax + 1];  // text of the last status refresh
static int16_t StatusWidth = 1;                // status box width in pixels; only grows

void DrawScene()
{
    SetColor(FrameColor);
    Rectangle(0, 0, GetMaxX(), GetMaxY());
    SetColor(GetMaxColor());
    // Any real text is wider than 1, so the next ShowStatus draws the box's frame again.
    StatusWidth = 1;
    for (int circle = 0; circle < CircleCount; ++circle) {
        uint16_t radius = (uint16_t)(Random(40) + 10);
        int16_t  x = (int16_t)Random((uint16_t)GetMaxX());
        int16_t  y = (int16_t)Random((uint16_t)GetMaxY());
        Circle(x, y, radius);
    }
}

void ShowStatus()
{
    if (!MouseState.ExclusionOn) HideMouse();
    StatusText[0] = 0;
    AppendText(StatusText, "X:");
    AppendInt(StatusText, ToScreenX(MouseState.MouseX));
    AppendText(StatusText, " Y:");
    AppendInt(StatusText, ToScreenY(MouseState.MouseY));
    AppendText(StatusText, " CrtMode:");
    AppendInt(StatusText, FarReadByte(MouseState.VideoModePtr));
    AppendText(StatusText, " MouseType:");
    AppendInt(StatusText, (int16_t)MouseState.ButtonCount);
    AppendText(StatusText, " Cur:");
    AppendInt(StatusText, MouseState.GraphicsCursorNo);

    int16_t charHeight = (int16_t)TextHeight("X");
    // Five spare characters leave room for the margins: 40 characters of 8 pixels give 45 * 8 =
    // 360.
    int32_t width = (int32_t)TextWidth("X") * (TextLength(StatusText) + 5);
    if (StatusWidth < width) {
        StatusWidth = (int16_t)width;
        // The frame in whatever colour the last refresh left as drawing colour.
        Rectangle(0, (int16_t)(GetMaxY() - charHeight - 4), StatusWidth, GetMaxY());
    }
    SetFillStyle(SolidFill, 0);
    // One pixel inside the frame on each side, so the frame survives refreshes that do not widen
    // the box.
    Bar(1, (int16_t)(GetMaxY() - charHeight - 3), (int16_t)(StatusWidth - 1), (int16_t)(GetMaxY() - 1));
    SetColor(MouseState.CursorColor);
    OutTextXY(4, (int16_t)(GetMaxY() - 9), StatusText);
    if (!MouseState.ExclusionOn) ShowMouse();
}
