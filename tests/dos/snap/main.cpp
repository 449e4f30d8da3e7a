// main.cpp - SNAP.COM: the child run with the keyboard hooked, then the log
// and the child's exit code (snap.h says what is recorded).
#include "tests/dos/snap/snap.h"
#include "platform/runtime.h"
#include "platform/dos/dos.h"

const UnitInitProc ProgramUnits[] = {nullptr};

SnapState Snap;

void ProgramBody()
{
    ReadArguments();
    // The child is a .COM too and wants a whole segment of what is left.
    uint16_t error = DosResizeBlock(DosProgramParagraphs());
    if (error != 0) {
        char number[12];
        WriteDecimal(number, error);
        SayLine("cannot shrink its memory block for the program: DOS error ", number);
        Halt(ExitBadArgument);
    }
    HookKeyboard();
    error = DosExec(Snap.Program, Snap.Arguments);
    UnhookKeyboard();
    if (error != 0) {
        char number[12];
        WriteDecimal(number, error);
        SayLine("cannot run ", Snap.Program, ": DOS error ", number);
        Halt(ExitBadArgument);
    }
    uint8_t code = LowByte(DosChildExitCode());
    WriteLog(code);
    for (uint8_t k = 0; k < Snap.SnapshotCount; k++) {
        char number[12];
        WriteDecimal(number, k + 1u);
        if (!Snap.Snapshots[k].Written)
            SayLine("could not write SNAP", number, ".DAT");
    }
    Halt(code);
}
