// driver_file.h - the layout of a graphics driver file (*.BGD).
//
// A driver file is data only: one per adapter, made at build time by
// tools/mkdriver, read by InitGraph. All words are little-endian, at fixed
// offsets (no structure is read or written whole, so packing never matters).
//
//   offset size  field
//   0      4     DriverMagic: 'B' 'G' 'D' 1Ah
//   4      1     DriverVersion
//   5      1     adapter: BGI driver number (CGA 1, EGA 3, EGA64 4, EGAMono 5, HercMono 7, VGA 9)
//   6      2     length: bytes of the whole file, header included (DriverFileSize)
//   8      2     checksum of the bytes from offset 12 to the end (DriverChecksum)
//   10     2     reserved, 0
//   12     1     BGI mode number of the mode (the adapter's highest)
//   13     1     BIOS video mode to set (Hercules: 7, the byte the BIOS keeps)
//   14     1     flags: bit 0 Hercules graphics (switched on instead of a BIOS mode set);
//                the other bits 0
//   15     1     largest colour number, also the mask of a pixel's bits: 15, 3 or 1
//   16     2     pixels across
//   18     2     pixel rows
//   20     2     aspect ratio X (GetAspectRatio)
//   22     2     aspect ratio Y, 10000
//   24     48    palette: 16 entries of red, green, blue, 0..255 each
//   72     2048  8x8 font of code page 437: 256 glyphs of 8 rows, row 0 first, bit 7 leftmost
#ifndef GRAPH_DRIVER_FILE_H
#define GRAPH_DRIVER_FILE_H

#include "platform/types.h"

enum {
    DriverVersion = 1,
    DriverOffMagic = 0,
    DriverOffVersion = 4,
    DriverOffAdapter = 5,
    DriverOffLength = 6,
    DriverOffChecksum = 8,
    DriverOffReserved = 10,  // a word that must be 0
    DriverHeaderSize = 12,   // the checksum covers everything after this
    DriverOffMode = 12,
    DriverOffBiosMode = 13,
    DriverOffFlags = 14,
    DriverOffMaxColor = 15,
    DriverOffWidth = 16,
    DriverOffHeight = 18,
    DriverOffAspectX = 20,
    DriverOffAspectY = 22,
    DriverOffPalette = 24,
    DriverOffFont = 72,
    DriverFontBytes = 256 * 8,
    DriverFileSize = DriverOffFont + DriverFontBytes,  // 2120
    DriverFlagHercules = 0x01
};

static const uint8_t DriverMagic[4] = {'B', 'G', 'D', 0x1A};

// 16-bit rotating sum (each byte: rotate the sum right by one, then add the
// byte): order-sensitive, so swapped or shifted bytes are caught too.
inline uint16_t DriverChecksum(const uint8_t* data, uint16_t count)
{
    uint16_t sum = 0;
    for (uint16_t i = 0; i < count; i++) {
        sum = (uint16_t)((sum >> 1) | (sum << 15));
        sum = (uint16_t)(sum + data[i]);
    }
    return sum;
}

#endif
