// config_test.cpp - the VPC_ variables: every value, the defaults, every refusal.
#include "platform/host/machine/vpc.h"
#include "platform/video.h"
#include "run_probe.h"
#include "vpc_variables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The variables set aside while a case runs: every VPC_ one of the caller
// and the displays.
std::vector<std::string> VariablesToSetAside()
{
    // Asked anew at each call, because the tests set variables of their own in between. The two
    // display variables are added since they take part in choosing the default display.
    std::vector<std::string> names = VpcVariablesSet();
    names.push_back("DISPLAY");
    names.push_back("WAYLAND_DISPLAY");
    return names;
}

// Reads the configuration from an environment of exactly the given settings.
class Config : public ::testing::Test {
  protected:
    void SetUp() override
    {
        Saved = VpcCfg;
        for (const std::string& v : VariablesToSetAside()) {
            // The value is copied into a string before unsetenv, which may invalidate the pointer
            // from getenv. A variable that was not set is not recorded, so TearDown leaves it
            // unset, while an empty one comes back empty.
            if (const char* old = std::getenv(v.c_str())) Restore.push_back({v, old});
            unsetenv(v.c_str());
        }
    }
    void TearDown() override
    {
        // What the test set is removed first and the caller's values are put back after; in the
        // other order this loop would wipe the restored values.
        for (const std::string& v : VariablesToSetAside()) unsetenv(v.c_str());
        for (auto& r : Restore) setenv(r.first.c_str(), r.second.c_str(), 1);
        VpcCfg = Saved;
    }
    // Adds to the environment and overwrites, but removes nothing, so a test that goes through
    // several cases has to clear the variables before each call.
    static void Set(const std::vector<std::pair<const char*, const char*>>& settings)
    {
        for (auto& s : settings) setenv(s.first, s.second, 1);
    }
    // VpcReadConfig writes its answers into the global VpcCfg, so the struct needs saving as well
    // as the environment.
    VpcConfig                                        Saved;
    std::vector<std::pair<std::string, std::string>> Restore;
};

struct AcceptedCase {
    std::vector<std::pair<const char*, const char*>> Env;
    VpcDisplayKind                                   Display;
    uint8_t                                          Adapter;
    uint8_t                                          TextMode;
    uint8_t                                          TextRows;
    VpcMouseKind                                     Mouse;
    // Comes from VPC_MOUSE=status=N and is 0xFFFF for the other mouse settings. The rows try both
    // ends of the 16-bit range, 0 and 65535.
    uint16_t                                         ResetStatus;
    uint8_t                                          Buttons;
    uint32_t                                         HeapSize;
};

