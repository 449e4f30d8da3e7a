// headless.cpp - the headless frontend: a script stands in for the user.
//
// Index
//   [SECTION] Script commands
//   [SECTION] Keys
//   [SECTION] Reading the script
//   [SECTION] Text dump
//   [SECTION] Carrying out commands
//   [SECTION] The frontend
//
// The whole script is read and checked when the frontend starts, so a line
// that cannot be read stops the run before the program does anything. Each
// pass (passes.cpp: a key-waiting test, or a spin call of a program that has
// left the keyboard alone) runs the runner: it carries out commands until
// one of them asks for passes (passes, ticks) and then lets the call answer.
// A read with no key queued is a pass too, so a program blocked on the
// keyboard also moves the script on. A command that cannot be carried out stops the
// run with its line number and exit code 2; running out of commands while
// the program still runs stops it with exit code 3. Both end through the
// exit chain.
#include "platform/host/frontends/frontends.h"
#include "platform/host/machine/cp437.h"
#include "platform/host/machine/pc_keys.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/host/frontends/render.h"
#include "platform/host/machine/script_keys.h"
#include "platform/host/machine/script_words.h"
#include "platform/host/machine/new_file.h"
#include "platform/runtime.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// [SECTION] Script commands
// One command of the script (its words: script_words.h).
struct ScriptCommand {
    VpcScriptOp Op;
    uint64_t    Line;  // 1-based line number in the script
    int32_t     A, B;  // mouse: X, Y; down/up: button 0..2; wheel: steps; key: BIOS word; passes/ticks: count
    std::string File;  // snap, text: the file to write
};

// Where the run is in the script.
struct ScriptRun {
    const char*                Path;  // VPC_SCRIPT
    std::vector<ScriptCommand> Commands;
    size_t                     Next;            // index of the next command to carry out
    uint32_t                   PassesLeft;      // passes a `passes` command still lets go by
    uint32_t                   TicksLeft;       // ticks a `ticks` command has still to give
    uint32_t                   TickPassesLeft;  // passes still to go by after the last tick
};
static ScriptRun Script;

// A message names the line and quotes what was wrong in it, cut short so a
// huge word is not echoed whole; after it, what the line could have said
// (never cut).
[[noreturn]] static void StopAtLine(uint64_t line, const char* what, const char* detail, const char* after = "")
{
    std::fprintf(stderr, "%s, line %" PRIu64 ": %s%.*s%s%s\n", Script.Path, line, what, VpcQuotedLength(detail), detail,
                 VpcQuotedTail(detail), after);
    Halt(2);
}

// [SECTION] Keys
// A key's word is UTF-8, strictly: the bytes of no character (an overlong
// form, a surrogate, ...) stop the run rather than type something.
static void CheckKeyUtf8(const std::string& word, uint64_t line)
{
    const uint8_t* p = (const uint8_t*)word.data();
    for (size_t at = 0; at < word.size();) {
        uint32_t    code;
        const char* fault;
        int         used = VpcDecodeUtf8(p + at, (int)std::min<size_t>(word.size() - at, 4), &code, &fault);
        if (fault) {
            char where[48];
            std::snprintf(where, sizeof where, " (byte %zu of the word, %02X)", at + 1, p[at]);
            StopAtLine(line, "key: not UTF-8: ", fault, where);
        }
        at += (size_t)used;
    }
}

// [SECTION] Reading the script
// A number is decimal digits, after a minus when it is below zero: no plus
// sign, no minus before zero, nothing else in the word.
static bool ParseInt(const std::string& text, int32_t lo, int32_t hi, int32_t* out)
{
    bool   negative = !text.empty() && text[0] == '-';
    size_t first = negative ? 1 : 0;
    if (text.size() == first) return false;
    int64_t value = 0;
    for (size_t i = first; i < text.size(); i++) {
        if (text[i] < '0' || text[i] > '9') return false;
        if (value <= INT32_MAX) value = value * 10 + (text[i] - '0');  // past every limit it stays past
    }
    if (negative) {
        if (value == 0) return false;
        value = -value;
    }
    if (value < lo || value > hi) return false;
    *out = (int32_t)value;
    return true;
}

// What a message adds about words that are no number in a form that looks
// like one; "" otherwise.
static const char* NumberFormHint(const std::string& text)
{
    if (text.size() > 1 && text[0] == '+') return " (a number takes no plus sign)";
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of('0', 1) == std::string::npos)
        return " (zero takes no minus sign)";
    return "";
}

