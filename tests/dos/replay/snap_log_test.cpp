// snap_log_test.cpp - SNAP.LOG to the virtual PC's script: passes, ticks,
// the pointer, the buttons, keys and snapshots; logs that cannot be replayed.
#include "snap_log.h"

#include <gtest/gtest.h>

namespace {

struct ReplayCase {
    const char* What;
    const char* Log;
    const char* Script;
};

// clang-format off
const ReplayCase ReplayCases[] = {
    {"the first record: the pointer, and ticks that bring the tick word's low two bits in line (100 = 4 mod 4)",
     "P 1 100 320 240 0 0000 0\r\nE 0\r\n",
     "mouse 320 240\nticks 3\n"},
    {"a key waiting at DOS's fifth key test is typed at the virtual PC's fifth pass",
     "P 1 101 320 240 0 0000 0\nP 5 101 320 240 0 011B 0\nE 0\n",
     "mouse 320 240\npasses 4\nkey Esc\n"},
    {"after a key read, DOS's key tests are one ahead (ReadKey tests first there)",
     "P 1 101 0 0 0 0000 0\nP 3 101 0 0 0 4B00 0\nP 5 101 0 0 0 0000 1\nS 9 1\nE 0\n",
     "mouse 0 0\npasses 2\nkey Left\npasses 1\npasses 4\nsnap D/host1.png\n"},
    {"the same key twice: the second is new because a read came between",
     "P 1 101 0 0 0 264C 0\nP 3 101 0 0 0 264C 1\nE 0\n",
     "mouse 0 0\nkey L\npasses 1\nkey L\n"},
    {"buttons: left down, then left up and right down at once, then the middle",
     "P 1 101 8 8 0 0000 0\nP 4 101 8 8 1 0000 0\nP 6 101 8 8 2 0000 0\nP 7 101 8 8 6 0000 0\nE 0\n",
     "mouse 8 8\npasses 3\ndown left\npasses 2\nup left\ndown right\npasses 1\ndown middle\n"},
    {"a move and a tick while the passes of the alignment ticks still go by: both wait for them",
     "P 1 8 0 0 0 0000 0\nP 3 9 5 6 0 0000 0\nP 20 10 5 6 0 0000 0\nE 0\n",
     "mouse 0 0\nticks 3\nmouse 5 6\nticks 1\npasses 11\nticks 1\n"},
    {"the tick word wrapping at 65536 goes on rising",
     "P 1 65535 0 0 0 0000 0\nP 9 0 0 0 0 0000 0\nE 0\n",
     "mouse 0 0\nticks 2\npasses 4\nticks 1\n"},
};
// clang-format on

TEST(SnapLog, ReplaysEachRecordAtItsPass)
{
    for (const ReplayCase& c : ReplayCases) {
        SnapReplay  replay;
        std::string error;
        ASSERT_TRUE(ReplayOfSnapLog(c.Log, "D", &replay, &error)) << c.What << ": " << error;
        EXPECT_EQ(replay.Script, c.Script) << c.What;
        EXPECT_EQ(replay.ExitCode, 0) << c.What;
    }
}

TEST(SnapLog, SnapshotsKeepTickAndPointer)
{
    SnapReplay  replay;
    std::string error;
    ASSERT_TRUE(ReplayOfSnapLog("P 1 101 0 0 0 0000 0\nP 40 102 100 50 0 0000 0\nS 60 1\nS 90 2\nE 7\n", "D",
                                &replay, &error))
        << error;
    EXPECT_EQ(replay.Script,
              "mouse 0 0\npasses 39\nmouse 100 50\nticks 1\npasses 18\nsnap D/host1.png\npasses 30\nsnap D/host2.png\n");
    EXPECT_EQ(replay.SnapTicks, "1 2\n2 2\n");
    EXPECT_EQ(replay.Positions, "1 100 50\n2 100 50\n");
    EXPECT_EQ(replay.Snapshots, 2);
    EXPECT_EQ(replay.ExitCode, 7);
}

struct BadLog {
    const char* Log;
    const char* Message;  // a part of the message
};

TEST(SnapLog, RefusesUnreplayableLogs)
{
    // clang-format off
    const BadLog cases[] = {
        {"P 1 101 0 0 0 0000 0\n",                      "expected an E line"},
        {"P 1 101 0 0 0 0000 0\nL 3\nE 0\n",             "line 2: SNAP.COM lost records"},
        {"P 1 101 0 0 0 0300 0\nE 0\n",                  "line 1: a key the virtual PC's scripts cannot type"},
        {"P 1 101 0 0 0 011B 0\nP 1 101 0 0 0 0000 1\nE 0\n", "line 2: expected the passes to rise"},
        {"P 2 101 0 0 0 0000 0\nE 0\n",                  "line 1: expected the first record at pass 1"},
        {"S 1 1\nE 0\n",                                 "line 1: expected a P line before the first snapshot"},
        {"P 1 101 0 0 0 0000 0\nS 5 2\nE 0\n",           "line 2: a snapshot out of order"},
        {"P 1 101 0 0 0 00x1 0\nE 0\n",                  "line 1: expected the key as four hex digits"},
        {"P 1 101 0 0\nE 0\n",                           "line 1: expected P pass tick x y buttons key reads"},
        {"P 1 101 0 0 9 0000 0\nE 0\n",                  "line 1: a value out of its range"},
        {"Q 1\n",                                        "line 1: expected a line of kind P, S, L or E"},
        {"P 1 101 0 0 0 0000 0\nE 0\nP 2 101 0 0 0 0000 0\n", "line 3: expected nothing after the E line"},
    };
    // clang-format on
    for (const BadLog& c : cases) {
        SnapReplay  replay;
        std::string error;
        EXPECT_FALSE(ReplayOfSnapLog(c.Log, "D", &replay, &error)) << c.Log;
        EXPECT_NE(error.find(c.Message), std::string::npos) << "expected \"" << c.Message << "\", got \"" << error << "\"";
    }
}

TEST(SnapLog, NamesKeysAsScriptsTypeThem)
{
    // clang-format off
    const struct { uint16_t Word; const char* Name; } cases[] = {
        {0x011B, "Esc"}, {0x1C0D, "Enter"}, {0x3920, "Space"}, {0x4B00, "Left"}, {0x4F00, "End"},
        {0x5100, "PgDn"}, {0x8600, "F12"}, {0x1E61, "a"}, {0x264C, "L"}, {0x092A, "*"},
        {0x1E01, "Ctrl+A"}, {0x0300, ""}, {0x0000, ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ScriptKeyName(c.Word), c.Name) << "word " << std::hex << c.Word;
}

}  // namespace
