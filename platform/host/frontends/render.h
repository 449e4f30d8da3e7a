// render.h - the screen as the user sees it, and PNG snapshots of it (png.cpp).
#ifndef PLATFORM_HOST_FRONTENDS_RENDER_H
#define PLATFORM_HOST_FRONTENDS_RENDER_H

#include "platform/host/frontends/room.h"

#include "platform/host/machine/vpc.h"

struct VpcImage {
    int16_t  Width;                               // pixels across: the graphics mode's, or columns * 8
    int16_t  Height;                              // pixel rows: the graphics mode's, or rows * the BIOS character height
    uint32_t Pixels[VpcMaxWidth * VpcMaxHeight];  // 0xRRGGBB, row by row, Width a row
};

// The bits of the BIOS tick word a text screen blinks by: blinking
// characters are hidden while bit 3 is set, the hardware cursor while bit 2
// is; the other bits change nothing on a text screen.
enum {
    VpcBlinkCharBit = 0x08,
    VpcBlinkCursorBit = 0x04
};

// The current video state as an image at the mode's own resolution: text
// cells with their glyphs and colours (blink by the tick word), the hardware
// cursor, the driver's own mouse cursor drawn as the driver draws it.
void VpcRenderScreen(VpcImage* out);

// The cells of a text mode as the user sees them: the shown page (the text
// memory wrapping as on the adapter), the driver's software text cursor
// applied to the cell under the pointer. The snapshot and the text dump
// both read the screen through this.
struct VpcTextCells {
    int16_t  Columns;                                        // cells across (0040:004A; 80 when 0), at most VpcMaxWidth / 8
    int16_t  Rows;                                           // cells down (0040:0084 + 1; 25 when that byte is 0), as many as fit VpcMaxHeight
    int16_t  CellHeight;                                     // pixel rows a cell: 8 with 8-line characters, else 16
    bool     Mono;                                           // mode 7: monochrome attributes
    int16_t  PointerColumn, PointerRow;                      // the driver's visible text cursor's cell; -1, -1 when none
    uint16_t Words[(VpcMaxWidth / 8) * (VpcMaxHeight / 8)];  // attribute high, character low, row by row
};
void VpcReadTextCells(VpcTextCells* out);

// Writes the image as a PNG, whole or not at all (new_file.h); false
// (errno says why) on failure. It prints nothing: the caller's message
// names the file and what it was for.
bool VpcWritePng(const VpcImage* image, const char* path);

#endif
