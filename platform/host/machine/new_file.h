// new_file.h - writing a file whole or not at all (the script's snap and
// text files), or put in place early and written on (a recording).
#ifndef PLATFORM_HOST_MACHINE_NEW_FILE_H
#define PLATFORM_HOST_MACHINE_NEW_FILE_H

#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include <cstdio>
#include <string>

// The data goes to a temporary file beside the target (the same folder, so
// the rename stays on one file system); only a complete file that closed
// without an error is renamed over the target. On any failure the temporary
// file is removed: neither a half-written file nor a damaged old one stays.
// A symbolic link is followed: the temporary file goes beside the file it
// names, which is replaced, and the link stays. A target that exists and is
// no regular file or folder (a FIFO, a character device such as /dev/null
// or a terminal) cannot be renamed over: it is written straight through, so
// what it got before a failure stays with it. A folder is refused (EISDIR).
struct VpcNewFile {
    FILE*       File;      // write here; null when the open failed
    std::string Path;      // the file written or replaced: the target, its links followed
    std::string TempPath;  // the temporary file beside it; empty when written straight through
};

// Opens the temporary file (or the target itself); false (errno says why)
// when it cannot be opened.
bool VpcNewFileOpen(VpcNewFile* file, const char* path);
// Puts the file in place now, what was written so far flushed, and keeps it
// open to write on, straight into the target (a recording, which a crash
// must leave with everything written up to then); false (errno says why)
// when it cannot, the file still to be finished. Finish then closes it.
bool VpcNewFilePlace(VpcNewFile* file);
// Closes the file, then puts it in place when written is true and the close
// went well, else removes it; true when the target now holds the new file
// (errno says why not).
bool VpcNewFileFinish(VpcNewFile* file, bool written);

#endif
