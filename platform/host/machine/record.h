// record.h - a session of the window, the terminal or the web page written
// as a script as it goes (VPC_RECORD), for a headless run to replay.
//
// The recording holds the machine's settings as a header of comments
// (# VPC_ADAPTER=vga, ...), which the replay checks, then the input in the
// script language: each move, button, wheel turn and key as the machine
// got it, and between them the passes and ticks that went by. For a replay
// to see what the session saw, a recorded session keeps the script's
// rules of time: the tick word starts at 1 and moves only at the end of a
// pass, one tick when the real clock has passed one, after which the next
// pass goes by without input (`ticks 1` is a tick and two passes); the
// interactive frontends' round leaves their input waiting for that pass
// (VpcRecordHoldsInput).
// The end writes a snap of the last screen, in a text mode after its text.
#ifndef PLATFORM_HOST_MACHINE_RECORD_H
#define PLATFORM_HOST_MACHINE_RECORD_H

#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include <stdint.h>

// Starts a recording when VpcCfg.RecordPath is set (after boot, before the
// program runs): the file is opened and its header written, or the process
// ends with a message naming VPC_RECORD and exit code 2.
void VpcRecordStart();
bool VpcRecording();

// The input as the machine takes it, each written as its command.
void VpcRecordMove(int16_t x, int16_t y);
void VpcRecordButton(uint8_t button, bool down);
void VpcRecordWheel(int16_t steps);
void VpcRecordKey(uint16_t word);

// The end of a pass (passes.cpp): a tick when one is due, and the pass
// counted; what was written goes to the file.
void VpcRecordPass();
// This pass is the second of a tick's: the frontends take no input in it.
bool VpcRecordHoldsInput();
// A tick of the real clock waits for its pass (the rests end at once).
bool VpcRecordTickDue();

// The end: the passes still counted, then the text (text modes) and snap of the screen
// as it is now, and the file closed (the web page: the script handed to
// the page). Every way out calls it first; later calls do nothing.
void VpcRecordStop();

#endif
