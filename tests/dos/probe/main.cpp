// main.cpp - the probe's body: the check groups in a fixed order, and (on
// dos, selected by the command tail) the ways out of a program that only a
// real machine can take: a divide error, heap overflow, Ctrl-Break.
#include "probe.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/console.h"
#include "platform/runtime.h"
#ifdef PLATFORM_DOS
#include "platform/dos/dos.h"
#include "platform/heap.h"
#include "platform/vectors.h"
#include "platform/video.h"
#include "platform/bios.h"
#endif

const UnitInitProc ProgramUnits[] = {GraphUnitInit, MouseInit, nullptr};

// [SECTION] Output
static void AppendText(char*& at, const char* text)
{
    while (*text != 0)
        *at++ = *text++;
}

static void AppendNumber(char*& at, int32_t value)
{
    char     digits[12];
    int      count = 0;
    uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    do {
        digits[count++] = (char)('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    if (value < 0)
        *at++ = '-';
    while (count > 0)
        *at++ = digits[--count];
}

void ReportText(const char* name, const char* value)
{
    char  line[96];
    char* at = line;
    AppendText(at, name);
    *at++ = ' ';
    AppendText(at, value);
    *at = 0;
    WriteStdoutLine(line);
}

void Report(const char* name, int32_t value)
{
    char  text[16];
    char* at = text;
    AppendNumber(at, value);
    *at = 0;
    ReportText(name, text);
}

char* AppendHex(char* at, uint16_t value)
{
    for (int shift = 12; shift >= 0; shift -= 4)
        *at++ = "0123456789ABCDEF"[(value >> shift) & 15];
    return at;
}

void ReportHex(const char* name, uint16_t value)
{
    char text[5];
    *AppendHex(text, value) = 0;
    ReportText(name, text);
}

// [SECTION] Ways out (dos)
#ifdef PLATFORM_DOS
static ExitProcType NextExit;

static void ProbeExit()
{
    ExitProc = NextExit;
    Report("exit.chain", ExitCode);
}

static bool TailIs(const char* tail, const char* word)
{
    while (*tail == ' ')
        tail++;
    while (*word != 0)
        if (*tail++ != *word++)
            return false;
    return *tail == 0 || *tail == ' ';
}

volatile int16_t Divisor = 0;

// Returns when the tail names no way out.
static void TakeWayOut()
{
    char tail[64];
    DosCommandTail(tail, sizeof tail);
    if (TailIs(tail, "VECTORS")) {
        // The vectors the run time found: after an earlier program's divide
        // error or break, they show whether that program put them back.
        FarPtr v0 = DosSavedVector(0x00), v1b = DosSavedVector(0x1B);
        Report("vectors.int00.ours", v0.Segment == DosSegment());
        Report("vectors.int1b.ours", v1b.Segment == DosSegment());
        ReportHex("vectors.int00.segment", v0.Segment);
        ReportHex("vectors.int1b.segment", v1b.Segment);
        Report("vectors.bios_mode", FarReadByte(BiosPtr(BiosVideoMode)));
        Halt(0);
    }
    if (TailIs(tail, "HEAPSIZE")) {
        // The heap as the start-up code left it, before any allocation: the
        // figure mouselib_add_program works out from each program's map.
        Report("heap.at_start", (int32_t)HeapMemAvail());
        // What DOS gave the program: from the PSP to the end of its block
        // (the PSP's word 2), at most the 64 KB of the segment.
        uint32_t paragraphs = (uint16_t)(FarReadWord(MakeFarPtr(DosSegment(), 2)) - DosSegment());
        Report("heap.block_bytes", (int32_t)(paragraphs >= 0x1000 ? 0x10000 : paragraphs * 16));
        Halt(0);
    }
    if (TailIs(tail, "SCREEN")) {
        // The text screen as the last program left it, rows with text only.
        uint16_t columns = FarReadWord(BiosPtr(BiosColumns));
        uint8_t  rows = (uint8_t)(FarReadByte(BiosPtr(BiosRowsMinusOne)) + 1);
        uint16_t segment = FarReadByte(BiosPtr(BiosVideoMode)) == 7 ? 0xB000 : 0xB800;
        for (uint8_t row = 0; row < rows; row++) {
            char    line[84];
            int16_t length = 0;
            for (uint16_t column = 0; column < columns && column < 80; column++) {
                char c = (char)FarReadByte(MakeFarPtr(segment, (uint16_t)((row * columns + column) * 2)));
                line[column] = c;
                if (c != ' ' && c != 0)
                    length = (int16_t)(column + 1);
            }
            line[length] = 0;
            if (length > 0)
                ReportText("screen", line);
        }
        Halt(0);
    }
    NextExit = ExitProc;
    ExitProc = ProbeExit;
    if (TailIs(tail, "DIVIDE")) {
        volatile int16_t n = 100;
        Report("divide.result", n / Divisor);  // never printed: the divide error ends the program
        Halt(1);
    }
    if (TailIs(tail, "GDIVIDE")) {
        SetVideoMode(6);  // a graphics mode that the run time must take back
        volatile int16_t n = 100;
        Report("divide.result", n / Divisor);
        Halt(1);
    }
    if (TailIs(tail, "HEAP")) {
        for (;;)
            HeapAlloc(4000);  // runs out: run-time error 203
    }
    if (TailIs(tail, "BADFREE")) {
        void* block = HeapAlloc(32);
        HeapFree(block, 32);
        HeapFree(block, 32);  // given back twice: run-time error 204
        Halt(1);
    }
    if (TailIs(tail, "BREAK")) {
        DosRaiseBreak();  // as the BIOS does on Ctrl-Break
        KeyPressed();     // the key-waiting test ends the program
        Halt(1);
    }
    if (TailIs(tail, "HALT")) {
        Halt(42);
    }
    ExitProc = NextExit;
}
#endif

void ProgramBody()
{
#ifdef PLATFORM_DOS
    TakeWayOut();
#endif
    ProbeBios();
    ProbeVectors();
    ProbeHeap();
    ProbeConsole();
    ProbeDriver();
    ProbeLibrary();
    ProbeKeys();
    ProbeTextModes();
    ProbeGraphics();
    ReportText("probe.end", "ok");
}
