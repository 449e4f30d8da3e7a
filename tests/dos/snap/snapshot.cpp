// snapshot.cpp - SNAPn.DAT: the BIOS data area and the video memory of the
// mode, written through DOS straight from where they lie.
//
// It runs inside a key test of the child, which calls the BIOS directly, so
// DOS is free. The EGA/VGA planes are read one at a time through the
// graphics controller's read map; at a key test the controller holds the
// BIOS's settings (read mode 0, map 0), and map 0 is put back.
#include "tests/dos/snap/snap.h"
#include "platform/bios.h"
#include "platform/file.h"
#include "platform/dos/dos.h"
#include "platform/dos/ports.h"

enum {
    GraphicsPort = 0x3CE,
    ReadMapIndex = 4,
    ModeIndex = 5,
    PlaneRowBytes = 80
};

static bool WriteAll(int16_t handle, FarPtr data, uint16_t count)
{
    return DosFileWrite(handle, data, count) == (int32_t)count;
}

// Rows of the planar screen in this mode, 0 for a mode without planes.
static uint16_t PlanarRows(uint8_t mode)
{
    if (mode == 0x0F || mode == 0x10) return 350;
    if (mode == 0x11 || mode == 0x12) return 480;
    return 0;
}

static bool WriteScreen(int16_t handle)
{
    uint16_t rows = PlanarRows(FarReadByte(BiosPtr(BiosVideoMode)));
    if (rows == 0)
        return WriteAll(handle, MakeFarPtr(0xB800, 0), 16384) &&
               WriteAll(handle, MakeFarPtr(0xB000, 0), 32768);
    bool ok = true;
    PortOutWord(GraphicsPort, MakeWord(0x00, ModeIndex));  // read mode 0
    for (uint8_t plane = 0; plane < 4 && ok; plane++) {
        PortOutWord(GraphicsPort, MakeWord(plane, ReadMapIndex));
        ok = WriteAll(handle, MakeFarPtr(0xA000, 0), (uint16_t)(rows * PlaneRowBytes));
    }
    PortOutWord(GraphicsPort, MakeWord(0, ReadMapIndex));
    return ok;
}

bool WriteSnapshot(uint8_t number)
{
    char name[16] = "SNAP";
    WriteDecimal(name + 4, number);
    char* at = name + 4;
    while (*at != 0)
        at++;
    for (const char* rest = ".DAT"; *rest; rest++)
        *at++ = *rest;
    *at = 0;
    int16_t handle = DosFileCreate(name);
    if (handle == FileNotOpen)
        return false;
    bool ok = WriteAll(handle, BiosPtr(0), 256) && WriteScreen(handle);
    FileClose(handle);
    return ok;
}
