// script_test.cpp - the headless runner: commands, when they run, key names,
// text dumps, and the exit codes 2 and 3.
#include "run_probe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct BadScriptCase {
    const char* Script;
    const char* Act;      // PROBE_ACT
    const char* Message;  // part of the message, after "script.txt, line N: "
    int         Line;
    bool        Running;  // found while the program runs (else when the script is read, before it starts)
};

TEST(Script, BadLinesStopWithTheirNumber)
{
    // clang-format off
    const BadScriptCase cases[] = {
        { "mouse ten 20\n",                       "wait",     "mouse: X and Y are whole numbers",      1, false },
        { "mouse 40000 0\n",                      "wait",     "mouse: X and Y are whole numbers",      1, false },
        { "down left\nup both\n",                 "wait",     "button is left, right or middle, not both", 2, false },
        { "wheel down\n",                         "wait",     "wheel: the steps are a whole number -32768..32767, not down", 1, false },
        { "wheel -40000\n",                       "wait",     "wheel: the steps are a whole number",   1, false },
        { "key Escape\n",                         "wait",     "unknown key Escape",                    1, false },
        { "key ab\n",                             "wait",     "unknown key ab",                        1, false },
        { "key Ctrl+1\n",                         "wait",     "unknown key Ctrl+1",                    1, false },
        { "key Alt+0\n",                          "wait",     "unknown key Alt+0",                     1, false },
        { "key Alt+256\n",                        "wait",     "unknown key Alt+256",                   1, false },
        { "key F13\n",                            "wait",     "unknown key F13",                       1, false },
        { "passes -1\n",                          "wait",     "passes: the count is a whole number 0..2147483647, not -1", 1, false },
        // A number is digits, after a minus for a value below zero, and only blanks and tabs part words.
        { "passes +5\n",                          "wait",     "passes: the count is a whole number 0..2147483647, not +5 (a number takes no plus sign)", 1, false },
        { "passes -0\n",                          "wait",     "passes: the count is a whole number 0..2147483647, not -0 (zero takes no minus sign)", 1, false },
        { "ticks 0x10\n",                         "wait",     "ticks: the count is a whole number 0..2147483647, not 0x10", 1, false },
        { "mouse +8 0\n",                         "wait",     "mouse: X and Y are whole numbers -32768..32767, not +8 0 (a number takes no plus sign)", 1, false },
        { "mouse 8 -0\n",                         "wait",     "mouse: X and Y are whole numbers -32768..32767, not 8 -0 (zero takes no minus sign)", 1, false },
        { "mouse - 8\n",                          "wait",     "mouse: X and Y are whole numbers -32768..32767, not - 8", 1, false },
        { "wheel +1\n",                           "wait",     "wheel: the steps are a whole number -32768..32767, not +1 (a number takes no plus sign)", 1, false },
        { "wheel -00\n",                          "wait",     "wheel: the steps are a whole number -32768..32767, not -00 (zero takes no minus sign)", 1, false },
        { "passes \f5\n",                         "wait",     "a form feed (\\f) inside a word; words are separated by blanks and tabs only", 1, false },
        { "passes 5\v\n",                         "wait",     "a vertical tab (\\v) inside a word",    1, false },
        { "passes 1\r\r\n",                       "wait",     "a carriage return (\\r) inside a word", 1, false },
        { "mouse 8 \f8\n",                        "wait",     "a form feed (\\f) inside a word",       1, false },
        { "key \f\n",                             "wait",     "a form feed (\\f) inside a word",       1, false },
        { "passes\v 5\n",                         "wait",     "a vertical tab (\\v) inside a word",    1, false },
        // A key's UTF-8 is read strictly: each fault named, with where it is.
        { "key \xC1\x81\n",                       "wait",     "key: not UTF-8: an overlong form (byte 1 of the word, C1)", 1, false },
        { "key \xE0\x80\xBA\n",                   "wait",     "key: not UTF-8: an overlong form (byte 1 of the word, E0)", 1, false },
        { "key \xF0\x8F\xBF\xBF\n",               "wait",     "key: not UTF-8: an overlong form (byte 1 of the word, F0)", 1, false },
        { "key \xED\xA0\x80\n",                   "wait",     "key: not UTF-8: a surrogate (U+D800..U+DFFF) (byte 1", 1, false },
        { "key \xF4\x90\x80\x80\n",               "wait",     "key: not UTF-8: past U+10FFFF (byte 1", 1, false },
        { "key \xF8\x88\x80\x80\x80\n",           "wait",     "key: not UTF-8: a byte UTF-8 never uses (byte 1 of the word, F8)", 1, false },
        { "key \x80\n",                           "wait",     "key: not UTF-8: a continuation byte with no lead byte (byte 1", 1, false },
        { "key \xC3\xA9\xA9\n",                   "wait",     "key: not UTF-8: a continuation byte with no lead byte (byte 3 of the word, A9)", 1, false },
        { "key \xC3\n",                           "wait",     "key: not UTF-8: a lead byte without all its continuation bytes (byte 1 of the word, C3)", 1, false },
        { "key \xE2\x96" "a\n",                   "wait",     "key: not UTF-8: a lead byte without all its continuation bytes (byte 1", 1, false },
        { "key \xF4\x8F\xBF\xBF\n",               "wait",     "unknown key \xF4\x8F\xBF\xBF;",          1, false },   // U+10FFFF is UTF-8, but no key
        { "key \xE2\x82\xAC\n",                   "wait",     "unknown key \xE2\x82\xAC;",              1, false },   // the euro sign: code page 437 has none
        { "passes 2\ntext screen.txt\nkey q\n",   "graphics", "text: the screen is in a graphics mode", 2, true },
        { "text no/such/folder/t.txt\n",          "wait",     "text: cannot write no/such/folder/t.txt", 1, true },
        { "passes 1\nsnap no/such/folder/s.png\n", "wait",   "snap: cannot write no/such/folder/s.png", 2, true },
    };
    // clang-format on
    for (const BadScriptCase& c : cases) {
        SCOPED_TRACE(c.Script);
        ProbeRun run = RunProbe({std::string("PROBE_ACT=") + c.Act}, c.Script);
        EXPECT_EQ(2, run.ExitCode) << "expected exit code 2, got " << run.ExitCode;
        std::string expected = "script.txt, line " + std::to_string(c.Line) + ": " + c.Message;
        EXPECT_NE(std::string::npos, run.Err.find(expected)) << "expected \"" << expected << "\" in: " << run.Err;
        if (c.Running) EXPECT_NE(std::string::npos, run.Out.find("exit B\nexit A\n")) << "through the exit chain";
        else EXPECT_EQ("", run.Out) << "the program never started";
    }
}

