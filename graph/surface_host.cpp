// surface_host.cpp - the surface of every adapter on the virtual PC: its
// video device's framebuffer, one byte a pixel, Width bytes a row.
//
// Each operation that changes pixels counts one change of the screen
// (VpcScreenChanged), so that a frontend knows to redraw.
#ifndef PLATFORM_HOST
#error "surface_host.cpp is the host target's surface"
#endif

#include "graph/graph.h"
#include "graph/surface.h"
#include "platform/host/machine/video.h"

#include <string.h>

static VpcFramebuffer Screen;  // as the mode set left it: taken at Start

static uint8_t* RowAt(int16_t y) { return Screen.Pixels + (int32_t)y * Screen.Width; }

// The mode set has described the screen; the driver file gives its colours.
static void HostStart(const SurfaceMode* mode)
{
    Screen = VpcGraphicsFramebuffer();
    VpcSetColors(mode->Palette, 16);
}

static void HostSettle() {}  // a framebuffer has no registers

// A span's pixels, without the change: the fill paints many and counts one.
static void PaintSpan(int16_t y, int16_t x1, int16_t x2, uint8_t pattern, uint8_t fg, uint8_t bg)
{
    uint8_t* p = RowAt(y);
    if (pattern == 0xFF || pattern == 0x00 || fg == bg) {
        memset(p + x1, pattern ? fg : bg, (size_t)(x2 - x1 + 1));
    } else {
        for (int16_t x = x1; x <= x2; x++) p[x] = (pattern << (x & 7)) & 0x80 ? fg : bg;
    }
}

static void HostFillSpan(int16_t y, int16_t x1, int16_t x2, uint8_t pattern, uint8_t fg, uint8_t bg)
{
    PaintSpan(y, x1, x2, pattern, fg, bg);
    VpcScreenChanged();
}

static void HostFillSpans(const SurfaceSpan* spans, uint16_t count, uint8_t color)
{
    for (const SurfaceSpan* span = spans; span < spans + count; span++)
        memset(RowAt(span->Y) + span->X1, color, (size_t)(span->X2 - span->X1 + 1));
    VpcScreenChanged();
}

static void HostFillColumn(int16_t x, int16_t y1, int16_t y2, uint8_t color)
{
    for (int16_t y = y1; y <= y2; y++) RowAt(y)[x] = color;
    VpcScreenChanged();
}

static int16_t HostFindColor(int16_t y, int16_t x, int16_t limit, uint8_t color, bool equal)
{
    const uint8_t* p = RowAt(y);
    if (limit >= x) {
        if (equal) {
            const void* hit = memchr(p + x, color, (size_t)(limit - x + 1));
            return hit ? (int16_t)((const uint8_t*)hit - p) : (int16_t)(limit + 1);
        }
        while (x <= limit && p[x] == color) x++;
        return x;
    }
    if (equal)
        while (x >= limit && p[x] != color) x--;
    else
        while (x >= limit && p[x] == color) x--;
    return x;
}

static uint16_t HostRowBytes(uint16_t width) { return width; }

static void HostReadRows(int16_t y, int16_t rows, int16_t x, int16_t count, uint8_t* image, uint16_t rowBytes,
                         uint16_t start)
{
    for (int16_t r = 0; r < rows; r++, image += rowBytes)
        memcpy(image + start, RowAt((int16_t)(y + r)) + x, (size_t)count);
}

// One raster operation on eight pixels at once: the operations are bytewise.
static inline uint64_t Combine(uint8_t op, uint64_t screen, uint64_t image)
{
    switch (op) {
    case CopyPut: return image;
    case XorPut: return screen ^ image;
    case OrPut: return screen | image;
    case AndPut: return screen & image;
    default: return ~image;
    }
}

static void HostWriteRows(int16_t y, int16_t rows, int16_t x, int16_t count, const uint8_t* image, uint16_t rowBytes,
                          uint16_t start, uint8_t op)
{
    const uint64_t mask = 0x0101010101010101ull * Screen.ColorMask;
    for (int16_t r = 0; r < rows; r++, image += rowBytes) {
        uint8_t*       p = RowAt((int16_t)(y + r)) + x;
        const uint8_t* pixels = image + start;
        int16_t        i = 0;
        for (; i + 8 <= count; i += 8) {
            uint64_t screen, eight;
            memcpy(&screen, p + i, 8);
            memcpy(&eight, pixels + i, 8);
            screen = Combine(op, screen, eight) & mask;
            memcpy(p + i, &screen, 8);
        }
        for (; i < count; i++) p[i] = (uint8_t)(Combine(op, p[i], pixels[i]) & mask);
    }
    VpcScreenChanged();
}

