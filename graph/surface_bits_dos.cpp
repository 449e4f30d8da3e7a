// surface_bits_dos.cpp - the two-colour screens of one bit a pixel: CGA
// 640x200 (mode 6, B800h, even rows in the first 8 KB bank, odd rows in the
// second) and Hercules 720x348 (page 0 at B000h, four 8 KB banks by row
// modulo 4, 90 bytes a row). One code over a row-address function, a byte
// (eight pixels) at a time.
#include "graph/surface_dos.h"
#include "graph/graph.h"

struct BitScreen {
    uint16_t  Segment;
    VideoRows Rows;
};

static const BitScreen  CgaScreen = {VideoSegmentColorText, {80, 1, 1}};
static const BitScreen  HercScreen = {VideoSegmentMono, {90, 3, 2}};
static const BitScreen* Screen = &CgaScreen;  // the screen being drawn

static void CgaStart(const SurfaceMode*) { Screen = &CgaScreen; }
static void HercStart(const SurfaceMode*) { Screen = &HercScreen; }
static void BitsSettle() {}  // no registers: plain memory

// The offset of row y, with the video segment set for the operation.
static uint16_t BeginRow(int16_t y)
{
    SetVideoSegment(Screen->Segment);
    const VideoRows& rows = Screen->Rows;
    return (uint16_t)(((y & rows.BankMask) << 13) + (y >> rows.BankShift) * rows.RowBytes);
}

// The bits of mask in the byte at offset become value's.
static void MergeByte(uint16_t offset, uint8_t mask, uint8_t value)
{
    VideoWriteByte(offset, (uint8_t)((VideoReadByte(offset) & ~mask) | (value & mask)));
}

static void BitsFillSpan(int16_t y, int16_t x1, int16_t x2, uint8_t pattern, uint8_t fg, uint8_t bg)
{
    uint8_t  value = (uint8_t)(((fg & 1) ? pattern : 0) | ((bg & 1) ? ~pattern : 0));
    uint16_t row = BeginRow(y);
    uint16_t b1 = (uint16_t)(row + (x1 >> 3)), b2 = (uint16_t)(row + (x2 >> 3));
    uint8_t  left = (uint8_t)(0xFFu >> (x1 & 7)), right = (uint8_t)(0xFFu << (7 - (x2 & 7)));
    if (b1 == b2) {
        MergeByte(b1, (uint8_t)(left & right), value);
        return;
    }
    MergeByte(b1, left, value);
    if (b2 > b1 + 1) FarFill(MakeFarPtr(Screen->Segment, (uint16_t)(b1 + 1)), value, (uint16_t)(b2 - b1 - 1));
    MergeByte(b2, right, value);
}

// The spans within one byte (most of an outline's) in one loop, the others
// as runs.
static void BitsFillSpans(const SurfaceSpan* spans, uint16_t count, uint8_t color)
{
    SetVideoSegment(Screen->Segment);
    const SurfaceSpan* end = spans + count;
    for (const SurfaceSpan* span = spans;; span++) {
        span = VideoMergeByteRuns(span, end, &Screen->Rows, (color & 1) ? 0xFF : 0x00);
        if (span == end) break;
        BitsFillSpan(span->Y, span->X1, span->X2, 0xFF, color, 0);
    }
}

static void BitsFillColumn(int16_t x, int16_t y1, int16_t y2, uint8_t color)
{
    uint8_t bit = (uint8_t)(0x80 >> (x & 7)), value = (color & 1) ? 0xFF : 0x00;
    for (int16_t y = y1; y <= y2; y++) MergeByte((uint16_t)(BeginRow(y) + (x >> 3)), bit, value);
}

static void BitsDrawBits(int16_t y, int16_t b1, int16_t b2, const uint8_t* bits, uint8_t color)
{
    uint16_t offset = (uint16_t)(BeginRow(y) + b1), end = (uint16_t)(offset + (b2 - b1));
    uint8_t  value = (color & 1) ? 0xFF : 0x00;
    for (; offset <= end; offset++, bits++)
        if (*bits != 0) MergeByte(offset, *bits, value);
}