// A line the reader refuses is named with what was wrong in it and what
// the line could have said: the commands, or the command's form.
TEST(Script, RefusedLinesSayWhatIsExpected)
{
    struct RefusedLine {
        const char* Script;
        const char* Err;  // the whole of standard error
    };
    // clang-format off
    const RefusedLine cases[] = {
        {"passes 1\njump 3\n",
         "script.txt, line 2: unknown command jump; a command is mouse, down, up, wheel, key, passes, ticks, snap or text\n"},
        {"passes 1\r\nbogus\r\n",
         "script.txt, line 2: unknown command bogus; a command is mouse, down, up, wheel, key, passes, ticks, snap or text\n"},
        {"Mouse 1 2\n",
         "script.txt, line 1: unknown command Mouse; a command is mouse, down, up, wheel, key, passes, ticks, snap or text\n"},
        {"# comment\n\n  mouse 10\n", "script.txt, line 3: mouse: Y is missing; expected mouse X Y\n"},
        {"mouse\n",                   "script.txt, line 1: mouse: X and Y are missing; expected mouse X Y\n"},
        {"mouse 10 20 30\n",          "script.txt, line 1: mouse: one word too many (30); expected mouse X Y\n"},
        {"up\n",                      "script.txt, line 1: up: B is missing; expected up B (left, right or middle)\n"},
        {"down left right\n",         "script.txt, line 1: down: one word too many (right); expected down B (left, right or middle)\n"},
        {"wheel\n",                   "script.txt, line 1: wheel: N is missing; expected wheel N (steps, positive towards the user)\n"},
        {"key\n",
         "script.txt, line 1: key: K is missing; expected key K (one character, a key name, Ctrl+A..Ctrl+Z, Alt+1..Alt+255 "
         "or a BIOS word 0xSSCC)\n"},
        {"key a b\n",
         "script.txt, line 1: key: one word too many (b); expected key K (one character, a key name, Ctrl+A..Ctrl+Z, "
         "Alt+1..Alt+255 or a BIOS word 0xSSCC)\n"},
        {"passes\n",                  "script.txt, line 1: passes: N is missing; expected passes N\n"},
        {"ticks 1 2 3\n",             "script.txt, line 1: ticks: 2 words too many (2 3); expected ticks N\n"},
        {"snap\n",                    "script.txt, line 1: snap: FILE is missing; expected snap FILE\n"},
        {"text   \n",                 "script.txt, line 1: text: FILE is missing; expected text FILE\n"},
        // 2^31 is a whole number 0 or more, but past what a count takes.
        {"passes 2147483648\n",       "script.txt, line 1: passes: the count is a whole number 0..2147483647, not 2147483648\n"},
        {"ticks ten\n",               "script.txt, line 1: ticks: the count is a whole number 0..2147483647, not ten\n"},
    };
    // clang-format on
    for (const RefusedLine& c : cases) {
        SCOPED_TRACE(c.Script);
        ProbeRun run = RunProbe({"PROBE_ACT=wait"}, c.Script);
        EXPECT_EQ(2, run.ExitCode) << "expected exit code 2, got " << run.ExitCode;
        EXPECT_EQ(c.Err, run.Err) << "expected only \"" << c.Err << "\", got \"" << run.Err << "\"";
        EXPECT_EQ("", run.Out) << "expected the program never started, got output: " << run.Out;
    }
}

