// surface_vga_dos.cpp - the planar 16-colour screens of EGA and VGA (modes
// 10h, 0Fh and 12h): four bit planes at A000h, 80 bytes a row.
//
// Index of this file
//   [SECTION] Registers
//   [SECTION] Spans, bits and pixels
//   [SECTION] Colour runs
//   [SECTION] Image rows
//
// Each operation sets the registers it needs once and puts back only those it
// changed, so that between operations the controller is as the BIOS leaves it
// (write mode 0, no set/reset, no logical operation, bit mask FFh, every plane
// enabled, read map 0, colour don't-care 0Fh), which a mouse driver drawing
// its own cursor relies on.
//
// Pixels are written a byte (eight pixels) at a time: solid runs through
// set/reset, the bit mask picking the pixels of a byte; images, kept in the
// planes' own layout, plane by plane through the logical operation of the
// controller, each destination byte read first to load the latches. Runs of
// a colour are found eight pixels a read with read mode 1 (colour compare).
#include "graph/surface_dos.h"
#include "graph/graph.h"
#include "platform/dos/ports.h"

// [SECTION] Registers
enum {
    SeqPort     = 0x3C4,   // sequencer: index, data at +1
    GcPort      = 0x3CE,   // graphics controller: index, data at +1
    GcSetReset  = 0, GcEnableSetReset = 1, GcColorCompare = 2, GcFunction = 3,
    GcReadMap   = 4, GcMode = 5, GcDontCare = 7, GcBitMask = 8,
    SeqMapMask  = 2,
    ModeReadCompare = 0x08,             // read mode 1
    RowBytes    = 80,
    VideoSeg    = 0xA000
};

static uint8_t PlanarMask;        // bits a pixel keeps, which are also the planes in use

static void Gc(uint8_t index, uint8_t value) { PortOutWord(GcPort, (uint16_t)(value << 8 | index)); }
static void Seq(uint8_t index, uint8_t value) { PortOutWord(SeqPort, (uint16_t)(value << 8 | index)); }
static uint16_t RowOffset(int16_t y) { return (uint16_t)(y * RowBytes); }

static void PlanarStart(const SurfaceMode* mode)
{
    PlanarMask = mode->ColorMask;
    Gc(GcMode, 0x00);
    Gc(GcBitMask, 0xFF);
    Gc(GcEnableSetReset, 0x00);
    Gc(GcFunction, 0x00);
    Gc(GcReadMap, 0);
    Gc(GcDontCare, 0x0F);
    Seq(SeqMapMask, 0x0F);
}

// Set/reset paints every plane from the colour register, whatever the CPU
// writes; the bit mask picks the pixels. EndPaint puts the defaults back.
static void BeginPaint(uint8_t color)
{
    SetVideoSegment(VideoSeg);
    Gc(GcSetReset, color);
    Gc(GcEnableSetReset, 0x0F);
}

static void EndPaint()
{
    Gc(GcEnableSetReset, 0x00);
    Gc(GcBitMask, 0xFF);
}

// The pixels of mask in the byte at offset take the set/reset colour; the
// read loads the latches, which keep the others.
static void PaintByte(uint16_t offset, uint8_t mask)
{
    if (mask == 0) return;
    Gc(GcBitMask, mask);
    (void)VideoReadByte(offset);
    VideoWriteByte(offset, 0);
}

// [SECTION] Spans, bits and pixels
// Bytes first..first+count-1 wholly in the set/reset colour.
static void PaintWholeBytes(uint16_t first, uint16_t count)
{
    Gc(GcBitMask, 0xFF);
    FarFill(MakeFarPtr(VideoSeg, first), 0, count);
}

