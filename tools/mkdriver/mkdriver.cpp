// mkdriver - writes the graphics driver files, one per adapter, into a folder.
//
// Usage: mkdriver FOLDER
// Each file is data only, in the layout of graph/driver_file.h: the adapter's
// highest mode, its colours and the 8x8 font of code page 437.
#include "graph/driver_file.h"
#include "graph/graph.h"
#include "platform/host/frontends/fonts.h"

#include <cstdio>
#include <cstring>
#include <string>

// One adapter's mode. The aspect ratio makes circles round on a 4:3 screen:
// X = 10000 * (4 / width) / (3 / height), rounded; Y = 10000.
struct AdapterMode {
    const char* FileName;  // DOS 8.3 name
    uint8_t     Driver;    // BGI driver number
    uint8_t     Mode;      // BGI mode number (the highest)
    uint8_t     BiosMode;  // BIOS mode to set; Hercules: 7, the byte the BIOS keeps
    uint8_t     Flags;     // DriverFlagHercules
    uint8_t     MaxColor;  // 15, 3 or 1
    uint16_t    Width;     // pixels across
    uint16_t    Height;    // pixel rows
};

// clang-format off
static const AdapterMode Modes[] = {
    // file           driver    mode        bios  flags               colours width height
    { "CGA.BGD",     CGA,      CGAHi,      0x06, 0,                  1,      640,  200 },
    { "EGA.BGD",     EGA,      EGAHi,      0x10, 0,                  15,     640,  350 },
    { "EGA64.BGD",   EGA64,    EGA64Hi,    0x10, 0,                  3,      640,  350 },
    { "EGAMONO.BGD", EGAMono,  EGAMonoHi,  0x0F, 0,                  1,      640,  350 },
    { "HERC.BGD",    HercMono, HercMonoHi, 0x07, DriverFlagHercules, 1,      720,  348 },
    { "VGA.BGD",     VGA,      VGAHi,      0x12, 0,                  15,     640,  480 },
};

// The 16 colours a mode set leaves (0xRRGGBB); 2-colour modes show 1 as white.
static const uint32_t StandardColors[16] = {
    0x000000,
    0x0000AA,
    0x00AA00,
    0x00AAAA,
    0xAA0000,
    0xAA00AA,
    0xAA5500,
    0xAAAAAA,
    0x555555,
    0x5555FF,
    0x55FF55,
    0x55FFFF,
    0xFF5555,
    0xFF55FF,
    0xFFFF55,
    0xFFFFFF,
};
// clang-format on

static void PutWord(uint8_t* file, uint16_t offset, uint16_t value)
{
    file[offset] = (uint8_t)value;
    file[offset + 1] = (uint8_t)(value >> 8);
}

static bool WriteDriver(const std::string& folder, const AdapterMode& m)
{
    uint8_t file[DriverFileSize];
    std::memset(file, 0, sizeof file);
    std::memcpy(file + DriverOffMagic, DriverMagic, 4);
    file[DriverOffVersion] = DriverVersion;
    file[DriverOffAdapter] = m.Driver;
    PutWord(file, DriverOffLength, DriverFileSize);
    file[DriverOffMode] = m.Mode;
    file[DriverOffBiosMode] = m.BiosMode;
    file[DriverOffFlags] = m.Flags;
    file[DriverOffMaxColor] = m.MaxColor;
    PutWord(file, DriverOffWidth, m.Width);
    PutWord(file, DriverOffHeight, m.Height);
    PutWord(file, DriverOffAspectX, (uint16_t)((40000u * m.Height + 3u * m.Width / 2) / (3u * m.Width)));
    PutWord(file, DriverOffAspectY, 10000);
    for (int i = 0; i < 16; i++) {
        uint32_t rgb = (m.MaxColor == 1 && i == 1) ? 0xFFFFFF : StandardColors[i];
        file[DriverOffPalette + 3 * i] = (uint8_t)(rgb >> 16);
        file[DriverOffPalette + 3 * i + 1] = (uint8_t)(rgb >> 8);
        file[DriverOffPalette + 3 * i + 2] = (uint8_t)rgb;
    }
    std::memcpy(file + DriverOffFont, Cp437Font8x8, DriverFontBytes);
    PutWord(file, DriverOffChecksum, DriverChecksum(file + DriverHeaderSize, DriverFileSize - DriverHeaderSize));

    std::string path = folder + "/" + m.FileName;
    std::FILE*  out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "mkdriver: cannot create %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(file, 1, sizeof file, out) == sizeof file;
    ok = std::fclose(out) == 0 && ok;
    if (!ok) std::fprintf(stderr, "mkdriver: cannot write %s\n", path.c_str());
    return ok;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdriver FOLDER (writes the graphics driver files into FOLDER)\n");
        return 2;
    }
    static_assert(sizeof Cp437Font8x8 == DriverFontBytes, "the font fills the driver file's font");
    for (const AdapterMode& m : Modes)
        if (!WriteDriver(argv[1], m)) return 1;
    return 0;
}