// A file that cannot be written stops the run with one message: the line,
// the file and why.
TEST(Script, UnwritableFileIsReportedOnce)
{
    struct WriteCase {
        const char* Script;
        const char* Err;  // the whole of standard error
    };
    const WriteCase cases[] = {
        {"passes 1\nsnap no/such/folder/s.png\n",
         "script.txt, line 2: snap: cannot write no/such/folder/s.png: No such file or directory\n"},
        {"passes 1\ntext no/such/folder/t.txt\n",
         "script.txt, line 2: text: cannot write no/such/folder/t.txt: No such file or directory\n"},
        {"passes 1\nsnap ./\n", "script.txt, line 2: snap: cannot write ./: Is a directory\n"},
        {"passes 1\ntext .\n", "script.txt, line 2: text: cannot write .: Is a directory\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.Script);
        ProbeRun run = RunProbe({"PROBE_ACT=wait"}, c.Script);
        EXPECT_EQ(2, run.ExitCode) << "expected exit code 2, got " << run.ExitCode;
        EXPECT_EQ(c.Err, run.Err) << "expected only \"" << c.Err << "\", got \"" << run.Err << "\"";
    }
}

// A two-button mouse has no middle button to press: the script says so
// rather than pressing nothing.
// An unknown key's message lists what a key may be.
TEST(Script, UnknownKeyListsTheKeyNames)
{
    ProbeRun run = RunProbe({"PROBE_ACT=wait"}, "key Escape\n");
    EXPECT_EQ(2, run.ExitCode);
    for (const char* name : {"one character", "Esc,", "Enter,", "Backspace,", "PgDn,", "Del,", "F12,", "Ctrl+A..Ctrl+Z",
                             "Alt+1..Alt+255"})
        EXPECT_NE(std::string::npos, run.Err.find(name)) << "expected " << name << " in: " << run.Err;
}

TEST(Script, MiddleButtonNeedsThreeButtons)
{
    ProbeRun two = RunProbe({"PROBE_ACT=wait"}, "passes 1\ndown middle\nkey q\n");
    EXPECT_EQ(2, two.ExitCode) << "expected exit code 2, got " << two.ExitCode;
    const char* expected = "script.txt, line 2: the mouse has no middle button; VPC_BUTTONS=3 gives it one";
    EXPECT_NE(std::string::npos, two.Err.find(expected)) << "expected \"" << expected << "\" in: " << two.Err;
    ProbeRun three = RunProbe({"PROBE_ACT=wait", "VPC_BUTTONS=3"}, "passes 1\ndown middle\nup middle\nkey q\n");
    EXPECT_EQ(0, three.ExitCode) << "expected a three-button mouse to take it, got exit code " << three.ExitCode
                                 << "; " << three.Err;
}

TEST(Script, WheelNeedsAMouseWithAWheel)
{
    ProbeRun none = RunProbe({"PROBE_ACT=wait", "VPC_WHEEL=none"}, "passes 1\nwheel 2\nkey q\n");
    EXPECT_EQ(2, none.ExitCode) << "expected exit code 2, got " << none.ExitCode;
    const char* expected = "script.txt, line 2: the mouse has no wheel; VPC_WHEEL=present gives it one";
    EXPECT_NE(std::string::npos, none.Err.find(expected)) << "expected \"" << expected << "\" in: " << none.Err;
    ProbeRun wheel = RunProbe({"PROBE_ACT=wait"}, "passes 1\nwheel 2\nwheel -32768\nkey q\n");
    EXPECT_EQ(0, wheel.ExitCode) << "expected the default mouse to take it, got exit code " << wheel.ExitCode
                                 << "; " << wheel.Err;
}

// The forms a number may take: a minus before a value below zero, and
// leading zeros.
TEST(Script, NumbersTakeMinusAndZeros)
{
    ProbeRun run = RunProbe({"PROBE_ACT=wait"},
                            "mouse -32768 -1\nmouse 00 0016\nwheel -5\nwheel 32767\npasses 0\nticks 007\nkey q\n"
                            "passes 2147483647\n");  // read, never carried out: the program ends at q
    EXPECT_EQ(0, run.ExitCode) << "expected every line taken, got exit code " << run.ExitCode << "; " << run.Err;
}

// Line numbers go on past 2^31: a command after 2^31 empty lines that
// cannot be carried out is named by its own number, which the reader
// counted and the command kept. The script is 2 GiB; where it cannot be
// written the test is skipped.
TEST(Script, LineNumbersGoPast2To31)
{
    char dir[] = "/tmp/vpc_lines_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string path = std::string(dir) + "/script.txt";
    FILE*             f = std::fopen(path.c_str(), "wb");
    bool              written = f != nullptr;
    const std::string empty(1 << 20, '\n');
    for (int mib = 0; mib < 2048 && written; mib++) written = std::fwrite(empty.data(), 1, empty.size(), f) == empty.size();
    written = written && std::fputs("text no/such/folder/t.txt\n", f) >= 0;
    if (f) written = std::fclose(f) == 0 && written;
    if (!written) {
        unlink(path.c_str());
        rmdir(dir);
        GTEST_SKIP() << "SKIPPED: cannot write a script of 2 GiB in /tmp";
    }
    ProbeRun run = RunProbe({"PROBE_ACT=wait", "VPC_DISPLAY=headless", "VPC_SCRIPT=" + path});
    unlink(path.c_str());
    rmdir(dir);
    EXPECT_EQ(2, run.ExitCode) << "expected exit code 2, got " << run.ExitCode;
    const char* expected = "script.txt, line 2147483649: text: cannot write no/such/folder/t.txt";
    EXPECT_NE(std::string::npos, run.Err.find(expected)) << "expected \"" << expected << "\" in: " << run.Err;
}

TEST(Script, MissingScriptStopsWithCode2)
{
    ProbeRun run = RunProbe({"PROBE_ACT=wait", "VPC_DISPLAY=headless", "VPC_SCRIPT=absent.txt"});
    EXPECT_EQ(2, run.ExitCode);
    EXPECT_NE(std::string::npos, run.Err.find("VPC_SCRIPT=absent.txt: cannot open it")) << run.Err;
    ProbeRun folder = RunProbe({"PROBE_ACT=wait", "VPC_DISPLAY=headless", "VPC_SCRIPT=."});
    EXPECT_EQ(2, folder.ExitCode) << "a folder is no script";
    EXPECT_NE(std::string::npos, folder.Err.find("VPC_SCRIPT=.: cannot open it: not a regular file")) << folder.Err;
    // A FIFO with no writer would block the start for ever (the probe's
    // alarm ends a hung run).
    char dir[] = "/tmp/vpc_fifo_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::string fifo = std::string(dir) + "/script";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    ProbeRun pipe = RunProbe({"PROBE_ACT=wait", "VPC_DISPLAY=headless", "VPC_SCRIPT=" + fifo});
    unlink(fifo.c_str());
    rmdir(dir);
    EXPECT_EQ(2, pipe.ExitCode) << "expected a FIFO refused with exit code 2, got " << pipe.ExitCode;
    EXPECT_NE(std::string::npos, pipe.Err.find("cannot open it: not a regular file")) << pipe.Err;
}

// A bad word is quoted cut short: a huge one is not echoed whole.
TEST(Script, AHugeBadWordIsCutInTheMessage)
{
    const std::string word(100000, 'x');
    for (const std::string& line : {"key " + word, word, "mouse 1 " + word, "passes 1" + word, "ticks 1 " + word}) {
        ProbeRun run = RunProbe({"PROBE_ACT=wait"}, (line + "\n").c_str());
        EXPECT_EQ(2, run.ExitCode) << "expected exit code 2, got " << run.ExitCode;
        EXPECT_EQ(0u, run.Err.find("script.txt, line 1: ")) << "expected the line named, got: " << run.Err.substr(0, 100);
        // The word cut short; an unknown key's message then lists the key names.
        EXPECT_LT(run.Err.size(), 400u) << "expected a short message, got " << run.Err.size() << " bytes";
        EXPECT_NE(std::string::npos, run.Err.find("xxx...")) << "expected the word cut with ..., got: "
                                                             << run.Err.substr(0, 200);
        EXPECT_EQ(std::string::npos, run.Err.find(std::string(65, 'x'))) << "expected at most 64 bytes of the word";
    }
}

struct EndCase {
    const char* Script;
    const char* Act;
    int         Code;
    const char* Message;  // part of standard error; empty: nothing
};

TEST(Script, EndWhileRunningIsExitCode3)
{
    // clang-format off
    const EndCase cases[] = {
        { "",                        "poll",  3, "the script ended while the program was still running" },
        { "# only a comment\n",      "wait",  3, "the script ended while the program was waiting for a key" },
        { "passes 5\n",              "poll",  3, "the script ended while the program was still running" },
        { "key a\n",                 "poll",  3, "the script ended while the program was still running" },
        { "ticks 3\n",               "wait",  3, "the script ended while the program was waiting for a key" },
        { "key Esc\n",               "poll",  0, "" },   // the last pass still answers: the program reads Esc and ends
        { "key Esc\npasses 9\n",     "keys",  0, "" },   // ended before the script did: its own code
    };
    // clang-format on
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.Script);
        ProbeRun run = RunProbe({std::string("PROBE_ACT=") + c.Act}, c.Script);
        EXPECT_EQ(c.Code, run.ExitCode) << "expected exit code " << c.Code << ", got " << run.ExitCode << "; " << run.Err;
        if (*c.Message) EXPECT_NE(std::string::npos, run.Err.find(c.Message)) << run.Err;
        else EXPECT_EQ("", run.Err);
        EXPECT_NE(std::string::npos, run.Out.find("exit B\nexit A\n")) << "through the exit chain";
    }
}

