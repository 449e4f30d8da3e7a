// run_fixture.h - running a program headless under a script, and reading
// what it left: exit code, standard output, PNG snapshots and text dumps.
#ifndef TESTS_PROGRAMS_RUN_FIXTURE_H
#define TESTS_PROGRAMS_RUN_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A snapshot as 0xRRGGBB pixels, row by row.
struct Snapshot {
    int                   width = 0;
    int                   height = 0;
    std::vector<uint32_t> pixels;
    uint32_t              At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

struct RunResult {
    int         exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// The standard 16 colours as the renderer shows them.
extern const uint32_t StandardColors[16];

// A temporary folder per test; scripts name their snapshots and dumps inside it.
class ProgramRun : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The path of a file in the test's folder.
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // Runs PROGRAM headless under SCRIPT with extra VAR=value settings; the
    // working directory is the bin folder unless workDir is given. The file
    // names of snap and text commands are taken inside the test's folder.
    RunResult Run(const std::string& program, const std::string& script,
                  const std::vector<std::string>& env = {}, const std::string& workDir = "");
    // A snapshot the script wrote (fails the test if it cannot be read).
    Snapshot Snap(const std::string& name) const;
    // A text dump the script wrote, one string a row (UTF-8).
    std::vector<std::string> Text(const std::string& name) const;

    std::string dir_;
};

// The whole of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// [SECTION] Reading the screen
// The text drawn in the 8x8 font at (x, y) in colour `color`, one glyph a
// character: pixels of that colour are set bits, everything else clear; '?'
// for a cell that matches no glyph.
std::string ReadGraphText(const Snapshot& s, int x, int y, int count, uint32_t color);
// True if the 16 x 16 blocks at (x, y) of two snapshots hold the same pixels.
bool SameBlock(const Snapshot& a, const Snapshot& b, int x, int y, int size = 16);
// The character (code page 437 as UTF-8) at a 1-based cell of a text dump;
// a blank past the end of a row, "" outside the rows.
std::string CellText(const std::vector<std::string>& rows, int column, int row);
// The UTF-8 of a code page 437 character.
std::string Cp437(uint8_t c);

#endif
