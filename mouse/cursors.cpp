// cursors.cpp - installing graphics and text cursors, and the animation.
//
// Every install keeps the cursor's visibility and exclusion area across the
// change (the hide frame): hide a shown cursor, install, show it again, then
// set the exclusion area again if it was on. HideLevel ends where it began.
#include "mouse/mouse.h"
#include "mouse/driver_call.h"

enum {
    GraphicsCursorLast = 18,   // highest built-in graphics cursor number
    TextCursorLast     = 15,   // highest built-in text cursor number
    TextAnimFirst      = 15,   // TextCursors entry of the animated text cursor's frame 0
    TextAnimLastFrame  = 3,
    GraphicsAnimLastFrame = 7,
    TickGroupMask      = 0xFFFC  // the animation steps once per four BIOS ticks
};

struct HideFrame {
    Flag WasShown;
    Flag WasExcluding;
};

static HideFrame BeginHideFrame() {
    HideFrame f;
    f.WasShown = MouseState.CursorShown;
    f.WasExcluding = MouseState.ExclusionOn;
    if (f.WasShown) HideMouse();
    return f;
}

static void EndHideFrame(HideFrame f) {
    MouseStateRecord& m = MouseState;
    if (f.WasShown) ShowMouse();
    if (f.WasExcluding) HideMouseIn(m.ExclLeft, m.ExclTop, m.ExclRight, m.ExclBottom);
}

// Driver function 09h with a shape's hot spot and its 32 mask words.
static void SendGraphicsCursor(const CursorShape* shape) {
    MouseDriverCall(DriverGraphicsShape, IntToWord(shape->HotX), IntToWord(shape->HotY), 0, 0, 0,
                    shape->ScreenMask);
}

static void SendTextCursor(const TextCursor* cursor) {
    MouseDriverCall(DriverTextShape, cursor->Kind, cursor->ScreenMask, cursor->CursorMask);
}

void SetGraphicsCursor(const CursorShape* NewShape) {
    MouseStateRecord& m = MouseState;
    m.Busy = 1;
    HideFrame f = BeginHideFrame();
    m.Shape = *NewShape;
    m.GraphicsCursorNo = -1;
    if (m.MousePresent) SendGraphicsCursor(&m.Shape);
    m.Animating = 0;
    m.SoftRebuild = 1;
    m.RedrawPending = 1;
    EndHideFrame(f);
    m.Busy = 0;
}

void SelectGraphicsCursor(int16_t Number) {
    MouseStateRecord& m = MouseState;
    if (!m.MousePresent) return;
    m.Busy = 1;
    m.GraphicsCursorNo = Number;
    const CursorShape* entry;
    if (Number == AnimatedCursor) {
        m.Animating = 1;
        entry = &AnimFrames[0];
    } else {
        m.Animating = 0;
        m.GraphicsCursorNo = Number > GraphicsCursorLast ? (int16_t)GraphicsCursorLast : Number < 0 ? (int16_t)0 : Number;
        entry = &GraphicsCursors[m.GraphicsCursorNo];
    }
    m.Shape = *entry;
    HideFrame f = BeginHideFrame();
    SendGraphicsCursor(entry);  // the table entry itself
    m.RedrawPending = 1;
    m.SoftRebuild = 1;
    EndHideFrame(f);
    m.Busy = 0;
}

void SetTextCursor(uint16_t Kind, uint16_t ScreenMask, uint16_t CursorMask) {
    MouseStateRecord& m = MouseState;
    if (!m.MousePresent) return;
    m.Busy = 1;
    HideFrame f = BeginHideFrame();
    m.TextCursorNo = -1;
    m.TextShape.Kind = Kind;
    m.TextShape.ScreenMask = ScreenMask;
    m.TextShape.CursorMask = CursorMask;
    SendTextCursor(&m.TextShape);
    m.Animating = 0;
    m.RedrawPending = 1;
    m.SoftRebuild = 1;
    EndHideFrame(f);
    m.Busy = 0;
}

void SelectTextCursor(int16_t Number) {
    MouseStateRecord& m = MouseState;
    if (!m.MousePresent) return;
    m.Busy = 1;
    m.TextCursorNo = Number;
    HideFrame f = BeginHideFrame();
    TextCursor cursor;
    if (Number == AnimatedCursor) {
        m.Animating = 1;
        cursor = TextCursors[TextAnimFirst];
    } else {
        m.Animating = 0;
        m.TextCursorNo = Number > TextCursorLast ? (int16_t)TextCursorLast : Number < 0 ? (int16_t)0 : Number;
        if (m.TextCursorNo > 0) {
            cursor = TextCursors[m.TextCursorNo - 1];
        } else {
            // The hardware cursor in the shape the BIOS keeps: start line at
            // 0040:0061, end line at 0040:0060.
            cursor.Kind = 1;
            cursor.ScreenMask = FarReadByte(FarAdd(m.CursorTypePtr, 1));
            cursor.CursorMask = FarReadByte(m.CursorTypePtr);
        }
    }
    m.TextShape = cursor;
    SendTextCursor(&cursor);
    m.RedrawPending = 1;
    m.SoftRebuild = 1;
    EndHideFrame(f);
    m.Busy = 0;
}

void StepAnimation() {
    MouseStateRecord& m = MouseState;
    uint16_t tick = (uint16_t)(FarReadWord(m.TickPtr) & TickGroupMask);
    if (tick == m.AnimTick) return;
    m.AnimTick = tick;  // taken even when nothing is installed below
    if (m.TextMode) {
        if (m.TextCursorNo != AnimatedCursor) return;
        m.AnimFrame = (uint16_t)(m.AnimFrame + 1);
        if (m.AnimFrame > TextAnimLastFrame) m.AnimFrame = 0;
        const TextCursor& frame = TextCursors[TextAnimFirst + m.AnimFrame];
        SetTextCursor(frame.Kind, frame.ScreenMask, frame.CursorMask);
        m.Animating = 1;  // the install cleared both
        m.TextCursorNo = AnimatedCursor;
    } else {
        if (m.GraphicsCursorNo != AnimatedCursor) return;
        m.AnimFrame = (uint16_t)(m.AnimFrame + 1);
        if (m.AnimFrame > GraphicsAnimLastFrame) m.AnimFrame = 0;
        SetGraphicsCursor(&AnimFrames[m.AnimFrame]);
        m.Animating = 1;
        m.GraphicsCursorNo = AnimatedCursor;
    }
}