TEST(Script, CommandsRunInsideKeyTests)
{
    // The probe counts the key-waiting tests up to and including the one that
    // answers yes, and reads the tick word then.
    ProbeRun run = RunProbe({"PROBE_ACT=poll"},
                            "key a\n"     // test 1 queues a and runs on to
                            "passes 3\n"  // 3 passes: test 1 (answers a), 2, 3
                            "key b\n"     // test 4 queues b and runs on to
                            "ticks 2\n"   // tick 2, tests 4 (answers b) and 5, tick 3, tests 6 and 7
                            "key c\n"     // test 8 queues c, d and Esc, as no command asks for passes
                            "key d\n"
                            "passes 0\n"
                            "key Esc\n");  // the script is done, but the queued keys are still read
    EXPECT_EQ(0, run.ExitCode) << run.Err;
    EXPECT_EQ("key 61 after 1 passes at tick 1\n"
              "key 62 after 3 passes at tick 2\n"
              "key 63 after 4 passes at tick 3\n"
              "key 64 after 1 passes at tick 3\n"
              "key 1B after 1 passes at tick 3\n"
              "exit B\nexit A\n",
              run.Out);
}

// A loop that never tests the keyboard advances on its driver reads: after
// 64 reads without a key test, each read is a pass, and its commands run
// before the read answers.
TEST(Script, MouseReadLoopsAdvanceOnReads)
{
    ProbeRun run = RunProbe({"PROBE_ACT=spin"},
                            "passes 10\n"      // reads 65 to 74
                            "mouse 200 100\n"  // read 75 moves the pointer, then answers
                            "passes 1\n"
                            "down left\n"  // read 76
                            "passes 1\n");
    EXPECT_EQ(0, run.ExitCode) << run.Err;
    EXPECT_EQ("moved to 200 96 after 75 reads\n"
              "buttons 1 at 200 96\n"
              "exit B\nexit A\n",
              run.Out);
}

