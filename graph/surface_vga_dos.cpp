// surface_vga_dos.cpp - the planar 16-colour screens of EGA and VGA (modes
// 10h, 0Fh and 12h): four bit planes at A000h, 80 bytes a row.
//
// Index of this file
//   [SECTION] Registers
//   [SECTION] Spans, bits and pixels
//   [SECTION] Colour runs
//   [SECTION] Image rows
//
// The registers are set once per drawing operation, not per span or pixel:
// the surface keeps a copy of what it wrote to each and writes only a
// change; Settle, at the end of every drawing operation, puts back the
// BIOS's settings (write mode 0, read mode 0, no set/reset, no logical
// operation, bit mask FFh, every plane enabled, read map 0, colour
// don't-care 0Fh), on which a mouse driver drawing its own cursor and the
// BIOS rely. Between two operations a driver showing or hiding its cursor
// writes the registers too: it keeps those settings, but on an EGA, whose
// registers cannot be read back, it leaves the registers that do nothing at
// rest (set/reset's colour, the compare colour, the read map) as its last
// pixel had them. So Settle forgets the copies of those three, and every
// operation writes them before it uses them.
//
// Pixels are written a byte (eight pixels) at a time: solid runs through
// set/reset, the bit mask picking the pixels of a byte; images, kept in the
// planes' own layout, plane by plane through the logical operation of the
// controller, each destination byte read first to load the latches. Runs of
// a colour are found eight pixels a read with read mode 1 (colour compare).
#include "graph/surface_dos.h"
#include "graph/graph.h"

#include <string.h>

// [SECTION] Registers
// clang-format off
enum {
    SeqPort     = 0x3C4,   // sequencer: index, data at +1
    GcPort      = 0x3CE,   // graphics controller: index, data at +1
    GcSetReset  = 0, GcEnableSetReset = 1, GcColorCompare = 2, GcFunction = 3,
    GcReadMap   = 4, GcMode = 5, GcDontCare = 7, GcBitMask = 8,
    GcRegisters = 9,
    SeqMapMask  = 2,
    ModeReadCompare = 0x08,             // read mode 1, write mode 0
    RowBytes    = 80,
    VideoSeg    = VideoSegmentPlanar
};
// clang-format on

// clang-format off
// The BIOS's settings of the graphics controller's registers 0..8 (6 is the
// memory map, which the surface never writes).
static const uint8_t GcDefaults[GcRegisters] = {
    0x00,   // set/reset
    0x00,   // enable set/reset
    0x00,   // colour compare
    0x00,   // function: replace, no rotation
    0x00,   // read map
    0x00,   // mode
    0x00,   // (memory map)
    0x0F,   // colour don't-care
    0xFF,   // bit mask
};
// clang-format on

static uint8_t  PlanarMask;          // bits a pixel keeps, which are also the planes in use
static uint8_t  GcNow[GcRegisters];  // what the surface last wrote to each register
static uint8_t  MapMaskNow;          // ... and to the sequencer's map mask
static bool     Painting;            // set/reset on, replace, every plane, FS set: since the last Settle
static uint16_t Touched;             // bit i: register i written since the last Settle; bit 15: the map mask

// The copy of set/reset's colour, the compare colour or the read map when
// the register's value is not known: no value written to them equals it
// (colours come masked to the adapter's four bits at most, planes are 0-3).
enum { NotKnown = 0xFF,
       TouchedMapMask = 0x8000 };

static inline void Gc(uint8_t index, uint8_t value)
{
    if (GcNow[index] == value) return;
    GcNow[index] = value;
    Touched = (uint16_t)(Touched | 1u << index);
    PortOutWord(GcPort, (uint16_t)(value << 8 | index));
}

static void MapMask(uint8_t planes)
{
    if (MapMaskNow == planes) return;
    MapMaskNow = planes;
    Touched = (uint16_t)(Touched | TouchedMapMask);
    PortOutWord(SeqPort, (uint16_t)(planes << 8 | SeqMapMask));
}

static uint16_t RowOffset(int16_t y) { return (uint16_t)(y * RowBytes); }

