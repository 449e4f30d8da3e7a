// config.cpp - the machine's configuration from the VPC_ environment variables.
//
// Index
//   [SECTION] Messages
//   [SECTION] The variables
//
// Every variable is optional; an empty value counts as not set. A value that
// is not one of those a variable takes stops the process before anything
// runs, with a message naming the variable and its values, and exit code 2;
// so does a VPC_ variable the machine does not read (a misspelt name, which
// would otherwise leave its setting at the default without a word).
#include "platform/host/machine/vpc.h"
#include "platform/video.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <unistd.h>  // environ


// The heap of a program that supplies no VpcProgramHeap: what a .COM file
// has left of its 64 KB segment less the 256-byte program segment prefix,
// code and data taken as 32 KB, and a 4 KB stack.
enum {
    ComSegmentBytes = 65536,
    ComPspBytes = 256,
    ComProgramBytes = 32768,
    ComStackBytes = 4096,
    VpcDefaultHeap = ComSegmentBytes - ComPspBytes - ComProgramBytes - ComStackBytes  // 28416
};
enum { VpcLargestHeap = 16L * 1024 * 1024 };  // a bound on VPC_HEAP, far above any DOS program

// Until VpcReadConfig runs (unit tests never call it), the machine is the
// default one under virtual time: a VGA in 80x25 text with a 2-button mouse
// that has a wheel.
// Test fixtures start from the same record and change what they test.
const VpcConfig VpcDefaultConfig = {DisplayHeadless, false, nullptr, nullptr, AdapterVga, 3, 25, MouseKindPresent, 0xFFFF, 2, VpcDefaultHeap, true};
VpcConfig       VpcCfg = VpcDefaultConfig;

// Every variable the machine reads, in the order README.md lists them: the
// reading takes each name from here, and the message that refuses an
// unknown VPC_ variable lists them. VPC_ADAPTER to VPC_HEAP are the
// machine's settings (VpcMachineSettings), in that order.
enum ConfigVariable {
    VarDisplay,
    VarScript,
    VarRecord,
    VarAdapter,
    VarText,
    VarMouse,
    VarButtons,
    VarWheel,
    VarHeap,
    VarCount
};
static const char* const VariableNames[VarCount] = {
    "VPC_DISPLAY", "VPC_SCRIPT", "VPC_RECORD", "VPC_ADAPTER", "VPC_TEXT",
    "VPC_MOUSE", "VPC_BUTTONS", "VPC_WHEEL", "VPC_HEAP"};
static_assert(VarHeap - VarAdapter + 1 == VpcSettingCount, "the settings are VPC_ADAPTER to VPC_HEAP");
#ifdef __EMSCRIPTEN__
// In a web page the page is the display, and there is no file system for a
// script: VPC_DISPLAY and VPC_SCRIPT are not read.
enum { FirstVariable = VarRecord };
#else
enum { FirstVariable = VarDisplay };
#endif

// One value a variable takes, and what it means.
struct ConfigChoice {
    const char* Name;   // the value as written in the environment
    int         Value;  // what it stands for
};

// [SECTION] Messages
int VpcQuotedLength(const char* text)
{
    size_t length = std::strlen(text);
    if (length <= VpcQuotedBytes) return (int)length;
    size_t shown = VpcQuotedBytes;
    while (shown > 0 && ((uint8_t)text[shown] & 0xC0) == 0x80) shown--;  // not inside a UTF-8 character
    return (int)shown;
}

const char* VpcQuotedTail(const char* text) { return std::strlen(text) > VpcQuotedBytes ? "..." : ""; }

[[noreturn]] static void Refuse(ConfigVariable variable, const char* value, const char* allowed)
{
    const char* name = VariableNames[variable];
    std::fprintf(stderr, "%s=%.*s%s: not a value of %s; it takes %s\n", name, VpcQuotedLength(value), value,
                 VpcQuotedTail(value), name, allowed);
    std::exit(2);
}

