// snap_log.h - SNAP.COM's record of a run in DOSBox (SNAP.LOG), turned into
// a script of the virtual PC that gives the program the same input at the
// same key tests, with a snapshot wherever SNAP.COM took one.
//
// SNAP.LOG, one line a record (CR LF or LF):
//   P pass tick x y buttons key reads   the state at a key test, when it changed:
//                                       the BIOS tick word, the driver's position
//                                       and buttons (03h), the key waiting (hex
//                                       word, 0000 when none) and the keys read so far
//   S pass k                            snapshot k (SNAPk.DAT) taken at that key test
//   L lost                              records that did not fit SNAP.COM's memory
//   E code                              the program's exit code
//
// Passes: on DOS every key test is INT 16h AH=01h, also the one ReadKey
// makes before it reads; the virtual PC's ReadKey takes a waiting key
// without a pass. So DOS's key test q is the virtual PC's pass q - reads.
#ifndef TESTS_DOS_REPLAY_SNAP_LOG_H
#define TESTS_DOS_REPLAY_SNAP_LOG_H

#include <cstdint>
#include <string>

struct SnapReplay {
    std::string Script;     // the virtual PC's script
    std::string SnapTicks;  // "k tick" a line: the virtual PC's tick word at snapshot k
    std::string Positions;  // "k x y" a line: the driver's position at snapshot k
    int         Snapshots = 0;
    int         ExitCode = -1;  // the program's, from the E line
};

// The script for a log; snapshot k is written as SNAP_DIR/hostK.png. False
// with a message naming the line when the log cannot be read.
bool ReplayOfSnapLog(const std::string& log, const std::string& snapDir, SnapReplay* out, std::string* error);

// The script's name for a BIOS keyboard word (scan code high, character
// low): "Esc", "Left", "a", ...; empty when it has none.
std::string ScriptKeyName(uint16_t word);

#endif
