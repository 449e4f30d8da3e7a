// new_file.h - writing a file whole or not at all (the script's snap and
// text files).
#ifndef PLATFORM_HOST_NEW_FILE_H
#define PLATFORM_HOST_NEW_FILE_H

#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include <cstdio>
#include <string>

// The data goes to a temporary file beside the target (the same folder, so
// the rename stays on one file system); only a complete file that closed
// without an error is renamed over the target. On any failure the temporary
// file is removed: neither a half-written file nor a damaged old one stays.
struct VpcNewFile {
    FILE*       File;      // write here; null when the open failed
    std::string Path;      // the target
    std::string TempPath;  // the temporary file beside it
};

// Opens the temporary file; false (errno says why) when it cannot be made.
bool VpcNewFileOpen(VpcNewFile* file, const char* path);
// Closes the file, then puts it in place when written is true and the close
// went well, else removes it; true when the target now holds the new file
// (errno says why not).
bool VpcNewFileFinish(VpcNewFile* file, bool written);

#endif
