// dos_screen.cpp - a screen SNAP.COM took in DOSBox (SNAPk.DAT) against the
// virtual PC's snapshot of the same moment. The DOS screen's memory is put
// into a virtual PC with the same adapter and rendered as the virtual PC
// renders its own screen (its palette, its font for text), then the two
// pictures are compared pixel by pixel.
//
// Usage: dos_screen ADAPTER DUMP HOST_PNG [--tick N] [--allow X1,Y1,X2,Y2]... [--out PNG]
//   ADAPTER  vga, ega, cga or herc (the DOSBox machine's)
//   --tick   the virtual PC's tick word at the snapshot: text blinks by it
//   --allow  a rectangle whose pixels may differ (the drivers' own cursors)
//   --out    also write the DOS screen as rendered here
// Prints "same", or how many pixels differ, where, and the first of them;
// exit code 0 when no pixel outside the allowed rectangles differs, 1 when
// some does, 2 on bad arguments or files.
#include "platform/host/frontends/render.h"
#include "platform/host/machine/vpc.h"
#include "platform/bios.h"
#include "platform/video.h"
#include "tests/render/png_read.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

enum {
    BiosBytes = 256,
    CgaBytes = 16384,   // B800:0000, text pages and CGA graphics
    MonoBytes = 32768,  // B000:0000, mode 7 and the Hercules page 0
    PlaneRow = 80
};

struct Rect {
    int X1, Y1, X2, Y2;
};

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "dos_screen: %s\n", what.c_str());
    std::exit(2);
}

bool ParseRect(const char* text, Rect* r)
{
    char tail;
    return std::sscanf(text, "%d,%d,%d,%d%c", &r->X1, &r->Y1, &r->X2, &r->Y2, &tail) == 4 && r->X1 <= r->X2 &&
           r->Y1 <= r->Y2;
}

void Boot(uint8_t adapter)
{
    VpcCfg = VpcDefaultConfig;
    VpcCfg.Adapter = adapter;
    VpcCfg.TextMode = adapter == AdapterHercMono ? 7 : 3;
    VpcCfg.HeapSize = 32768;
    VpcBoot();
}

// The dump is the BIOS data area and so many bytes of screen memory.
void ExpectScreenBytes(const std::vector<uint8_t>& dump, int bytes, uint8_t mode)
{
    if ((int)dump.size() != BiosBytes + bytes)
        Fail("expected " + std::to_string(BiosBytes + bytes) + " bytes for mode " + std::to_string(mode) + ", got " +
             std::to_string(dump.size()));
}

// The planes of a 16-colour mode: bit 7 of a byte the leftmost pixel, plane
// n giving bit n of the pixel value.
void LoadPlanar(const std::vector<uint8_t>& dump, uint8_t mode)
{
    VpcVideoModeReset(mode, 25);
    int height = VpcScreen.Height, planeBytes = height * PlaneRow;
    ExpectScreenBytes(dump, 4 * planeBytes, mode);
    const uint8_t* planes = dump.data() + BiosBytes;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < VpcScreen.Width; x++) {
            int     at = y * PlaneRow + x / 8, bit = 7 - x % 8;
            uint8_t pixel = 0;
            for (int p = 0; p < 4; p++) pixel = (uint8_t)(pixel | ((planes[p * planeBytes + at] >> bit) & 1) << p);
            VpcScreen.Pixels[y * VpcScreen.Width + x] = (uint8_t)(pixel & VpcScreen.ColorMask);
        }
}