// The registers this operation changed back to the BIOS's settings (set/
// reset's colour and the compare colour do nothing while set/reset and read
// mode 1 are off: they stay), then the copies of the three that a driver
// may leave otherwise forgotten.
static void PlanarSettle()
{
    Painting = false;
    uint16_t touched = Touched;
    if (touched != 0) {
        if (touched & 1u << GcEnableSetReset) Gc(GcEnableSetReset, GcDefaults[GcEnableSetReset]);
        if (touched & 1u << GcFunction) Gc(GcFunction, GcDefaults[GcFunction]);
        if (touched & 1u << GcReadMap) Gc(GcReadMap, GcDefaults[GcReadMap]);
        if (touched & 1u << GcMode) Gc(GcMode, GcDefaults[GcMode]);
        if (touched & 1u << GcDontCare) Gc(GcDontCare, GcDefaults[GcDontCare]);
        if (touched & 1u << GcBitMask) Gc(GcBitMask, GcDefaults[GcBitMask]);
        if (touched & TouchedMapMask) MapMask(0x0F);
        Touched = 0;
    }
    GcNow[GcSetReset] = GcNow[GcColorCompare] = GcNow[GcReadMap] = NotKnown;
}

// What the registers hold now is not known: every one written once.
static void PlanarStart(const SurfaceMode* mode)
{
    PlanarMask = mode->ColorMask;
    for (uint8_t index = 0; index < GcRegisters; index++) GcNow[index] = (uint8_t)~GcDefaults[index];
    MapMaskNow = 0x00;
    for (uint8_t index = 0; index < GcRegisters; index++) Gc(index, GcDefaults[index]);
    MapMask(0x0F);
    Touched = 0;
    GcNow[GcSetReset] = GcNow[GcColorCompare] = GcNow[GcReadMap] = NotKnown;
}

// Set/reset paints every enabled plane from the colour register, whatever
// the CPU writes; the bit mask picks the pixels.
static inline void BeginPaint(uint8_t color)
{
    if (!Painting) {
        SetVideoSegment(VideoSeg);
        Gc(GcEnableSetReset, 0x0F);
        Gc(GcFunction, 0x00);
        MapMask(0x0F);
        Painting = true;
    }
    Gc(GcSetReset, color);
}

// The bit mask as written by a loop of its own (masks mostly change from
// byte to byte, so they are written without the test of Gc).
static inline void NoteBitMask(uint8_t mask)
{
    GcNow[GcBitMask] = mask;
    Touched = (uint16_t)(Touched | 1u << GcBitMask);
}