// The rows fix the order in which the display is chosen: VPC_DISPLAY if it is set, else headless
// when there is a script, else SDL when DISPLAY or WAYLAND_DISPLAY is set, else the terminal. They
// also show that an empty variable counts as not set, and that the adapter picks the default text
// mode, 7 for egamono and herc and 3 for the others.
TEST_F(Config, SettingsGiveTheirMachine)
{
    // The default heap, 28416 bytes, expected in every row that does not set VPC_HEAP. Those that
    // do try both ends of the range, 0 and 16777216.
    const uint32_t comHeap = 65536 - 256 - 32768 - 4096;
    // clang-format off
    const AcceptedCase cases[] = {
        {{},                                          DisplayTerm,     AdapterVga,      3, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"DISPLAY", ":0"}},                         DisplaySdl,      AdapterVga,      3, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"WAYLAND_DISPLAY", "wayland-0"}},          DisplaySdl,      AdapterVga,      3, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"DISPLAY", ":0"}, {"VPC_DISPLAY", "term"}}, DisplayTerm,    AdapterVga,      3, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_DISPLAY", "sdl"}},                    DisplaySdl,      AdapterVga,      3, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_DISPLAY", "headless"}, {"VPC_SCRIPT", "s.txt"}}, DisplayHeadless, AdapterVga, 3, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_SCRIPT", "s.txt"}, {"DISPLAY", ":0"}}, DisplayHeadless, AdapterVga,     3, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_ADAPTER", "ega"}},                    DisplayTerm,     AdapterEga,      3, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_ADAPTER", "ega64"}, {"VPC_TEXT", "80x43"}}, DisplayTerm, AdapterEga64,  3, 43, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_ADAPTER", "egamono"}},                DisplayTerm,     AdapterEgaMono,  7, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_ADAPTER", "cga"}, {"VPC_TEXT", "40x25"}}, DisplayTerm, AdapterCga,      1, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_ADAPTER", "herc"}},                   DisplayTerm,     AdapterHercMono, 7, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_ADAPTER", "herc"}, {"VPC_TEXT", "mono"}}, DisplayTerm, AdapterHercMono, 7, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_TEXT", "80x50"}},                     DisplayTerm,     AdapterVga,      3, 50, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_TEXT", "mono"}},                      DisplayTerm,     AdapterVga,      7, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
        {{{"VPC_MOUSE", "none"}},                     DisplayTerm,     AdapterVga,      3, 25, MouseKindNone,    0xFFFF, 2, comHeap},
        {{{"VPC_MOUSE", "iret"}},                     DisplayTerm,     AdapterVga,      3, 25, MouseKindIret,    0xFFFF, 2, comHeap},
        {{{"VPC_MOUSE", "status=0"}},                 DisplayTerm,     AdapterVga,      3, 25, MouseKindStatus,  0x0000, 2, comHeap},
        {{{"VPC_MOUSE", "status=65535"}},             DisplayTerm,     AdapterVga,      3, 25, MouseKindStatus,  0xFFFF, 2, comHeap},
        {{{"VPC_BUTTONS", "3"}},                      DisplayTerm,     AdapterVga,      3, 25, MouseKindPresent, 0xFFFF, 3, comHeap},
        {{{"VPC_HEAP", "0"}},                         DisplayTerm,     AdapterVga,      3, 25, MouseKindPresent, 0xFFFF, 2, 0},
        {{{"VPC_HEAP", "16777216"}},                  DisplayTerm,     AdapterVga,      3, 25, MouseKindPresent, 0xFFFF, 2, 16777216},
        {{{"VPC_ADAPTER", ""}, {"VPC_TEXT", ""}},     DisplayTerm,     AdapterVga,      3, 25, MouseKindPresent, 0xFFFF, 2, comHeap},
    };
    // clang-format on
    for (const AcceptedCase& c : cases) {
        std::string where;
        for (auto& e : c.Env) where += std::string(e.first) + "=" + e.second + " ";
        SCOPED_TRACE(where);
        // Settings left from the row before would change the result: VPC_ADAPTER=herc still set
        // when the VPC_TEXT=80x50 row runs would be refused, and that ends the whole test program.
        for (const std::string& v : VariablesToSetAside()) unsetenv(v.c_str());
        Set(c.Env);
        // VpcCfg still holds the previous row's answers here, so the reader has to put every
        // default back: the row after VPC_BUTTONS=3 expects 2 buttons again.
        VpcReadConfig();
        EXPECT_EQ(c.Display, VpcCfg.Display) << "display: expected " << c.Display << ", got " << VpcCfg.Display;
        EXPECT_EQ(c.Adapter, VpcCfg.Adapter) << "adapter";
        EXPECT_EQ(c.TextMode, VpcCfg.TextMode) << "text mode";
        EXPECT_EQ(c.TextRows, VpcCfg.TextRows) << "text rows";
        EXPECT_EQ(c.Mouse, VpcCfg.Mouse) << "mouse";
        EXPECT_EQ(c.ResetStatus, VpcCfg.ResetStatus) << "reset status";
        EXPECT_EQ(c.Buttons, VpcCfg.Buttons) << "buttons";
        EXPECT_EQ(c.HeapSize, VpcCfg.HeapSize) << "heap bytes";
    }
}

TEST_F(Config, MouseHasAWheelUnlessToldNot)
{
    const std::pair<const char*, bool> cases[] = {{"", true}, {"present", true}, {"none", false}};
    for (const auto& c : cases) {
        unsetenv("VPC_WHEEL");
        // The empty string in the table means that the variable is not set at all, so the first
        // case checks the default and not an empty value.
        if (*c.first) setenv("VPC_WHEEL", c.first, 1);
        VpcReadConfig();
        EXPECT_EQ(c.second, VpcCfg.Wheel) << "VPC_WHEEL=" << c.first;
    }
}

struct RefusedCase {
    std::vector<std::pair<const char*, const char*>> Env;
    const char*                                      Message;  // a regular expression the message matches
};

