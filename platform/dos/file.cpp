// file.cpp - files through DOS: reading (INT 21h AH=3Dh, 3Fh, 3Eh) and
// writing (3Ch, 40h).
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/file.h"
#include "platform/dos/dos.h"

int16_t FileOpenRead(const char* path)
{
    IntRegs r = {};
    r.AX = 0x3D00;  // open, read access
    r.DX = NearOffset(path);
    CallInt21(&r);
    return r.Carry ? (int16_t)FileNotOpen : (int16_t)r.AX;
}

int16_t FileRead(int16_t handle, void* buffer, uint16_t count)
{
    IntRegs r = {};
    r.AX = 0x3F00;
    r.BX = (uint16_t)handle;
    r.CX = count;
    r.DX = NearOffset(buffer);
    CallInt21(&r);
    return r.Carry ? (int16_t)-1 : (int16_t)r.AX;
}

void FileClose(int16_t handle)
{
    IntRegs r = {};
    r.AX = 0x3E00;
    r.BX = (uint16_t)handle;
    CallInt21(&r);
}

int16_t DosFileCreate(const char* path)
{
    IntRegs r = {};
    r.AX = 0x3C00;  // create or truncate
    r.CX = 0;       // no attributes
    r.DX = NearOffset(path);
    CallInt21(&r);
    return r.Carry ? (int16_t)FileNotOpen : (int16_t)r.AX;
}

int32_t DosFileWrite(int16_t handle, FarPtr data, uint16_t count)
{
    // DS:DX is the data; DS is put back at once.
    uint32_t ax = 0x4000, bx = (uint16_t)handle, cx = count, dx = data.Offset;
    bool     carry;
    asm volatile("pushl %%ds\n\tmovw %w5, %%ds\n\tint $0x21\n\tpopl %%ds"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "=@ccc"(carry)
                 : "r"((uint32_t)data.Segment)
                 : "memory");
    return carry ? -1 : (int32_t)(uint16_t)ax;
}
