// video.cpp - BIOS video modes, the text rows, adapter detection and the
// Hercules graphics mode.
//
// Detection goes from the newest adapter down, as graphics libraries do: the
// VGA BIOS's display combination call, the EGA BIOS's information call, then
// the hardware of the older adapters (a 6845 at 3D4h for CGA; on a monochrome
// screen, the Hercules status bit 7, which toggles with the vertical retrace,
// while an MDA leaves it still).
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/video.h"
#include "platform/bios.h"
#include "platform/dos/dos.h"
#include "platform/dos/ports.h"

enum {
    HercIndexPort = CrtcPortMono,     // 6845 register index
    HercDataPort = CrtcPortMono + 1,  // 6845 register data
    HercModePort = 0x3B8,             // display mode control
    HercStatusPort = 0x3BA,           // bit 7: vertical retrace (Hercules only)
    HercConfigPort = 0x3BF,           // bit 0: graphics allowed, bit 1: page 1 allowed
    CgaIndexPort = CrtcPortColor      // 6845 register index (data at +1)
};

static bool HerculesGraphics;  // SetHerculesGraphics(true) is in effect

bool HerculesGraphicsOn() { return HerculesGraphics; }

// [SECTION] Modes
void SetVideoMode(uint8_t mode)
{
    if (HerculesGraphics) {
        PortOutByte(HercConfigPort, 0x00);
        HerculesGraphics = false;
    }
    IntRegs r = {};
    r.AX = mode;
    CallInt10(&r);
}

void SetTextRows(uint8_t rows)
{
    if (rows != 25 && rows != 43 && rows != 50)
        return;
    IntRegs r = {};
    r.AX = 0x1A00;  // a VGA chooses its scan lines first; it keeps
    CallInt10(&r);  // the choice for later mode sets, so 25 rows set it back
    if (LowByte(r.AX) == 0x1A) {
        r = IntRegs{};
        r.AX = rows == 43 ? 0x1201 : 0x1202;  // 350 or 400 scan lines
        r.BX = 0x0030;
        CallInt10(&r);
        SetVideoMode(FarReadByte(BiosPtr(BiosVideoMode)));
    }
    if (rows == 25)
        return;  // the mode set's own font
    r = IntRegs{};
    r.AX = 0x1112;  // load the 8x8 font, rows follow from the scan lines
    r.BX = 0x0000;
    CallInt10(&r);
}

// [SECTION] Detection
// A 6845 answers at index port base: its cursor-low register keeps a value.
static bool CrtcPresent(uint16_t indexPort)
{
    PortOutByte(indexPort, 0x0F);
    uint8_t old = PortInByte((uint16_t)(indexPort + 1));
    PortOutByte((uint16_t)(indexPort + 1), 0x66);
    for (volatile int wait = 0; wait < 100; wait++) {
    }
    uint8_t seen = PortInByte((uint16_t)(indexPort + 1));
    PortOutByte((uint16_t)(indexPort + 1), old);
    return seen == 0x66;
}

static bool HerculesStatusToggles()
{
    uint8_t first = PortInByte(HercStatusPort) & 0x80;
    for (uint16_t i = 0; i < 0x8000; i++)
        if ((PortInByte(HercStatusPort) & 0x80) != first)
            return true;
    return false;
}

uint8_t DetectAdapter()
{
    IntRegs r = {};
    r.AX = 0x1A00;  // VGA: read display combination
    CallInt10(&r);
    if (LowByte(r.AX) == 0x1A) {
        switch (LowByte(r.BX)) {  // active display
        case 7:
        case 8: return AdapterVga;
        case 4: return AdapterEga;
        case 5: return AdapterEgaMono;
        case 2: return AdapterCga;
        default: break;  // MDA or unknown: the hardware below decides
        }
    } else {
        r = IntRegs{};
        r.AX = 0x1200;  // EGA: information (BL stays 10h without an EGA BIOS)
        r.BX = 0x0010;
        CallInt10(&r);
        if (LowByte(r.BX) != 0x10) {
            if (HighByte(r.BX) != 0)
                return AdapterEgaMono;
            return LowByte(r.BX) == 0 ? AdapterEga64 : AdapterEga;
        }
    }
    uint8_t mode = FarReadByte(BiosPtr(BiosVideoMode));
    if (mode == VideoModeMonoText) {
        if (CrtcPresent(HercIndexPort) && HerculesStatusToggles())
            return AdapterHercMono;
        return AdapterNone;  // MDA: no graphics
    }
    return CrtcPresent(CgaIndexPort) ? AdapterCga : AdapterNone;
}

// [SECTION] Hercules graphics
void SetHerculesGraphics(bool on)
{
    // 6845 registers 0..11 for 720x348 graphics (page 0); going back to text
    // is the BIOS's mode 7 set, which programs them again.
    static const uint8_t graphicsCrtc[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
    if (!on) {
        if (HerculesGraphics)
            SetVideoMode(VideoModeMonoText);  // the BIOS reprograms the 6845 and the mode port
        return;
    }
    PortOutByte(HercConfigPort, 0x01);  // allow graphics, page 0 only
    PortOutByte(HercModePort, 0x02);    // graphics, screen off while reprogramming
    for (uint8_t i = 0; i < 12; i++) {
        PortOutByte(HercIndexPort, i);
        PortOutByte(HercDataPort, graphicsCrtc[i]);
    }
    FarFillWord(MakeFarPtr(VideoSegmentMono, 0), 0, 0x4000);  // clear page 0 (32 KB)
    PortOutByte(HercModePort, 0x0A);                          // graphics, screen on, page 0
    HerculesGraphics = true;
}
