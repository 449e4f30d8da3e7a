// record.cpp - the session written as a script as it goes (record.h).
//
// Index
//   [SECTION] State
//   [SECTION] Writing
//   [SECTION] Start
//   [SECTION] Input
//   [SECTION] Passes and ticks
//   [SECTION] Stop
//
// Bare passes and ticks are counted, not written one by one: a count is
// written when something else comes (an input, the other kind of count,
// the end), so a minute of a program left alone is a line or two. Each
// pass that wrote a line flushes the file: a session that ends by a
// crash leaves every input it had.
#include "platform/host/machine/record.h"
#include "platform/host/machine/vpc.h"
#include "platform/runtime.h"
#include "platform/host/machine/script_keys.h"
#include "platform/host/machine/script_words.h"
#ifndef __EMSCRIPTEN__
#include "platform/host/machine/new_file.h"
#endif

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#ifdef __EMSCRIPTEN__
extern "C" void vpc_web_recorded(const char* text, int length);  // frontends/web.js: the page offers it
#endif

// [SECTION] State
enum {
    LargestCount = 0x7FFFFFFF  // the most passes or ticks one command takes
};

// Text that grows as lines are added (the page's whole recording, the
// lines of one pass): a plain buffer, so that the page's build takes no
// string library in.
struct RecordText {
    char*  Data;
    size_t Length;
    size_t Capacity;
};

struct RecordState {
    bool       Paced;       // the session keeps the script's time (on from the start, also after the end)
    bool       On;          // the recording is being written
    bool       Holding;     // this pass is the second of a tick's: no input
    uint32_t   Passes;      // bare passes not yet written
    uint32_t   Ticks;       // ticks not yet written (each with its two passes)
    uint64_t   TicksGiven;  // ticks the tick word got since boot
    RecordText Lines;       // written since the last flush
#ifdef __EMSCRIPTEN__
    RecordText Script;  // the whole recording, for the page
#else
    VpcNewFile File;
#endif
};
static RecordState Record;

// [SECTION] Writing
static void Append(RecordText* text, const char* bytes, size_t length)
{
    if (text->Length + length + 1 > text->Capacity) {
        size_t capacity = text->Capacity ? text->Capacity : 256;
        while (capacity < text->Length + length + 1) capacity *= 2;
        char* grown = (char*)std::realloc(text->Data, capacity);
        if (!grown) {
            std::fprintf(stderr, "VPC_RECORD=%s: out of memory for the recording\n", VpcCfg.RecordPath);
            std::exit(2);
        }
        text->Data = grown;
        text->Capacity = capacity;
    }
    std::memcpy(text->Data + text->Length, bytes, length);
    text->Length += length;
    text->Data[text->Length] = 0;
}

#ifdef __EMSCRIPTEN__
static void Flush()
{
    Append(&Record.Script, Record.Lines.Data, Record.Lines.Length);
    Record.Lines.Length = 0;
}
#else
// A write that fails (a full disk, the file-size limit) ends the session as
// a snap that cannot be written ends a script: a message and exit code 2.
static void Flush()
{
    if (Record.Lines.Length == 0) return;
    FILE* f = Record.File.File;
    bool written = std::fwrite(Record.Lines.Data, 1, Record.Lines.Length, f) == Record.Lines.Length &&
                   std::fflush(f) == 0;
    Record.Lines.Length = 0;
    if (written) return;
    int error = errno;
    Record.On = false;
    VpcNewFileFinish(&Record.File, false);
    std::fprintf(stderr, "VPC_RECORD=%s: cannot write it: %s\n", VpcCfg.RecordPath, std::strerror(error));
    Halt(2);
}
#endif

static void AppendText(RecordText* text, const char* s)
{
    Append(text, s, std::strlen(s));
}

// One command's line: its word, then the words after it (no printf: vpc.h,
// VpcDecimal).
static void Line(VpcScriptOp op, const char* a, const char* b = nullptr)
{
    if (!Record.On) return;
    AppendText(&Record.Lines, VpcScriptWords[op].Name);
    for (const char* word : {a, b}) {
        if (!word) break;
        AppendText(&Record.Lines, " ");
        AppendText(&Record.Lines, word);
    }
    AppendText(&Record.Lines, "\n");
}

