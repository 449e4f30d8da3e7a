// softcursor.cpp - the software graphics cursor, drawn with the graphics
// library from three images of the 16 x 16 block under it.
//
// ImgBack holds the screen under the cursor, ImgScreen the screen mask drawn
// in GetMaxColor/0 (ANDed on), ImgCursor the cursor mask drawn in
// CursorColor/0 (ORed on). The images are built on the screen itself and
// captured, clipped to the screen, and reused while the block stays wholly on
// the screen: a move is then four image operations, the old place restored
// (PutImage of ImgBack), the new place saved (GetImage) and the two masks put
// on (PutImage AndPut, OrPut).
#include "mouse/mouse.h"
#include "graph/graph.h"
#include "platform/heap.h"

static int16_t Clamp(int16_t v, int16_t low, int16_t high) { return v < low ? low : v > high ? high : v; }
static int32_t Distance(int16_t a, int16_t b) { int32_t d = (int32_t)a - b; return d < 0 ? -d : d; }

// A block whose far side wrapped past 32767 (SoftLeft or SoftTop near it):
// it lies wholly beyond the right or bottom edge, though its far side
// compares as small.
static bool Wrapped(const MouseStateRecord& m) { return m.SoftRight < m.SoftLeft || m.SoftBottom < m.SoftTop; }

// Draws rows r0..r1, columns c0..c1 of one mask at the block's corner: set
// bits in colour one, clear bits in colour zero. r0, c0 >= 0 and r1, c1 <= 15.
static void DrawMask(const uint16_t* mask, int32_t r0, int32_t r1, int32_t c0, int32_t c1, uint16_t one) {
    const MouseStateRecord& m = MouseState;
    for (int32_t r = r0; r <= r1; r++)
        for (int32_t c = c0; c <= c1; c++)
            PutPixel((int16_t)(m.SoftLeft + c), (int16_t)(m.SoftTop + r),
                     (mask[r] >> (15 - c)) & 1 ? one : 0);
}

void BuildSoftCursor() {
    MouseStateRecord& m = MouseState;
    int16_t maxX = GetMaxX();
    int16_t maxY = GetMaxY();
    // Only a block touching no edge gives full-size images for later moves.
    if (m.SoftLeft > 0 && m.SoftRight < maxX && m.SoftTop > 0 && m.SoftBottom < maxY && !Wrapped(m))
        m.SoftRebuild = 0;
    if (m.ImgSize == 0) {
        m.ImgSize = ImageSize(0, 0, 15, 15);
        m.ImgBack = HeapAlloc(m.ImgSize);
        m.ImgScreen = HeapAlloc(m.ImgSize);
        m.ImgCursor = HeapAlloc(m.ImgSize);
    }
    int16_t x1 = Clamp(m.SoftLeft, 0, maxX);
    int16_t y1 = Clamp(m.SoftTop, 0, maxY);
    int16_t x2 = Clamp(m.SoftRight, 0, maxX);
    int16_t y2 = Clamp(m.SoftBottom, 0, maxY);
    // A wrapped block: capture one on-screen pixel, as for any block off the
    // screen, rather than a reversed rectangle.
    if (x2 < x1) x2 = x1;
    if (y2 < y1) y2 = y1;
    GetImage(x1, y1, x2, y2, m.ImgBack);
    // The shape's rows and columns that are on the screen; a block wholly
    // off the screen gives an empty range.
    int32_t r0 = Distance(y1, m.SoftTop);
    int32_t r1 = 15 - Distance(y2, m.SoftBottom);
    int32_t c0 = Distance(x1, m.SoftLeft);
    int32_t c1 = 15 - Distance(x2, m.SoftRight);
    DrawMask(m.Shape.ScreenMask, r0, r1, c0, c1, GetMaxColor());
    GetImage(x1, y1, x2, y2, m.ImgScreen);
    DrawMask(m.Shape.CursorMask, r0, r1, c0, c1, m.CursorColor);
    GetImage(x1, y1, x2, y2, m.ImgCursor);
    m.SoftLeft = x1;
    m.SoftTop = y1;
    PutImage(m.SoftLeft, m.SoftTop, m.ImgBack, CopyPut);
    PutImage(m.SoftLeft, m.SoftTop, m.ImgScreen, AndPut);
    PutImage(m.SoftLeft, m.SoftTop, m.ImgCursor, OrPut);
}

void DrawSoftCursor() {
    MouseStateRecord& m = MouseState;
    if (m.CursorShown && m.ImgBack) PutImage(m.DrawnX, m.DrawnY, m.ImgBack, CopyPut);
    m.SoftLeft = (int16_t)(ToScreenX(m.MouseX) - m.Shape.HotX);
    m.SoftTop = (int16_t)(ToScreenY(m.MouseY) - m.Shape.HotY);
    m.SoftRight = (int16_t)(m.SoftLeft + 15);
    m.SoftBottom = (int16_t)(m.SoftTop + 15);
    // A block that sticks out of the screen, or wrapped, needs clipped images.
    if (m.SoftLeft < 0 || GetMaxX() < m.SoftRight || m.SoftTop < 0 || GetMaxY() < m.SoftBottom || Wrapped(m))
        m.SoftRebuild = 1;
    if (m.ImgSize == 0 || m.SoftRebuild) {
        BuildSoftCursor();
    } else {
        GetImage(m.SoftLeft, m.SoftTop, m.SoftRight, m.SoftBottom, m.ImgBack);
        PutImage(m.SoftLeft, m.SoftTop, m.ImgScreen, AndPut);
        PutImage(m.SoftLeft, m.SoftTop, m.ImgCursor, OrPut);
    }
    m.DrawnX = m.SoftLeft;
    m.DrawnY = m.SoftTop;
    m.LastX = m.MouseX;
    m.LastY = m.MouseY;
    m.CursorShown = 1;
}

void EraseSoftCursor() {
    const MouseStateRecord& m = MouseState;
    if (m.HideLevel >= 0 && m.ImgBack) PutImage(m.DrawnX, m.DrawnY, m.ImgBack, CopyPut);
}

void FreeCursorImages() {
    MouseStateRecord& m = MouseState;
    if (m.ImgSize != 0) {
        HeapFree(m.ImgBack, m.ImgSize);
        HeapFree(m.ImgScreen, m.ImgSize);
        HeapFree(m.ImgCursor, m.ImgSize);
    }
    m.ImgBack = nullptr;
    m.ImgScreen = nullptr;
    m.ImgCursor = nullptr;
    m.ImgSize = 0;
}
