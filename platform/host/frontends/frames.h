// frames.h - the screen's last few renderings, for the frontends
// that show it as pixels (the SDL window, the web page's canvas).
//
// A frame is rendered only when something that shows on the screen changed
// since a rendering that is kept: the picture memory (VpcScreen.Changes),
// the mode and the BIOS's video state, the palette, the driver's cursor
// where it shows, a text page's cells and the phase of its blinking. A text screen left
// alone only blinks, so its frames come round again and are taken from
// the kept ones; the rows in which two kept renderings differ are worked
// out once, and only they go to the window.
#ifndef PLATFORM_HOST_FRONTENDS_FRAMES_H
#define PLATFORM_HOST_FRONTENDS_FRAMES_H

#include "platform/host/frontends/room.h"

#include "platform/host/frontends/fingerprint.h"
#include "platform/host/frontends/render.h"

enum {
    FrameSlots = 4,               // renderings kept
    TextPageBytes = 132 * 60 * 2  // the most text memory one page of a text mode shows
};

// Everything a frame shows: the screen's fingerprint, then the colours and
// the text. Only the first bytes up to Text and TextBytes of Text count.
struct VpcScreenSignature {
    VpcScreenFingerprint Screen;
    uint32_t             TextBytes;            // bytes of Text in use: the active page's cells; 0 in graphics
    uint32_t             Palette[256];         // the colour of each pixel value
    uint8_t              Text[TextPageBytes];  // the active text page (text modes)
};

// The pixel rows in which two images of the same size differ; First > Last: none.
struct VpcRowSpan {
    int16_t First, Last;  // inclusive
    bool    Known;        // worked out since either image was rendered
};

struct VpcRenderedFrame {
    bool               Valid;  // Image holds the rendering of Signature
    VpcScreenSignature Signature;
    VpcImage           Image;
};

struct VpcFrames {
    int              Shown;  // the slot the frontend shows; -1 none yet
    int              Next;   // the slot the next rendering replaces (never Shown)
    VpcRenderedFrame Slot[FrameSlots];
    VpcRowSpan       Differ[FrameSlots][FrameSlots];  // rows in which two slots' images differ
};

void VpcFramesStart(VpcFrames* frames);  // nothing kept, nothing shown
// The slot holding the screen as it is now: a kept rendering, or a new one
// in a slot other than the shown one.
int VpcFramesCurrent(VpcFrames* frames);
// The rows in which the images of two slots differ (all rows when their sizes do).
VpcRowSpan VpcFramesDiffer(VpcFrames* frames, int a, int b);

#endif
