// surface_vga_dos.cpp - the planar 16-colour screens of EGA and VGA (modes
// 10h, 0Fh and 12h): four bit planes at A000h, 80 bytes a row.
//
// Writes go through the graphics controller: write mode 2 (the CPU byte is a
// colour, the bit mask picks the pixels) for spans and pixels, write mode 0
// plane by plane for image rows. Reads use read mode 0 (one plane a byte),
// and read mode 1 (colour compare) to find the end of a colour run eight
// pixels at a time. Every operation sets the registers it relies on and
// leaves the BIOS defaults behind (write mode 0, bit mask FFh, all planes).
#include "graph/surface_dos.h"
#include "graph/graph.h"
#include "platform/dos/ports.h"

enum {
    SeqPort     = 0x3C4,   // sequencer: index, data at +1
    GcPort      = 0x3CE,   // graphics controller: index, data at +1
    GcSetReset  = 0, GcEnableSetReset = 1, GcColorCompare = 2, GcFunction = 3,
    GcReadMap   = 4, GcMode = 5, GcDontCare = 7, GcBitMask = 8,
    SeqMapMask  = 2,
    RowBytes    = 80,
    VideoSeg    = 0xA000
};

static uint8_t PlanarMask;        // bits a pixel keeps
static uint16_t ScanRow;          // row offset of the FindColor scan
static uint8_t RowPixels[640];    // the old pixels of an image row

static void Gc(uint8_t index, uint8_t value) { PortOutWord(GcPort, (uint16_t)(value << 8 | index)); }
static void Seq(uint8_t index, uint8_t value) { PortOutWord(SeqPort, (uint16_t)(value << 8 | index)); }
static FarPtr At(uint16_t offset) { return MakeFarPtr(VideoSeg, offset); }
static uint16_t RowOffset(int16_t y) { return (uint16_t)(y * RowBytes); }

static void Defaults()
{
    Gc(GcMode, 0x00);
    Gc(GcBitMask, 0xFF);
    Gc(GcEnableSetReset, 0x00);
    Gc(GcFunction, 0x00);
    Gc(GcReadMap, 0);
    Gc(GcDontCare, 0x0F);
    Seq(SeqMapMask, 0x0F);
}

static void PlanarStart(const SurfaceMode* mode)
{
    PlanarMask = mode->ColorMask;
    Defaults();
}

// Write mode 2: the pixels of mask in the byte at offset become color.
static void PaintBits(uint16_t offset, uint8_t mask, uint8_t color)
{
    Gc(GcBitMask, mask);
    (void)FarReadByte(At(offset));   // the latches keep the other pixels
    FarWriteByte(At(offset), color);
}

static void PlanarFillSpan(int16_t y, int16_t x1, int16_t x2, uint8_t pattern, uint8_t fg, uint8_t bg)
{
    uint16_t row = RowOffset(y);
    int16_t b1 = (int16_t)(x1 >> 3), b2 = (int16_t)(x2 >> 3);
    Seq(SeqMapMask, 0x0F);
    Gc(GcFunction, 0x00);
    Gc(GcMode, 0x02);
    for (int16_t b = b1; b <= b2; b++) {
        if (b > b1 && b < b2) {
            // The whole bytes between the edges: background everywhere, then
            // the foreground through the pattern with the latches of one of
            // them (all alike now).
            uint16_t first = (uint16_t)(row + b), count = (uint16_t)(b2 - b);
            Gc(GcBitMask, 0xFF);
            FarFill(At(first), pattern == 0xFF ? fg : bg, count);
            if (pattern != 0xFF && pattern != 0x00) {
                Gc(GcBitMask, pattern);
                (void)FarReadByte(At(first));
                FarFill(At(first), fg, count);
            }
            b = (int16_t)(b2 - 1);
            continue;
        }
        uint8_t mask = SpanBits(b == b1 ? x1 : (int16_t)(b * 8), b == b2 ? x2 : (int16_t)(b * 8 + 7));
        uint16_t offset = (uint16_t)(row + b);
        if (mask & pattern)
            PaintBits(offset, (uint8_t)(mask & pattern), fg);
        if (mask & ~pattern)
            PaintBits(offset, (uint8_t)(mask & ~pattern), bg);
    }
    Defaults();
}

