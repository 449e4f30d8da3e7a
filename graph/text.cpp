// text.cpp - text in the 8x8 font of code page 437 from the driver file.
//
// A character is a cell of 8 by 8 pixels; its set bits are drawn in the
// drawing colour, its clear bits leave the screen as it is. Each run of set
// bits in a glyph row goes to the surface as one span; pixels off the
// screen are clipped one by one, so a character at an edge shows in part.
#include "graph/graph.h"
#include "graph/state.h"

enum { CharSize = 8 };

static void DrawText(int32_t x, int32_t y, const char* text)
{
    const uint8_t* font = GraphFont();
    for (const char* p = text; *p; p++, x += CharSize) {
        if (x > Graph.MaxX || x + CharSize - 1 < 0) continue;
        const uint8_t* glyph = font + (uint8_t)*p * CharSize;
        for (int32_t row = 0; row < CharSize; row++) {
            uint8_t bits = glyph[row];
            int32_t col = 0;
            while (bits) {
                while (!(bits & 0x80)) { bits = (uint8_t)(bits << 1); col++; }
                int32_t first = col;
                while (bits & 0x80) { bits = (uint8_t)(bits << 1); col++; }
                GraphLineRow(y + row, x + first, x + col - 1);
            }
        }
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
