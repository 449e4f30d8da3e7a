// state.h - the graphics library's one record, shared by the files of graph/.
//
// Not part of the interface (graph.h is): the drawing files read and write
// Graph directly, and each public operation first calls GraphRequire.
#ifndef GRAPH_STATE_H
#define GRAPH_STATE_H

#include "graph/driver_file.h"
#include "graph/surface.h"
#include "platform/runtime.h"

enum {
    GraphMaxWidth = 720,  // the widest mode (Hercules); driver files asking more are refused
    GraphMaxHeight = 480  // the tallest mode (VGA)
};

struct GraphRecord {
    bool           Active;                // graphics started by InitGraph and not yet closed
    int16_t        Result;                // last error (grOk ...), until GraphResult reads it
    int16_t        Driver;                // BGI driver number of the running mode
    int16_t        Mode;                  // BGI mode number of the running mode
    const Surface* Screen;                // the surface drawing goes to; null while not active
    int16_t        MaxX;                  // last pixel column (width - 1)
    int16_t        MaxY;                  // last pixel row (height - 1)
    uint8_t        ColorMask;             // bits a colour keeps, also GetMaxColor: 15, 3 or 1
    bool           Hercules;              // the mode is Hercules graphics (no BIOS mode set)
    uint16_t       AspectX;               // GetAspectRatio X
    uint16_t       AspectY;               // GetAspectRatio Y (10000)
    uint8_t        Color;                 // drawing colour of outlines and text, masked
    uint8_t        FillPattern;           // EmptyFill .. CloseDotFill
    uint8_t        FillColor;             // colour of the pattern's set bits, masked
    int16_t        CurX;                  // current position, column
    int16_t        CurY;                  // current position, row
    uint8_t        SavedTextMode;         // BIOS mode byte before InitGraph
    uint8_t        SavedTextRows;         // text rows before InitGraph (25, 43 or 50)
    ExitProcType   SavedExitProc;         // the exit chain's head before GraphUnitInit
    uint8_t        File[DriverFileSize];  // the loaded driver file: mode, palette, font
};
extern GraphRecord Graph;

// [SECTION] Shared helpers
void GraphRequire();  // the BGI stop when graphics is not started

// A drawing operation's hold on the surface, for the operation's whole body:
// it starts with GraphRequire and ends, however the body returns, with the
// surface's Settle, which puts the adapter's registers back.
void GraphSettle();  // the surface's Settle
struct GraphDrawing {
    GraphDrawing() { GraphRequire(); }
    ~GraphDrawing() { GraphSettle(); }
    GraphDrawing(const GraphDrawing&) = delete;
    GraphDrawing& operator=(const GraphDrawing&) = delete;
};

void                 GraphSetError(int16_t code);        // remember an error for GraphResult
const uint8_t*       GraphFont();                        // the 8x8 glyphs of the loaded driver file
uint16_t             GraphTextLength(const char* text);  // bytes before the terminating zero (dos has no strlen)
extern const uint8_t FillPatterns[12][8];                // the standard BGI fill patterns, row 0 first

// Screen coordinates in 32 bits, so that a centre plus a radius never wraps;
// each helper clips to the screen itself. x1 <= x2, else nothing is drawn.
void GraphFillRow(int32_t y, int32_t x1, int32_t x2);  // columns x1..x2 of row y in the fill style
void GraphLineRow(int32_t y, int32_t x1, int32_t x2);  // columns x1..x2 of row y in the drawing colour
void GraphPlot(int32_t x, int32_t y);                  // one pixel in the drawing colour

#endif
