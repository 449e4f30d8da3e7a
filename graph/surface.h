// surface.h - the screen of a graphics mode as rows of pixels (spans).
//
// The drawing code of graph/ is written once over this interface; each target
// supplies the surfaces of its adapters: the host one framebuffer for every
// adapter (surface_host.cpp), the dos target the adapters' video memory
// (surface_*_dos.cpp). Every operation works inside one pixel row, so a
// surface over planar EGA/VGA memory, CGA or Hercules memory can handle a
// whole byte of pixels at a time (8 pixels a byte at 1 bit per pixel, with
// bit 7 the leftmost pixel of the byte, as the adapters store them).
//
// The drawing code clips before it calls a surface: every row y is in
// 0..Height-1, every column in 0..Width-1, x1 <= x2, counts are positive, and
// every colour handed in is already reduced to the adapter's bits (the
// ColorMask of the mode). Only WriteRows takes pixels that the caller did not
// check (an image's): it keeps the mode's bits of each.
//
// Bits are one bit a pixel, in the screen's own bytes: byte b of a row holds
// columns 8b..8b+7, bit 7 the leftmost. Image rows are in the surface's own
// layout (RowBytes): the host's a byte a pixel, the adapters' their bits.
#ifndef GRAPH_SURFACE_H
#define GRAPH_SURFACE_H

#include "platform/types.h"

// What a surface learns of the mode at start, from the driver file.
struct SurfaceMode {
    int16_t        Width;      // pixels across
    int16_t        Height;     // pixel rows
    uint8_t        ColorMask;  // the bits a pixel keeps: 15, 3 or 1
    const uint8_t* Palette;    // 16 entries of red, green, blue (0..255 each): the mode's colours
};

// One run of a row in a single colour: columns X1..X2 of row Y.
struct SurfaceSpan {
    int16_t Y, X1, X2;
};

// The flood fill's work (graph/floodfill.cpp), which FillSeeds works off.
struct FloodRun {
    int16_t Start;  // first column of the filled run
    int16_t Next;   // index of the next recorded run of the same row, or -1
};
struct FloodSeed {
    int16_t Y;      // row to scan
    int16_t Left;   // first column to look at
    int16_t Right;  // last column to look at (included)
    int16_t Dir;    // +1: the fill came from the row above; -1: from below
};
struct FloodWork {
    FloodSeed*     Seeds;
    FloodRun*      Runs;
    int16_t*       RowHead;  // per row: first recorded run, or -1
    uint16_t       SeedCount, SeedMax;
    uint16_t       RunCount, RunMax;
    const uint8_t* Pattern;     // the fill pattern's eight rows
    uint8_t        Color;       // the fill colour (the background is 0)
    uint8_t        Border;      // the border colour
    uint8_t        RecordRows;  // bit y & 7: a run filled in row y stays non-border: record it
    bool           Full;        // a buffer ran out
};

struct Surface {
    // After the mode set: takes the geometry, shows the mode's colours.
    void (*Start)(const SurfaceMode* mode);
    // At the end of every drawing operation: the adapter's registers back as
    // the BIOS sets them. Between the two, a surface may leave its registers
    // set from one call to the next, so that an operation sets them once.
    void (*Settle)();
    // Columns x1..x2 of row y from an 8-pixel pattern byte: pixel x gets fg
    // where bit 7 - (x & 7) of pattern is 1, bg where it is 0 (FFh: solid fg).
    void (*FillSpan)(int16_t y, int16_t x1, int16_t x2, uint8_t pattern, uint8_t fg, uint8_t bg);
    // Every span of spans[0..count-1] in color: many short runs (an
    // outline's) at the cost of one call.
    void (*FillSpans)(const SurfaceSpan* spans, uint16_t count, uint8_t color);
    // Rows y1..y2 (y1 <= y2) of column x in color: a vertical line.
    void (*FillColumn)(int16_t x, int16_t y1, int16_t y2, uint8_t color);
    // Scans row y from column x towards column limit (rightwards when limit >=
    // x, else leftwards), both included, for the first pixel whose test
    // "pixel == color" gives equal; returns its column, or limit + 1 (right) /
    // limit - 1 (left) when there is none. Ends colour runs for the flood fill.
    // x == limit is a rightward scan: callers scan leftwards only from x > limit.
    int16_t (*FindColor)(int16_t y, int16_t x, int16_t limit, uint8_t color, bool equal);
    // Bytes an image row of width pixels takes.
    uint16_t (*RowBytes)(uint16_t width);
    // Columns x..x+count-1 of rows y..y+rows-1 into image pixels start..
    // start+count-1 of image rows (row r at image + r * rowBytes). Bits of
    // the image's bytes before pixel start are kept, those after the last
    // pixel are cleared.
    void (*ReadRows)(int16_t y, int16_t rows, int16_t x, int16_t count, uint8_t* image, uint16_t rowBytes,
                     uint16_t start);
    // Combines image pixels start..start+count-1 of image rows (row r at
    // image + r * rowBytes) into columns x..x+count-1 of rows y..y+rows-1 with
    // a PutImage operation: CopyPut, XorPut, OrPut, AndPut, or NotPut (copy
    // inverted).
    void (*WriteRows)(int16_t y, int16_t rows, int16_t x, int16_t count, const uint8_t* image, uint16_t rowBytes,
                      uint16_t start, uint8_t op);
    // Byte columns b1..b2 of row y from bits[0..b2-b1]: a pixel whose bit is
    // set becomes color, the others stay as they are.
    void (*DrawBits)(int16_t y, int16_t b1, int16_t b2, const uint8_t* bits, uint8_t color);
    void (*PutPixel)(int16_t x, int16_t y, uint8_t color);
    uint8_t (*GetPixel)(int16_t x, int16_t y);
    // The flood fill's loop: until the stack is empty, the top seed taken
    // off and its columns scanned for runs (a run found at the seed's first
    // column followed leftwards to its start, each run rightwards to its
    // end); each run, unless its row records runs (RecordRows) and it is
    // recorded already, recorded there, painted in the pattern (Color on set
    // bits, 0 on clear ones), and followed by its seeds, pushed in this order:
    // the next row in the seed's direction over the run, then the parts of
    // the row the seed came from that stick out past the seed's columns on
    // the left and on the right (none off the screen or empty). When either
    // buffer is full, Full is set and the loop stops at once (a run with no
    // room for its record is not painted).
    void (*FillSeeds)(FloodWork* work);
};

// The surface that draws on the given adapter's screen (a BGI driver number
// the target supports); each target defines it once.
const Surface* SurfaceForAdapter(uint8_t adapter);

#endif
