// draw.cpp - drawing state, pixels, lines, rectangles and bars.
//
// Index
//   [SECTION] Fill patterns
//   [SECTION] Clipped helpers
//   [SECTION] Drawing state
//   [SECTION] Pixels, lines, rectangles, bars
#include "graph/graph.h"
#include "graph/state.h"

// [SECTION] Fill patterns
// BGI's twelve standard patterns: one byte a row, row 0 first, bit 7 the
// leftmost pixel; set bits take the fill colour, clear bits colour 0. The
// pattern is tied to the screen: row y uses byte y & 7, column x bit 7 - (x & 7).
// clang-format off
const uint8_t FillPatterns[12][8] = {
    {   // EmptyFill
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
    }, { // SolidFill
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0xFF,
    }, { // LineFill
        0xFF,
        0xFF,
        0x00,
        0x00,
        0xFF,
        0xFF,
        0x00,
        0x00,
    }, { // LtSlashFill
        0x01,
        0x02,
        0x04,
        0x08,
        0x10,
        0x20,
        0x40,
        0x80,
    }, { // SlashFill
        0xE0,
        0xC1,
        0x83,
        0x07,
        0x0E,
        0x1C,
        0x38,
        0x70,
    }, { // BkSlashFill
        0xF0,
        0x78,
        0x3C,
        0x1E,
        0x0F,
        0x87,
        0xC3,
        0xE1,
    }, { // LtBkSlashFill
        0xA5,
        0xD2,
        0x69,
        0xB4,
        0x5A,
        0x2D,
        0x96,
        0x4B,
    }, { // HatchFill
        0xFF,
        0x88,
        0x88,
        0x88,
        0xFF,
        0x88,
        0x88,
        0x88,
    }, { // XHatchFill
        0x81,
        0x42,
        0x24,
        0x18,
        0x18,
        0x24,
        0x42,
        0x81,
    }, { // InterleaveFill
        0xCC,
        0x33,
        0xCC,
        0x33,
        0xCC,
        0x33,
        0xCC,
        0x33,
    }, { // WideDotFill
        0x80,
        0x00,
        0x08,
        0x00,
        0x80,
        0x00,
        0x08,
        0x00,
    }, { // CloseDotFill
        0x88,
        0x00,
        0x22,
        0x00,
        0x88,
        0x00,
        0x22,
        0x00,
    },
};
// clang-format on

// [SECTION] Clipped helpers
// Limits x1..x2 to the screen's columns; false when nothing is left.
static bool ClipColumns(int32_t* x1, int32_t* x2)
{
    if (*x1 < 0) *x1 = 0;
    if (*x2 > Graph.MaxX) *x2 = Graph.MaxX;
    return *x1 <= *x2;
}

void GraphFillRow(int32_t y, int32_t x1, int32_t x2)
{
    if (y < 0 || y > Graph.MaxY || !ClipColumns(&x1, &x2)) return;
    Graph.Screen->FillSpan((int16_t)y, (int16_t)x1, (int16_t)x2, FillPatterns[Graph.FillPattern][y & 7],
                           Graph.FillColor, 0);
}

void GraphLineRow(int32_t y, int32_t x1, int32_t x2)
{
    if (y < 0 || y > Graph.MaxY || !ClipColumns(&x1, &x2)) return;
    Graph.Screen->FillSpan((int16_t)y, (int16_t)x1, (int16_t)x2, 0xFF, Graph.Color, 0);
}

void GraphPlot(int32_t x, int32_t y)
{
    if (x < 0 || x > Graph.MaxX || y < 0 || y > Graph.MaxY) return;
    Graph.Screen->PutPixel((int16_t)x, (int16_t)y, Graph.Color);
}

// [SECTION] Drawing state
void SetColor(uint16_t color)
{
    GraphRequire();
    Graph.Color = (uint8_t)(color & Graph.ColorMask);
}

uint16_t GetColor()
{
    GraphRequire();
    return Graph.Color;
}

void SetFillStyle(uint16_t pattern, uint16_t color)
{
    GraphRequire();
    if (pattern > CloseDotFill) {  // UserFill needs a pattern of its own, which this library does not take
        GraphSetError(grError);
        return;
    }
    Graph.FillPattern = (uint8_t)pattern;
    Graph.FillColor = (uint8_t)(color & Graph.ColorMask);
}

void MoveTo(int16_t x, int16_t y)
{
    GraphRequire();
    Graph.CurX = x;
    Graph.CurY = y;
}

int16_t GetX()
{
    GraphRequire();
    return Graph.CurX;
}

int16_t GetY()
{
    GraphRequire();
    return Graph.CurY;
}

// [SECTION] Pixels, lines, rectangles, bars
void PutPixel(int16_t x, int16_t y, uint16_t color)
{
    GraphDrawing drawing;
    if (x < 0 || x > Graph.MaxX || y < 0 || y > Graph.MaxY) return;
    Graph.Screen->PutPixel(x, y, (uint8_t)(color & Graph.ColorMask));
}

uint16_t GetPixel(int16_t x, int16_t y)
{
    GraphDrawing drawing;
    if (x < 0 || x > Graph.MaxX || y < 0 || y > Graph.MaxY) return 0;
    return Graph.Screen->GetPixel(x, y);
}

void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    GraphDrawing drawing;
    if (y1 == y2) {
        if (x1 <= x2) GraphLineRow(y1, x1, x2);
        else GraphLineRow(y1, x2, x1);
        return;
    }
    // Bresenham, from (x1, y1) to (x2, y2) both included, in 32 bits so that
    // lines across the whole 16-bit range do not overflow.
    int32_t dx = x2 > x1 ? x2 - x1 : x1 - x2, sx = x2 > x1 ? 1 : -1;
    int32_t dy = y2 > y1 ? y2 - y1 : y1 - y2, sy = y2 > y1 ? 1 : -1;
    int32_t error = dx - dy, x = x1, y = y1;
    for (;;) {
        GraphPlot(x, y);
        if (x == x2 && y == y2) break;
        int32_t twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x += sx;
        }
        if (twice < dx) {
            error += dx;
            y += sy;
        }
    }
}

void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    GraphDrawing drawing;
    int32_t      left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    int32_t      top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    GraphLineRow(top, left, right);
    if (bottom != top) GraphLineRow(bottom, left, right);
    int32_t first = top + 1 > 0 ? top + 1 : 0, last = bottom - 1 < Graph.MaxY ? bottom - 1 : Graph.MaxY;
    if (first > last) return;
    // The sides: a column each, those on the screen.
    if (left >= 0 && left <= Graph.MaxX)
        Graph.Screen->FillColumn((int16_t)left, (int16_t)first, (int16_t)last, Graph.Color);
    if (right != left && right >= 0 && right <= Graph.MaxX)
        Graph.Screen->FillColumn((int16_t)right, (int16_t)first, (int16_t)last, Graph.Color);
}

void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    GraphDrawing drawing;
    int32_t      left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    int32_t      top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    if (top < 0) top = 0;
    if (bottom > Graph.MaxY) bottom = Graph.MaxY;
    for (int32_t y = top; y <= bottom; y++) GraphFillRow(y, left, right);
}