// A VPC_ variable in the environment that the machine does not read stops
// the process, named (cut short as a value is) with those it reads. VPC
// without the underscore begins names that are not the machine's.
static void RefuseUnknownVariables()
{
    for (char** entry = environ; entry && *entry; entry++) {  // clearenv leaves it null
        const char* text = *entry;
        if (std::strncmp(text, "VPC_", 4) != 0) continue;
        size_t length = std::strcspn(text, "=");
        bool   known = false;
        for (int v = FirstVariable; v < VarCount; v++)
            known = known || (std::strlen(VariableNames[v]) == length && std::strncmp(text, VariableNames[v], length) == 0);
        if (known) continue;
        bool cut = length > VpcQuotedBytes;
        std::fprintf(stderr, "%.*s%s: not a variable of the virtual PC; it reads ", cut ? VpcQuotedLength(text) : (int)length,
                     text, cut ? "..." : "");
        for (int v = FirstVariable; v < VarCount; v++)
            std::fprintf(stderr, "%s%s", v == FirstVariable ? "" : (v == VarCount - 1 ? " and " : ", "), VariableNames[v]);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
}

// A variable of the environment; null when it is not set or empty.
static const char* EnvValue(const char* name)
{
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

static const char* Setting(ConfigVariable variable) { return EnvValue(VariableNames[variable]); }

// The value of a variable among its choices; dflt when it is not set.
template <size_t Count>
static int Choose(ConfigVariable variable, const ConfigChoice (&choices)[Count], int dflt, const char* allowed)
{
    const char* value = Setting(variable);
    if (!value) return dflt;
    for (const ConfigChoice& choice : choices)
        if (std::strcmp(value, choice.Name) == 0) return choice.Value;
    Refuse(variable, value, allowed);
}

// A decimal number 0..max written in full (no sign, no trailing text).
static bool ParseNumber(const char* text, uint32_t max, uint32_t* out)
{
    if (!*text) return false;
    uint32_t value = 0;
    for (const char* c = text; *c; c++) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (uint32_t)(*c - '0');
        if (value > max) return false;
    }
    *out = value;
    return true;
}

const char* VpcDecimal(char text[VpcDecimalMax], int32_t value)
{
    char     digits[VpcDecimalMax];
    int      count = 0;
    uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    do {
        digits[count++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    char* at = text;
    if (value < 0) *at++ = '-';
    while (count) *at++ = digits[--count];
    *at = 0;
    return text;
}

// [SECTION] The variables
enum { TextMode80x25,
       TextMode40x25,
       TextMode80x43,
       TextMode80x50,
       TextModeMono };

// What each adapter can show in text: bit n for TextMode n above, and the
// same as words for the message that refuses the others.
struct AdapterText {
    uint8_t     Adapter;     // BGI driver number
    const char* Name;        // VPC_ADAPTER value
    int         TextModes;   // bit set of the VPC_TEXT values it shows
    const char* TextValues;  // those values, written out
};
static const AdapterText AdapterTexts[] = {
    {AdapterVga, "vga", 0x1F, "80x25, 40x25, 80x43, 80x50 or mono"},
    {AdapterEga, "ega", 0x07, "80x25, 40x25 or 80x43"},  // colour monitor, 350 lines
    {AdapterEga64, "ega64", 0x07, "80x25, 40x25 or 80x43"},
    {AdapterEgaMono, "egamono", 1 << TextModeMono, "mono"},
    {AdapterCga, "cga", 0x03, "80x25 or 40x25"},  // 200 lines, colour only
    {AdapterHercMono, "herc", 1 << TextModeMono, "mono"},
};

void VpcReadConfig()
{
    ConfigChoice adapters[std::size(AdapterTexts)];
    for (int i = 0; i < (int)std::size(AdapterTexts); i++) adapters[i] = {AdapterTexts[i].Name, i};
    static const ConfigChoice texts[] = {
        {"80x25", TextMode80x25}, {"40x25", TextMode40x25}, {"80x43", TextMode80x43}, {"80x50", TextMode80x50}, {"mono", TextModeMono}};
    static const ConfigChoice mice[] = {
        {"present", MouseKindPresent}, {"none", MouseKindNone}, {"iret", MouseKindIret}};
    static const ConfigChoice buttons[] = {{"2", 2}, {"3", 3}};
    static const ConfigChoice wheels[] = {{"present", 1}, {"none", 0}};

    RefuseUnknownVariables();
    VpcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);

#ifdef __EMSCRIPTEN__
    // In a web page the page is the display (FirstVariable). VPC_RECORD,
    // set by the page's Record, records for the page (its value is no file).
    cfg.Display = DisplayWeb;
    cfg.RecordPath = Setting(VarRecord);
#else
    // VPC_SCRIPT first: a script without a display named runs headless.
    static const ConfigChoice displays[] = {
        {"sdl", DisplaySdl}, {"term", DisplayTerm}, {"headless", DisplayHeadless}};
    cfg.ScriptPath = Setting(VarScript);
    bool haveDisplay = EnvValue("DISPLAY") || EnvValue("WAYLAND_DISPLAY");
    int  displayDefault = cfg.ScriptPath ? DisplayHeadless : (haveDisplay ? DisplaySdl : DisplayTerm);
    cfg.Display = (VpcDisplayKind)Choose(VarDisplay, displays, displayDefault, "sdl, term or headless");
    cfg.DisplayNamed = Setting(VarDisplay) != nullptr;
    if (cfg.Display == DisplayHeadless && !cfg.ScriptPath) {
        std::fprintf(stderr, "VPC_DISPLAY=headless needs VPC_SCRIPT, the path of an input script\n");
        std::exit(2);
    }
    // Only the headless run reads a script; a window or terminal would leave
    // it unread, so the combination is refused rather than ignored.
    if (cfg.Display != DisplayHeadless && cfg.ScriptPath) {
        std::fprintf(stderr, "VPC_SCRIPT=%s: only VPC_DISPLAY=headless runs a script, not VPC_DISPLAY=%s\n",
                     cfg.ScriptPath, displays[cfg.Display].Name);
        std::exit(2);
    }
    // A headless run is the replay: no user is there to record.
    cfg.RecordPath = Setting(VarRecord);
    if (cfg.RecordPath && cfg.Display == DisplayHeadless) {
        std::fprintf(stderr, "VPC_RECORD=%s: a headless run plays a script and has no user to record; "
                             "record in the window or the terminal (VPC_DISPLAY=sdl or term, without VPC_SCRIPT)\n",
                     cfg.RecordPath);
        std::exit(2);
    }
#endif

    const AdapterText& adapter = AdapterTexts[Choose(VarAdapter, adapters, 0, "vga, ega, ega64, egamono, cga or herc")];
    cfg.Adapter = adapter.Adapter;

    bool monoAdapter = cfg.Adapter == AdapterHercMono || cfg.Adapter == AdapterEgaMono;
    int  text = Choose(VarText, texts, monoAdapter ? TextModeMono : TextMode80x25,
                       "80x25, 40x25, 80x43, 80x50 or mono");
    if (!(adapter.TextModes & (1 << text))) {
        std::fprintf(stderr, "VPC_TEXT=%s: the %s adapter cannot show it; with VPC_ADAPTER=%s, VPC_TEXT takes %s\n",
                     texts[text].Name, adapter.Name, adapter.Name, adapter.TextValues);
        std::exit(2);
    }
    static const uint8_t textModes[] = {3, 1, 3, 3, 7};
    static const uint8_t textRows[] = {25, 25, 43, 50, 25};
    cfg.TextMode = textModes[text];
    cfg.TextRows = textRows[text];

    cfg.ResetStatus = 0xFFFF;
    const char*       mouse = Setting(VarMouse);
    static const char mouseValues[] = "present, none, iret or status=N (N a word, 0..65535)";
    if (mouse && std::strncmp(mouse, "status=", 7) == 0) {
        uint32_t status;
        if (!ParseNumber(mouse + 7, 0xFFFF, &status)) Refuse(VarMouse, mouse, mouseValues);
        cfg.Mouse = MouseKindStatus;
        cfg.ResetStatus = (uint16_t)status;
    } else {
        cfg.Mouse = (VpcMouseKind)Choose(VarMouse, mice, MouseKindPresent, mouseValues);
    }

    cfg.Buttons = (uint8_t)Choose(VarButtons, buttons, 2, "2 or 3");
    cfg.Wheel = Choose(VarWheel, wheels, 1, "present or none") != 0;

    cfg.HeapSize = &VpcProgramHeap != nullptr ? VpcProgramHeap : (uint32_t)VpcDefaultHeap;
    if (const char* heap = Setting(VarHeap)) {
        uint32_t bytes;
        if (!ParseNumber(heap, VpcLargestHeap, &bytes))
            Refuse(VarHeap, heap, "a number of bytes, 0..16777216");
        cfg.HeapSize = bytes;
    }

    VpcCfg = cfg;
}

// The values as VpcReadConfig takes them, so a header read back gives the
// same machine.
void VpcMachineSettings(VpcSetting out[VpcSettingCount])
{
    for (int i = 0; i < VpcSettingCount; i++) out[i].Name = VariableNames[VarAdapter + i];
    const char* adapter = "vga";
    for (const AdapterText& a : AdapterTexts)
        if (a.Adapter == VpcCfg.Adapter) adapter = a.Name;
    std::strcpy(out[0].Value, adapter);
    const char* text = VpcCfg.TextMode == VideoModeMonoText ? "mono"
                       : VpcCfg.TextMode == 1               ? "40x25"
                       : VpcCfg.TextRows == 43              ? "80x43"
                       : VpcCfg.TextRows == 50              ? "80x50"
                                                            : "80x25";
    std::strcpy(out[1].Value, text);
    static const char* const Mice[] = {"present", "none", "iret"};
    if (VpcCfg.Mouse == MouseKindStatus) {
        std::strcpy(out[2].Value, "status=");
        VpcDecimal(out[2].Value + 7, VpcCfg.ResetStatus);
    } else {
        std::strcpy(out[2].Value, Mice[VpcCfg.Mouse]);
    }
    VpcDecimal(out[3].Value, VpcCfg.Buttons);
    std::strcpy(out[4].Value, VpcCfg.Wheel ? "present" : "none");
    VpcDecimal(out[5].Value, (int32_t)VpcCfg.HeapSize);
}
