// softcursor.cpp - the software graphics cursor, drawn with the graphics
// library from three images of the 16 x 16 block under it.
//
// ImgScreen holds the screen mask drawn in GetMaxColor/0 (ANDed on),
// ImgCursor the cursor mask drawn in CursorColor/0 (ORed on), both of the
// whole block: they are built on the screen itself, at the nearest place where
// the block lies wholly on it, and reused until the shape changes. ImgBack
// holds the part of the screen under the cursor that is on the screen. A move
// is four image operations wherever the block is: the old place restored
// (PutImage of ImgBack), the new place's on-screen part saved (GetImage) and
// the same part of the two masks put on (PutImagePart AndPut, OrPut). Every
// call keeps to the screen.
#include "mouse/mouse.h"
#include "graph/graph.h"
#include "platform/heap.h"

static int16_t Clamp(int16_t v, int16_t low, int16_t high) { return v < low ? low : (v > high ? high : v); }
static int32_t Distance(int16_t a, int16_t b)
{
    int32_t d = (int32_t)a - b;
    return d < 0 ? -d : d;
}

// One mask of the shape over the block at (left, top): set bits in colour
// one, clear bits in colour zero.
static void DrawMask(const uint16_t* mask, int16_t left, int16_t top, uint16_t one)
{
    for (int16_t r = 0; r < 16; r++)
        for (int16_t c = 0; c < 16; c++)
            PutPixel((int16_t)(left + c), (int16_t)(top + r), (mask[r] >> (15 - c)) & 1 ? one : 0);
}

void BuildSoftCursor()
{
    MouseStateRecord& m = MouseState;
    if (m.ImgSize == 0) {
        m.ImgSize = ImageSize(0, 0, 15, 15);
        m.ImgBack = HeapAlloc(m.ImgSize);
        m.ImgScreen = HeapAlloc(m.ImgSize);
        m.ImgCursor = HeapAlloc(m.ImgSize);
    }
    // The block moved onto the screen (every graphics mode is wider and
    // taller than 16 pixels): a corner off it, also one near 32767 whose far
    // side wrapped, comes to the nearest edge.
    int16_t left = Clamp(m.SoftLeft, 0, (int16_t)(GetMaxX() - 15));
    int16_t top = Clamp(m.SoftTop, 0, (int16_t)(GetMaxY() - 15));
    int16_t right = (int16_t)(left + 15), bottom = (int16_t)(top + 15);
    GetImage(left, top, right, bottom, m.ImgBack);
    DrawMask(m.Shape.ScreenMask, left, top, GetMaxColor());
    GetImage(left, top, right, bottom, m.ImgScreen);
    DrawMask(m.Shape.CursorMask, left, top, m.CursorColor);
    GetImage(left, top, right, bottom, m.ImgCursor);
    PutImage(left, top, m.ImgBack, CopyPut);  // ImgBack still holds that place
    m.SoftRebuild = 0;
}

void DrawSoftCursor()
{
    MouseStateRecord& m = MouseState;
    if (m.CursorShown && m.ImgBack) PutImage(m.DrawnX, m.DrawnY, m.ImgBack, CopyPut);
    m.SoftLeft = (int16_t)(ToScreenX(m.MouseX) - m.Shape.HotX);
    m.SoftTop = (int16_t)(ToScreenY(m.MouseY) - m.Shape.HotY);
    m.SoftRight = (int16_t)(m.SoftLeft + 15);
    m.SoftBottom = (int16_t)(m.SoftTop + 15);
    bool built = m.ImgSize == 0 || m.SoftRebuild;
    if (built) BuildSoftCursor();
    int16_t maxX = GetMaxX();
    int16_t maxY = GetMaxY();
    int16_t x1 = Clamp(m.SoftLeft, 0, maxX);
    int16_t y1 = Clamp(m.SoftTop, 0, maxY);
    int16_t x2 = Clamp(m.SoftRight, 0, maxX);
    int16_t y2 = Clamp(m.SoftBottom, 0, maxY);
    // A block off the screen, or wrapped past 32767: one on-screen pixel is
    // saved and put back, rather than a reversed rectangle, and no mask
    // pixel is drawn.
    if (x2 < x1) x2 = x1;
    if (y2 < y1) y2 = y1;
    // A build on a block wholly on the screen saved this very place already.
    bool whole = x1 == m.SoftLeft && y1 == m.SoftTop && x2 == m.SoftRight && y2 == m.SoftBottom;
    if (!built || !whole) GetImage(x1, y1, x2, y2, m.ImgBack);
    // The shape's rows and columns that are on the screen; a block wholly
    // off the screen gives an empty range.
    int32_t r0 = Distance(y1, m.SoftTop);
    int32_t r1 = 15 - Distance(y2, m.SoftBottom);
    int32_t c0 = Distance(x1, m.SoftLeft);
    int32_t c1 = 15 - Distance(x2, m.SoftRight);
    if (r0 <= r1 && c0 <= c1) {
        PutImagePart(x1, y1, m.ImgScreen, (int16_t)c0, (int16_t)r0, (int16_t)c1, (int16_t)r1, AndPut);
        PutImagePart(x1, y1, m.ImgCursor, (int16_t)c0, (int16_t)r0, (int16_t)c1, (int16_t)r1, OrPut);
    }
    m.SoftLeft = x1;
    m.SoftTop = y1;
    m.DrawnX = x1;
    m.DrawnY = y1;
    m.LastX = m.MouseX;
    m.LastY = m.MouseY;
    m.CursorShown = 1;
}

void EraseSoftCursor()
{
    const MouseStateRecord& m = MouseState;
    if (m.HideLevel >= 0 && m.ImgBack) PutImage(m.DrawnX, m.DrawnY, m.ImgBack, CopyPut);
}

void FreeCursorImages()
{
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
