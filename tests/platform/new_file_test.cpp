// new_file_test.cpp - the writer of the script's snap and text files on
// targets that are not plain files: links, FIFOs, terminals, folders, and
// names as long as the folder takes.
#include "platform/host/machine/new_file.h"
#include "run_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed with everything in it.
struct Scratch {
    std::string Dir;
    Scratch()
    {
        std::string name = (fs::temp_directory_path() / "vpc_new_file_XXXXXX").string();
        if (!mkdtemp(&name[0])) std::abort();
        Dir = name;
    }
    ~Scratch() { fs::remove_all(Dir); }
    std::string Path(const std::string& name) const { return Dir + "/" + name; }
    // The names in the folder (or in a folder of it), sorted.
    std::vector<std::string> Names(const std::string& sub = "") const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(sub.empty() ? Dir : Path(sub)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Writes text to path as the script's commands do; true when it went in.
bool WriteNew(const std::string& path, const char* text)
{
    VpcNewFile file;
    if (!VpcNewFileOpen(&file, path.c_str())) return false;
    bool written = std::fputs(text, file.File) >= 0;
    return VpcNewFileFinish(&file, written);
}

std::string LinkOf(const std::string& path)
{
    char    to[256];
    ssize_t n = readlink(path.c_str(), to, sizeof to);
    return n < 0 ? "(not a link)" : std::string(to, (size_t)n);
}

// A link to a file gets the file replaced beside it; the link stays a link
// to the same name, relative or absolute, and a dangling one makes its file.
TEST(NewFile, LinkStaysItsFileIsReplaced)
{
    struct LinkCase {
        const char*              Name;
        const char*              Link;   // what the link says; "@" stands for the scratch folder
        const char*              Real;   // the file that gets the text
        std::vector<std::string> After;  // the scratch folder's names after the write
    };
    const std::vector<std::string> kept = {"link", "real.txt", "second", "sub"};
    const LinkCase                 cases[] = {
                        {"relative", "real.txt", "real.txt", kept},
                        {"into a subfolder", "sub/real.txt", "sub/real.txt", kept},
                        {"absolute", "@/real.txt", "real.txt", kept},
                        {"through a second link", "second", "real.txt", kept},
                        {"dangling", "missing.txt", "missing.txt", {"link", "missing.txt", "real.txt", "second", "sub"}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Scratch s;
        fs::create_directory(s.Path("sub"));
        ASSERT_TRUE(WriteNew(s.Path("real.txt"), "old"));
        ASSERT_TRUE(WriteNew(s.Path("sub/real.txt"), "old"));
        ASSERT_EQ(0, symlink("real.txt", s.Path("second").c_str()));
        std::string link = c.Link[0] == '@' ? s.Dir + (c.Link + 1) : c.Link;
        ASSERT_EQ(0, symlink(link.c_str(), s.Path("link").c_str()));

        EXPECT_TRUE(WriteNew(s.Path("link"), "new")) << "expected the write to succeed, errno " << errno;
        EXPECT_EQ(link, LinkOf(s.Path("link"))) << "expected the link to stay";
        EXPECT_EQ("real.txt", LinkOf(s.Path("second"))) << "expected the second link to stay";
        EXPECT_EQ("(not a link)", LinkOf(s.Path(c.Real))) << "expected a file, not a link";
        EXPECT_EQ("new", ReadWholeFile(s.Path(c.Real))) << "expected the new text in " << c.Real;
        EXPECT_EQ(c.After, s.Names()) << "expected no other file made or left";
        EXPECT_EQ(std::vector<std::string>{"real.txt"}, s.Names("sub")) << "expected nothing left in sub";
    }
}

TEST(NewFile, LinksThatGoRoundAreRefused)
{
    Scratch s;
    ASSERT_EQ(0, symlink("b", s.Path("a").c_str()));
    ASSERT_EQ(0, symlink("a", s.Path("b").c_str()));
    errno = 0;
    EXPECT_FALSE(WriteNew(s.Path("a"), "new"));
    EXPECT_EQ(ELOOP, errno) << "expected ELOOP, got " << errno;
    EXPECT_EQ("b", LinkOf(s.Path("a")));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), s.Names()) << "expected no file made";
}

// A FIFO cannot be renamed over: its reader gets the text, and it stays a
// FIFO, directly or behind a link.
TEST(NewFile, FifoIsWrittenThrough)
{
    for (const char* target : {"fifo", "link"}) {
        SCOPED_TRACE(target);
        Scratch s;
        ASSERT_EQ(0, mkfifo(s.Path("fifo").c_str(), 0600));
        ASSERT_EQ(0, symlink("fifo", s.Path("link").c_str()));
        // Opened for reading first, so the writer's open does not wait.
        int reader = open(s.Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        EXPECT_TRUE(WriteNew(s.Path(target), "new")) << "expected the write to succeed, errno " << errno;
        char    got[16] = {};
        ssize_t n = read(reader, got, sizeof got - 1);
        close(reader);
        EXPECT_EQ("new", std::string(got, n > 0 ? (size_t)n : 0)) << "expected the reader to get the text";
        struct stat st;
        ASSERT_EQ(0, lstat(s.Path("fifo").c_str(), &st));
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "expected the FIFO to stay a FIFO, got mode " << std::oct << st.st_mode;
        EXPECT_EQ("fifo", LinkOf(s.Path("link")));
        EXPECT_EQ((std::vector<std::string>{"fifo", "link"}), s.Names()) << "expected no file made";
    }
}

// A character device (a terminal, as /dev/stdout is on one) is written
// straight through too: the pseudo-terminal's other end reads the text.
TEST(NewFile, TerminalIsWrittenThrough)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(0, grantpt(master));
    ASSERT_EQ(0, unlockpt(master));
    std::string terminal = ptsname(master);
    ASSERT_TRUE(WriteNew(terminal, "new")) << "expected the write to " << terminal << " to succeed, errno " << errno;
    // The terminal passes the text on to its other end in the background.
    pollfd ready = {master, POLLIN, 0};
    ASSERT_EQ(1, poll(&ready, 1, 10000)) << "expected the text at the terminal's other end";
    char    got[16] = {};
    ssize_t n = read(master, got, sizeof got - 1);
    close(master);
    EXPECT_EQ("new", std::string(got, n > 0 ? (size_t)n : 0)) << "expected the terminal to get the text";
}

// A folder is refused as a folder, with or without a slash or a link, and
// nothing is made in it or beside it.
TEST(NewFile, AFolderIsRefusedAsOne)
{
    for (const char* target : {"dir", "dir/", "link", "link/"}) {
        SCOPED_TRACE(target);
        Scratch s;
        fs::create_directory(s.Path("dir"));
        ASSERT_TRUE(WriteNew(s.Path("dir/inside.txt"), "old"));
        ASSERT_EQ(0, symlink("dir", s.Path("link").c_str()));
        errno = 0;
        EXPECT_FALSE(WriteNew(s.Path(target), "new"));
        EXPECT_EQ(EISDIR, errno) << "expected EISDIR, got " << errno;
        EXPECT_EQ((std::vector<std::string>{"dir", "link"}), s.Names()) << "expected nothing made beside it";
        EXPECT_EQ("old", ReadWholeFile(s.Path("dir/inside.txt")));
        EXPECT_EQ(std::vector<std::string>{"inside.txt"}, s.Names("dir")) << "expected nothing made in it";
    }
}

// A name as long as the folder takes (255 bytes here) leaves no room for a
// suffix: the temporary name is cut to fit, and the write still succeeds.
TEST(NewFile, LongestNameIsWritten)
{
    Scratch s;
    ASSERT_EQ(255, pathconf(s.Dir.c_str(), _PC_NAME_MAX)) << "expected a folder that takes names of 255 bytes";
    for (size_t length : {244u, 245u, 254u, 255u}) {
        SCOPED_TRACE(length);
        std::string name(length - 4, 'a');
        name += ".png";
        EXPECT_TRUE(WriteNew(s.Path(name), "new")) << "expected a name of " << length << " bytes written, errno "
                                                   << errno;
        EXPECT_EQ("new", ReadWholeFile(s.Path(name)));
        EXPECT_EQ(std::vector<std::string>{name}, s.Names()) << "expected only the file";
        fs::remove(s.Path(name));
    }
    errno = 0;
    EXPECT_FALSE(WriteNew(s.Path(std::string(256, 'a')), "new")) << "a name too long for the folder";
    EXPECT_EQ(ENAMETOOLONG, errno) << "expected ENAMETOOLONG, got " << errno;
    EXPECT_TRUE(s.Names().empty()) << "expected no file made";
}

}  // namespace
