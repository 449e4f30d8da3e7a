// runtime.h - program start-up, the exit chain, halt and run-time errors.
//
// The platform owns the entry point. It runs, in order: its own start-up, the
// program's units (ProgramUnits, first to last), ProgramBody, then a normal end
// with exit code 0. Every way out (the body's return, Halt, RunError, Ctrl-Break,
// a signal, a closed window) runs the exit chain: take ExitProc, clear it, call
// it, until it is empty. A unit that wants to run at the end saves ExitProc and
// installs its own procedure, which puts the saved one back first.
//
// Exit codes: 0 normal end; Halt's own code; run-time errors 200 (division by
// zero), 203 (heap overflow), 216 (memory fault); 255 Ctrl-Break on dos;
// 128 + signal number for SIGINT, SIGTERM and SIGHUP on host.
#ifndef PLATFORM_RUNTIME_H
#define PLATFORM_RUNTIME_H

#include "platform/types.h"

typedef void (*ExitProcType)();
typedef void (*UnitInitProc)();

extern ExitProcType ExitProc;  // head of the exit chain; null when empty
extern uint8_t      ExitCode;  // the code the process will end with

enum {
    RunErrorDivision = 200,
    RunErrorHeap = 203,
    RunErrorBadPointer = 204,  // a heap block given back that the heap never handed out
    RunErrorMemory = 216,
    ExitCodeCtrlBreak = 255
};

[[noreturn]] void Halt(uint8_t code);      // end through the exit chain with this code
[[noreturn]] void RunError(uint8_t code);  // "Runtime error N", then end through the chain

// Supplied by each program: its units' initialisations in start-up order,
// ended by a null entry, and its body.
extern const UnitInitProc ProgramUnits[];
void                      ProgramBody();

#endif
