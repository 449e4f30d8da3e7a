// video.cpp - video modes as the BIOS sets them, and the display adapter.
//
// Index
//   [SECTION] Mode table
//   [SECTION] Colours
//   [SECTION] Setting a mode
//   [SECTION] Platform operations (video.h)
//   [SECTION] The framebuffer as a graphics library draws on it (machine/video.h)
//   [SECTION] Reading the BIOS data area
//
// A mode set fills the BIOS data area as INT 10h AH=00h does, clears the
// screen (text: every page to 0720h; graphics: the framebuffer to 0), and
// describes the screen in VpcScreen. A mode the configured adapter cannot
// show is ignored, as a BIOS without it leaves the mode as it was.
#include "platform/host/machine/vpc.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/host/machine/video.h"
#include "platform/bios.h"
#include "platform/video.h"

#include <cstring>

VpcVideo VpcScreen;

// [SECTION] Mode table
// One BIOS video mode: its text geometry as the BIOS data area keeps it and,
// for graphics modes, the framebuffer.
struct VpcModeInfo {
    uint8_t  Mode;        // BIOS mode number
    bool     Graphics;    // a graphics mode
    uint8_t  Columns;     // text columns (0040:004A)
    uint8_t  Rows;        // text rows (0040:0084 holds Rows - 1)
    uint8_t  CharHeight;  // scan lines per character (0040:0085)
    uint16_t PageSize;    // bytes of one page (0040:004C)
    int16_t  Width;       // graphics: pixels across
    int16_t  Height;      // graphics: pixel rows
    uint8_t  ColorMask;   // graphics: the bits a pixel keeps
    uint8_t  Adapters;    // which adapters show it: bits below
};
// clang-format off
enum {
    ShowCga = 1, ShowEga = 2, ShowEgaMono = 4, ShowHerc = 8, ShowVga = 16,
    ShowColor = ShowCga | ShowEga | ShowVga
};
// clang-format on

// Text modes have cells of 8 by 16 at 25 rows and 8 by 8 at 43 or 50 rows
// on every adapter, so snapshots of the same text look the same everywhere.
// clang-format off
static const VpcModeInfo Modes[] = {
    // mode  gfx    cols rows chr  page    width height mask adapters
    { 0x00, false, 40,  25,  16,  0x0800,   0,    0,   0,  ShowColor },
    { 0x01, false, 40,  25,  16,  0x0800,   0,    0,   0,  ShowColor },
    { 0x02, false, 80,  25,  16,  0x1000,   0,    0,   0,  ShowColor },
    { 0x03, false, 80,  25,  16,  0x1000,   0,    0,   0,  ShowColor },
    { 0x04, true,  40,  25,   8,  0x4000, 320,  200,   3,  ShowColor },
    { 0x05, true,  40,  25,   8,  0x4000, 320,  200,   3,  ShowColor },
    { 0x06, true,  80,  25,   8,  0x4000, 640,  200,   1,  ShowColor },
    { 0x07, false, 80,  25,  16,  0x1000,   0,    0,   0,  ShowEgaMono | ShowHerc | ShowVga },
    { 0x0D, true,  40,  25,   8,  0x2000, 320,  200,  15,  ShowEga | ShowVga },
    { 0x0E, true,  80,  25,   8,  0x4000, 640,  200,  15,  ShowEga | ShowVga },
    { 0x0F, true,  80,  25,  14,  0x8000, 640,  350,   1,  ShowEgaMono | ShowVga },
    { 0x10, true,  80,  25,  14,  0x8000, 640,  350,  15,  ShowEga | ShowVga },
    { 0x11, true,  80,  30,  16,  0xA000, 640,  480,   1,  ShowVga },
    { 0x12, true,  80,  30,  16,  0xA000, 640,  480,  15,  ShowVga },
    { 0x13, true,  40,  25,   8,  0xFA00, 320,  200, 255,  ShowVga },
};
// clang-format on

static const VpcModeInfo* FindMode(uint8_t mode)
{
    for (const VpcModeInfo& m : Modes)
        if (m.Mode == mode) return &m;
    return nullptr;
}

static uint8_t AdapterBit()
{
    switch (VpcCfg.Adapter) {
    case AdapterCga: return ShowCga;
    case AdapterEga:
    case AdapterEga64: return ShowEga;
    case AdapterEgaMono: return ShowEgaMono;
    case AdapterHercMono: return ShowHerc;
    default: return ShowVga;
    }
}