// Refusal ends the process, so each row runs as a death test: VpcReadConfig is called in a child,
// which must exit with code 2 and print a message that matches. The expression need not cover the
// whole message, so many rows give just its start or the part naming the accepted values.
TEST_F(Config, UnknownValueStopsAndIsNamed)
{
    // The table keeps only the pointer from c_str, so the string must outlive it. Of its 100000
    // characters the message may quote 64, followed by three dots.
    static const std::string Huge(100000, 'x');
    const RefusedCase        cases[] = {
               {{{"VPC_DISPLAY", "x11"}}, "VPC_DISPLAY=x11.*sdl, term or headless"},
               {{{"VPC_DISPLAY", "headless"}}, "VPC_DISPLAY=headless needs VPC_SCRIPT"},
               {{{"VPC_DISPLAY", "sdl"}, {"VPC_SCRIPT", "s.txt"}}, "VPC_SCRIPT=s.txt: only VPC_DISPLAY=headless runs a script, not VPC_DISPLAY=sdl"},
               {{{"VPC_DISPLAY", "term"}, {"VPC_SCRIPT", "s.txt"}}, "VPC_SCRIPT=s.txt: only VPC_DISPLAY=headless.*not VPC_DISPLAY=term"},
               {{{"VPC_ADAPTER", "VGA"}}, "VPC_ADAPTER=VGA.*vga, ega, ega64, egamono, cga or herc"},
               {{{"VPC_ADAPTER", "mda"}}, "VPC_ADAPTER=mda"},
               {{{"VPC_TEXT", "132x25"}}, "VPC_TEXT=132x25.*80x25, 40x25, 80x43, 80x50 or mono"},
               {{{"VPC_ADAPTER", "cga"}, {"VPC_TEXT", "80x43"}}, "VPC_TEXT=80x43: the cga adapter cannot show it.*80x25 or 40x25"},
               {{{"VPC_ADAPTER", "cga"}, {"VPC_TEXT", "80x50"}}, "VPC_TEXT=80x50: the cga adapter"},
               {{{"VPC_ADAPTER", "cga"}, {"VPC_TEXT", "mono"}}, "VPC_TEXT=mono: the cga adapter"},
               {{{"VPC_ADAPTER", "herc"}, {"VPC_TEXT", "80x25"}}, "VPC_TEXT=80x25: the herc adapter.*takes mono"},
               {{{"VPC_ADAPTER", "herc"}, {"VPC_TEXT", "40x25"}}, "VPC_TEXT=40x25: the herc adapter"},
               {{{"VPC_ADAPTER", "egamono"}, {"VPC_TEXT", "80x25"}}, "VPC_TEXT=80x25: the egamono adapter.*takes mono"},
               {{{"VPC_ADAPTER", "ega"}, {"VPC_TEXT", "80x50"}}, "VPC_TEXT=80x50: the ega adapter.*80x25, 40x25 or 80x43"},
               {{{"VPC_ADAPTER", "ega"}, {"VPC_TEXT", "mono"}}, "VPC_TEXT=mono: the ega adapter"},
               {{{"VPC_MOUSE", "yes"}}, "VPC_MOUSE=yes.*present, none, iret or status=N"},
               {{{"VPC_MOUSE", "status="}}, "VPC_MOUSE=status=.*status=N"},
               {{{"VPC_MOUSE", "status=65536"}}, "VPC_MOUSE=status=65536"},
               {{{"VPC_MOUSE", "status=-1"}}, "VPC_MOUSE=status=-1"},
               {{{"VPC_BUTTONS", "1"}}, "VPC_BUTTONS=1.*2 or 3"},
               {{{"VPC_BUTTONS", "two"}}, "VPC_BUTTONS=two"},
               {{{"VPC_WHEEL", "yes"}}, "VPC_WHEEL=yes.*present or none"},
               {{{"VPC_HEAP", "-5"}}, "VPC_HEAP=-5.*number of bytes"},
               {{{"VPC_HEAP", "64k"}}, "VPC_HEAP=64k"},
               {{{"VPC_HEAP", "16777217"}}, "VPC_HEAP=16777217"},
               // A huge value is quoted cut short, not whole.
               {{{"VPC_ADAPTER", Huge.c_str()}}, "VPC_ADAPTER=x{64}\\.\\.\\.: not a value of VPC_ADAPTER"},
    };
    for (const RefusedCase& c : cases) {
        std::string where;
        for (auto& e : c.Env) where += std::string(e.first) + "=" + e.second + " ";
        SCOPED_TRACE(where);
        // Only this row's settings may be present, or the reader could stop at a bad value left by
        // an earlier row and name the wrong variable.
        for (const std::string& v : VariablesToSetAside()) unsetenv(v.c_str());
        // Set in the parent, before the death test starts its child, which then sees the same
        // environment.
        Set(c.Env);
        EXPECT_EXIT(VpcReadConfig(), ::testing::ExitedWithCode(2), c.Message);
    }
}

