// file.h - reading a whole small file (the graphics driver files).
#ifndef PLATFORM_FILE_H
#define PLATFORM_FILE_H

#include "platform/types.h"

enum {
    FileNotOpen = -1
};

int16_t FileOpenRead(const char* path);                          // a handle, or FileNotOpen
int16_t FileRead(int16_t handle, void* buffer, uint16_t count);  // bytes read (0 at end), -1 on error
void    FileClose(int16_t handle);

#endif