// [SECTION] Colours
// clang-format off
static const uint32_t StandardColors[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// clang-format on

// The palette a BIOS mode set leaves: the 16 standard colours; CGA's
// 4-colour modes with palette 1 (mode 4) or the red one (mode 5), bright;
// 2-colour modes black and white; mode 13h the standard 16, a grey ramp
// and a colour wheel for the rest.
static void SetModePalette(uint8_t mode)
{
    uint32_t* p = VpcScreen.Palette;
    std::memset(p, 0, sizeof VpcScreen.Palette);
    std::memcpy(p, StandardColors, sizeof StandardColors);
    switch (mode) {
    case 0x04:
        p[1] = 0x55FFFF;
        p[2] = 0xFF55FF;
        p[3] = 0xFFFFFF;
        break;
    case 0x05:
        p[1] = 0x55FFFF;
        p[2] = 0xFF5555;
        p[3] = 0xFFFFFF;
        break;
    case 0x06:
    case 0x0F:
    case 0x11: p[1] = 0xFFFFFF; break;
    case 0x13:
        for (int i = 0; i < 16; i++) {
            uint32_t g = (uint32_t)(i * 255 / 15);
            p[16 + i] = (g << 16) | (g << 8) | g;
        }
        for (int i = 32; i < 256; i++) {
            // 24 hues at 9 brightness and saturation steps
            int      hue = (i - 32) % 24, step = (i - 32) / 24;
            uint32_t hi = (uint32_t)(255 - (step % 3) * 64), lo = (uint32_t)((step / 3) * 40);
            uint32_t rise = lo + (hi - lo) * (uint32_t)(hue % 4) / 4, fall = hi - (hi - lo) * (uint32_t)(hue % 4) / 4;
            uint32_t r, g, b;
            switch (hue / 4) {
            case 0:
                r = hi;
                g = rise;
                b = lo;
                break;
            case 1:
                r = fall;
                g = hi;
                b = lo;
                break;
            case 2:
                r = lo;
                g = hi;
                b = rise;
                break;
            case 3:
                r = lo;
                g = fall;
                b = hi;
                break;
            case 4:
                r = rise;
                g = lo;
                b = hi;
                break;
            default:
                r = hi;
                g = lo;
                b = fall;
                break;
            }
            p[i] = (r << 16) | (g << 8) | b;
        }
        break;
    }
}

// [SECTION] Setting a mode
static void WriteBiosWord(uint16_t offset, uint16_t value) { FarWriteWord(BiosPtr(offset), value); }
static void WriteBiosByte(uint16_t offset, uint8_t value) { FarWriteByte(BiosPtr(offset), value); }

// The text geometry of a text mode with a given number of rows.
static void SetTextGeometry(uint8_t columns, uint8_t rows, uint8_t charHeight)
{
    uint32_t bytes = (uint32_t)columns * rows * 2;
    WriteBiosWord(BiosColumns, columns);
    WriteBiosWord(BiosPageSize, (uint16_t)((bytes + 0xFF) & ~0xFFu));  // whole 256-byte steps, as 4000 -> 1000h
    WriteBiosByte(BiosRowsMinusOne, (uint8_t)(rows - 1));
    WriteBiosWord(BiosCharHeight, charHeight);
    VpcScreen.Width = (int16_t)(columns * 8);
    VpcScreen.Height = (int16_t)(rows * charHeight);
}

void VpcVideoModeReset(uint8_t mode, uint8_t rows)
{
    const VpcModeInfo* m = FindMode(mode);
    if (!m) return;
    bool mono = mode == VideoModeMonoText;

    WriteBiosByte(BiosVideoMode, mode);
    WriteBiosWord(BiosColumns, m->Columns);
    WriteBiosWord(BiosPageSize, m->PageSize);
    WriteBiosWord(BiosPageStart, 0);
    for (int page = 0; page < 8; page++) WriteBiosWord((uint16_t)(BiosCursorPos + 2 * page), 0);
    WriteBiosWord(BiosCursorType, mono ? 0x0B0C : 0x0607);  // start line high, end line low
    WriteBiosByte(BiosActivePage, 0);
    WriteBiosWord(BiosCrtcPort, mono ? CrtcPortMono : CrtcPortColor);
    WriteBiosByte(BiosRowsMinusOne, (uint8_t)(m->Rows - 1));
    WriteBiosWord(BiosCharHeight, m->CharHeight);

    VpcScreen.Graphics = m->Graphics;
    VpcScreen.Hercules = false;
    VpcScreen.ColorMask = m->ColorMask;
    if (mode == 0x10 && VpcCfg.Adapter == AdapterEga64) VpcScreen.ColorMask = 3;  // 64 KB: two planes
    SetModePalette(mode);

    if (m->Graphics) {
        VpcScreen.Width = m->Width;
        VpcScreen.Height = m->Height;
        std::memset(VpcScreen.Pixels, 0, sizeof VpcScreen.Pixels);
    } else {
        uint8_t textRows = (mode == 3 && (rows == 43 || rows == 50)) ? rows : 25;
        SetTextGeometry(m->Columns, textRows, textRows == 25 ? m->CharHeight : 8);
        uint32_t base = (uint32_t)(mono ? VideoSegmentMono : VideoSegmentColorText) << 4;
        for (uint32_t a = base; a < base + 0x8000; a += 2) {
            VpcMemory[a] = 0x20;
            VpcMemory[a + 1] = 0x07;
        }
    }
    VpcScreen.Changes++;
}

// [SECTION] Platform operations (video.h)
uint8_t DetectAdapter() { return VpcCfg.Adapter; }

void SetVideoMode(uint8_t mode)
{
    const VpcModeInfo* m = FindMode(mode);
    if (!m || !(m->Adapters & AdapterBit())) return;
    VpcVideoModeReset(mode, 25);
    VpcDriverVideoModeSet();
}

void SetTextRows(uint8_t rows)
{
    // 43 rows need an EGA or VGA, 50 rows a VGA; only the 80-column colour mode has them.
    if (FarReadByte(BiosPtr(BiosVideoMode)) != 3) return;
    bool ok = rows == 25 || (rows == 43 && (AdapterBit() & (ShowEga | ShowVga))) ||
              (rows == 50 && AdapterBit() == ShowVga);
    if (!ok) return;
    SetTextGeometry(80, rows, rows == 25 ? 16 : 8);
    WriteBiosWord(BiosCursorType, 0x0607);
    VpcScreen.Changes++;
    VpcDriverVideoModeSet();
}

void SetHerculesGraphics(bool on)
{
    if (VpcCfg.Adapter != AdapterHercMono) return;
    if (!on) {
        SetVideoMode(7);
        return;
    }
    // The BIOS knows nothing of this mode: its data area still says mode 7.
    VpcScreen.Graphics = true;
    VpcScreen.Hercules = true;
    VpcScreen.Width = 720;
    VpcScreen.Height = 348;
    VpcScreen.ColorMask = 1;
    SetModePalette(0x06);
    std::memset(VpcScreen.Pixels, 0, sizeof VpcScreen.Pixels);
    VpcScreen.Changes++;
}

// [SECTION] The framebuffer as a graphics library draws on it (machine/video.h)
VpcFramebuffer VpcGraphicsFramebuffer()
{
    VpcFramebuffer screen;
    screen.Pixels = VpcScreen.Pixels;
    screen.Width = VpcScreen.Width;
    screen.Height = VpcScreen.Height;
    screen.ColorMask = VpcScreen.ColorMask;
    return screen;
}

void VpcSetColors(const uint8_t* rgb, int count)
{
    for (int i = 0; i < count; i++, rgb += 3)
        VpcScreen.Palette[i] = ((uint32_t)rgb[0] << 16) | ((uint32_t)rgb[1] << 8) | rgb[2];
    VpcScreen.Changes++;
}

void VpcScreenChanged() { VpcScreen.Changes++; }

// [SECTION] Reading the BIOS data area
bool VpcTextShown()
{
    uint8_t mode = FarReadByte(BiosPtr(BiosVideoMode));
    return !VpcScreen.Graphics && IsTextVideoMode(mode);
}

uint8_t VpcTextRows()
{
    uint8_t rowsMinusOne = FarReadByte(BiosPtr(BiosRowsMinusOne));
    return rowsMinusOne == 0 ? 25 : (uint8_t)(rowsMinusOne + 1);
}
