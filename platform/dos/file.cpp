// file.cpp - reading files through DOS (INT 21h AH=3Dh, 3Fh, 3Eh).
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/file.h"
#include "platform/dos/dos.h"

int16_t FileOpenRead(const char* path)
{
    IntRegs r = {};
    r.AX = 0x3D00;                    // open, read access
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