// The white space other than blanks and tabs in word, named; null when none.
static const char* OtherWhiteSpace(const std::string& word)
{
    for (char ch : word) {
        if (ch == '\v') return "a vertical tab (\\v)";
        if (ch == '\f') return "a form feed (\\f)";
        if (ch == '\r') return "a carriage return (\\r)";
    }
    return nullptr;
}

// The header of a recording: comments before the first command that are
// one word VPC_NAME=VALUE each name a setting the machine must have
// (VpcMachineSettings' values). Other comments are comments, as in a
// script written by hand, which has no header and runs on any machine.
static void CheckSettingLine(const std::vector<std::string>& words, uint64_t line)
{
    if (words.size() != 2 || words[0] != "#" || words[1].compare(0, 4, "VPC_") != 0) return;
    const std::string& word = words[1];
    size_t             equals = word.find('=');
    if (equals == std::string::npos) return;
    std::string name = word.substr(0, equals), value = word.substr(equals + 1);
    VpcSetting  settings[VpcSettingCount];
    VpcMachineSettings(settings);
    std::string names;
    for (const VpcSetting& s : settings) {
        names += std::string(names.empty() ? "" : ", ") + s.Name;
        if (name != s.Name) continue;
        if (value == s.Value) return;
        std::string has = "; this machine has " + name + "=" + s.Value + " (set " + name + " to replay it)";
        StopAtLine(line, "the script is for another machine: ", word.c_str(), has.c_str());
    }
    StopAtLine(line, "no setting of the machine: ", name.c_str(),
               ("; a script's header names " + names).c_str());
}

// What the message of an unknown command lists: every command, in the
// order of docs/scripts.md.
static std::string CommandList()
{
    std::string list = "a command is ";
    for (int i = 0; i < VpcScriptOpCount; i++)
        list += std::string(i == 0 ? "" : (i == VpcScriptOpCount - 1 ? " or " : ", ")) + VpcScriptWords[i].Name;
    return list;
}

// A command's words after it: as many as it takes, or stop naming the ones
// missing or those too many, and the form. The FILE of snap and text is
// the rest of the line, blanks and all, so any number of words make it.
static void CheckWordCount(const std::vector<std::string>& words, VpcScriptOp op, uint64_t line)
{
    const VpcScriptWord& word = VpcScriptWords[op];
    size_t               takes = word.Args[1] ? 2 : 1, given = words.size() - 1;
    if (given == takes || (given > takes && (op == OpSnap || op == OpText))) return;
    std::string form = std::string("; expected ") + word.Name;
    for (size_t a = 0; a < takes; a++) form += std::string(" ") + word.Args[a];
    form += word.Hint;
    std::string what = std::string(word.Name) + ": ";
    if (given < takes) {
        std::string missing = word.Args[given];
        if (takes - given == 2) missing += std::string(" and ") + word.Args[given + 1] + " are missing";
        else missing += " is missing";
        StopAtLine(line, (what + missing).c_str(), "", form.c_str());
    }
    std::string extra;
    for (size_t w = takes + 1; w < words.size(); w++) extra += (extra.empty() ? "" : " ") + words[w];
    what += given - takes == 1 ? std::string("one word too many (")
                               : std::to_string(given - takes) + " words too many (";
    StopAtLine(line, what.c_str(), extra.c_str(), (")" + form).c_str());
}

