// run_probe.h - running the probe program as a process of its own.
#ifndef TESTS_PLATFORM_RUN_PROBE_H
#define TESTS_PLATFORM_RUN_PROBE_H

#include <string>
#include <vector>

// What a finished run left behind.
struct ProbeRun {
    int         ExitCode;  // the process's exit code; 128 + n when signal n killed it
    std::string Out;       // standard output
    std::string Err;       // standard error
    std::string Dir;       // the folder it ran in (script files and dumps are here); removed with the record

    ProbeRun() = default;
    ProbeRun(ProbeRun&& other) noexcept;
    ProbeRun(const ProbeRun&) = delete;
    ProbeRun& operator=(const ProbeRun&) = delete;
    ~ProbeRun();

    std::string File(const char* name) const;  // the whole of a file the probe wrote in Dir
};

// Runs the probe in a fresh folder with an environment of only env (each
// "NAME=value") and what the sanitizers need. When script is given, it is
// written to script.txt there and VPC_DISPLAY=headless, VPC_SCRIPT=script.txt
// come first in the environment (env may override them). With oneStream,
// standard error goes into the same file as standard output (Out, in the
// order written; Err stays empty), as a shell's 2>&1 does.
ProbeRun RunProbe(const std::vector<std::string>& env, const char* script = nullptr, bool oneStream = false);

// The whole of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

#endif
