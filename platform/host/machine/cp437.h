// cp437.h - code page 437 as Unicode: one table for the text dump, the
// terminal frontend and the font conversion. 01h-1Fh and 7Fh are their
// pictures (smileys, arrows, house), not control characters; 00h is a blank.
#ifndef CP437_H
#define CP437_H

#include <stdint.h>

extern const uint16_t Cp437Unicode[256];  // code point of each character

// The UTF-8 bytes of a character, with a terminating zero; returns the length (1..3).
int Cp437ToUtf8(uint8_t c, char out[4]);

#endif
