// file_web.cpp - the files a program reads in the web build: the ones built
// into it (mouselib_add_program embeds the graphics driver files), in the
// one folder there is, the current one.
//
// A name matches a built-in file when it is that file's name, in any case
// as DOS takes names, alone or after "./" (or ".\"). Anything else is no
// file, as a missing one is on the desktop.
#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif
#ifndef __EMSCRIPTEN__
#error "file_web.cpp is the web build's: the desktop reads the host's files (file.cpp)"
#endif

#include "platform/host/machine/vpc.h"
#include "platform/file.h"

enum { OpenFilesMost = 4 };
struct OpenFile {
    const VpcBuiltInFile* File;  // null: the handle is free
    uint32_t              At;    // bytes read so far
};
static OpenFile Open[OpenFilesMost];

static char Upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

static bool SameName(const char* a, const char* b)
{
    while (*a && Upper(*a) == Upper(*b)) {
        ++a;
        ++b;
    }
    return *a == 0 && *b == 0;
}

int16_t FileOpenRead(const char* path)
{
    if (!VpcBuiltInFiles) return FileNotOpen;
    if (path[0] == '.' && (path[1] == '/' || path[1] == '\\')) path += 2;
    for (const VpcBuiltInFile* file = VpcBuiltInFiles; file->Name; ++file) {
        if (!SameName(file->Name, path)) continue;
        for (int16_t handle = 0; handle < OpenFilesMost; ++handle) {
            if (Open[handle].File) continue;
            Open[handle].File = file;
            Open[handle].At = 0;
            return handle;
        }
        return FileNotOpen;  // as many open as DOS would give a small program
    }
    return FileNotOpen;
}

int16_t FileRead(int16_t handle, void* buffer, uint16_t count)
{
    if (handle < 0 || handle >= OpenFilesMost || !Open[handle].File) return -1;
    OpenFile& f = Open[handle];
    if (count > 32767) count = 32767;  // the answer must fit the signed result
    uint32_t left = f.File->Size - f.At;
    uint16_t got = left < count ? (uint16_t)left : count;
    uint8_t* to = (uint8_t*)buffer;
    for (uint16_t i = 0; i < got; ++i) to[i] = f.File->Bytes[f.At + i];
    f.At += got;
    return (int16_t)got;
}

void FileClose(int16_t handle)
{
    if (handle >= 0 && handle < OpenFilesMost) Open[handle].File = nullptr;
}