static void WriteCounts()
{
    char count[VpcDecimalMax];
    if (Record.Passes) Line(OpPasses, VpcDecimal(count, (int32_t)Record.Passes));
    if (Record.Ticks) Line(OpTicks, VpcDecimal(count, (int32_t)Record.Ticks));
    Record.Passes = Record.Ticks = 0;
}

// [SECTION] Start
static void WriteHeader(RecordText* text)
{
    AppendText(text, "# recorded with VPC_RECORD; VPC_SCRIPT=FILE replays it on this machine:\n");
    VpcSetting settings[VpcSettingCount];
    VpcMachineSettings(settings);
    for (const VpcSetting& s : settings) {
        AppendText(text, "# ");
        AppendText(text, s.Name);
        AppendText(text, "=");
        AppendText(text, s.Value);
        AppendText(text, "\n");
    }
}

#ifdef __EMSCRIPTEN__
static void Open()
{
    WriteHeader(&Record.Script);
}
#else
// The file is whole from the start: the header goes to a new file beside
// it, which then takes its place; the rest is written straight into it.
[[noreturn]] static void RefuseFile()
{
    std::fprintf(stderr, "VPC_RECORD=%s: cannot write it: %s\n", VpcCfg.RecordPath, std::strerror(errno));
    std::exit(2);
}

static void Open()
{
    if (!VpcNewFileOpen(&Record.File, VpcCfg.RecordPath)) RefuseFile();
    RecordText header = {};
    WriteHeader(&header);
    bool written = std::fwrite(header.Data, 1, header.Length, Record.File.File) == header.Length;
    std::free(header.Data);
    if (!written || !VpcNewFilePlace(&Record.File)) {
        int error = errno;
        VpcNewFileFinish(&Record.File, false);
        errno = error;
        RefuseFile();
    }
}
#endif

void VpcRecordStart()
{
    Record = RecordState();
    if (!VpcCfg.RecordPath) return;
    Open();
    Record.Paced = Record.On = true;
}

bool VpcRecording() { return Record.On; }

// [SECTION] Input
// Before an input's command: the counts that came before it. False when
// nothing is being recorded.
static bool InputStarts()
{
    if (!Record.On) return false;
    WriteCounts();
    return true;
}

void VpcRecordMove(int16_t x, int16_t y)
{
    char a[VpcDecimalMax], b[VpcDecimalMax];
    if (InputStarts()) Line(OpMouse, VpcDecimal(a, x), VpcDecimal(b, y));
}

void VpcRecordButton(uint8_t button, bool down)
{
    if (InputStarts()) Line(down ? OpDown : OpUp, VpcScriptButtons[button]);
}

void VpcRecordWheel(int16_t steps)
{
    char a[VpcDecimalMax];
    if (InputStarts()) Line(OpWheel, VpcDecimal(a, steps));
}

void VpcRecordKey(uint16_t word)
{
    char name[VpcScriptKeyNameMax];
    if (InputStarts()) Line(OpKey, VpcScriptKeyName(word, name));
}

// [SECTION] Passes and ticks
bool VpcRecordHoldsInput() { return Record.Paced && Record.Holding; }

bool VpcRecordTickDue() { return Record.Paced && VpcTicksSinceBoot() > Record.TicksGiven; }

// After the end (the page's Stop) the session goes on in the same time,
// unwritten: its tick word cannot jump to the real clock's.
void VpcRecordPass()
{
    if (!Record.Paced) return;
    if (Record.Holding) {  // counted with its tick
        Record.Holding = false;
    } else if (VpcRecordTickDue()) {
        if (Record.Passes || Record.Ticks == LargestCount) WriteCounts();
        VpcAdvanceTick();
        Record.TicksGiven++;
        Record.Ticks++;
        Record.Holding = true;
    } else {
        if (Record.Ticks || Record.Passes == LargestCount) WriteCounts();
        Record.Passes++;
    }
    Flush();
}

// [SECTION] Stop
void VpcRecordStop()
{
    if (!Record.On) return;
    WriteCounts();
    if (VpcTextShown()) Line(OpText, "last-screen.txt");
    Line(OpSnap, "last-screen.png");
    Flush();
    Record.On = false;
#ifdef __EMSCRIPTEN__
    vpc_web_recorded(Record.Script.Data ? Record.Script.Data : "", (int)Record.Script.Length);
#else
    if (!VpcNewFileFinish(&Record.File, true))
        std::fprintf(stderr, "VPC_RECORD=%s: cannot write it: %s\n", VpcCfg.RecordPath, std::strerror(errno));
#endif
}
