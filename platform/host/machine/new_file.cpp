// new_file.cpp - writing a file whole or not at all: a temporary file beside
// the target, renamed over it once complete. What cannot be renamed over (a
// FIFO, a terminal, /dev/null) is written straight through instead.
#include "platform/host/machine/new_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// The file path names once its symbolic links are followed, so that the new
// file replaces the link's target and the link stays; a dangling link names
// the file it points to, which the rename then makes. False (errno) when the
// links go round.
static bool FollowLinks(const std::string& path, std::string* real)
{
    std::string at = path;
    for (int hops = 0; hops <= 40; hops++) {  // 40: the kernel's own limit
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *real = at;
            return true;
        }
        char    to[PATH_MAX];
        ssize_t length = readlink(at.c_str(), to, sizeof to);
        if (length <= 0) return false;
        if ((size_t)length == sizeof to) {
            errno = ENAMETOOLONG;
            return false;
        }
        // A relative link is relative to the folder the link is in.
        std::string link(to, (size_t)length);
        at = link[0] == '/' ? link : at.substr(0, at.rfind('/') + 1) + link;
    }
    errno = ELOOP;
    return false;
}

// The temporary file's name: the target's with a suffix, the target's part
// cut so the whole is no longer than the folder's longest name, which the
// target's own name fits.
static std::string TempPathBeside(const std::string& target)
{
    static const char suffix[] = ".tmp-XXXXXX";  // mkstemp fills in the Xs
    const size_t      suffixLength = sizeof suffix - 1;
    size_t            nameAt = target.rfind('/') + 1;  // 0 when there is no folder
    std::string       folder = nameAt ? target.substr(0, nameAt) : std::string(".");
    long              nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax < 0) nameMax = NAME_MAX;
    size_t room = (size_t)nameMax > suffixLength ? (size_t)nameMax - suffixLength : 0;
    size_t kept = std::min(target.size() - nameAt, room);
    return target.substr(0, nameAt + kept) + suffix;
}

bool VpcNewFileOpen(VpcNewFile* file, const char* path)
{
    file->File = nullptr;
    file->TempPath.clear();
    struct stat st;
    bool        exists = stat(path, &st) == 0;  // the target its links lead to
    if (!exists && errno != ENOENT) return false;
    if (exists && !S_ISREG(st.st_mode)) {
        // A FIFO or a device (/dev/stdout on a terminal or a pipe) cannot be
        // renamed over: the data goes straight to it (a FIFO waits for its
        // reader). A folder refuses to be opened for writing (EISDIR).
        file->Path = path;
        file->File = std::fopen(path, "wb");
        return file->File != nullptr;
    }
    if (!FollowLinks(path, &file->Path)) return false;
    file->TempPath = TempPathBeside(file->Path);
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
    if (file->TempPath.empty()) return written && closed;  // written straight through: nothing to put in place
    if (written && closed && std::rename(file->TempPath.c_str(), file->Path.c_str()) == 0) return true;
    if (written && closed) error = errno;
    unlink(file->TempPath.c_str());
    errno = error;
    return false;
}

bool VpcNewFilePlace(VpcNewFile* file)
{
    if (std::fflush(file->File) != 0) return false;
    if (file->TempPath.empty()) return true;  // written straight through already
    if (std::rename(file->TempPath.c_str(), file->Path.c_str()) != 0) return false;
    file->TempPath.clear();
    return true;
}
