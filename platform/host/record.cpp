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
#include "platform/host/record.h"
#include "platform/host/vpc.h"
#include "platform/runtime.h"
#include "platform/host/script_keys.h"
#ifndef __EMSCRIPTEN__
#include "platform/host/new_file.h"
#endif

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef __EMSCRIPTEN__
extern "C" void vpc_web_recorded(const char* text, int length);   // frontend_web.js: the page offers it
#endif

// [SECTION] State
enum { LargestCount = 0x7FFFFFFF };   // the most passes or ticks one command takes

struct RecordState {
    bool        Paced;          // the session keeps the script's time (on from the start, also after the end)
    bool        On;             // the recording is being written
    bool        Holding;        // this pass is the second of a tick's: no input
    uint32_t    Passes;         // bare passes not yet written
    uint32_t    Ticks;          // ticks not yet written (each with its two passes)
    uint64_t    TicksGiven;     // ticks the tick word got since boot
    std::string Lines;          // written since the last flush
#ifdef __EMSCRIPTEN__
    std::string Script;         // the whole recording, for the page
#else
    VpcNewFile  File;
#endif
};
static RecordState Record;

// [SECTION] Writing
#ifdef __EMSCRIPTEN__
static void Flush()
{
    Record.Script += Record.Lines;
    Record.Lines.clear();
}
#else
// A write that fails (a full disk, the file-size limit) ends the session as
// a snap that cannot be written ends a script: a message and exit code 2.
static void Flush()
{
    if (Record.Lines.empty()) return;
    FILE* f = Record.File.File;
    bool written = std::fwrite(Record.Lines.data(), 1, Record.Lines.size(), f) == Record.Lines.size() &&
                   std::fflush(f) == 0;
    Record.Lines.clear();
    if (written) return;
    int error = errno;
    Record.On = false;
    VpcNewFileFinish(&Record.File, false);
    std::fprintf(stderr, "VPC_RECORD=%s: cannot write it: %s\n", VpcCfg.RecordPath, std::strerror(error));
    Halt(2);
}
#endif

static void Line(const std::string& text)
{
    if (Record.On) Record.Lines += text + "\n";
}

static void WriteCounts()
{
    if (Record.Passes) Line("passes " + std::to_string(Record.Passes));
    if (Record.Ticks) Line("ticks " + std::to_string(Record.Ticks));
    Record.Passes = Record.Ticks = 0;
}

// [SECTION] Start
static std::string Header()
{
    std::string text = "# recorded with VPC_RECORD; VPC_SCRIPT=FILE replays it on this machine:\n";
    VpcSetting settings[VpcSettingCount];
    VpcMachineSettings(settings);
    for (const VpcSetting& s : settings) text += std::string("# ") + s.Name + "=" + s.Value + "\n";
    return text;
}

#ifdef __EMSCRIPTEN__
static void Open() { Record.Script = Header(); }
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
    std::string header = Header();
    if (std::fwrite(header.data(), 1, header.size(), Record.File.File) != header.size() ||
        !VpcNewFilePlace(&Record.File)) {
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
static void Input(const std::string& command)
{
    if (!Record.On) return;
    WriteCounts();
    Line(command);
}

void VpcRecordMove(int16_t x, int16_t y) { Input("mouse " + std::to_string(x) + " " + std::to_string(y)); }

void VpcRecordButton(uint8_t button, bool down)
{
    static const char* const Names[3] = {"left", "right", "middle"};
    Input(std::string(down ? "down " : "up ") + Names[button]);
}

void VpcRecordWheel(int16_t steps) { Input("wheel " + std::to_string(steps)); }

void VpcRecordKey(uint16_t word) { Input("key " + VpcScriptKeyName(word)); }

// [SECTION] Passes and ticks
bool VpcRecordHoldsInput() { return Record.Paced && Record.Holding; }

bool VpcRecordTickDue() { return Record.Paced && VpcTicksSinceBoot() > Record.TicksGiven; }

// After the end (the page's Stop) the session goes on in the same time,
// unwritten: its tick word cannot jump to the real clock's.
void VpcRecordPass()
{
    if (!Record.Paced) return;
    if (Record.Holding) {   // counted with its tick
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
    if (VpcTextShown()) Line("text last-screen.txt");
    Line("snap last-screen.png");
    Flush();
    Record.On = false;
#ifdef __EMSCRIPTEN__
    vpc_web_recorded(Record.Script.data(), (int)Record.Script.size());
#else
    if (!VpcNewFileFinish(&Record.File, true))
        std::fprintf(stderr, "VPC_RECORD=%s: cannot write it: %s\n", VpcCfg.RecordPath, std::strerror(errno));
#endif
}
