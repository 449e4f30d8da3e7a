// tmouse_e2e_test.cpp - tmouse run headless: what the text screen shows.
#include "run_fixture.h"

#include "mouse/mouse.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>

namespace {

// Runs tmouse headless under short scripts and checks the text screen it shows. A test builds a
// script, Run plays it, and the dumps and snapshots the script names are read back from the test's
// folder. Positions are 1-based cells: MouseAt turns one into a script line, CellText reads its
// character from a dump, and CellColors reads its colours from a snapshot. A script is fixed
// before its run starts, so a test that must first know the screen does a separate run for that.
// The file-size tests at the end build their own shell command instead of using Run.
const int Columns = 80, Rows = 25;
const int CellHeight = 16;  // 80x25 text on VGA: 8x16 cells in snapshots

// The code page 437 code of a character of a dump.
int Cp437Code(const std::string& utf8)
{
    // Cp437 maps from code to text, so the reverse is found by trying the codes in rising order.
    // If two codes gave the same text, the lower would be returned; a text that matches none gives
    // -1.
    for (int c = 0; c < 256; ++c)
        if (Cp437((uint8_t)c) == utf8) return c;
    return -1;
}

// The colours other than black in the glyph of a 1-based text cell.
std::vector<uint32_t> CellColors(const Snapshot& s, int column, int row)
{
    // Colours are kept in the order first met, top pixel row first and left to right, so colors[0]
    // is the topmost one.
    std::vector<uint32_t> colors;
    // Cell (1, 25) covers x 0..7 and y 384..399 of the snapshot.
    for (int y = (row - 1) * CellHeight; y < row * CellHeight; ++y)
        for (int x = (column - 1) * 8; x < column * 8; ++x) {
            uint32_t p = s.At(x, y);
            bool     known = false;
            for (uint32_t c : colors) known = known || c == p;
            if (p != 0 && !known) colors.push_back(p);
        }
    return colors;
}

// The driver coordinates of a 1-based cell in 80-column text.
std::string MouseAt(int column, int row)
{
    // Both axes step 8 units a cell, although a cell is 16 pixels high in a snapshot: cell (80,
    // 25) becomes "mouse 632 192".
    return "mouse " + std::to_string((column - 1) * 8) + " " + std::to_string((row - 1) * 8) + "\n";
}

class TmouseRun : public ProgramRun {};

TEST_F(TmouseRun, FirstStatusShowsCentreCell)
{
    RunResult run = Run("tmouse", "passes 3\ntext start.txt\nkey Esc\n");
    EXPECT_EQ(0, run.exitCode) << "expected exit code 0, got " << run.exitCode << ": " << run.err;
    std::vector<std::string> rows = Text("start.txt");
    ASSERT_EQ((size_t)Rows, rows.size());
    // A find result of 0 means the row begins with this text; whatever follows it is left open.
    EXPECT_EQ(0u, rows[Rows - 1].find("X:40 Y:12 CrtMode:3 MouseType:2"))
        << "expected the status line on the bottom row, got '" << rows[Rows - 1] << "'";
    int asterisks = 0;
    // The bottom row holds the status line, so the count stops at row 24.
    for (int row = 1; row < Rows; ++row)
        for (int column = 1; column <= Columns; ++column) asterisks += CellText(rows, column, row) == "*";
    EXPECT_TRUE(asterisks > 40 && asterisks <= 50) << "expected about fifty asterisks, got " << asterisks;
}

TEST_F(TmouseRun, EveryRunPutsSameAsterisks)
{
    // Two separate processes must give equal dumps. LeftClickWritesAnAsterisk depends on this,
    // since it picks a cell from one run and clicks it in another.
    Run("tmouse", "passes 3\ntext first.txt\nkey Esc\n");
    std::vector<std::string> first = Text("first.txt");
    Run("tmouse", "passes 3\ntext second.txt\nkey Esc\n");
    EXPECT_EQ(first, Text("second.txt"));
}

TEST_F(TmouseRun, ClicksCycleColourAndCursor)
{
    std::string script = "passes 3\ntext start.txt\n";
    // 17 clicks take the colours past their wrap at 15 and the cursors through the 16 table
    // entries and on to the hardware cursor.
    const int   clicks = 17;
    for (int k = 1; k <= clicks; ++k)
        script += "key R\npasses 3\nsnap s" + std::to_string(k) + ".png\ntext t" + std::to_string(k) + ".txt\n";
    script += "key Esc\n";
    RunResult run = Run("tmouse", script);
    ASSERT_EQ(0, run.exitCode) << run.err;

    // This dump comes before the first click, so it gives the character that the cursor masks are
    // later applied to.
    int original = Cp437Code(CellText(Text("start.txt"), 40, 12));
    ASSERT_GE(original, 0) << "expected a character at the pointer's cell";
    for (int k = 1; k <= clicks; ++k) {
        SCOPED_TRACE("after right click " + std::to_string(k));
        // Colours 1..15, then 1 again; cursors 1..15, animated, hardware (0).
        uint32_t              color = StandardColors[(k - 1) % 15 + 1];
        Snapshot              snap = Snap("s" + std::to_string(k) + ".png");
        std::vector<uint32_t> colors = CellColors(snap, 1, Rows);
        // Cell (1, 25) holds the X that starts the status line. Black is not counted, so one
        // colour here means the letter on a black background.
        ASSERT_EQ(1u, colors.size()) << "expected the status line's X in one colour";
        EXPECT_EQ(color, colors[0]) << "expected colour " << std::hex << color << ", got " << colors[0];

        int shown = original;
        // Click k selects entry k - 1, so click 16 uses entry 15. Click 17 brings the hardware
        // cursor, which leaves the character in the dump unchanged.
        if (k <= 16) {
            const TextCursor& cursor = TextCursors[k - 1];  // entry 15: the animation's first frame
            ASSERT_EQ(0, cursor.Kind) << "the built-in cursors 1..15 and the animation are software cursors";
            // The screen mask keeps bits of the character and the cursor mask flips bits. The
            // final 0xFF drops the high byte, which belongs to the attribute, as a dump holds
            // characters only. Masks of 0xFF00 and 0x0041, for example, would show 0x41 whatever
            // was there.
            shown = ((original & cursor.ScreenMask) ^ cursor.CursorMask) & 0xFF;
        }
        std::vector<std::string> rows = Text("t" + std::to_string(k) + ".txt");
        EXPECT_EQ(Cp437((uint8_t)shown), CellText(rows, 40, 12))
            << "expected the pointer's cell to show character " << shown;
        EXPECT_EQ(0u, rows[Rows - 1].find("X:40 Y:12 CrtMode:3 MouseType:2")) << rows[Rows - 1];
    }
}

// A cell that holds a blank after start-up, away from the status line.
void FindBlankCell(const std::vector<std::string>& rows, int* column, int* row)
{
    // The loops count in the caller's variables, so returning leaves them at the cell found. If no
    // cell is blank they end at column 70, row 20.
    for (*row = 5; *row < 20; ++*row)
        for (*column = 10; *column < 70; ++*column)
            if (CellText(rows, *column, *row) == " ") return;
}

TEST_F(TmouseRun, LeftClickWritesAnAsterisk)
{
    Run("tmouse", "passes 3\ntext start.txt\nkey Esc\n");
    int column, row;
    FindBlankCell(Text("start.txt"), &column, &row);
    // The passes after the mouse line let the program take up the new position before the key
    // writes there.
    RunResult run = Run("tmouse", "passes 2\n" + MouseAt(column, row) + "passes 2\nkey l\npasses 3\ntext after.txt\nsnap after.png\nkey Esc\n");
    ASSERT_EQ(0, run.exitCode) << run.err;
    std::vector<std::string> rows = Text("after.txt");
    EXPECT_EQ("*", CellText(rows, column, row)) << "expected an asterisk at column " << column << ", row " << row;
    std::string status = "X:" + std::to_string(column) + " Y:" + std::to_string(row) + " CrtMode:3 MouseType:2";
    EXPECT_EQ(0u, rows[Rows - 1].find(status)) << "expected '" << status << "', got '" << rows[Rows - 1] << "'";
    std::vector<uint32_t> colors = CellColors(Snap("after.png"), column, row);
    ASSERT_FALSE(colors.empty());
    EXPECT_EQ(StandardColors[15], colors[0]) << "expected the asterisk in white, colour 15";
}

// tmouse reads the buttons' state once a pass: a script's click is seen only
// with a pass between its down and its up, and the next click only after a
// pass that saw the release. Clicks in the cells X:2 and X:4 of the top row,
// which start blank.
TEST_F(TmouseRun, ScriptClickNeedsTwoPasses)
{
    // Driver x 8 is column 2 and x 24 is column 4, so a click that was seen adds an asterisk at
    // that place in the row. The ticks case shows that waiting for a tick also lets the program
    // see the press.
    const std::pair<const char*, const char*> cases[] = {
        {"mouse 8 0\ndown left\nup left\npasses 1\n",
         "*                          *            *      *                  *"},
        {"mouse 8 0\ndown left\npasses 1\nup left\npasses 1\n",
         "**                         *            *      *                  *"},
        {"mouse 8 0\ndown left\nticks 1\nup left\npasses 1\n",
         "**                         *            *      *                  *"},
        // The release not seen before the second press: one asterisk.
        {"mouse 8 0\ndown left\npasses 1\nup left\nmouse 24 0\ndown left\npasses 1\nup left\npasses 1\n",
         "**                         *            *      *                  *"},
        {"mouse 8 0\ndown left\npasses 1\nup left\npasses 1\nmouse 24 0\ndown left\npasses 1\nup left\npasses 1\n",
         "** *                       *            *      *                  *"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        RunResult run = Run("tmouse", std::string("passes 1\n") + c.first + "text t.txt\nkey Esc\n");
        ASSERT_EQ(0, run.exitCode) << "expected exit code 0, got " << run.exitCode << ": " << run.err;
        std::vector<std::string> rows = Text("t.txt");
        ASSERT_EQ((size_t)Rows, rows.size()) << "expected " << Rows << " rows, got " << rows.size();
        // The whole row is compared, so an asterisk too many fails as well. The expected rows stop
        // at their last asterisk because a dump row carries no trailing blanks.
        EXPECT_EQ(c.second, rows[0]) << "expected the top row \"" << c.second << "\", got \"" << rows[0] << "\"";
    }
}

TEST_F(TmouseRun, LeftClickInLastCellScrolls)
{
    // The pointer is moved before the first dump, so that the two dumps differ by the click alone.
    RunResult run = Run("tmouse", "passes 2\n" + MouseAt(Columns, Rows) + "passes 2\ntext before.txt\nkey L\npasses 3\ntext after.txt\nkey Esc\n");
    ASSERT_EQ(0, run.exitCode) << run.err;
    std::vector<std::string> before = Text("before.txt"), after = Text("after.txt");
    ASSERT_EQ((size_t)Rows, before.size());
    ASSERT_EQ((size_t)Rows, after.size());
    // The index counts from 0 in the dump: before[1], the second row, must equal after[0], and so
    // on up to before[23] and after[22].
    for (int row = 1; row < Rows - 1; ++row)
        EXPECT_EQ(before[row], after[row - 1]) << "expected row " << row + 1 << " one row higher";
    EXPECT_EQ("*", CellText(after, Columns, Rows - 1)) << "expected the asterisk scrolled up with its row";
    // The old status line, now in row 24, is compared cell by cell up to column 79, because column
    // 80 received the asterisk.
    for (int column = 1; column < Columns; ++column)
        ASSERT_EQ(CellText(before, column, Rows), CellText(after, column, Rows - 1)) << "column " << column;
    EXPECT_EQ(0u, after[Rows - 1].find("X:80 Y:25 CrtMode:3 MouseType:2")) << after[Rows - 1];
}

TEST_F(TmouseRun, KeysMoveThePointerAndEnd)
{
    // Right, Down, Home, PgUp, Up at the top edge, End, PgDn: each followed by
    // a tick so that the status line follows.
    struct Step {
        // Alt+199 types character C7h, the same code that Home decodes to, so it moves the pointer
        // to column 1.
        const char* key;
        // The blank at the end closes the number: without it "Y:1" would also match "Y:13". A step
        // at an edge repeats the position before it.
        const char* status;
    } steps[] = {
        {"Right", "X:41 Y:12 "},
        {"Down", "X:41 Y:13 "},
        {"Home", "X:1 Y:13 "},
        {"Left", "X:1 Y:13 "},
        {"PgUp", "X:1 Y:1 "},
        {"Up", "X:1 Y:1 "},
        {"End", "X:80 Y:1 "},
        {"Right", "X:80 Y:1 "},
        {"PgDn", "X:80 Y:25 "},
        {"Down", "X:80 Y:25 "},
        {"Alt+199", "X:1 Y:25 "},
        {"a", "X:1 Y:25 "},
        {"Enter", "X:1 Y:25 "},
        {"F1", "X:1 Y:25 "},
    };
    std::string script = "passes 2\n";
    // Numbers the dumps k0, k1 and so on. It is reset before the checks, which walk the steps in
    // the same order to pair each with its own dump.
    int         n = 0;
    for (const Step& step : steps)
        script += std::string("key ") + step.key + "\nticks 2\ntext k" + std::to_string(n++) + ".txt\n";
    script += "key Space\n";
    RunResult run = Run("tmouse", script);
    ASSERT_EQ(0, run.exitCode) << run.err;
    n = 0;
    for (const Step& step : steps) {
        std::vector<std::string> rows = Text("k" + std::to_string(n++) + ".txt");
        ASSERT_EQ((size_t)Rows, rows.size());
        EXPECT_EQ(0u, rows[Rows - 1].find(step.status))
            << "after " << step.key << ": expected '" << step.status << "', got '" << rows[Rows - 1] << "'";
    }
}

TEST_F(TmouseRun, QuitKeysEndWithExitCode0)
{
    // The key is the last line of the script, so exit code 0 means that the key itself ended the
    // program and not that the script ran out.
    for (const char* key : {"Esc", "Tab", "Backspace", "Ctrl+C", "Space"}) {
        RunResult run = Run("tmouse", std::string("passes 2\nkey ") + key + "\n");
        EXPECT_EQ(0, run.exitCode) << key << ": expected exit code 0, got " << run.exitCode << ": " << run.err;
    }
}

TEST_F(TmouseRun, RunsWithoutAMouse)
{
    // The keyboard has to work in each case. With "status=0" the type is still reported as 2,
    // unlike the other two.
    const struct {
        const char* mouse;
        const char* type;
    } cases[] = {
        {"none", "MouseType:0"},
        {"iret", "MouseType:0"},
        {"status=0", "MouseType:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mouse);
        // Right moves the pointer from the start cell (40, 12) to (41, 12), and L then has to
        // write there.
        RunResult run = Run("tmouse", "passes 2\nkey Right\nticks 1\nkey L\npasses 2\ntext t.txt\nkey Esc\n",
                            {std::string("VPC_MOUSE=") + c.mouse});
        ASSERT_EQ(0, run.exitCode) << run.err;
        std::vector<std::string> rows = Text("t.txt");
        ASSERT_EQ((size_t)Rows, rows.size());
        std::string status = std::string("X:41 Y:12 CrtMode:3 ") + c.type;
        EXPECT_EQ(0u, rows[Rows - 1].find(status)) << "expected '" << status << "', got '" << rows[Rows - 1] << "'";
        EXPECT_EQ("*", CellText(rows, 41, 12)) << "expected L to write at the keyboard-moved position";
    }
}


// [SECTION] Snapshot and dump files when writing fails
// A write that fails (here a file-size limit: the write past it fails as
// on a full disk, rather than SIGXFSZ killing the process in mid-write)
// leaves the file that was there whole and no temporary file behind; the run
// stops at the line with code 2. The program's output goes through a pipe,
// which the limit does not reach.
class TmouseFullDisk : public ProgramRun {
  protected:
    // Returns standard output and standard error together, followed by a line "rc=" with the exit
    // code. File names in the script are not moved into the test's folder as Run does, so callers
    // pass full paths.
    std::string RunLimited(const std::string& scriptLines)
    {
        std::string script = Path("limited.script");
        std::FILE*  f = std::fopen(script.c_str(), "w");
        std::fputs(scriptLines.c_str(), f);
        std::fclose(f);
        // The limit is set in an inner shell that exec replaces with tmouse, so it binds the
        // program alone and rc is the program's own code. The cat outside that shell writes
        // limited.out without a limit.
        std::string command = "cd '" PROGRAMS_BIN_DIR "' && { env -u DISPLAY VPC_DISPLAY=headless VPC_SCRIPT='" +
                              script + "' sh -c \"ulimit -f 1; exec ./tmouse\" 2>&1; echo rc=$?; } | cat >'" +
                              Path("limited.out") + "'";
        std::system(command.c_str());
        return ReadWholeFile(Path("limited.out"));
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            closedir(d);
        }
        // readdir gives names in no fixed order, so they are sorted to make two listings
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(TmouseFullDisk, KeepsTheOldFileWhole)
{
    ASSERT_EQ(0, Run("tmouse", "passes 3\ntext old.txt\nsnap old.png\nkey Esc\n").exitCode);
    const std::string oldText = ReadWholeFile(Path("old.txt")), oldPng = ReadWholeFile(Path("old.png"));
    // Depending on the shell, a unit of ulimit -f is 512 or 1024 bytes. A file above 1024 bytes
    // exceeds the limit either way, so rewriting it must fail.
    ASSERT_GT(oldText.size(), 1024u) << "expected a dump bigger than the limit";
    ASSERT_GT(oldPng.size(), 1024u) << "expected a snapshot bigger than the limit";
    // Listed after the first run, so files which that run left in the folder count as already
    // there.
    const std::vector<std::string> before = Files();
    for (const char* command : {"text", "snap"}) {
        SCOPED_TRACE(command);
        std::string file = std::string("old.") + (command[0] == 't' ? "txt" : "png");
        std::string out = RunLimited(std::string("passes 3\n") + command + " " + Path(file) + "\nkey Esc\n");
        EXPECT_NE(std::string::npos, out.find("line 2: " + std::string(command) + ": cannot write"))
            << "expected the line named, got: " << out;
        EXPECT_NE(std::string::npos, out.find("rc=2")) << "expected exit code 2, got: " << out;
        EXPECT_TRUE(ReadWholeFile(Path(file)) == (command[0] == 't' ? oldText : oldPng))
            << "expected " << file << " as it was";
        std::vector<std::string> now = Files();
        // RunLimited puts its script and output in the same folder, so names starting with
        // "limited." are taken out before comparing. A leftover temporary file would remain in the
        // list and fail the test.
        now.erase(std::remove_if(now.begin(), now.end(), [](const std::string& n) { return n.rfind("limited.", 0) == 0; }),
                  now.end());
        EXPECT_EQ(before, now) << "expected no file left beside the old ones";
    }
}

}  // namespace
