// run_fixture.cpp - headless runs of the programs and reading their output.
#include "run_fixture.h"

#include "platform/host/machine/cp437.h"
#include "tests/render/png_read.h"
#include "platform/host/frontends/fonts.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

// Indexed by colour number, as 0xRRGGBB. Bits 0, 1 and 2 of the number add AA of blue, green and
// red, and bit 3 adds 55 to all three. Number 6 breaks the pattern: its green is 55, which makes
// it brown.
const uint32_t StandardColors[16] = {
    0x000000,
    0x0000AA,
    0x00AA00,
    0x00AAAA,
    0xAA0000,
    0xAA00AA,
    0xAA5500,
    0xAAAAAA,
    0x555555,
    0x5555FF,
    0x55FF55,
    0x55FFFF,
    0xFF5555,
    0xFF55FF,
    0xFFFF55,
    0xFFFFFF,
};

// A file that can't be opened gives an empty string, not a failure.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream     in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ProgramRun::SetUp()
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/programs_e2e_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern)) << "expected a temporary folder, got none";
    dir_ = pattern;
}

void ProgramRun::TearDown()
{
    // The folder goes only after a test that passed; otherwise its script, output and snapshots
    // stay for inspection.
    if (!HasFailure()) std::system(("rm -rf '" + dir_ + "'").c_str());
    else std::fprintf(stderr, "files of the failed run kept in %s\n", dir_.c_str());
}

// Writes the script to a file, runs the program through the shell and collects its exit code and
// output. The file names are fixed, so a second run of the same program in one test overwrites the
// script, stdout and stderr of the first.
RunResult ProgramRun::Run(const std::string& program, const std::string& script,
                          const std::vector<std::string>& env, const std::string& workDir)
{
    // The files that snap and text write go to the test's folder.
    std::string        scriptPath = Path(program + ".script");
    std::ofstream      file(scriptPath);
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        // Both command words are five characters long with their blank, so "snap a.png" keeps
        // "snap " and gets the folder put before "a.png". Other lines pass unchanged.
        bool names = line.rfind("snap ", 0) == 0 || line.rfind("text ", 0) == 0;
        file << (names ? line.substr(0, 5) + Path(line.substr(5)) : line) << "\n";
    }
    // Closing flushes the script to disk before the program starts to read it.
    file.close();
    std::string command = "cd '" + (workDir.empty() ? std::string(PROGRAMS_BIN_DIR) : workDir) + "' && env -u DISPLAY VPC_DISPLAY=headless VPC_SCRIPT='" + scriptPath + "'";
    // The caller's settings follow the fixed ones, so env lets them win when a name occurs twice.
    for (const std::string& setting : env) command += " '" + setting + "'";
    command += " '" PROGRAMS_BIN_DIR "/" + program + "' >'" + Path("stdout") + "' 2>'" + Path("stderr") + "'";
    RunResult result;
    int       status = std::system(command.c_str());
    // A shell that could not be started or was ended by a signal gives -1, which no normal exit
    // code can equal.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadWholeFile(Path("stdout"));
    result.err = ReadWholeFile(Path("stderr"));
    return result;
}

Snapshot ProgramRun::Snap(const std::string& name) const
{
    Snapshot    s;
    PngPicture  picture;
    std::string error;
    if (!ReadPng(Path(name), &picture, &error)) {
        // ASSERT macros work only in functions returning void, so the failure is recorded and the
        // test goes on with a default Snapshot.
        ADD_FAILURE() << "expected a readable PNG snapshot " << name << ", got: " << error;
        return s;
    }
    s.width = picture.Width;
    s.height = picture.Height;
    s.pixels = std::move(picture.Pixels);
    return s;
}

std::vector<std::string> ProgramRun::Text(const std::string& name) const
{
    std::vector<std::string> rows;
    std::ifstream            in(Path(name));
    if (!in) ADD_FAILURE() << "expected a text dump " << name << ", got none";
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
}

// Reads text back by matching each 8 x 8 cell against the font, using only pixels of exactly this
// colour. A cell with none of them reads as a blank, and one that fits no glyph from 32 to 126 as
// '?'.
std::string ReadGraphText(const Snapshot& s, int x, int y, int count, uint32_t color)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        uint8_t cell[8] = {};
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                int px = x + 8 * i + c, py = y + r;
                // The leftmost pixel is the high bit, as in the font: column 0 sets 0x80, column 7
                // sets 0x01. Pixels past the right or bottom edge count as unset.
                if (px < s.width && py < s.height && s.At(px, py) == color) cell[r] |= (uint8_t)(0x80 >> c);
            }
        char found = '?';
        for (int g = 32; g < 127; ++g) {
            bool same = true;
            for (int r = 0; r < 8 && same; ++r) same = Cp437Font8x8[g][r] == cell[r];
            if (same) {
                found = (char)g;
                break;
            }
        }
        text += found;
    }
    return text;
}

// Positions outside the first snapshot are skipped, so a block wholly off the picture counts as
// the same. The second snapshot must be at least as large as the first.
bool SameBlock(const Snapshot& a, const Snapshot& b, int x, int y, int size)
{
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            int px = x + c, py = y + r;
            if (px < 0 || py < 0 || px >= a.width || py >= a.height) continue;
            if (a.At(px, py) != b.At(px, py)) return false;
        }
    return true;
}

// One UTF-8 character starting at byte i.
static size_t Utf8Length(unsigned char lead) { return lead < 0x80 ? 1 : (lead < 0xE0 ? 2 : (lead < 0xF0 ? 3 : 4)); }

std::string CellText(const std::vector<std::string>& rows, int column, int row)
{
    if (row < 1 || row > (int)rows.size()) return "";
    const std::string& line = rows[row - 1];
    size_t             i = 0;
    // Columns are counted in characters but the row is stored in bytes: after a three-byte
    // box-drawing character in column 1, column 2 starts at byte 3.
    for (int c = 1; c < column && i < line.size(); ++c) i += Utf8Length((unsigned char)line[i]);
    if (i >= line.size()) return " ";  // dumps leave out the blanks that end a row
    return line.substr(i, Utf8Length((unsigned char)line[i]));
}

std::string Cp437(uint8_t c)
{
    // Code page 437 characters need at most three bytes in UTF-8, which leaves one for the
    // terminating zero.
    char out[4];
    Cp437ToUtf8(c, out);
    return out;
}