static void ParseLine(const std::string& raw, uint64_t line)
{
    std::vector<std::string> words;
    size_t                   at = 0;
    while (true) {
        at = raw.find_first_not_of(" \t", at);
        if (at == std::string::npos) break;
        size_t end = raw.find_first_of(" \t", at);
        words.push_back(raw.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    if (words.empty()) return;
    if (words[0][0] == '#') {
        if (Script.Commands.empty()) CheckSettingLine(words, line);
        return;
    }
    // Only blanks and tabs part words; the file name of snap and text is the
    // rest of the line, as it is.
    const std::string& op = words[0];
    bool               fileNamed = op == VpcScriptWords[OpSnap].Name || op == VpcScriptWords[OpText].Name;
    for (size_t w = 0; w < (fileNamed ? 1 : words.size()); w++)
        if (const char* space = OtherWhiteSpace(words[w]))
            StopAtLine(line, space, "", " inside a word; words are separated by blanks and tabs only");

    ScriptCommand c;
    c.Line = line;
    c.A = c.B = 0;
    int found = -1;
    for (int i = 0; i < VpcScriptOpCount; i++)
        if (op == VpcScriptWords[i].Name) found = i;
    if (found < 0) StopAtLine(line, "unknown command ", op.c_str(), ("; " + CommandList()).c_str());
    c.Op = (VpcScriptOp)found;
    CheckWordCount(words, c.Op, line);
    switch (c.Op) {
    case OpMouse:
        if (!ParseInt(words[1], -32768, 32767, &c.A) || !ParseInt(words[2], -32768, 32767, &c.B))
            StopAtLine(line, "mouse: X and Y are whole numbers -32768..32767, not ", (words[1] + " " + words[2]).c_str(),
                       *NumberFormHint(words[1]) ? NumberFormHint(words[1]) : NumberFormHint(words[2]));
        break;
    case OpDown:
    case OpUp: {
        const std::string& b = words[1];
        c.A = -1;
        for (int button = 0; button < VpcScriptButtonCount; button++)
            if (b == VpcScriptButtons[button]) c.A = button;
        if (c.A < 0) StopAtLine(line, "button is left, right or middle, not ", b.c_str());
        if (c.A == 2 && VpcCfg.Buttons < 3)
            StopAtLine(line, "the mouse has no middle button; VPC_BUTTONS=3 gives it one", "");
        break;
    }
    case OpWheel:
        if (!ParseInt(words[1], -32768, 32767, &c.A))
            StopAtLine(line, "wheel: the steps are a whole number -32768..32767, not ", words[1].c_str(),
                       NumberFormHint(words[1]));
        if (!VpcCfg.Wheel)
            StopAtLine(line, "the mouse has no wheel; VPC_WHEEL=present gives it one", "");
        break;
    case OpKey:
        CheckKeyUtf8(words[1], line);
        c.A = VpcScriptKeyWord(words[1].c_str());
        if (!c.A) StopAtLine(line, "unknown key ", words[1].c_str(), ("; " + VpcScriptKeyForms()).c_str());
        break;
    case OpPasses:
    case OpTicks:
        if (!ParseInt(words[1], 0, 0x7FFFFFFF, &c.A))
            StopAtLine(line, (op + ": the count is a whole number 0..2147483647, not ").c_str(), words[1].c_str(),
                       NumberFormHint(words[1]));
        break;
    case OpSnap:
    case OpText: {
        size_t from = raw.find_first_not_of(" \t", raw.find(op) + op.size());
        c.File = raw.substr(from, raw.find_last_not_of(" \t") + 1 - from);
        break;
    }
    }
    Script.Commands.push_back(c);
}

// A line read whole, without its CR LF's CR; line is emptied for the next.
static void EndLine(std::string* line, uint64_t number)
{
    if (line->empty()) return;
    if (line->back() == '\r') line->pop_back();
    ParseLine(*line, number);
    line->clear();
}

static void LoadScript(const char* path)
{
    Script.Path = path;
    Script.Commands.clear();
    Script.Next = 0;
    Script.PassesLeft = Script.TicksLeft = Script.TickPassesLeft = 0;
    int   fd = VpcOpenRegularFile(path);
    FILE* f = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (!f) {
        std::fprintf(stderr, "VPC_SCRIPT=%s: cannot open it: %s\n", path,
                     errno == EINVAL ? "not a regular file" : std::strerror(errno));
        Halt(2);
    }
    // The whole file, a byte at a time without the stream's lock (a long
    // script, even of empty lines, reads fast).
    std::string line;
    uint64_t    number = 1;
    for (int ch; (ch = getc_unlocked(f)) != EOF;) {
        if (ch == '\n') {
            EndLine(&line, number++);
        } else if (ch == 0) {
            std::fclose(f);
            StopAtLine(number, "a zero byte: this is not a text file", "");
        } else {
            line += (char)ch;
        }
    }
    if (std::ferror(f)) {
        std::fprintf(stderr, "VPC_SCRIPT=%s: cannot read it: %s\n", path, std::strerror(errno));
        std::fclose(f);
        Halt(2);
    }
    std::fclose(f);
    EndLine(&line, number);
}

// [SECTION] Text dump
// The text screen as the user sees it (VpcReadTextCells: the shown page,
// the driver's software text cursor applied) as UTF-8 lines, each without
// its trailing blanks; false (errno says why) when it cannot be written.
static VpcTextCells DumpCells;  // too big for the stack

static bool WriteTextDump(const char* path)
{
    VpcReadTextCells(&DumpCells);
    VpcNewFile file;
    if (!VpcNewFileOpen(&file, path)) return false;
    bool written = true;
    for (int r = 0; r < DumpCells.Rows; r++) {
        std::string text;
        size_t      kept = 0;
        for (int c = 0; c < DumpCells.Columns; c++) {
            uint8_t ch = LowByte(DumpCells.Words[r * DumpCells.Columns + c]);
            char    utf8[4];
            text.append(utf8, (size_t)Cp437ToUtf8(ch, utf8));
            if (ch != 0x00 && ch != 0x20 && ch != 0xFF) kept = text.size();
        }
        text.resize(kept);
        text += '\n';
        written = written && std::fwrite(text.data(), 1, text.size(), file.File) == text.size();
    }
    return VpcNewFileFinish(&file, written);
}

// [SECTION] Carrying out commands
static VpcImage Snapshot;  // too big for the stack

// A file the script names could not be written: one message, with the line
// and the cause (errno).
[[noreturn]] static void StopCannotWrite(const ScriptCommand& c, const char* what)
{
    std::string cause = std::string(": ") + std::strerror(errno);
    StopAtLine(c.Line, what, c.File.c_str(), cause.c_str());
}

static void Carry(const ScriptCommand& c)
{
    switch (c.Op) {
    case OpMouse: VpcPointerMoveTo((int16_t)c.A, (int16_t)c.B); break;
    case OpDown: VpcPointerButton((uint8_t)c.A, true); break;
    case OpUp: VpcPointerButton((uint8_t)c.A, false); break;
    case OpWheel: VpcPointerWheel((int16_t)c.A); break;
    case OpKey: VpcPushKey((uint16_t)c.A); break;
    case OpPasses: Script.PassesLeft = (uint32_t)c.A; break;
    case OpTicks: Script.TicksLeft = (uint32_t)c.A; break;
    case OpSnap:
        VpcRenderScreen(&Snapshot);
        if (!VpcWritePng(&Snapshot, c.File.c_str())) StopCannotWrite(c, "snap: cannot write ");
        break;
    case OpText: {
        if (!VpcTextShown())
            StopAtLine(c.Line, "text: the screen is in a graphics mode, there is no text to write", "");
        if (!WriteTextDump(c.File.c_str())) StopCannotWrite(c, "text: cannot write ");
        break;
    }
    }
}

// One pass: the passes and ticks still due come first; otherwise the next
// commands run until one asks for passes. A pass that carried out the last
// commands still answers, and so does one with keys still queued; a pass
// that finds nothing left to do and nothing to read stops the run.
static void RunPass(const char* endMessage)
{
    bool carried = false;
    while (true) {
        if (Script.TickPassesLeft) {
            Script.TickPassesLeft--;
            return;
        }
        if (Script.TicksLeft) {
            Script.TicksLeft--;
            VpcAdvanceTick();
            Script.TickPassesLeft = 2;
            continue;
        }
        if (Script.PassesLeft) {
            Script.PassesLeft--;
            return;
        }
        if (Script.Next == Script.Commands.size()) {
            if (carried || VpcKeyWaiting()) return;  // the program has something still to take
            std::fprintf(stderr, "%s: the script ended %s\n", Script.Path, endMessage);
            Halt(3);
        }
        // A key typed into a full buffer waits for the program to make room,
        // rather than being lost, so a script may type any number of keys.
        if (Script.Commands[Script.Next].Op == OpKey && VpcKeyQueueFull()) return;
        Carry(Script.Commands[Script.Next++]);
        carried = true;
    }
}

// [SECTION] The frontend
static void HeadlessStart() { LoadScript(VpcCfg.ScriptPath); }
static void HeadlessPass() { RunPass("while the program was still running"); }
static void HeadlessWaitForKey() { RunPass("while the program was waiting for a key"); }
static void HeadlessStop() {}

const VpcFrontend VpcHeadlessFrontend = {HeadlessStart, HeadlessPass, HeadlessWaitForKey, HeadlessStop};
