// record_test.cpp - what a recording is made of and how its replay reads
// it: the key a recording writes for each BIOS word, the header of the
// machine's settings and its check, VPC_RECORD refused where it cannot
// record.
#include "run_probe.h"
#include "platform/host/machine/script_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The words the frontends type, each written in the one form that types it.
TEST(Record, EachKeyIsWrittenToTypeExactly)
{
    struct NameCase {
        uint16_t    Word;
        const char* Name;
    };
    // clang-format off
    const NameCase cases[] = {
        {0x1E61, "a"},      {0x1E41, "A"},      {0x0231, "1"},        {0x0221, "!"},       {0x0921, "0x0921"},  // ! on the 8 key: no form but the word
        {0x011B, "Esc"},    {0x1C0D, "Enter"},  {0x3920, "Space"},    {0x0F09, "Tab"},   {0x0E08, "Backspace"},
        {0x4800, "Up"},     {0x5300, "Del"},    {0x3B00, "F1"},       {0x8600, "F12"},
        {0x1E01, "Ctrl+A"}, {0x2C1A, "Ctrl+Z"},
        {0x00DB, "\xE2\x96\x88"},                // scan code 0: the block, as a character with no key
        {0x5400, "0x5400"},  // Shift+F1
        {0x7400, "0x7400"},  // Ctrl+Right
        {0x2D00, "0x2D00"},  // Alt+X
        {0x0F00, "0x0F00"},  // Shift+Tab
        {0x4C35, "0x4C35"},  // the keypad's 5
        {0x1C0A, "0x1C0A"},  // Ctrl+Enter
    };
    // clang-format on
    for (const NameCase& c : cases) {
        char        buffer[VpcScriptKeyNameMax];
        std::string name = VpcScriptKeyName(c.Word, buffer);
        EXPECT_EQ(c.Name, name) << "word " << std::hex << c.Word << ": expected " << c.Name << ", got " << name;
    }
    // Whatever the frontends type, the script types it back.
    for (uint32_t word = 1; word <= 0xFFFF; word++) {
        char        buffer[VpcScriptKeyNameMax];
        std::string name = VpcScriptKeyName((uint16_t)word, buffer);
        uint16_t    back = VpcScriptKeyWord(name.c_str());
        if (back != word) ADD_FAILURE() << "word " << std::hex << word << " written as " << name << ": expected it to type "
                                        << word << ", got " << back;
    }
}

struct HeaderCase {
    std::vector<std::string> Env;  // the machine of the replay
    const char*              Script;
    int                      ExitCode;
    const char*              Message;  // part of standard error; "" for none
};

