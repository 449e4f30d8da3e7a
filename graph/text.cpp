// text.cpp - text in the 8x8 font of code page 437 from the driver file.
//
// A character is a cell of 8 by 8 pixels; its set bits are drawn in the
// drawing colour, its clear bits leave the screen as it is. A string is drawn
// a pixel row at a time: the glyph rows of all its characters gathered into
// the screen's own bytes, cut at the screen's edges, and handed to the
// surface as one row of bits, so a character at an edge shows in part.
#include "graph/graph.h"
#include "graph/state.h"

#include <string.h>

enum { CharSize = 8, RowBytes = GraphMaxWidth / 8 };

static void DrawText(int32_t x, int32_t y, const char* text)
{
    // The characters that reach the screen, and the byte columns they cover.
    int32_t count = GraphTextLength(text);
    if (x > Graph.MaxX || count == 0) return;
    int32_t first = x < 0 ? -x / CharSize : 0;   // the first with its last column at 0 or more
    int32_t last = count - 1;
    if (x + CharSize * last > Graph.MaxX) last = (Graph.MaxX - x) / CharSize;   // the last that starts on the screen
    if (first > last) return;
    int32_t left = x + CharSize * first < 0 ? 0 : x + CharSize * first;   // clipped to the screen
    int32_t right = x + CharSize * last + CharSize - 1 > Graph.MaxX ? Graph.MaxX : x + CharSize * last + CharSize - 1;
    int16_t b1 = (int16_t)(left >> 3), b2 = (int16_t)(right >> 3);
    const uint8_t edgeLeft = (uint8_t)(0xFFu >> (left & 7)), edgeRight = (uint8_t)(0xFFu << (7 - (right & 7)));
    uint8_t shift = (uint8_t)(x & 7);
    const uint8_t* font = GraphFont();

    uint8_t bits[RowBytes + 1];
    for (int32_t row = 0; row < CharSize; row++) {
        if (y + row < 0 || y + row > Graph.MaxY) continue;
        memset(bits, 0, (size_t)(b2 - b1 + 2));
        // Character i starts at column x + 8i: in byte (x >> 3) + i, shifted by x & 7.
        for (int32_t i = first; i <= last; i++) {
            uint8_t glyph = font[(uint8_t)text[i] * CharSize + row];
            int32_t b = ((x + CharSize * i) >> 3) - b1;   // may be -1 for a character cut at the left edge
            if (b >= 0) bits[b] = (uint8_t)(bits[b] | glyph >> shift);
            if (shift != 0) bits[b + 1] = (uint8_t)(bits[b + 1] | glyph << (8 - shift));
        }
        bits[0] = (uint8_t)(bits[0] & edgeLeft);
        bits[b2 - b1] = (uint8_t)(bits[b2 - b1] & edgeRight);
        Graph.Screen->DrawBits((int16_t)(y + row), b1, b2, bits, Graph.Color);
    }
}

void OutText(const char* text)
{
    GraphRequire();
    DrawText(Graph.CurX, Graph.CurY, text);
    Graph.CurX = Wrap16((int32_t)Graph.CurX + CharSize * (int32_t)GraphTextLength(text));
}

void OutTextXY(int16_t x, int16_t y, const char* text)
{
    GraphRequire();
    DrawText(x, y, text);
}

uint16_t TextWidth(const char* text)
{
    GraphRequire();
    return (uint16_t)(CharSize * GraphTextLength(text));
}

uint16_t TextHeight(const char* text)
{
    GraphRequire();
    (void)text;
    return CharSize;
}
