// run_fuzz.cpp - the three programs run headless under seeded random scripts
// and machine settings, checking how each run ends:
//   - valid commands only: exit 0 (a quit key reached the program) or 3 (the
//     script ran out first), with nothing on standard error but the line
//     saying the script ended;
//   - one damaged line: exit 2 and a message naming that line;
//   - one bad VPC_ variable: exit 2 and a message naming it;
//   - never another code: no crash, no sanitizer report, no hang (each run
//     has a time limit).
// Usage: run_fuzz [RUNS [SEED]]   (default 30 runs, seed 1; each run picks a
// program, a machine and a script)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

uint32_t RandomState;
uint32_t Random(uint32_t n)
{
    RandomState = RandomState * 1664525u + 1013904223u;
    return (RandomState >> 8) % n;
}
int32_t RandomIn(int32_t low, int32_t high) { return low + (int32_t)Random((uint32_t)(high - low + 1)); }
template <size_t N>
const char* Pick(const char* const (&list)[N]) { return list[Random(N)]; }

std::string Dir;

std::string ReadFile(const std::string& path)
{
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

struct Machine {
    std::string Env;     // VAR=value settings, separated by blanks
    bool        Middle;  // the mouse has a middle button
};

Machine RandomMachine(const std::string& program)
{
    static const char* const adapters[] = {"vga", "ega", "ega64", "egamono", "cga", "herc"};
    static const char* const mice[] = {"present", "present", "present", "none", "iret", "status=0"};
    std::string              adapter = Pick(adapters);
    Machine                  m;
    m.Middle = Random(2) == 1;
    m.Env = "VPC_ADAPTER=" + adapter + " VPC_MOUSE=" + Pick(mice) + " VPC_BUTTONS=" + (m.Middle ? "3" : "2");
    if (program == "tmouse") {
        // The text modes each adapter shows.
        static const char* const vga[] = {"80x25", "40x25", "80x43", "80x50", "mono"};
        static const char* const ega[] = {"80x25", "40x25", "80x43"};
        static const char* const cga[] = {"80x25", "40x25"};
        const char*              text = adapter == "herc" || adapter == "egamono" ? "mono"
                                        : adapter == "cga"                        ? Pick(cga)
                                        : adapter == "vga"                        ? Pick(vga)
                                                                                  : Pick(ega);
        m.Env += std::string(" VPC_TEXT=") + text;
    }
    return m;
}

std::string RandomCommand(const std::string& program, const Machine& m)
{
    static const char* const keys[] = {"Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "H", "G",
                                       "A", "S", "D", "C", "L", "R", "h", "s", "d", "x", "5", "F1", "Alt+65"};
    static const char* const quits[] = {"Esc", "Space", "Tab", "Backspace", "Ctrl+C", "Ctrl+Q"};
    switch (Random(12)) {
    case 0:
    case 1:
    case 2:
        return "mouse " + std::to_string(RandomIn(-60, 760)) + " " + std::to_string(RandomIn(-60, 520));
    case 3: {
        if (Random(4) == 0) return "wheel " + std::to_string(RandomIn(-5, 5));
        const char* button = m.Middle && Random(3) == 0 ? "middle" : (Random(2) ? "left" : "right");
        return std::string(Random(2) ? "down " : "up ") + button;
    }
    case 4:
    case 5:
    case 6: return std::string("key ") + Pick(keys);
    case 7: return Random(40) == 0 ? std::string("key ") + Pick(quits) : "passes " + std::to_string(RandomIn(0, 5));
    case 8:
    case 9: return "ticks " + std::to_string(RandomIn(0, 6));
    case 10: return "snap " + Dir + "/shot.png";
    default: return program == "tmouse" ? "text " + Dir + "/screen.txt" : "passes 1";
    }
}

// A line that cannot be read: a word no command has, or a command with
// wrong arguments.
std::string DamagedLine()
{
    static const char* const forms[] = {"mouse 1", "mouse x 2", "mouse 99999 0", "key Nokey", "key", "passes -3",
                                        "ticks many", "down sideways", "up", "snap", "jump 3", "wheel", "wheel up"};
    if (Random(3)) return Pick(forms);
    std::string junk = "!";  // never a command, never a comment
    for (int32_t i = RandomIn(0, 40); i > 0; i--) junk += (char)RandomIn(0x21, 0x7E);
    return junk;
}

struct Outcome {
    int         Code;
    std::string Err;
};

Outcome Run(const std::string& bin, const std::string& program, const std::string& env, const std::string& script)
{
    std::string scriptPath = Dir + "/run.script";
    std::FILE*  f = std::fopen(scriptPath.c_str(), "wb");
    std::fputs(script.c_str(), f);
    std::fclose(f);
    std::string command = "cd '" + bin + "' && env -u DISPLAY VPC_DISPLAY=headless VPC_SCRIPT='" + scriptPath + "' " +
                          env + " timeout -k 5 60 ./" + program + " >'" + Dir + "/out' 2>'" + Dir + "/err'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(Dir + "/err")};
}

bool Fail(uint32_t run, const std::string& program, const std::string& env, const std::string& script,
          const std::string& what)
{
    std::fprintf(stderr, "run_fuzz: run %u, %s with %s: %s\nscript:\n%s", run, program.c_str(), env.c_str(),
                 what.c_str(), script.c_str());
    return false;
}

bool OneRun(const std::string& bin, uint32_t run)
{
    static const char* const programs[] = {"gmouse", "eyes", "tmouse"};
    std::string              program = Pick(programs);
    Machine                  m = RandomMachine(program);
    std::vector<std::string> lines;
    for (int32_t i = RandomIn(1, 40); i > 0; i--) lines.push_back(RandomCommand(program, m));
    int    kind = (int)Random(4);  // 0, 1: valid; 2: a damaged line; 3: a bad variable
    size_t damaged = Random((uint32_t)lines.size());
    if (kind == 2) lines[damaged] = DamagedLine();
    std::string env = m.Env;
    std::string badVariable;
    if (kind == 3) {
        static const char* const bad[] = {"VPC_ADAPTER=vga2", "VPC_MOUSE=maybe", "VPC_BUTTONS=5", "VPC_TEXT=81x25",
                                          "VPC_HEAP=lots", "VPC_DISPLAY=paper", "VPC_ADAPTR=ega"};  // the last a name it does not read
        badVariable = Pick(bad);
        env += " " + badVariable;
    }
    std::string script;
    for (const std::string& l : lines) script += l + "\n";
    Outcome o = Run(bin, program, env, script);
    if (o.Code == 124 || o.Code == 137) return Fail(run, program, env, script, "the run did not end within its time");
    if (kind == 3) {
        std::string name = badVariable.substr(0, badVariable.find('='));
        if (o.Code != 2 || o.Err.find(name) == std::string::npos)
            return Fail(run, program, env, script, "expected exit code 2 naming " + name + ", got " + std::to_string(o.Code) + ": " + o.Err);
    } else if (kind == 2) {
        std::string line = "line " + std::to_string(damaged + 1) + ":";
        if (o.Code != 2 || o.Err.find(line) == std::string::npos)
            return Fail(run, program, env, script, "expected exit code 2 naming " + line + " got " + std::to_string(o.Code) + ": " + o.Err);
    } else if (o.Code == 3) {
        if (o.Err.find("the script ended") == std::string::npos || o.Err.find('\n') + 1 != o.Err.size())
            return Fail(run, program, env, script, "expected only the line saying the script ended, got: " + o.Err);
    } else if (o.Code != 0 || !o.Err.empty()) {
        return Fail(run, program, env, script, "expected exit code 0 or 3, got " + std::to_string(o.Code) + ": " + o.Err);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    uint32_t runs = argc > 1 ? (uint32_t)std::strtoul(argv[1], nullptr, 10) : 30;
    uint32_t seed = argc > 2 ? (uint32_t)std::strtoul(argv[2], nullptr, 10) : 1;
    if (runs == 0) {
        std::fprintf(stderr, "usage: run_fuzz [RUNS [SEED]]: RUNS must be a positive number\n");
        return 2;
    }
    char dir[] = "/tmp/run_fuzz_XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("run_fuzz: a scratch folder");
        return 1;
    }
    Dir = dir;
    RandomState = seed;
    bool ok = true;
    for (uint32_t run = 0; run < runs && ok; run++) ok = OneRun(PROGRAMS_BIN_DIR, run);
    std::system(("rm -rf '" + Dir + "'").c_str());
    if (!ok) return 1;
    std::printf("run_fuzz: %u runs, seed %u: all ended as they should\n", runs, seed);
    return 0;
}