static void PlanarFillSpan(int16_t y, int16_t x1, int16_t x2, uint8_t pattern, uint8_t fg, uint8_t bg)
{
    uint16_t row = RowOffset(y);
    uint16_t b1 = (uint16_t)(row + (x1 >> 3)), b2 = (uint16_t)(row + (x2 >> 3));
    uint8_t left = (uint8_t)(0xFFu >> (x1 & 7)), right = (uint8_t)(0xFFu << (7 - (x2 & 7)));
    if (b1 == b2) left = right = (uint8_t)(left & right);
    // One colour where the pattern is all one way, else the background
    // first and the foreground through the pattern.
    bool solid = pattern == 0xFF || pattern == 0x00 || fg == bg;
    BeginPaint(solid ? (pattern != 0x00 ? fg : bg) : bg);
    if (!solid) {
        PaintByte(b1, (uint8_t)(left & ~pattern));
        if (b2 != b1) PaintByte(b2, (uint8_t)(right & ~pattern));
        if (b2 > b1 + 1) PaintWholeBytes((uint16_t)(b1 + 1), (uint16_t)(b2 - b1 - 1));
        Gc(GcSetReset, fg);
        left = (uint8_t)(left & pattern);
        right = (uint8_t)(right & pattern);
        if (b2 > b1 + 1) {
            // The whole bytes are all background now, so the latches of any
            // one of them serve for all.
            Gc(GcBitMask, pattern);
            (void)VideoReadByte((uint16_t)(b1 + 1));
            FarFill(MakeFarPtr(VideoSeg, (uint16_t)(b1 + 1)), 0, (uint16_t)(b2 - b1 - 1));
        }
    } else if (b2 > b1 + 1) {
        PaintWholeBytes((uint16_t)(b1 + 1), (uint16_t)(b2 - b1 - 1));
    }
    PaintByte(b1, left);
    if (b2 != b1) PaintByte(b2, right);
    EndPaint();
}

static void PlanarDrawBits(int16_t y, int16_t b1, int16_t b2, const uint8_t* bits, uint8_t color)
{
    uint16_t offset = (uint16_t)(RowOffset(y) + b1), end = (uint16_t)(RowOffset(y) + b2);
    BeginPaint(color);
    for (; offset <= end; offset++, bits++)
        if (*bits != 0) PaintByte(offset, *bits);
    EndPaint();
}

static void PlanarPutPixel(int16_t x, int16_t y, uint8_t color)
{
    BeginPaint(color);
    PaintByte((uint16_t)(RowOffset(y) + (x >> 3)), (uint8_t)(0x80 >> (x & 7)));
    EndPaint();
}

static uint8_t PlanarGetPixel(int16_t x, int16_t y)
{
    uint16_t offset = (uint16_t)(RowOffset(y) + (x >> 3));
    uint8_t shift = (uint8_t)(7 - (x & 7)), pixel = 0;
    SetVideoSegment(VideoSeg);
    for (uint8_t plane = 0; plane < 4; plane++) {
        if ((PlanarMask >> plane & 1) == 0) continue;
        Gc(GcReadMap, plane);
        pixel = (uint8_t)(pixel | (VideoReadByte(offset) >> shift & 1) << plane);
    }
    Gc(GcReadMap, 0);
    return pixel;
}

// [SECTION] Colour runs
static int16_t PlanarFindColor(int16_t y, int16_t x, int16_t limit, uint8_t color, bool equal)
{
    SetVideoSegment(VideoSeg);
    Gc(GcColorCompare, color);
    if (PlanarMask != 0x0F) Gc(GcDontCare, PlanarMask);
    Gc(GcMode, ModeReadCompare);   // a read gives the bits of the pixels equal to the colour
    int16_t found = ScanRowBits(RowOffset(y), x, limit, equal);
    Gc(GcMode, 0x00);
    if (PlanarMask != 0x0F) Gc(GcDontCare, 0x0F);
    return found;
}

// [SECTION] Image rows
// An image row is four runs of RowBytes / 4 bytes, planes 0 to 3, each a bit
// a pixel: the same bits as the screen's, shifted to where the row starts.
// Planes the mode leaves unused are stored as 0 and never written.
static uint16_t PlanarRowBytes(uint16_t width) { return (uint16_t)(4 * ((width + 7) >> 3)); }

