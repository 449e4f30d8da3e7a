// image.cpp - ImageSize, GetImage, PutImage and PutImagePart.
//
// The image format:
//   word 0   width - 1  (little-endian)
//   word 1   height - 1
//   then     height rows, top row first, each in the surface's own layout of
//            RowBytes(width) bytes
// The host surface keeps a byte a pixel (the colour number); the dos
// surfaces keep the adapter's layout, as its own graphics drivers do: a bit
// a pixel (bit 7 the leftmost), one run of bytes a plane on EGA and VGA. So
// an image of w x h pixels takes 4 + h * RowBytes(w) bytes, at most 65535: a
// rectangle that needs more is refused with grError.
#include "graph/graph.h"
#include "graph/state.h"

#include <string.h>

enum { ImageHeader = 4,
       ImageMax = 0xFFFF };

// Width and height of the rectangle between two corners given in any order.
static void RectSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t* w, int32_t* h)
{
    *w = (x2 > x1 ? (int32_t)x2 - x1 : (int32_t)x1 - x2) + 1;
    *h = (y2 > y1 ? (int32_t)y2 - y1 : (int32_t)y1 - y2) + 1;
}

// Bytes of an image of w x h pixels, or 0 when that is over the limit.
static uint16_t BytesFor(int32_t w, int32_t h)
{
    // w and h are at most 65536, so test before multiplying past 32 bits.
    if (w > ImageMax || h > ImageMax) return 0;
    int32_t row = Graph.Screen->RowBytes((uint16_t)w);
    if (row * h > ImageMax - ImageHeader) return 0;
    return (uint16_t)(ImageHeader + row * h);
}

uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    GraphRequire();
    int32_t w, h;
    RectSize(x1, y1, x2, y2, &w, &h);
    uint16_t bytes = BytesFor(w, h);
    if (bytes == 0) GraphSetError(grError);
    return bytes;
}

void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* bitmap)
{
    GraphDrawing drawing;
    int32_t      w, h;
    RectSize(x1, y1, x2, y2, &w, &h);
    uint16_t bytes = BytesFor(w, h);
    if (bytes == 0) {
        GraphSetError(grError);
        return;
    }
    int32_t  left = x1 < x2 ? x1 : x2, top = y1 < y2 ? y1 : y2;
    uint8_t* out = (uint8_t*)bitmap;
    out[0] = (uint8_t)(w - 1);
    out[1] = (uint8_t)((w - 1) >> 8);
    out[2] = (uint8_t)(h - 1);
    out[3] = (uint8_t)((h - 1) >> 8);
    out += ImageHeader;

    // Pixels outside the screen are stored as 0, so that the image keeps
    // its size and puts the on-screen part back where it came from.
    int32_t  from = left < 0 ? 0 : left;
    int32_t  to = left + w - 1 > Graph.MaxX ? Graph.MaxX : left + w - 1;
    int32_t  first = top < 0 ? 0 : top;
    int32_t  last = top + h - 1 > Graph.MaxY ? Graph.MaxY : top + h - 1;
    uint16_t row = (uint16_t)((bytes - ImageHeader) / h);
    if (from > left || to < left + w - 1 || first > top || last < top + h - 1)
        memset(out, 0, (size_t)(bytes - ImageHeader));
    if (from > to || first > last) return;
    // The rows on the screen in one call, so that a surface sets its adapter up once.
    Graph.Screen->ReadRows((int16_t)first, (int16_t)(last - first + 1), (int16_t)from, (int16_t)(to - from + 1),
                           out + row * (first - top), row, (uint16_t)(from - left));
}

// Columns c0..c1 and rows r0..r1 of the image (any range: cut to the image
// and then to the screen) with its pixel (c0, r0) at screen pixel (x, y).
static void PutImageRect(int32_t x, int32_t y, const void* bitmap, int32_t c0, int32_t r0, int32_t c1, int32_t r1,
                         uint16_t op)
{
    GraphDrawing drawing;
    if (op > NotPut) {
        GraphSetError(grError);
        return;
    }
    const uint8_t* in = (const uint8_t*)bitmap;
    int32_t        w = (int32_t)(in[0] | (in[1] << 8)) + 1;
    int32_t        h = (int32_t)(in[2] | (in[3] << 8)) + 1;
    in += ImageHeader;

    // Image column c lands on screen column c + dx, row r on row r + dy.
    int32_t dx = x - c0, dy = y - r0;
    if (c0 < 0) c0 = 0;
    if (c0 < -dx) c0 = -dx;
    if (c1 > w - 1) c1 = w - 1;
    if (c1 > Graph.MaxX - dx) c1 = Graph.MaxX - dx;
    if (r0 < 0) r0 = 0;
    if (r0 < -dy) r0 = -dy;
    if (r1 > h - 1) r1 = h - 1;
    if (r1 > Graph.MaxY - dy) r1 = Graph.MaxY - dy;
    if (c0 > c1 || r0 > r1) return;
    uint16_t row = Graph.Screen->RowBytes((uint16_t)w);
    Graph.Screen->WriteRows((int16_t)(r0 + dy), (int16_t)(r1 - r0 + 1), (int16_t)(c0 + dx), (int16_t)(c1 - c0 + 1),
                            in + row * r0, row, (uint16_t)c0, (uint8_t)op);
}

void PutImage(int16_t x, int16_t y, const void* bitmap, uint16_t op)
{
    PutImageRect(x, y, bitmap, 0, 0, ImageMax, ImageMax, op);
}

void PutImagePart(int16_t x, int16_t y, const void* bitmap, int16_t left, int16_t top, int16_t right, int16_t bottom,
                  uint16_t op)
{
    PutImageRect(x, y, bitmap, left, top, right, bottom, op);
}
