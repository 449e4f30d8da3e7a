// surface_bits_dos.cpp - the two-colour screens of one bit a pixel: CGA
// 640x200 (mode 6, B800h, even rows in the first 8 KB bank, odd rows in the
// second) and Hercules 720x348 (page 0 at B000h, four 8 KB banks by row
// modulo 4, 90 bytes a row). One code over a row-address function.
#include "graph/surface_dos.h"
#include "graph/graph.h"
#include "platform/dos/ports.h"

struct BitScreen {
    uint16_t Segment;
    uint16_t (*RowOffset)(int16_t y);
};

static uint16_t CgaRow(int16_t y) { return (uint16_t)((y & 1) * 0x2000 + (y >> 1) * 80); }
static uint16_t HercRow(int16_t y) { return (uint16_t)((y & 3) * 0x2000 + (y >> 2) * 90); }

static const BitScreen CgaScreen = { 0xB800, CgaRow };
static const BitScreen HercScreen = { 0xB000, HercRow };
static const BitScreen* Screen = &CgaScreen;   // the screen being drawn
static uint16_t ScanRow;                        // row offset of the FindColor scan
static uint8_t ScanColor;                       // colour of the FindColor scan

static FarPtr At(uint16_t offset) { return MakeFarPtr(Screen->Segment, offset); }

static void CgaStart(const SurfaceMode*) { Screen = &CgaScreen; }
static void HercStart(const SurfaceMode*) { Screen = &HercScreen; }

static void BitsFillSpan(int16_t y, int16_t x1, int16_t x2, uint8_t pattern, uint8_t fg, uint8_t bg)
{
    uint8_t value = (uint8_t)(((fg & 1) ? pattern : 0) | ((bg & 1) ? ~pattern : 0));
    uint16_t row = Screen->RowOffset(y);
    int16_t b1 = (int16_t)(x1 >> 3), b2 = (int16_t)(x2 >> 3);
    for (int16_t b = b1; b <= b2; b++) {
        uint8_t mask = SpanBits(b == b1 ? x1 : (int16_t)(b * 8), b == b2 ? x2 : (int16_t)(b * 8 + 7));
        uint16_t offset = (uint16_t)(row + b);
        if (mask == 0xFF && b < b2) {
            uint16_t count = (uint16_t)(b2 - b);   // whole bytes up to the last one
            FarFill(At(offset), value, count);
            b = (int16_t)(b2 - 1);
            continue;
        }
        uint8_t old = FarReadByte(At(offset));
        FarWriteByte(At(offset), (uint8_t)((old & ~mask) | (value & mask)));
    }
}

static uint8_t MatchByte(int16_t b)
{
    uint8_t byte = FarReadByte(At((uint16_t)(ScanRow + b)));
    return ScanColor ? byte : (uint8_t)~byte;
}

static int16_t BitsFindColor(int16_t y, int16_t x, int16_t limit, uint8_t color, bool equal)
{
    ScanRow = Screen->RowOffset(y);
    ScanColor = (uint8_t)(color & 1);
    return ScanMatchBytes(x, limit, MatchByte, equal);
}

static void BitsReadRow(int16_t y, int16_t x, int16_t count, uint8_t* pixels)
{
    uint8_t bytes[92];
    int16_t b1 = (int16_t)(x >> 3), b2 = (int16_t)((x + count - 1) >> 3);
    FarCopyIn(bytes, At((uint16_t)(Screen->RowOffset(y) + b1)), (uint16_t)(b2 - b1 + 1));
    for (int16_t i = 0; i < count; i++) {
        int16_t px = (int16_t)(x + i);
        pixels[i] = (uint8_t)(bytes[(px >> 3) - b1] >> (7 - (px & 7)) & 1);
    }
}

static void BitsWriteRow(int16_t y, int16_t x, int16_t count, const uint8_t* pixels, uint8_t op)
{
    uint8_t bytes[92];
    int16_t b1 = (int16_t)(x >> 3), b2 = (int16_t)((x + count - 1) >> 3);
    FarPtr start = At((uint16_t)(Screen->RowOffset(y) + b1));
    uint16_t length = (uint16_t)(b2 - b1 + 1);
    FarCopyIn(bytes, start, length);
    for (int16_t i = 0; i < count; i++) {
        int16_t px = (int16_t)(x + i);
        uint8_t& byte = bytes[(px >> 3) - b1];
        uint8_t shift = (uint8_t)(7 - (px & 7));
        uint8_t out = (uint8_t)(CombinePixel((uint8_t)(byte >> shift & 1), pixels[i], op) & 1);
        byte = (uint8_t)((byte & ~(1 << shift)) | out << shift);
    }
    FarCopyOut(start, bytes, length);
}

static void BitsPutPixel(int16_t x, int16_t y, uint8_t color)
{
    FarPtr p = At((uint16_t)(Screen->RowOffset(y) + (x >> 3)));
    uint8_t bit = (uint8_t)(0x80 >> (x & 7));
    uint8_t old = FarReadByte(p);
    FarWriteByte(p, (uint8_t)((color & 1) ? old | bit : old & ~bit));
}

static uint8_t BitsGetPixel(int16_t x, int16_t y)
{
    uint8_t byte = FarReadByte(At((uint16_t)(Screen->RowOffset(y) + (x >> 3))));
    return (uint8_t)(byte >> (7 - (x & 7)) & 1);
}

const Surface CgaSurface = {
    CgaStart, BitsFillSpan, BitsFindColor, BitsReadRow, BitsWriteRow, BitsPutPixel, BitsGetPixel
};
const Surface HerculesSurface = {
    HercStart, BitsFillSpan, BitsFindColor, BitsReadRow, BitsWriteRow, BitsPutPixel, BitsGetPixel
};
