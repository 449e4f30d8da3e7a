// fonts.h - the code page 437 glyphs of the text screen and the graphics
// library, converted at build time from Debian's packaged console fonts.
// Each glyph is 8 pixels wide: one byte a pixel row, row 0 (top) first,
// bit 7 the leftmost pixel. The same data goes into the graphics driver
// files, so both targets draw the same glyphs.
#ifndef PLATFORM_HOST_FRONTENDS_FONTS_H
#define PLATFORM_HOST_FRONTENDS_FONTS_H

// Also read by the build-time tools, so it refuses only the machine, not
// another target.
#ifdef VPC_MACHINE
#error "platform/host/machine/ includes no frontend: the frontends use the machine, not the other way"
#endif

#include <stdint.h>

extern const uint8_t Cp437Font8x8[256][8];    // 8 rows: 43- and 50-row text, the graphics library
extern const uint8_t Cp437Font8x16[256][16];  // 16 rows: 25-row text

#endif
