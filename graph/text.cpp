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

enum { CharSize = 8,
       RowBytes = GraphMaxWidth / 8 };

static void DrawText(int32_t x, int32_t y, const char* text)
{
    // The characters that reach the screen, and the byte columns they cover.
    int32_t count = GraphTextLength(text);
    if (x > Graph.MaxX || count == 0) return;
    int32_t first = x < 0 ? -x / CharSize : 0;  // the first with its last column at 0 or more
    int32_t last = count - 1;
    if (x + CharSize * last > Graph.MaxX) last = (Graph.MaxX - x) / CharSize;  // the last that starts on the screen
    if (first > last) return;
    int32_t left = x + CharSize * first < 0 ? 0 : x + CharSize * first;  // clipped to the screen
    int32_t right = x + CharSize * last + CharSize - 1 > Graph.MaxX ? Graph.MaxX : x + CharSize * last + CharSize - 1;
    int16_t b1 = (int16_t)(left >> 3), b2 = (int16_t)(right >> 3);

    // The glyphs' rows gathered into the screen's bytes, a character at a
    // time: row r's byte b1 + i is bits[r][1 + i]; a character cut at the
    // left edge begins in bits[r][0], which is not drawn.
    uint8_t  bits[CharSize][RowBytes + 2];
    uint16_t width = (uint16_t)(b2 - b1 + 3);
    for (uint8_t r = 0; r < CharSize; r++) memset(bits[r], 0, width);
    uint8_t        shift = (uint8_t)(x & 7), back = (uint8_t)(8 - shift);
    uint16_t       at = (uint16_t)(((x + CharSize * first) >> 3) - b1 + 1);
    const uint8_t* font = GraphFont();
    for (const char* p = text + first; p <= text + last; p++, at++) {
        const uint8_t* glyph = font + (uint8_t)*p * CharSize;
        for (uint8_t r = 0; r < CharSize; r++) {
            bits[r][at] = (uint8_t)(bits[r][at] | glyph[r] >> shift);
            bits[r][at + 1] = (uint8_t)(bits[r][at + 1] | glyph[r] << back);
        }
    }
    const uint8_t edgeLeft = (uint8_t)(0xFFu >> (left & 7)), edgeRight = (uint8_t)(0xFFu << (7 - (right & 7)));
    for (uint8_t r = 0; r < CharSize; r++) {
        if (y + r < 0 || y + r > Graph.MaxY) continue;
        uint8_t* row = bits[r] + 1;
        row[0] = (uint8_t)(row[0] & edgeLeft);
        row[b2 - b1] = (uint8_t)(row[b2 - b1] & edgeRight);
        Graph.Screen->DrawBits((int16_t)(y + r), b1, b2, row, Graph.Color);
    }
}

void OutText(const char* text)
{
    GraphDrawing drawing;
    DrawText(Graph.CurX, Graph.CurY, text);
    Graph.CurX = Wrap16((int32_t)Graph.CurX + CharSize * (int32_t)GraphTextLength(text));
}

void OutTextXY(int16_t x, int16_t y, const char* text)
{
    GraphDrawing drawing;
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
