// runtime_test.cpp - start-up and every way out through the exit chain, seen
// from outside: the probe's two units report their exit procedures in order.
#include "run_probe.h"

#include <gtest/gtest.h>

namespace {

struct EndCase {
    const char* End;   // PROBE_END
    int         Code;  // exit code
    const char* Out;   // standard output, whole
    const char* Err;   // standard error, whole
};

TEST(ExitChain, EveryExitRunsLastUnitFirst)
{
    // clang-format off
    const EndCase cases[] = {
        { "normal",          0,   "body\nexit B\nexit A\n",                "" },
        { "halt",            7,   "body\nexit B\nexit A\n",                "" },
        { "heap",            203, "body\nexit B\nexit A\n",                "Runtime error 203\n" },
        { "fpe",             200, "body\nexit B\nexit A\n",                "Runtime error 200\n" },
        { "segv",            216, "body\nexit B\nexit A\n",                "Runtime error 216\n" },
        { "sigterm",         143, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigint",          130, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sighup",          129, "body\nsignal noted\nexit B\nexit A\n",  "" },
        // Every other signal whose default ends the process, the same way.
        { "sigquit",         131, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigusr1",         138, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigusr2",         140, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigpipe",         141, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigalrm",         142, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigstkflt",       144, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigxcpu",         152, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigvtalrm",       154, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigprof",         155, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigio",           157, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigpwr",          158, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigrtmin",        162, "body\nsignal noted\nexit B\nexit A\n",  "" },
        { "sigrtmax",        192, "body\nsignal noted\nexit B\nexit A\n",  "" },
        // SIGXFSZ is ignored: a write past the file-size limit fails instead.
        { "sigxfsz",         0,   "body\nsignal ignored\nexit B\nexit A\n", "" },
        { "sigterm-reading", 143, "body\nexit B\nexit A\n",                "" },
        { "halt-in-exit",    9,   "body\nexit B\nexit A\n",                "" },
        // More signals: the first one's code; those while the chain runs wait for it.
        { "sigterm-twice",       143, "body\nsignals noted\nexit B\nexit A\n", "" },
        { "sigint-then-sigterm", 130, "body\nsignals noted\nexit B\nexit A\n", "" },
        { "signal-in-exit",      129, "body\nexit B\nexit B went on\nexit A\n", "" },
    };
    // clang-format on
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.End);
        ProbeRun run = RunProbe({"PROBE_ACT=chain", std::string("PROBE_END=") + c.End}, "passes 100\n");
        EXPECT_EQ(c.Code, run.ExitCode) << "expected exit code " << c.Code << ", got " << run.ExitCode;
        EXPECT_EQ(c.Out, run.Out);
        EXPECT_EQ(c.Err, run.Err);
    }
}

TEST(ExitChain, RunErrorMessageComesLast)
{
    // Apart, the message is on standard error only; in one stream (2>&1) it
    // must follow the exit procedures' lines.
    ProbeRun run = RunProbe({"PROBE_ACT=chain", "PROBE_END=heap"}, "passes 1\n");
    ASSERT_EQ(203, run.ExitCode);
    // stdout is flushed by each exit procedure; the message is written after the
    // chain ends, so it cannot appear in stdout, and it appears exactly once.
    EXPECT_EQ(std::string::npos, run.Out.find("Runtime error"));
    EXPECT_EQ("Runtime error 203\n", run.Err);

    ProbeRun merged = RunProbe({"PROBE_ACT=chain", "PROBE_END=heap"}, "passes 1\n", true);
    ASSERT_EQ(203, merged.ExitCode);
    EXPECT_EQ("body\nexit B\nexit A\nRuntime error 203\n", merged.Out)
        << "expected the message after the chain's lines in one stream";
}

}  // namespace
