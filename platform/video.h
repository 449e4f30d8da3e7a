// video.h - video modes and the display adapter.
#ifndef PLATFORM_VIDEO_H
#define PLATFORM_VIDEO_H

#include "platform/types.h"

// The adapter kinds the platform detects, as BGI driver numbers (graph.h
// gives them Borland's names).
enum {
    AdapterNone = 0,
    AdapterCga = 1,
    AdapterEga = 3,
    AdapterEga64 = 4,
    AdapterEgaMono = 5,
    AdapterHercMono = 7,
    AdapterVga = 9
};

// The BIOS video modes the platform names itself: the text modes (0-3
// colour, 7 monochrome) and the one a program goes back to.
enum {
    VideoModeColorText = 3,  // 80x25 colour text
    VideoModeMonoText = 7    // 80x25 monochrome text (MDA, Hercules, EGA mono)
};
inline bool IsTextVideoMode(uint8_t mode) { return mode <= 3 || mode == VideoModeMonoText; }

// Where the adapters' video memory lies.
enum {
    VideoSegmentPlanar = 0xA000,    // EGA and VGA graphics: the four planes
    VideoSegmentMono = 0xB000,      // mode 7's text page, Hercules graphics
    VideoSegmentColorText = 0xB800  // the colour text pages, CGA graphics
};

uint8_t DetectAdapter();               // the installed adapter as a BGI driver number
void    SetVideoMode(uint8_t mode);    // BIOS mode set (INT 10h AH=00h): clears the screen, sets the BIOS data area
void    SetTextRows(uint8_t rows);     // after a mode set to mode 3: 25 rows (8x16 font), or 43 / 50 (8x8 font)
void    SetHerculesGraphics(bool on);  // Hercules 720x348 graphics page 0 on, or back to mode 7 text

#endif