// The pixels of mask in the byte at offset take the set/reset colour; the
// read loads the latches, which keep the others.
__attribute__((always_inline)) static inline void PaintByte(uint16_t offset, uint8_t mask)
{
    if (mask == 0) return;
    NoteBitMask(mask);
    PortOutWord(GcPort, (uint16_t)(mask << 8 | GcBitMask));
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

// Columns x1..x2 of row y in the set/reset colour: the edge bytes through
// their masks, the bytes between them whole.
static void PaintRun(int16_t y, int16_t x1, int16_t x2)
{
    uint16_t b1 = (uint16_t)(RowOffset(y) + (x1 >> 3)), b2 = (uint16_t)(b1 + ((x2 >> 3) - (x1 >> 3)));
    uint8_t  left = (uint8_t)(0xFFu >> (x1 & 7)), right = (uint8_t)(0xFFu << (7 - (x2 & 7)));
    if (b1 == b2) {
        PaintByte(b1, (uint8_t)(left & right));
        return;
    }
    VideoPaintRun(b1, b2, left, right, GcPort);
    NoteBitMask(right);
}

static void PlanarFillSpan(int16_t y, int16_t x1, int16_t x2, uint8_t pattern, uint8_t fg, uint8_t bg)
{
    if (pattern == 0xFF || pattern == 0x00 || fg == bg) {  // one colour
        BeginPaint(pattern != 0x00 ? fg : bg);
        PaintRun(y, x1, x2);
        return;
    }
    uint16_t row = RowOffset(y);
    uint16_t b1 = (uint16_t)(row + (x1 >> 3)), b2 = (uint16_t)(row + (x2 >> 3));
    uint8_t  left = (uint8_t)(0xFFu >> (x1 & 7)), right = (uint8_t)(0xFFu << (7 - (x2 & 7)));
    if (b1 == b2) left = right = (uint8_t)(left & right);
    // The background first, then the foreground through the pattern.
    BeginPaint(bg);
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
    PaintByte(b1, left);
    if (b2 != b1) PaintByte(b2, right);
}

// The spans within one byte (most of an outline's) in one loop, the others
// as runs.
static void PlanarFillSpans(const SurfaceSpan* spans, uint16_t count, uint8_t color)
{
    BeginPaint(color);
    const SurfaceSpan* end = spans + count;
    for (const SurfaceSpan* span = spans;; span++) {
        span = VideoPaintByteRuns(span, end, RowBytes, GcPort);
        if (span == end) break;
        PaintRun(span->Y, span->X1, span->X2);
    }
    NoteBitMask(0x00);  // some mask the loop left: not known
}

// One bit mask for the whole column, then each row's byte read (latches)
// and written.
static void PlanarFillColumn(int16_t x, int16_t y1, int16_t y2, uint8_t color)
{
    BeginPaint(color);
    Gc(GcBitMask, (uint8_t)(0x80 >> (x & 7)));
    uint16_t offset = (uint16_t)(RowOffset(y1) + (x >> 3));
    for (int16_t y = y1; y <= y2; y++, offset = (uint16_t)(offset + RowBytes)) {
        (void)VideoReadByte(offset);
        VideoWriteByte(offset, 0);
    }
}

static void PlanarDrawBits(int16_t y, int16_t b1, int16_t b2, const uint8_t* bits, uint8_t color)
{
    BeginPaint(color);
    VideoWriteMasked((uint16_t)(RowOffset(y) + b1), bits, (uint16_t)(b2 - b1 + 1), GcPort);
    NoteBitMask(0x00);  // some mask the loop left: not known
}

// Within an operation that paints already, a pixel is one more painted
// byte. A pixel on its own (PutPixel, the software cursor's masks) turns
// set/reset on and off again itself, which costs fewer register writes than
// leaving it on for Settle.
static void PlanarPutPixel(int16_t x, int16_t y, uint8_t color)
{
    uint16_t offset = (uint16_t)(RowOffset(y) + (x >> 3));
    uint8_t  mask = (uint8_t)(0x80 >> (x & 7));
    if (Painting) {
        BeginPaint(color);
        PaintByte(offset, mask);
        return;
    }
    SetVideoSegment(VideoSeg);
    Gc(GcFunction, 0x00);
    MapMask(0x0F);
    Gc(GcSetReset, color);
    PortOutWord(GcPort, 0x0F00 | GcEnableSetReset);
    PortOutWord(GcPort, (uint16_t)(mask << 8 | GcBitMask));
    (void)VideoReadByte(offset);
    VideoWriteByte(offset, 0);
    PortOutWord(GcPort, 0xFF00 | GcBitMask);
    PortOutWord(GcPort, 0x0000 | GcEnableSetReset);
    GcNow[GcEnableSetReset] = 0x00;  // what the copies said before: both back as they were
    GcNow[GcBitMask] = 0xFF;
}

static uint8_t PlanarGetPixel(int16_t x, int16_t y)
{
    uint16_t offset = (uint16_t)(RowOffset(y) + (x >> 3));
    uint8_t  shift = (uint8_t)(7 - (x & 7)), pixel = 0;
    SetVideoSegment(VideoSeg);
    Gc(GcMode, 0x00);
    for (uint8_t plane = 0; plane < 4; plane++) {
        if ((PlanarMask >> plane & 1) == 0) continue;
        Gc(GcReadMap, plane);
        pixel = (uint8_t)(pixel | (VideoReadByte(offset) >> shift & 1) << plane);
    }
    return pixel;
}

// [SECTION] Colour runs
static int16_t PlanarFindColor(int16_t y, int16_t x, int16_t limit, uint8_t color, bool equal)
{
    SetVideoSegment(VideoSeg);
    Gc(GcColorCompare, color);
    Gc(GcDontCare, PlanarMask);
    Gc(GcMode, ModeReadCompare);  // a read gives the bits of the pixels equal to the colour
    return VideoFindBit(RowOffset(y), x, limit, equal ? 0x00 : 0xFF);
}

// The fill's seeds: its runs found through read mode 1 (a read gives the
// bits of the border's pixels) and painted with the pattern as the CPU's
// byte: set/reset gives 0 to the planes the fill colour has not, the others
// take the byte, so a pixel is the fill colour where the pattern has a 1 and
// the background (0) elsewhere.
static void PlanarFillSeeds(FloodWork* work)
{
    SetVideoSegment(VideoSeg);
    Gc(GcColorCompare, work->Border);
    Gc(GcDontCare, PlanarMask);
    Gc(GcMode, ModeReadCompare);
    Painting = false;  // set/reset is not BeginPaint's
    Gc(GcSetReset, 0x00);
    Gc(GcEnableSetReset, (uint8_t)(~work->Color & 0x0F));
    Gc(GcFunction, 0x00);
    MapMask(0x0F);
    static const VideoRows rows = {RowBytes, 0, 0};
    RunFloodJob(work, rows, 0x00, work->Pattern, GcPort);
    NoteBitMask(0x00);  // some mask the loop left: not known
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
    uint16_t  planeBytes = (uint16_t)(rowBytes / 4);
    SetVideoSegment(VideoSeg);
    Gc(GcMode, 0x00);
    for (uint8_t plane = 0; plane < 4; plane++) {
        bool used = (PlanarMask >> plane & 1) != 0;
        if (used) Gc(GcReadMap, plane);
        uint8_t* row = image + plane * planeBytes + span.ImageFirst;
        uint16_t offset = (uint16_t)(RowOffset(y) + span.First - 1 + span.ImageFrom);
        for (int16_t r = 0; r < rows; r++, row += rowBytes, offset = (uint16_t)(offset + RowBytes)) {
            uint8_t before = (uint8_t)(row[0] & ~span.ImageLeft);
            if (used) VideoShiftRow(offset, row, span.Bytes, span.ImageShift);
            else memset(row, 0, span.Bytes);
            KeepImageEdges(row, span, before);
        }
    }
}

// The logical operation of the controller for each PutImage operation; the
// inversion of NotPut is done on the image's bits.
static uint8_t FunctionOf(uint8_t op)
{
    switch (op) {
    case XorPut: return 0x18;
    case OrPut: return 0x10;
    case AndPut: return 0x08;
    default: return 0x00;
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
    uint16_t  planeBytes = (uint16_t)(rowBytes / 4);
    uint8_t   invert = op == NotPut ? 0xFF : 0x00;
    SetVideoSegment(VideoSeg);
    Painting = false;
    Gc(GcEnableSetReset, 0x00);
    Gc(GcFunction, FunctionOf(op));
    for (uint8_t plane = 0; plane < 4; plane++) {
        if ((PlanarMask >> plane & 1) == 0) continue;
        MapMask((uint8_t)(1 << plane));
        const uint8_t* bytes = image + plane * planeBytes + span.ImageFirst - 1 + span.ScreenFrom;
        uint16_t       column = (uint16_t)(RowOffset(y) + span.First);
        for (uint16_t i = 0; i < span.Count; i++, column++, bytes++) {
            if (i == 0) Gc(GcBitMask, span.Left);
            else if (i == 1) Gc(GcBitMask, span.Count > 2 ? 0xFF : span.Right);
            else if (i + 1 == span.Count) Gc(GcBitMask, span.Right);
            VideoShiftColumn(column, RowBytes, (uint16_t)rows, bytes, rowBytes, span.ScreenShift, invert);
        }
    }
}

const Surface PlanarSurface = {
    PlanarStart,
    PlanarSettle,
    PlanarFillSpan,
    PlanarFillSpans,
    PlanarFillColumn,
    PlanarFindColor,
    PlanarRowBytes,
    PlanarReadRows,
    PlanarWriteRows,
    PlanarDrawBits,
    PlanarPutPixel,
    PlanarGetPixel,
    PlanarFillSeeds,
};