struct SpinCase {
    const char* Act;
    const char* End;  // PROBE_END
    const char* Script;
    int         Code;
    const char* Out;  // what the body printed before the exit chain
    const char* Err;  // part of standard error
};

// Such loops end as key-testing ones do: at the script's end (3), by a
// signal (128 + its number), and a loop on the tick word gets its ticks.
TEST(Script, SpinningLoopsEndLikeKeyLoops)
{
    // clang-format off
    const SpinCase cases[] = {
        { "spin",     "",        "passes 5\n",       3,   "",                 "the script ended while the program was still running" },
        { "spin",     "sigterm", "passes 100000\n",  143, "",                 "" },
        { "tickspin", "",        "passes 3\nticks 1\n", 0, "tick 1 to 2\n",  "" },
        { "tickspin", "",        "passes 100\n",     3,   "",                 "the script ended while the program was still running" },
    };
    // clang-format on
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(std::string(c.Act) + " " + c.End + " " + c.Script);
        ProbeRun run = RunProbe({std::string("PROBE_ACT=") + c.Act, std::string("PROBE_END=") + c.End}, c.Script);
        EXPECT_EQ(c.Code, run.ExitCode) << "expected exit code " << c.Code << ", got " << run.ExitCode << "; " << run.Err;
        EXPECT_EQ(std::string(c.Out) + "exit B\nexit A\n", run.Out);
        EXPECT_NE(std::string::npos, run.Err.find(c.Err)) << "expected \"" << c.Err << "\" in: " << run.Err;
    }
}

