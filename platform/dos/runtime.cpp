// runtime.cpp - the run time of the dos target: start-up after crt0.S, the
// exit chain, Halt, run-time errors, the divide error and Ctrl-Break.
//
// Index
//   [SECTION] State
//   [SECTION] Start-up
//   [SECTION] The way out
//
// Every way out (the body's return, Halt, RunError, a divide error, Ctrl-Break)
// runs the exit chain, then puts back what the run time changed in the
// machine: the INT 0 and INT 1Bh vectors (DOS restores neither; it restores
// INT 23h from the program's PSP) and a text
// mode, should the program still be in graphics. A run-time error's message is
// written last, on the text screen, so that it stays visible.
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/runtime.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/vectors.h"
#include "platform/video.h"
#include "platform/dos/dos.h"

// [SECTION] State
ExitProcType ExitProc = nullptr;
uint8_t      ExitCode = 0;

extern "C" {
uint32_t         DosHeapStart;  // set by crt0.S before DosStart
uint32_t         DosHeapEnd;
volatile uint8_t DosBreakFlag;        // set by DosBreakHandler
void             DosDivideHandler();  // crt0.S: INT 0 entry
void             DosBreakHandler();   // crt0.S: INT 1Bh entry
}

static FarPtr  SavedDivideVector;  // INT 0 before start-up
static FarPtr  SavedBreakVector;   // INT 1Bh before start-up
static bool    VectorsHooked;      // both vectors are ours
static uint8_t StartVideoMode;     // BIOS mode byte at start-up
static uint8_t ErrorNumber;        // the run-time error being reported; 0 none

static FarPtr HandlerPtr(void (*handler)())
{
    return MakeFarPtr(DosSegment(), (uint16_t)(uintptr_t)handler);
}

// [SECTION] Start-up
extern "C" [[noreturn]] void DosStart()
{
    HeapSetUp((uint16_t)DosHeapStart, (uint16_t)DosHeapEnd);
    StartVideoMode = FarReadByte(BiosPtr(BiosVideoMode));
    SavedDivideVector = GetIntVec(0x00);
    SavedBreakVector = GetIntVec(0x1B);
    SetIntVec(0x00, HandlerPtr(DosDivideHandler));
    SetIntVec(0x1B, HandlerPtr(DosBreakHandler));
    SetIntVec(0x23, HandlerPtr(DosBreakHandler));  // DOS puts INT 23h back itself at the end
    VectorsHooked = true;

    for (const UnitInitProc* unit = ProgramUnits; *unit != nullptr; unit++)
        (*unit)();
    ProgramBody();
    Halt(0);
}

// [SECTION] The way out
// After the exit chain: the machine as the program found it, as far as the run
// time changed it, then the end of the process.
[[noreturn]] static void Terminate()
{
    if (VectorsHooked) {
        SetIntVec(0x00, SavedDivideVector);
        SetIntVec(0x1B, SavedBreakVector);
        VectorsHooked = false;
    }
    uint8_t mode = FarReadByte(BiosPtr(BiosVideoMode));
    if (HerculesGraphicsOn() || !IsTextVideoMode(mode)) {
        uint8_t text = IsTextVideoMode(StartVideoMode) ? StartVideoMode : (uint8_t)VideoModeColorText;
        if (HerculesGraphicsOn())
            text = VideoModeMonoText;
        SetVideoMode(text);
    }
    if (ErrorNumber != 0) {
        char    line[24] = "Runtime error ";
        char    digits[4];
        uint8_t n = ErrorNumber, count = 0;
        do {
            digits[count++] = (char)('0' + n % 10);
            n /= 10;
        } while (n != 0);
        char* at = line + 14;
        while (count != 0)
            *at++ = digits[--count];
        *at++ = '\r';
        *at++ = '\n';
        *at = 0;
        WriteString(line);
    }
    IntRegs r = {};
    r.AX = (uint16_t)(0x4C00u | ExitCode);
    for (;;)
        CallInt21(&r);
}

// Take the head of the chain, clear it, call it, until the chain is empty. A
// Halt inside an exit procedure goes on with the rest of the chain.
static void RunExitChain()
{
    while (ExitProc != nullptr) {
        ExitProcType proc = ExitProc;
        ExitProc = nullptr;
        proc();
    }
}

void Halt(uint8_t code)
{
    ExitCode = code;
    RunExitChain();
    Terminate();
}

void RunError(uint8_t code)
{
    ErrorNumber = code;
    Halt(code);
}

extern "C" [[noreturn]] void DosDivideError()
{
    RunError(RunErrorDivision);
}

void DosRaiseBreak()
{
    asm volatile("int $0x1B"
                 :
                 :
                 : "memory");
}

FarPtr DosSavedVector(uint8_t number)
{
    if (number == 0x00) return SavedDivideVector;
    if (number == 0x1B) return SavedBreakVector;
    return MakeFarPtr(0, 0);
}

void BreakExit()
{
    DosBreakFlag = 0;
    Halt(ExitCodeCtrlBreak);
}