static uint8_t CompareByte(int16_t b) { return FarReadByte(At((uint16_t)(ScanRow + b))); }

static int16_t PlanarFindColor(int16_t y, int16_t x, int16_t limit, uint8_t color, bool equal)
{
    ScanRow = RowOffset(y);
    Gc(GcColorCompare, color);
    Gc(GcDontCare, PlanarMask);
    Gc(GcMode, 0x08);                    // read mode 1: bits of pixels equal to the colour
    int16_t found = ScanMatchBytes(x, limit, CompareByte, equal);
    Defaults();
    return found;
}

static void PlanarReadRow(int16_t y, int16_t x, int16_t count, uint8_t* pixels)
{
    uint16_t row = RowOffset(y);
    int16_t b1 = (int16_t)(x >> 3), b2 = (int16_t)((x + count - 1) >> 3);
    uint8_t bytes[RowBytes];
    for (int16_t i = 0; i < count; i++)
        pixels[i] = 0;
    for (uint8_t plane = 0; plane < 4; plane++) {
        if ((PlanarMask >> plane & 1) == 0)
            continue;
        Gc(GcReadMap, plane);
        FarCopyIn(bytes, At((uint16_t)(row + b1)), (uint16_t)(b2 - b1 + 1));
        for (int16_t i = 0; i < count; i++) {
            int16_t px = (int16_t)(x + i);
            uint8_t bit = (uint8_t)(bytes[(px >> 3) - b1] >> (7 - (px & 7)) & 1);
            pixels[i] = (uint8_t)(pixels[i] | bit << plane);
        }
    }
    Defaults();
}

static void PlanarWriteRow(int16_t y, int16_t x, int16_t count, const uint8_t* pixels, uint8_t op)
{
    if (op != CopyPut && op != NotPut)
        PlanarReadRow(y, x, count, RowPixels);
    for (int16_t i = 0; i < count; i++)
        RowPixels[i] = (uint8_t)(CombinePixel(RowPixels[i], pixels[i], op) & PlanarMask);

    uint16_t row = RowOffset(y);
    int16_t x2 = (int16_t)(x + count - 1);
    int16_t b1 = (int16_t)(x >> 3), b2 = (int16_t)(x2 >> 3);
    Gc(GcMode, 0x00);
    Gc(GcEnableSetReset, 0x00);
    Gc(GcFunction, 0x00);
    for (uint8_t plane = 0; plane < 4; plane++) {
        Seq(SeqMapMask, (uint8_t)(1 << plane));
        for (int16_t b = b1; b <= b2; b++) {
            int16_t first = b == b1 ? x : (int16_t)(b * 8);
            int16_t last = b == b2 ? x2 : (int16_t)(b * 8 + 7);
            uint8_t mask = SpanBits(first, last), value = 0;
            for (int16_t px = first; px <= last; px++)
                value = (uint8_t)(value | (RowPixels[px - x] >> plane & 1) << (7 - (px & 7)));
            uint16_t offset = (uint16_t)(row + b);
            Gc(GcBitMask, mask);
            if (mask != 0xFF)
                (void)FarReadByte(At(offset));
            FarWriteByte(At(offset), value);
        }
    }
    Defaults();
}

static void PlanarPutPixel(int16_t x, int16_t y, uint8_t color)
{
    Seq(SeqMapMask, 0x0F);
    Gc(GcFunction, 0x00);
    Gc(GcMode, 0x02);
    PaintBits((uint16_t)(RowOffset(y) + (x >> 3)), (uint8_t)(0x80 >> (x & 7)), color);
    Defaults();
}

static uint8_t PlanarGetPixel(int16_t x, int16_t y)
{
    uint8_t pixel;
    PlanarReadRow(y, x, 1, &pixel);
    return pixel;
}

const Surface PlanarSurface = {
    PlanarStart, PlanarFillSpan, PlanarFindColor, PlanarReadRow, PlanarWriteRow, PlanarPutPixel, PlanarGetPixel
};