// A key-waiting test while the second half of an extended key is still to
// be read is a pass too: it uses up the second of these two passes, so Esc
// comes at the very next test.
TEST(Script, TestInsideExtendedKeyIsAPass)
{
    ProbeRun run = RunProbe({"PROBE_ACT=poll"}, "key Up\npasses 2\nkey Esc\n");
    EXPECT_EQ(0, run.ExitCode) << run.Err;
    EXPECT_EQ("key 00 after 1 passes at tick 1\n"
              "key 48 after 1 passes at tick 1\n"
              "key 1B after 1 passes at tick 1\n"
              "exit B\nexit A\n",
              run.Out);
}

TEST(Script, KeyNamesTypeTheirBiosKeys)
{
    ProbeRun run = RunProbe({"PROBE_ACT=keys"},
                            "key a\nkey A\nkey *\nkey #\nkey 1\n"
                            "key Enter\nkey Space\nkey Tab\nkey Backspace\nkey \xC3\xA9\nkey \xE2\x96\x91\nkey esc\n");
    // Esc ends the probe; the rest comes again after, read one by one.
    EXPECT_EQ(0, run.ExitCode) << run.Err;
    EXPECT_EQ("61 41 2A 23 31 0D 20 09 08 82 B0 \nexit B\nexit A\n", run.Out);

    ProbeRun extended = RunProbe({"PROBE_ACT=keys"},
                                 "key Up\nkey Down\nkey Left\nkey Right\nkey Home\nkey End\n"
                                 "key PgUp\nkey PgDn\nkey Ins\nkey Del\nkey F1\nkey F10\n"
                                 "key F11\nkey F12\nkey Ctrl+A\nkey ctrl+z\nkey Alt+1\nkey Alt+219\nkey Esc\n");
    EXPECT_EQ(0, extended.ExitCode) << extended.Err;
    EXPECT_EQ("00 48 00 50 00 4B 00 4D 00 47 00 4F 00 49 00 51 00 52 00 53 "
              "00 3B 00 44 00 85 00 86 01 1A 01 DB \nexit B\nexit A\n",
              extended.Out);
}

