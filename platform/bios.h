// bios.h - locations in the BIOS data area at segment 0040h.
#ifndef PLATFORM_BIOS_H
#define PLATFORM_BIOS_H

#include "platform/farptr.h"

enum {
    BiosSegment = 0x0040,
    BiosVideoMode = 0x0049,     // byte: current BIOS video mode
    BiosColumns = 0x004A,       // word: text columns
    BiosPageSize = 0x004C,      // word: bytes of one video page
    BiosPageStart = 0x004E,     // word: offset of the active page in video memory
    BiosCursorPos = 0x0050,     // 8 words: column (low) and row (high) per page
    BiosCursorType = 0x0060,    // word: cursor end line (low byte, 0060h), start line (high byte, 0061h)
    BiosActivePage = 0x0062,    // byte: active display page
    BiosCrtcPort = 0x0063,      // word: CrtcPortColor or CrtcPortMono
    BiosTickLow = 0x006C,       // word: low word of the timer tick count
    BiosTickHigh = 0x006E,      // word: high word of the timer tick count
    BiosRowsMinusOne = 0x0084,  // byte: text rows - 1 (EGA and later)
    BiosCharHeight = 0x0085     // word: scan lines per character
};

// The 6845's index port as BiosCrtcPort names it (data at + 1).
enum {
    CrtcPortMono = 0x3B4,
    CrtcPortColor = 0x3D4
};

inline FarPtr BiosPtr(uint16_t offset) { return MakeFarPtr(BiosSegment, offset); }

#endif