static int16_t BitsFindColor(int16_t y, int16_t x, int16_t limit, uint8_t color, bool equal)
{
    bool one = (color & 1) != 0;
    bool want = equal ? one : !one;  // the bit of the pixel sought
    return VideoFindBit(BeginRow(y), x, limit, want ? 0x00 : 0xFF);
}

// The fill's bits: the pattern's where the fill colour's bit is 1, none
// (the background, 0) where it is 0; border pixels are the bits equal to the
// border colour's.
static void BitsFillSeeds(FloodWork* work)
{
    uint8_t values[8], ones = (uint8_t) - (work->Color & 1);
    for (uint8_t row = 0; row < 8; row++) values[row] = (uint8_t)(work->Pattern[row] & ones);
    SetVideoSegment(Screen->Segment);
    RunFloodJob(work, Screen->Rows, (uint8_t)((work->Border & 1) - 1), values, 0);
}

// An image row is the screen's bits, shifted to where the row starts.
static uint16_t BitsRowBytes(uint16_t width) { return (uint16_t)((width + 7) >> 3); }

static void BitsReadRows(int16_t y, int16_t rows, int16_t x, int16_t count, uint8_t* image, uint16_t rowBytes,
                         uint16_t start)
{
    ImageSpan span = ImageSpanOf(x, count, start);
    uint8_t*  row = image + span.ImageFirst;
    for (int16_t r = 0; r < rows; r++, row += rowBytes) {
        uint16_t offset = (uint16_t)(BeginRow((int16_t)(y + r)) + span.First - 1 + span.ImageFrom);
        uint8_t  before = (uint8_t)(row[0] & ~span.ImageLeft);
        VideoShiftRow(offset, row, span.Bytes, span.ImageShift);
        KeepImageEdges(row, span, before);
    }
}

static void BitsWriteRows(int16_t y, int16_t rows, int16_t x, int16_t count, const uint8_t* image, uint16_t rowBytes,
                          uint16_t start, uint8_t op)
{
    ImageSpan      span = ImageSpanOf(x, count, start);
    const uint8_t* row = image + span.ImageFirst - 1 + span.ScreenFrom;
    bool           replace = op == CopyPut || op == NotPut;  // whole bytes need not be read
    for (int16_t r = 0; r < rows; r++, row += rowBytes) {
        uint16_t offset = (uint16_t)(BeginRow((int16_t)(y + r)) + span.First);
        for (uint16_t i = 0; i < span.Count; i++, offset++) {
            uint8_t mask = i == 0 ? span.Left : (i + 1 == span.Count ? span.Right : 0xFF);
            uint8_t old = mask == 0xFF && replace ? 0 : VideoReadByte(offset);
            uint8_t out = CombinePixel(old, BitsAt(row[i], row[i + 1], span.ScreenShift), op);
            VideoWriteByte(offset, (uint8_t)((old & ~mask) | (out & mask)));
        }
    }
}

static void BitsPutPixel(int16_t x, int16_t y, uint8_t color)
{
    MergeByte((uint16_t)(BeginRow(y) + (x >> 3)), (uint8_t)(0x80 >> (x & 7)), (color & 1) ? 0xFF : 0x00);
}

static uint8_t BitsGetPixel(int16_t x, int16_t y)
{
    uint8_t byte = VideoReadByte((uint16_t)(BeginRow(y) + (x >> 3)));
    return (uint8_t)(byte >> (7 - (x & 7)) & 1);
}

const Surface CgaSurface = {
    CgaStart,
    BitsSettle,
    BitsFillSpan,
    BitsFillSpans,
    BitsFillColumn,
    BitsFindColor,
    BitsRowBytes,
    BitsReadRows,
    BitsWriteRows,
    BitsDrawBits,
    BitsPutPixel,
    BitsGetPixel,
    BitsFillSeeds,
};
const Surface HerculesSurface = {
    HercStart,
    BitsSettle,
    BitsFillSpan,
    BitsFillSpans,
    BitsFillColumn,
    BitsFindColor,
    BitsRowBytes,
    BitsReadRows,
    BitsWriteRows,
    BitsDrawBits,
    BitsPutPixel,
    BitsGetPixel,
    BitsFillSeeds,
};