TEST(Script, TextDumpShowsWhatWasWritten)
{
    ProbeRun run = RunProbe({"PROBE_ACT=write"}, "passes 1\ntext screen.txt\nkey q\n");
    EXPECT_EQ(0, run.ExitCode) << run.Err;
    std::string expected = "\n  Hello, probe\n\n\u263A \u2591\u2592\u2593 \u25BA done\na line for standard output\n";
    for (int row = 5; row < 25; row++) expected += "\n";
    EXPECT_EQ(expected, run.File("screen.txt"));
    EXPECT_NE(std::string::npos, run.Out.find("a line for standard output\n")) << "and on standard output";
}

TEST(Script, TextDumpShowsTheTextCursor)
{
    // The probe's text cursor turns the cell under the pointer into 18h, an up arrow.
    ProbeRun run = RunProbe({"PROBE_ACT=mouse"},
                            "passes 1\nmouse 16 0\ntext a.txt\nmouse 80 16\ntext b.txt\nkey q\n");
    EXPECT_EQ(0, run.ExitCode) << run.Err;
    std::string a = run.File("a.txt"), b = run.File("b.txt");
    EXPECT_EQ("po\u2191nter\n", a.substr(0, a.find('\n') + 1)) << "pointer on column 2 of row 0";
    EXPECT_EQ("pointer\n\n          \u2191\n", b.substr(0, 23)) << "pointer on column 10 of row 2";
}

// Width and height from a PNG's header; 0, 0 when it is not a PNG.
void PngSize(const std::string& png, uint32_t* width, uint32_t* height)
{
    *width = *height = 0;
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) return;
    auto be32 = [&](size_t at) {
        return (uint32_t)(uint8_t)png[at] << 24 | (uint32_t)(uint8_t)png[at + 1] << 16 |
               (uint32_t)(uint8_t)png[at + 2] << 8 | (uint32_t)(uint8_t)png[at + 3];
    };
    *width = be32(16);
    *height = be32(20);
}

TEST(Script, SnapWritesTheModesResolution)
{
    struct SnapCase {
        const char* Act;
        const char* Env;
        uint32_t    Width, Height;
    };
    const SnapCase cases[] = {
        {"write", "VPC_TEXT=80x25", 640, 400},  // cells of 8 by 16
        {"write", "VPC_TEXT=80x50", 640, 400},  // cells of 8 by 8
        {"write", "VPC_TEXT=40x25", 320, 400},
        {"graphics", "VPC_TEXT=80x25", 640, 480},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(std::string(c.Act) + " " + c.Env);
        ProbeRun run = RunProbe({std::string("PROBE_ACT=") + c.Act, c.Env}, "passes 1\nsnap s.png\nkey q\n");
        EXPECT_EQ(0, run.ExitCode) << run.Err;
        uint32_t width, height;
        PngSize(run.File("s.png"), &width, &height);
        EXPECT_EQ(c.Width, width) << "expected a PNG " << c.Width << " wide, got " << width;
        EXPECT_EQ(c.Height, height) << "expected a PNG " << c.Height << " high, got " << height;
    }
}

}  // namespace
