// file.cpp - reading files of the host, relative to the current directory.
//
// DOS path separators are taken as the host's, so a path a program builds
// the DOS way ("BGI\EGAVGA.BGI") names the same file here. Only regular
// files open: a FIFO or a device in a driver file's place would block the
// program for ever or feed it endless bytes, so it counts as no file.
#include "platform/host/machine/vpc.h"
#include "platform/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int VpcOpenRegularFile(const char* path)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int16_t FileOpenRead(const char* path)
{
    char   hostPath[1024];
    size_t n = 0;
    for (; path[n] && n + 1 < sizeof hostPath; n++) hostPath[n] = path[n] == '\\' ? '/' : path[n];
    if (path[n]) return FileNotOpen;  // longer than any DOS path
    hostPath[n] = 0;
    if (n == 0) return FileNotOpen;
    int fd = VpcOpenRegularFile(hostPath);
    if (fd < 0) return FileNotOpen;
    if (fd > 32767) {
        close(fd);
        return FileNotOpen;
    }
    return (int16_t)fd;
}

int16_t FileRead(int16_t handle, void* buffer, uint16_t count)
{
    if (handle < 0) return -1;
    if (count > 32767) count = 32767;  // the answer must fit the signed result
    ssize_t got = read(handle, buffer, count);
    return got < 0 ? (int16_t)-1 : (int16_t)got;
}

void FileClose(int16_t handle)
{
    if (handle >= 0) close(handle);
}