// A VPC_ variable the machine does not read (a misspelt name) stops the
// program before it starts, named with the variables it reads; names that
// only begin with VPC, without the underscore, are not the machine's.
TEST_F(Config, UnknownVariableIsRefused)
{
    // A whole NAME=value entry, as RunProbe takes them. The name is cut to 64 characters in the
    // message, the 4 of VPC_ and 60 of the X's, the same length as for a value.
    static const std::string Huge = "VPC_" + std::string(100000, 'X') + "=1";
    // The rest of the message after the variable's name. It is compared word for word, so a
    // variable added to the machine has to be added to this list too.
    const char* const        known = "not a variable of the virtual PC; it reads VPC_DISPLAY, VPC_SCRIPT, VPC_RECORD, "
                                     "VPC_ADAPTER, VPC_TEXT, VPC_MOUSE, VPC_BUTTONS, VPC_WHEEL and VPC_HEAP\n";
    struct UnknownCase {
        std::vector<std::string> Env;
        int                      Code;
        std::string              Err;  // the whole of standard error
    };
    // The near misses go both ways: VPC_ADAPTERS is one letter longer than a real name and
    // VPC_ADAPTE one shorter, so comparing only the beginning of a name would let one of them
    // through. VPC_adapter shows that case counts.
    const UnknownCase cases[] = {
        {{"VPC_ADAPTR=ega"}, 2, std::string("VPC_ADAPTR: ") + known},
        {{"VPC_ADAPTR="}, 2, std::string("VPC_ADAPTR: ") + known},  // empty, but misspelt all the same
        {{"VPC_ADAPTERS=ega"}, 2, std::string("VPC_ADAPTERS: ") + known},
        {{"VPC_ADAPTE=ega"}, 2, std::string("VPC_ADAPTE: ") + known},
        {{"VPC_=1"}, 2, std::string("VPC_: ") + known},
        {{"VPC_adapter=ega"}, 2, std::string("VPC_adapter: ") + known},
        // Named before what the misspelling leads to: VPC_SCRIPT is not set.
        {{"VPC_SCRIPTS=script.txt", "VPC_DISPLAY=headless"}, 2, std::string("VPC_SCRIPTS: ") + known},
        // After a good value; the name cut short as a value is.
        {{"VPC_ADAPTER=ega", Huge}, 2, "VPC_" + std::string(60, 'X') + "...: " + known},
        // Not the machine's: the program runs its script.
        {{"VPCADAPTER=ega", "VPC=1", "vpc_adapter=ega", "MY_VPC_ADAPTER=x"}, 0, ""},
    };
    for (const UnknownCase& c : cases) {
        // The last entry names the case, so Env must not be empty. It is cut to 40 characters
        // because one entry is over 100000 long.
        SCOPED_TRACE(c.Env.back().substr(0, 40));
        // A refused run has no script, so that nothing but the environment
        // sets VPC_ variables; the accepted one runs a script to its end.
        ProbeRun run = RunProbe(c.Env, c.Code == 0 ? "key q\n" : nullptr);
        EXPECT_EQ(c.Code, run.ExitCode) << "expected exit code " << c.Code << ", got " << run.ExitCode;
        // The whole of standard error has to match, so a second message or a warning fails the
        // case as much as a wrong one. Only the failure text is shortened, to keep the huge name
        // out of the report.
        EXPECT_EQ(c.Err, run.Err) << "expected only \"" << c.Err << "\", got \"" << run.Err.substr(0, 300) << "\"";
        // The accepted case did run the program, so its output is left unchecked.
        if (c.Code == 2) {
            EXPECT_EQ("", run.Out) << "expected the program never started, got output: " << run.Out;
        }
    }
}

// The terminal needs a tty on standard input and output (the probe's output
// goes to a file). Chosen by default for want of a display, it says so and
// names the other ways; asked for, it names the setting.
TEST_F(Config, TerminalWithoutATtyIsRefused)
{
    // The full text for a terminal that nobody asked for: it explains how the choice came about
    // before it says what is missing.
    const char* const chosen =
        "platform_probe: no display was found (DISPLAY and WAYLAND_DISPLAY are not set), so the terminal was chosen "
        "(VPC_DISPLAY=term), and it needs a terminal on standard input and output; run it on a display, in a "
        "terminal, or headless under a script (VPC_SCRIPT=FILE)\n";
    // Each pair is the probe's environment and the exact standard error expected from it. The
    // first two share one message because an empty VPC_DISPLAY is treated as absent; the third was
    // asked for by name and gets the short one.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, chosen},
        {{"VPC_DISPLAY="}, chosen},  // empty: not set
        {{"VPC_DISPLAY=term"}, "platform_probe: VPC_DISPLAY=term needs a terminal on standard input and output\n"},
    };
    for (const auto& c : cases) {
        // The first case has no entries, and taking element 0 of an empty vector is undefined,
        // hence the test before it.
        SCOPED_TRACE(c.first.empty() ? "no VPC_DISPLAY" : c.first[0]);
        // No script is passed, since a script would select the headless display and the terminal
        // would never be tried.
        ProbeRun run = RunProbe(c.first);
        EXPECT_EQ(2, run.ExitCode) << "expected exit code 2, got " << run.ExitCode;
        EXPECT_EQ(c.second, run.Err) << "expected only \"" << c.second << "\", got \"" << run.Err << "\"";
        // The refusal must come before the program prints anything of its own, so standard output
        // has to stay empty.
        EXPECT_EQ("", run.Out) << "expected the program never started, got output: " << run.Out;
    }
}

}  // namespace
