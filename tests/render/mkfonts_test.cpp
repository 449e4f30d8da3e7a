// mkfonts_test.cpp - the font conversion stops the build with a message
// naming the file when a console font is missing, damaged or the wrong size.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as an empty string, so callers cannot tell it from an empty
// file.
std::string ReadAll(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// Returns void because ASSERT_NE needs it; a failed open ends only this function, and the caller
// carries on.
void WriteAll(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A font folder holding what a case puts in it.
struct FontFolder {
    std::string Dir;
    FontFolder()
    {
        // mkdtemp replaces the X's in place, so the name must be a writable array. On failure Dir
        // stays empty, which the test checks before filling the folder.
        char name[] = "/tmp/mkfonts_test_XXXXXX";
        Dir = mkdtemp(name) ? name : "";
    }
    ~FontFolder() { std::system(("rm -rf '" + Dir + "'").c_str()); }
    void Copy(const char* from, const char* to)
    {
        WriteAll(Dir + "/" + to, ReadAll(std::string(CONSOLEFONTS) + "/" + from));
    }
};

// Fill is a plain function pointer, so its lambdas cannot capture. Message must contain an @,
// since the test replaces the first one without checking that it was found.
struct BadFontCase {
    const char* Name;
    void (*Fill)(FontFolder*);
    const char* Message;  // expected on standard error, @ standing for the folder
};

// The hand-written files are not compressed despite their .gz names, yet the expected messages
// concern the font data. The cut-short case is a bare four-byte PSF 1 header; its explicit length
// fixes the size. The wrong-size case stores an 8x16 font under the 8x8 name.
const BadFontCase Cases[] = {
    {"no fonts at all", [](FontFolder*) {},
     "mkfonts: cannot open font @/FullGreek-VGA8.psf.gz (install the Debian package console-setup-linux)"},
    {"the second font of a chain missing", [](FontFolder* f) { f->Copy("FullGreek-VGA8.psf.gz", "FullGreek-VGA8.psf.gz"); },
     "mkfonts: cannot open font @/Uni2-VGA8.psf.gz (install the Debian package console-setup-linux)"},
    {"not a font", [](FontFolder* f) { WriteAll(f->Dir + "/FullGreek-VGA8.psf.gz", "hello\n"); },
     "mkfonts: @/FullGreek-VGA8.psf.gz: not a PSF font"},
    {"glyphs cut short", [](FontFolder* f) { WriteAll(f->Dir + "/FullGreek-VGA8.psf.gz", std::string("\x36\x04\x02\x08", 4)); },
     "mkfonts: @/FullGreek-VGA8.psf.gz: PSF 1 glyphs cut short"},
    {"the wrong size", [](FontFolder* f) { f->Copy("FullGreek-VGA16.psf.gz", "FullGreek-VGA8.psf.gz"); },
     "mkfonts: @/FullGreek-VGA8.psf.gz: glyphs are 8x16, expected 8x8"},
};

TEST(Mkfonts, BadFolderStopsNamingTheFile)
{
    for (const BadFontCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        FontFolder folder;
        ASSERT_FALSE(folder.Dir.empty());
        c.Fill(&folder);
        std::string out = folder.Dir + "/out.cpp", err = folder.Dir + "/err.txt";
        std::string command = std::string("'") + MKFONTS_PATH + "' '" + folder.Dir + "' '" + out + "' 2>'" + err + "'";
        int         status = std::system(command.c_str());
        // The exit code can be read only after a normal exit. A shell that cannot start the
        // program also exits non-zero (127), so the message check below is what ties the failure
        // to the font.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 0) << "expected a failing exit code";
        std::string message = ReadAll(err), expected = c.Message;
        expected.replace(expected.find('@'), 1, folder.Dir);
        EXPECT_NE(message.find(expected), std::string::npos) << "expected \"" << expected << "\", got \"" << message << "\"";
        // Must run while folder is in scope, as its destructor deletes the whole directory.
        EXPECT_NE(access(out.c_str(), F_OK), 0) << "expected no output file";
    }
}

}  // namespace
