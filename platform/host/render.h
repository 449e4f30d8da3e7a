// render.h - the screen as the user sees it, and PNG snapshots of it.
#ifndef PLATFORM_HOST_RENDER_H
#define PLATFORM_HOST_RENDER_H

#include "platform/host/vpc.h"

struct VpcImage {
    int16_t  Width;    // pixels across: the graphics mode's, or columns * 8
    int16_t  Height;   // pixel rows: the graphics mode's, or rows * the BIOS character height
    uint32_t Pixels[VpcMaxWidth * VpcMaxHeight]; // 0xRRGGBB, row by row, Width a row
};

// The current video state as an image at the mode's own resolution: text
// cells with their glyphs and colours (blink by the tick word), the hardware
// cursor, the driver's own mouse cursor drawn as the driver draws it.
void VpcRenderScreen(VpcImage* out);

// Writes the image as a PNG; false (and a message on standard error) on failure.
bool VpcWritePng(const VpcImage* image, const char* path);

#endif