static void PlanarReadRows(int16_t y, int16_t rows, int16_t x, int16_t count, uint8_t* image, uint16_t rowBytes,
                           uint16_t start)
{
    ImageSpan span = ImageSpanOf(x, count, start);
    uint16_t planeBytes = (uint16_t)(rowBytes / 4);
    SetVideoSegment(VideoSeg);
    for (uint8_t plane = 0; plane < 4; plane++) {
        bool used = (PlanarMask >> plane & 1) != 0;
        if (used) Gc(GcReadMap, plane);
        uint8_t* row = image + plane * planeBytes + span.ImageFirst;
        uint16_t offset = (uint16_t)(RowOffset(y) + span.First - 1 + span.ImageFrom);
        for (int16_t r = 0; r < rows; r++, row += rowBytes, offset = (uint16_t)(offset + RowBytes)) {
            uint8_t high = used ? VideoReadByte(offset) : 0;
            for (uint16_t m = 0; m < span.Bytes; m++) {
                uint8_t low = used ? VideoReadByte((uint16_t)(offset + m + 1)) : 0;
                uint8_t bits = BitsAt(high, low, span.ImageShift);
                high = low;
                if (m == 0) bits = (uint8_t)((row[0] & ~span.ImageLeft) | (bits & span.ImageLeft));
                if (m + 1 == span.Bytes) bits = (uint8_t)(bits & (m == 0 ? span.ImageLeft : span.ImageRight));
                row[m] = bits;
            }
        }
    }
    Gc(GcReadMap, 0);
}

// The logical operation of the controller for each PutImage operation; the
// inversion of NotPut is done on the image's bits.
static uint8_t FunctionOf(uint8_t op)
{
    switch (op) {
    case XorPut: return 0x18;
    case OrPut:  return 0x10;
    case AndPut: return 0x08;
    default:     return 0x00;
    }
}

// Plane by plane, a screen byte column at a time, so that the bit mask is
// set three times a plane: the edge columns through their masks, the
// columns between them whole. Each screen byte is read first, which loads
// the latches that the mask and the logical operation work with.
static void PlanarWriteRows(int16_t y, int16_t rows, int16_t x, int16_t count, const uint8_t* image, uint16_t rowBytes,
                            uint16_t start, uint8_t op)
{
    ImageSpan span = ImageSpanOf(x, count, start);
    uint16_t planeBytes = (uint16_t)(rowBytes / 4);
    uint8_t invert = op == NotPut ? 0xFF : 0x00;
    SetVideoSegment(VideoSeg);
    Gc(GcFunction, FunctionOf(op));
    for (uint8_t plane = 0; plane < 4; plane++) {
        if ((PlanarMask >> plane & 1) == 0) continue;
        Seq(SeqMapMask, (uint8_t)(1 << plane));
        const uint8_t* bytes = image + plane * planeBytes + span.ImageFirst - 1 + span.ScreenFrom;
        uint16_t column = (uint16_t)(RowOffset(y) + span.First);
        for (uint16_t i = 0; i < span.Count; i++, column++, bytes++) {
            if (i == 0) Gc(GcBitMask, span.Left);
            else if (i == 1) Gc(GcBitMask, span.Count > 2 ? 0xFF : span.Right);
            else if (i + 1 == span.Count) Gc(GcBitMask, span.Right);
            const uint8_t* in = bytes;
            uint16_t offset = column;
            for (int16_t r = 0; r < rows; r++, in += rowBytes, offset = (uint16_t)(offset + RowBytes)) {
                (void)VideoReadByte(offset);
                VideoWriteByte(offset, (uint8_t)(BitsAt(in[0], in[1], span.ScreenShift) ^ invert));
            }
        }
    }
    Seq(SeqMapMask, 0x0F);
    Gc(GcBitMask, 0xFF);
    Gc(GcFunction, 0x00);
}

const Surface PlanarSurface = {
    PlanarStart, PlanarFillSpan, PlanarFindColor, PlanarRowBytes, PlanarReadRows, PlanarWriteRows, PlanarDrawBits, PlanarPutPixel,
    PlanarGetPixel
};
