// graph.h - a graphics library with the Borland Graphics Interface's names.
//
// The whole interface is here. Drawing is written once over a span surface
// (surface.h): the virtual PC's framebuffer on host, the adapters' video
// memory on dos. Coordinates are 0-based pixels; drawing clips to the screen.
// Colour numbers above GetMaxColor keep only the bits the adapter has.
//
// Start-up: GraphUnitInit runs before the mouse library's initialisation and
// installs the graphics library's exit procedure, so that the mouse library's
// shut-down runs first. InitGraph with Detect finds the adapter, takes its
// highest mode and loads the adapter's driver file from the given path (empty:
// the current directory). Any call other than InitGraph, GraphResult,
// CloseGraph and GraphErrorMsg while graphics is not started writes "BGI
// Error: Graphics not initialized (use InitGraph)" to standard output and ends
// the program with exit code 1 through the exit chain.
#ifndef GRAPH_GRAPH_H
#define GRAPH_GRAPH_H

#include "platform/types.h"
#include "platform/video.h"

// [SECTION] Constants
// clang-format off
enum {  // drivers: those of the adapters the platform detects are its numbers
    Detect = 0, CGA = AdapterCga, MCGA = 2, EGA = AdapterEga, EGA64 = AdapterEga64, EGAMono = AdapterEgaMono,
    IBM8514 = 6, HercMono = AdapterHercMono, ATT400 = 8, VGA = AdapterVga, PC3270 = 10
};
// clang-format on
// clang-format off
enum {  // highest modes of the supported drivers
    CGAHi = 4, EGAHi = 1, EGA64Hi = 1, EGAMonoHi = 3, HercMonoHi = 0, VGAHi = 2
};
// clang-format on
// clang-format off
enum {  // error codes, as GraphResult returns them
    grOk = 0, grNoInitGraph = -1, grNotDetected = -2, grFileNotFound = -3,
    grInvalidDriver = -4, grNoLoadMem = -5, grNoScanMem = -6, grNoFloodMem = -7,
    grFontNotFound = -8, grNoFontMem = -9, grInvalidMode = -10, grError = -11,
    grIOerror = -12, grInvalidFont = -13, grInvalidFontNum = -14
};
// clang-format on
// clang-format off
enum {  // fill patterns
    EmptyFill = 0, SolidFill = 1, LineFill = 2, LtSlashFill = 3, SlashFill = 4,
    BkSlashFill = 5, LtBkSlashFill = 6, HatchFill = 7, XHatchFill = 8,
    InterleaveFill = 9, WideDotFill = 10, CloseDotFill = 11, UserFill = 12
};
// clang-format on
// clang-format off
enum {  // PutImage raster operations
    CopyPut = 0, XorPut = 1, OrPut = 2, AndPut = 3, NotPut = 4
};
// clang-format on

// [SECTION] Start and stop
void        GraphUnitInit();                                              // start-up of the unit: installs its exit procedure
void        InitGraph(int16_t* driver, int16_t* mode, const char* path);  // driver/mode in and out; negative driver on failure
int16_t     GraphResult();                                                // the last error, then resets it to grOk
void        CloseGraph();                                                 // back to the text mode active before InitGraph
const char* GraphErrorMsg(int16_t code);                                  // the error's text

// [SECTION] Screen facts
int16_t  GetMaxX();                                       // last pixel column
int16_t  GetMaxY();                                       // last pixel row
uint16_t GetMaxColor();                                   // largest colour number (15, 3 or 1)
void     GetAspectRatio(uint16_t* xasp, uint16_t* yasp);  // Y is 10000; X makes circles round

// [SECTION] Drawing state
void     SetColor(uint16_t color);  // colour of outlines and text
uint16_t GetColor();
void     SetFillStyle(uint16_t pattern, uint16_t color);  // one of the twelve fill patterns
void     MoveTo(int16_t x, int16_t y);                    // the current position
int16_t  GetX();
int16_t  GetY();

// [SECTION] Drawing
void     PutPixel(int16_t x, int16_t y, uint16_t color);
uint16_t GetPixel(int16_t x, int16_t y);  // 0 outside the screen
void     Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void     Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);              // outline, corners included
void     Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);                    // filled, no outline
void     Circle(int16_t x, int16_t y, uint16_t radius);                          // round on the screen through the aspect ratio
void     Ellipse(int16_t x, int16_t y, uint16_t xradius, uint16_t yradius);      // whole outline
void     FillEllipse(int16_t x, int16_t y, uint16_t xradius, uint16_t yradius);  // fill style inside, outline in the colour
void     FloodFill(int16_t x, int16_t y, uint16_t border);                       // grNoFloodMem when the span buffer runs out

// [SECTION] Text (8x8 font of code page 437)
void     OutText(const char* text);                          // at the current position, which then advances
void     OutTextXY(int16_t x, int16_t y, const char* text);  // top-left at (x, y); the position stays
uint16_t TextWidth(const char* text);                        // 8 a character
uint16_t TextHeight(const char* text);                       // 8

// [SECTION] Images
uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);  // bytes GetImage stores for the rectangle
void     GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* bitmap);
void     PutImage(int16_t x, int16_t y, const void* bitmap, uint16_t op);  // op: CopyPut .. NotPut
// Not Borland's: columns left..right, rows top..bottom of the image (0 the
// first; cut to the image), its pixel (left, top) at (x, y); so a caller that
// keeps to the screen puts the on-screen part of a block partly off it.
void PutImagePart(int16_t x, int16_t y, const void* bitmap, int16_t left, int16_t top, int16_t right,
                  int16_t bottom, uint16_t op);

#endif
