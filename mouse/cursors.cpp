// cursors.cpp - installing graphics and text cursors, and the animation.
//
// Every install keeps the cursor's visibility and exclusion area across the
// change (a HideFrame around it): a shown cursor hidden, the shape
// installed, shown again, then the exclusion area set again if it was on.
// HideLevel ends where it began.
#include "mouse/mouse.h"
#include "mouse/driver_call.h"
#include "mouse/steps.h"

enum {
    GraphicsCursorLast = 18,  // highest built-in graphics cursor number
    TextCursorLast = 15,      // highest built-in text cursor number
    TextAnimFirst = 15,       // TextCursors entry of the animated text cursor's frame 0
    TextAnimLastFrame = 3,
    GraphicsAnimLastFrame = 7,
    TickGroupMask = 0xFFFC  // the animation steps once per four BIOS ticks
};

// A built-in cursor's number, clamped to 0..last.
static int16_t BuiltInNumber(int16_t number, int16_t last) { return number > last ? last : (number < 0 ? (int16_t)0 : number); }

// A graphics shape into the record and the driver (driver function 09h with
// the hot spot and the 32 mask words); the next draw builds it afresh.
static void InstallGraphicsShape(const CursorShape* shape)
{
    MouseStateRecord& m = MouseState;
    m.Shape = *shape;
    if (m.MousePresent)
        MouseDriverCall(DriverGraphicsShape, IntToWord(m.Shape.HotX), IntToWord(m.Shape.HotY), 0, 0, 0,
                        m.Shape.ScreenMask);
    m.SoftRebuild = 1;
    m.RedrawPending = 1;
}

// A text shape into the record and the driver (function 0Ah); callers have
// tested MousePresent.
static void InstallTextShape(const TextCursor& cursor)
{
    MouseStateRecord& m = MouseState;
    m.TextShape = cursor;
    MouseDriverCall(DriverTextShape, cursor.Kind, cursor.ScreenMask, cursor.CursorMask);
    m.RedrawPending = 1;
    m.SoftRebuild = 1;
}

void SetGraphicsCursor(const CursorShape* NewShape)
{
    MouseStateRecord& m = MouseState;
    MouseBusy         busy;
    HideFrame         frame;
    m.GraphicsCursorNo = -1;
    m.Animating = 0;
    InstallGraphicsShape(NewShape);
}

void SelectGraphicsCursor(int16_t Number)
{
    MouseStateRecord& m = MouseState;
    if (!m.MousePresent) return;
    MouseBusy busy;
    bool      animated = Number == AnimatedCursor;
    m.Animating = animated;
    m.GraphicsCursorNo = animated ? Number : BuiltInNumber(Number, GraphicsCursorLast);
    HideFrame frame;
    InstallGraphicsShape(animated ? &AnimFrames[0] : &GraphicsCursors[m.GraphicsCursorNo]);
}

void SetTextCursor(uint16_t Kind, uint16_t ScreenMask, uint16_t CursorMask)
{
    MouseStateRecord& m = MouseState;
    if (!m.MousePresent) return;
    MouseBusy busy;
    HideFrame frame;
    m.TextCursorNo = -1;
    m.Animating = 0;
    TextCursor cursor = {Kind, ScreenMask, CursorMask};
    InstallTextShape(cursor);
}

void SelectTextCursor(int16_t Number)
{
    MouseStateRecord& m = MouseState;
    if (!m.MousePresent) return;
    MouseBusy busy;
    bool      animated = Number == AnimatedCursor;
    m.Animating = animated;
    m.TextCursorNo = animated ? Number : BuiltInNumber(Number, TextCursorLast);
    HideFrame  frame;
    TextCursor cursor;
    if (animated) {
        cursor = TextCursors[TextAnimFirst];
    } else if (m.TextCursorNo > 0) {
        cursor = TextCursors[m.TextCursorNo - 1];
    } else {
        // The hardware cursor in the shape the BIOS keeps: start line at
        // 0040:0061, end line at 0040:0060.
        cursor.Kind = 1;
        cursor.ScreenMask = FarReadByte(FarAdd(m.CursorTypePtr, 1));
        cursor.CursorMask = FarReadByte(m.CursorTypePtr);
    }
    InstallTextShape(cursor);
}

void StepAnimation()
{
    MouseStateRecord& m = MouseState;
    uint16_t          tick = (uint16_t)(FarReadWord(m.TickPtr) & TickGroupMask);
    if (tick == m.AnimTick) return;
    m.AnimTick = tick;  // taken even when nothing is installed below
    bool text = m.TextMode;
    if ((text ? m.TextCursorNo : m.GraphicsCursorNo) != AnimatedCursor) return;
    uint16_t last = text ? TextAnimLastFrame : GraphicsAnimLastFrame;
    m.AnimFrame = m.AnimFrame >= last ? 0 : (uint16_t)(m.AnimFrame + 1);
    MouseBusy busy;
    // The frame goes in as a shape alone: the number stays the animation's,
    // and so does the flag but for the install, where the poll that sets an
    // exclusion area again at the frame's end would step once more if the
    // tick moved on meanwhile.
    m.Animating = 0;
    if (!text || m.MousePresent) {  // a text install needs the driver, as in SetTextCursor
        HideFrame frame;
        if (text) InstallTextShape(TextCursors[TextAnimFirst + m.AnimFrame]);
        else InstallGraphicsShape(&AnimFrames[m.AnimFrame]);
    }
    m.Animating = 1;
}
