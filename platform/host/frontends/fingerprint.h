// fingerprint.h - what shows on the screen besides its picture and text
// memory, taken whole so that two takes compare bytewise: the pacing's
// stamp (pace.h) and the kept renderings' signatures (frames.h) both
// begin with it.
#ifndef PLATFORM_HOST_FRONTENDS_FINGERPRINT_H
#define PLATFORM_HOST_FRONTENDS_FINGERPRINT_H

#include "platform/host/frontends/room.h"

#include "platform/host/machine/mouse_driver.h"
#include "platform/bios.h"

#include <stdint.h>

struct VpcScreenFingerprint {
    uint32_t        Changes;                                     // VpcScreen.Changes: every write of the picture or text memory, every mode set
    bool            Graphics;                                    // VpcScreen.Graphics
    uint8_t         Blink;                                       // text modes: the tick word's blinking bits (render.h); 0 in graphics
    uint8_t         VideoBios[VpcBiosVideoEnd - BiosVideoMode];  // the BIOS's video state (vpc.h)
    uint8_t         EgaBios[VpcBiosEgaEnd - BiosRowsMinusOne];   // rows, character height, switches
    VpcDriverCursor Cursor;                                      // the driver's cursor where it shows; all 0 while hidden, which shows nothing
};

// The screen now, the padding cleared. The clock is brought up to date
// first, for the blinking; nothing of the program's is counted (no spin
// call: it is read while the frontend starts, too).
void VpcTakeScreenFingerprint(VpcScreenFingerprint* print);

#endif
