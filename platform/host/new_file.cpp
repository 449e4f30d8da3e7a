// new_file.cpp - writing a file whole or not at all: a temporary file beside
// the target, renamed over it once complete.
#include "platform/host/new_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool VpcNewFileOpen(VpcNewFile* file, const char* path)
{
    file->File = nullptr;
    file->Path = path;
    file->TempPath = file->Path + ".tmp-XXXXXX";
    int fd = mkstemp(&file->TempPath[0]);
    if (fd < 0) return false;
    // mkstemp makes the file private; give it the mode a new file would get.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file->File = fdopen(fd, "wb");
    if (!file->File) {
        int error = errno;
        close(fd);
        unlink(file->TempPath.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool VpcNewFileFinish(VpcNewFile* file, bool written)
{
    bool closed = std::fclose(file->File) == 0;
    file->File = nullptr;
    int error = errno;
    if (written && closed && std::rename(file->TempPath.c_str(), file->Path.c_str()) == 0) return true;
    if (written && closed) error = errno;
    unlink(file->TempPath.c_str());
    errno = error;
    return false;
}