// A bit a pixel in interleaved banks: CGA's two of 8 KB (80 bytes a row),
// Hercules' four of 8 KB (90 bytes a row).
void LoadBanked(const uint8_t* memory, int banks, int rowBytes)
{
    for (int y = 0; y < VpcScreen.Height; y++)
        for (int x = 0; x < VpcScreen.Width; x++) {
            uint8_t byte = memory[(y % banks) * 0x2000 + (y / banks) * rowBytes + x / 8];
            VpcScreen.Pixels[y * VpcScreen.Width + x] = (uint8_t)((byte >> (7 - x % 8)) & 1);
        }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) Fail("usage: dos_screen ADAPTER DUMP HOST_PNG [--tick N] [--allow X1,Y1,X2,Y2]... [--out PNG]");
    std::string adapterName = argv[1];
    uint8_t     adapter = adapterName == "vga"    ? AdapterVga
                          : adapterName == "ega"  ? AdapterEga
                          : adapterName == "cga"  ? AdapterCga
                          : adapterName == "herc" ? AdapterHercMono
                                                  : 0;
    if (!adapter) Fail("unknown adapter '" + adapterName + "' (vga, ega, cga, herc)");
    long              tick = 0;
    std::vector<Rect> allowed;
    std::string       outPath;
    for (int i = 4; i < argc; i++) {
        std::string option = argv[i];
        if (i + 1 >= argc) Fail(option + " takes a value");
        const char* value = argv[++i];
        char*       end = nullptr;
        Rect        r;
        if (option == "--tick") {
            tick = std::strtol(value, &end, 10);
            if (*value == 0 || *end != 0 || tick < 0 || tick > 0xFFFF) Fail(std::string("--tick takes 0..65535, not '") + value + "'");
        } else if (option == "--allow") {
            if (!ParseRect(value, &r)) Fail(std::string("--allow takes X1,Y1,X2,Y2, not '") + value + "'");
            allowed.push_back(r);
        } else if (option == "--out") {
            outPath = value;
        } else {
            Fail("unknown option '" + option + "'");
        }
    }

    std::ifstream in(argv[2], std::ios::binary);
    if (!in) Fail(std::string("cannot read ") + argv[2]);
    std::vector<uint8_t> dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PngPicture           host;
    std::string          error;
    if (!ReadPng(argv[3], &host, &error)) Fail(error);
    if ((int)dump.size() < BiosBytes) Fail(std::string(argv[2]) + " is too short for a screen");

    Boot(adapter);
    uint8_t mode = dump[0x49];
    // Hercules graphics: the BIOS knows nothing of it (its mode byte says 7,
    // or what the program wrote there), the picture does.
    bool hercules = adapter == AdapterHercMono && host.Width == 720;
    if (!hercules && mode >= 0x0F && mode <= 0x12) {
        LoadPlanar(dump, mode);
    } else {
        ExpectScreenBytes(dump, CgaBytes + MonoBytes, mode);
        const uint8_t* cga = dump.data() + BiosBytes;
        const uint8_t* mono = cga + CgaBytes;
        if (hercules) {
            SetHerculesGraphics(true);
            LoadBanked(mono, 4, 90);
        } else if (mode == 6) {
            VpcVideoModeReset(6, 25);
            LoadBanked(cga, 2, 80);
        } else if (mode <= 3 || mode == 7) {
            uint8_t rows = (uint8_t)(dump[0x84] + 1);
            VpcVideoModeReset(mode, rows == 1 ? 25 : rows);
            std::memcpy(VpcMemory + 0xB8000, cga, CgaBytes);
            std::memcpy(VpcMemory + 0xB0000, mono, MonoBytes);
            std::memcpy(VpcMemory + 0x400, dump.data(), BiosBytes);
            FarWriteWord(BiosPtr(BiosTickLow), (uint16_t)tick);
            // The character height is the BIOS's own (8 on a CGA, 14 on an
            // EGA in DOSBox); the cells are shown as the virtual PC shows them.
            int rowsShown = VpcTextRows();
            if (rowsShown > 0 && host.Height % rowsShown == 0)
                FarWriteWord(BiosPtr(BiosCharHeight), (uint16_t)(host.Height / rowsShown));
        } else {
            Fail("mode " + std::to_string(mode) + " is not one of the programs' modes");
        }
    }

    static VpcImage dos;
    VpcRenderScreen(&dos);
    if (!outPath.empty() && !VpcWritePng(&dos, outPath.c_str()))
        Fail("cannot write " + outPath + ": " + std::strerror(errno));
    if (dos.Width != host.Width || dos.Height != host.Height) {
        std::printf("expected a %dx%d screen (the virtual PC's), got %dx%d in DOSBox\n", host.Width, host.Height,
                    dos.Width, dos.Height);
        return 1;
    }
    long differ = 0, allowedDiffer = 0;
    int  firstX = -1, firstY = -1;
    Rect box = {dos.Width, dos.Height, -1, -1};
    for (int y = 0; y < dos.Height; y++)
        for (int x = 0; x < dos.Width; x++) {
            if (dos.Pixels[y * dos.Width + x] == host.At(x, y)) continue;
            bool inAllowed = false;
            for (const Rect& r : allowed) inAllowed = inAllowed || (x >= r.X1 && x <= r.X2 && y >= r.Y1 && y <= r.Y2);
            if (inAllowed) {
                allowedDiffer++;
                continue;
            }
            if (differ++ == 0) {
                firstX = x;
                firstY = y;
            }
            if (x < box.X1) box.X1 = x;
            if (y < box.Y1) box.Y1 = y;
            if (x > box.X2) box.X2 = x;
            if (y > box.Y2) box.Y2 = y;
        }
    if (differ == 0) {
        std::printf("same");
        if (allowedDiffer) std::printf(" (%ld pixels differ within the allowances)", allowedDiffer);
        std::printf("\n");
        return 0;
    }
    std::printf("%ld pixels differ in %d,%d-%d,%d; the first at (%d, %d): expected %06X (the virtual PC), got %06X in DOSBox\n",
                differ, box.X1, box.Y1, box.X2, box.Y2, firstX, firstY, (unsigned)host.At(firstX, firstY),
                (unsigned)dos.Pixels[firstY * dos.Width + firstX]);
    return 1;
}