static void HostDrawBits(int16_t y, int16_t b1, int16_t b2, const uint8_t* bits, uint8_t color)
{
    uint8_t* p = RowAt(y);
    for (int16_t b = b1; b <= b2; b++, bits++)
        for (int16_t i = 0; i < 8; i++)
            if (*bits & (0x80 >> i)) p[b * 8 + i] = color;
    VpcScreenChanged();
}

static void HostPutPixel(int16_t x, int16_t y, uint8_t color)
{
    RowAt(y)[x] = color;
    VpcScreenChanged();
}

static uint8_t HostGetPixel(int16_t x, int16_t y) { return RowAt(y)[x]; }

// [SECTION] The flood fill's seeds
// True when the run of row y that starts at column start was filled before;
// otherwise records it (false; Full when there is no room).
static bool SeenBefore(FloodWork* work, int16_t y, int16_t start)
{
    for (int16_t i = work->RowHead[y]; i >= 0; i = work->Runs[i].Next)
        if (work->Runs[i].Start == start) return true;
    if (work->RunCount == work->RunMax) {
        work->Full = true;
        return true;  // stop here: the caller treats it as done
    }
    FloodRun* run = &work->Runs[work->RunCount];
    run->Start = start;
    run->Next = work->RowHead[y];
    work->RowHead[y] = (int16_t)work->RunCount++;
    return false;
}

static void PushSeed(FloodWork* work, int32_t y, int16_t left, int16_t right, int16_t dir)
{
    if (y < 0 || y >= Screen.Height || left > right) return;
    if (work->SeedCount == work->SeedMax) {
        work->Full = true;
        return;
    }
    // One store of the whole seed: the loop takes it back at once with one
    // load, which a processor forwards from one store but not from four.
    uint64_t seed = (uint64_t)(uint16_t)y | (uint64_t)(uint16_t)left << 16 | (uint64_t)(uint16_t)right << 32 |
                    (uint64_t)(uint16_t)dir << 48;
    static_assert(sizeof seed == sizeof(FloodSeed), "a seed is four words");
    memcpy(&work->Seeds[work->SeedCount++], &seed, sizeof seed);
}

// A byte a pixel: the scans are memchr and memrchr, and the loops past the
// border pixels between runs. The fill paints its first seed's run at
// least: one change for all its runs.
static void HostFillSeeds(FloodWork* work)
{
    VpcScreenChanged();
    const int16_t maxX = (int16_t)(Screen.Width - 1);
    const uint8_t border = work->Border;
    while (work->SeedCount > 0) {
        const FloodSeed seed = work->Seeds[--work->SeedCount];
        const uint8_t*  p = RowAt(seed.Y);
        for (int16_t col = seed.Left;;) {
            while (col <= seed.Right && p[col] == border) col++;
            if (col > seed.Right) break;
            int16_t start = col;
            if (col == seed.Left) {  // the run may begin further left: mostly a few pixels
                int16_t near = (int16_t)(col > 8 ? col - 8 : 0);
                while (start > near && p[start - 1] != border) start--;
                if (start == near && start > 0) {
                    const void* before = memrchr(p, border, (size_t)start);
                    start = before ? (int16_t)((const uint8_t*)before - p + 1) : 0;
                }
            }
            const void* after = memchr(p + col, border, (size_t)(maxX - col + 1));
            int16_t     end = after ? (int16_t)((const uint8_t*)after - p - 1) : maxX;
            if (!((work->RecordRows >> (seed.Y & 7) & 1) && SeenBefore(work, seed.Y, start))) {
                PaintSpan(seed.Y, start, end, work->Pattern[seed.Y & 7], work->Color, 0);
                PushSeed(work, (int32_t)seed.Y + seed.Dir, start, end, seed.Dir);
                if (start < seed.Left) PushSeed(work, (int32_t)seed.Y - seed.Dir, start, (int16_t)(seed.Left - 1), (int16_t)-seed.Dir);
                if (end > seed.Right) PushSeed(work, (int32_t)seed.Y - seed.Dir, (int16_t)(seed.Right + 1), end, (int16_t)-seed.Dir);
            }
            if (work->Full) return;
            col = (int16_t)(end + 2);  // end + 1 is a border pixel or past the screen
        }
    }
}

static const Surface HostSurface = {
    HostStart,
    HostSettle,
    HostFillSpan,
    HostFillSpans,
    HostFillColumn,
    HostFindColor,
    HostRowBytes,
    HostReadRows,
    HostWriteRows,
    HostDrawBits,
    HostPutPixel,
    HostGetPixel,
    HostFillSeeds,
};

const Surface* SurfaceForAdapter(uint8_t adapter)
{
    (void)adapter;
    return &HostSurface;
}