TEST(Record, ReplayRefusesAnotherMachine)
{
    // clang-format off
    const HeaderCase cases[] = {
        // The header of each setting in the values a recording writes.
        {{"VPC_ADAPTER=ega", "VPC_TEXT=80x43", "VPC_MOUSE=status=5", "VPC_BUTTONS=3", "VPC_WHEEL=none", "VPC_HEAP=1000"},
         "# recorded with VPC_RECORD\n# VPC_ADAPTER=ega\n# VPC_TEXT=80x43\n# VPC_MOUSE=status=5\n# VPC_BUTTONS=3\n"
         "# VPC_WHEEL=none\n# VPC_HEAP=1000\nkey q\n", 0, ""},
        {{"VPC_ADAPTER=herc", "VPC_MOUSE=iret"}, "# VPC_ADAPTER=herc\n# VPC_TEXT=mono\n# VPC_MOUSE=iret\nkey q\n", 0, ""},
        {{}, "# VPC_ADAPTER=vga\n#\tVPC_TEXT=80x25\n# VPC_MOUSE=present\n# VPC_BUTTONS=2\n# VPC_WHEEL=present\n"
             "# VPC_HEAP=28416\nkey q\n", 0, ""},
        // Each setting that differs is named, with the value the machine has.
        {{}, "# VPC_ADAPTER=ega\nkey q\n", 2,
         "script.txt, line 1: the script is for another machine: VPC_ADAPTER=ega; this machine has VPC_ADAPTER=vga (set VPC_ADAPTER to replay it)"},
        {{"VPC_ADAPTER=ega"}, "# VPC_ADAPTER=ega\n# VPC_TEXT=80x25\n# VPC_BUTTONS=3\nkey q\n", 2,
         "script.txt, line 3: the script is for another machine: VPC_BUTTONS=3; this machine has VPC_BUTTONS=2"},
        {{"VPC_TEXT=80x50"}, "# VPC_TEXT=80x25\nkey q\n", 2, "line 1: the script is for another machine: VPC_TEXT=80x25; this machine has VPC_TEXT=80x50"},
        {{"VPC_MOUSE=status=7"}, "# VPC_MOUSE=status=5\nkey q\n", 2, "this machine has VPC_MOUSE=status=7"},
        {{"VPC_WHEEL=none"}, "# VPC_WHEEL=present\nkey q\n", 2, "this machine has VPC_WHEEL=none"},
        {{}, "# VPC_HEAP=1000\nkey q\n", 2, "this machine has VPC_HEAP=28416"},
        {{}, "# VPC_HEAP=028416\nkey q\n", 2, "the script is for another machine: VPC_HEAP=028416"},   // a value as written, not as read
        // A damaged name is no setting.
        {{}, "# VPC_ADAPTR=vga\nkey q\n", 2,
         "script.txt, line 1: no setting of the machine: VPC_ADAPTR; a script's header names VPC_ADAPTER, VPC_TEXT, VPC_MOUSE, VPC_BUTTONS, VPC_WHEEL, VPC_HEAP"},
        {{}, "# VPC_DISPLAY=sdl\nkey q\n", 2, "line 1: no setting of the machine: VPC_DISPLAY"},
        // Other comments are comments: a script written by hand runs as before.
        {{}, "# VPC_ADAPTER=ega is what it was made on\n# VPC_ADAPTER\n#VPC_ADAPTER=ega\n# vpc_adapter=ega\nkey q\n", 0, ""},
        {{}, "passes 1\n# VPC_ADAPTER=ega\nkey q\n", 0, ""},   // after the first command: no header
    };
    // clang-format on
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.Script);
        std::vector<std::string> env = c.Env;
        env.push_back("PROBE_ACT=wait");
        ProbeRun run = RunProbe(env, c.Script);
        EXPECT_EQ(c.ExitCode, run.ExitCode) << "expected exit code " << c.ExitCode << ", got " << run.ExitCode << "; " << run.Err;
        if (*c.Message) {
            EXPECT_NE(std::string::npos, run.Err.find(c.Message)) << "expected \"" << c.Message << "\" in: " << run.Err;
        }
        if (c.ExitCode == 2) {
            EXPECT_EQ("", run.Out) << "expected the program never to start, got: " << run.Out;
        }
    }
}

TEST(Record, TheWordFormTypesAnyBiosWord)
{
    ProbeRun run = RunProbe({"PROBE_ACT=keys"}, "key 0x5400\nkey 0x2d00\nkey 0x4C35\nkey 0x011B\n");
    EXPECT_EQ(0, run.ExitCode) << run.Err;
    EXPECT_EQ("00 54 00 2D 35 \nexit B\nexit A\n", run.Out);
    for (const char* bad : {"key 0x0000\n", "key 0x12345\n", "key 0x54G0\n", "key 0X5400\n", "key 0x540\n"}) {
        ProbeRun refused = RunProbe({"PROBE_ACT=wait"}, bad);
        EXPECT_EQ(2, refused.ExitCode) << bad << ": expected exit code 2, got " << refused.ExitCode;
        EXPECT_NE(std::string::npos, refused.Err.find("script.txt, line 1: unknown key 0"))
            << bad << ": expected an unknown key, got: " << refused.Err;
    }
}

// Where a recording cannot be made, the program never starts.
TEST(Record, VpcRecordRefusedBeforeStart)
{
    struct RefusedCase {
        std::vector<std::string> Env;
        const char*              Script;
        const char*              Message;
    };
    const RefusedCase cases[] = {
        {{"VPC_RECORD=rec.script"}, "key q\n", "VPC_RECORD=rec.script: a headless run plays a script and has no user to record; record in the window or the terminal"},
        {{"VPC_RECORD=rec.script", "VPC_DISPLAY=headless", "VPC_SCRIPT="}, nullptr, "VPC_DISPLAY=headless needs VPC_SCRIPT"},
        {{"VPC_RECORD=no/such/folder/rec.script", "VPC_DISPLAY=term"}, nullptr, "VPC_RECORD=no/such/folder/rec.script: cannot write it: No such file or directory"},
        {{"VPC_RECORD=.", "VPC_DISPLAY=term"}, nullptr, "VPC_RECORD=.: cannot write it: Is a directory"},
    };
    for (const RefusedCase& c : cases) {
        ProbeRun run = RunProbe(c.Env, c.Script);
        EXPECT_EQ(2, run.ExitCode) << c.Message << ": expected exit code 2, got " << run.ExitCode;
        EXPECT_NE(std::string::npos, run.Err.find(c.Message)) << "expected \"" << c.Message << "\" in: " << run.Err;
        EXPECT_EQ("", run.Out) << "expected the program never to start, got: " << run.Out;
    }
}

}  // namespace
