// snap.h - SNAP.COM: runs a program with INT 16h hooked, records what the
// program saw at each of its key tests, writes screen snapshots at chosen
// moments and a log, and ends with the program's exit code.
//
// Usage: SNAP T1 ... Tn PROGRAM.COM [ARGS]   the leading decimal words are the
// snapshot moments in BIOS ticks from the tick of the first key test (at most
// 16, rising); the first other word is the program, the rest its arguments.
//
// A pass is a key test of the child (INT 16h AH=01h or 11h), counted from 1.
// At each pass the hook samples the tick word, the mouse driver's state and
// the key waiting; a sample that differs from the one before is kept.
// Snapshot k is written at the first pass where the tick is at least Tk past
// the first one, the mouse, the waiting key and the key reads have not
// changed for 4 ticks, and 2 passes have gone since the tick last changed:
// the screen has settled and the program has drawn what the tick asked for.
//
// SNAP.LOG, lines ending CR LF:
//   P pass tick x y buttons key reads   a kept sample (key in 4 hex digits)
//   S pass k                            SNAPk.DAT written at that pass
//   L lost                              samples that found no room
//   E code                              the child's exit code
// SNAPk.DAT: the BIOS data area (256 bytes), then in modes 0Fh/10h the four
// planes of A000h (28000 bytes each), in 11h/12h four of 38400 bytes, in any
// other mode B800:0000 (16384 bytes) and B000:0000 (32768 bytes).
#ifndef TESTS_DOS_SNAP_SNAP_H
#define TESTS_DOS_SNAP_SNAP_H

#include "platform/types.h"
#include "platform/farptr.h"

enum {
    MomentsAtMost = 16,
    RecordsAtMost = 2000,
    QuietTicks = 4,       // no change of mouse, key or reads for this long
    PassesAfterTick = 2,  // key tests since the tick changed
    ExitBadArgument = 2
};

// What one key test saw.
struct Sample {
    uint32_t Pass;
    uint32_t Reads;  // the child's key reads so far
    uint16_t Tick;   // 0040:006C
    int16_t  X, Y;
    uint16_t Buttons;
    uint16_t Key;  // the key waiting, 0 when none
};

struct SnapshotTaken {
    uint32_t Pass;
    bool     Written;  // false: DOS could not create or fill the file
};

struct SnapState {
    // From the command line.
    uint16_t    Moments[MomentsAtMost];
    uint8_t     MomentCount;
    char        Program[13];
    const char* Arguments;  // the child's command tail (into Tail)
    char        Tail[128];

    // The hook.
    FarPtr   OldKeyboard;  // INT 16h before the child ran
    bool     Hooked;
    uint32_t Passes;
    uint32_t Reads;
    Sample   Last;  // the sample of the pass before
    uint16_t FirstTick;
    uint16_t LastChangeTick;  // mouse, key or reads last changed
    uint32_t TickChangePass;  // the pass at which the tick last changed

    // What was recorded.
    Sample        Records[RecordsAtMost];
    uint16_t      RecordCount;
    uint32_t      Lost;
    SnapshotTaken Snapshots[MomentsAtMost];
    uint8_t       SnapshotCount;
};

extern SnapState Snap;

void ReadArguments();                                                                     // arguments.cpp; a bad one ends with ExitBadArgument
void HookKeyboard();                                                                      // hook.cpp
void UnhookKeyboard();                                                                    //   (also on the exit chain while hooked)
bool WriteSnapshot(uint8_t number);                                                       // snapshot.cpp: SNAPn.DAT; false when DOS failed
void WriteLog(uint8_t exitCode);                                                          // log.cpp
void WriteDecimal(char* out, uint32_t value);                                             // log.cpp: digits and a 0 byte
void SayLine(const char* a, const char* b = "", const char* c = "", const char* d = "");  // "SNAP: " abcd on stdout

#endif
