// video.h - the virtual PC's video device as a graphics library draws on
// it: the framebuffer of the graphics mode on (a byte a pixel), the colours
// the pixel values show, and the changes that tell a frontend to redraw.
//
// A mode set describes the screen anew; a library takes the description
// once, after it set its mode, as a driver takes the mode's geometry, and
// then writes the framebuffer's bytes itself.
#ifndef PLATFORM_HOST_MACHINE_VIDEO_H
#define PLATFORM_HOST_MACHINE_VIDEO_H

#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include "platform/types.h"

struct VpcFramebuffer {
    uint8_t* Pixels;     // row y at Pixels + y * Width, column x its byte x
    int16_t  Width;      // pixels across
    int16_t  Height;     // pixel rows
    uint8_t  ColorMask;  // the bits a pixel keeps (15, 3 or 1)
};

// The framebuffer of the mode set last.
VpcFramebuffer VpcGraphicsFramebuffer();
// Pixel values 0..count-1 show as the colours at rgb: three bytes each, red,
// green, blue (0..255). A change of the screen.
void VpcSetColors(const uint8_t* rgb, int count);
// Counts one change of the screen, so that a frontend redraws: after every
// operation that wrote pixels.
void VpcScreenChanged();

#endif
