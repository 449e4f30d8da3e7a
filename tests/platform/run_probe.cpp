// run_probe.cpp - runs the probe with its own environment and collects what it wrote.
#include "run_probe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Each run gets a temporary folder that is the child's working directory and holds its script and
// captured output. RunProbe fills it, forks, waits for the child to end and only then reads the
// output back. The returned ProbeRun owns the folder and deletes it when destroyed, so File works
// only while that record lives.
std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

ProbeRun::ProbeRun(ProbeRun&& other) noexcept
    : ExitCode(other.ExitCode), Out(std::move(other.Out)), Err(std::move(other.Err)), Dir(std::move(other.Dir))
{
    // A moved-from string may keep its text; left set, both destructors would remove the same
    // folder.
    other.Dir.clear();
}

ProbeRun::~ProbeRun()
{
    if (Dir.empty()) return;
    if (DIR* d = opendir(Dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) unlink((Dir + "/" + e->d_name).c_str());
        closedir(d);
    }
    // rmdir takes only an empty folder, hence the unlinking first.
    rmdir(Dir.c_str());
}

std::string ProbeRun::File(const char* name) const { return ReadWholeFile(Dir + "/" + name); }

ProbeRun RunProbe(const std::vector<std::string>& env, const char* script, bool oneStream)
{
    ProbeRun run;
    char     dir[] = "/tmp/vpc_probe_XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    run.Dir = dir;

    std::vector<std::string> vars;
    if (script) {
        FILE* f = std::fopen((run.Dir + "/script.txt").c_str(), "wb");
        std::fputs(script, f);
        std::fclose(f);
        vars.push_back("VPC_DISPLAY=headless");
        vars.push_back("VPC_SCRIPT=script.txt");
    }
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(keep)) vars.push_back(std::string(keep) + "=" + v);
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char*> envp;
    // These pointers lead into the strings of vars, so vars must not change from here until
    // execve.
    for (std::string& v : vars) envp.push_back(&v[0]);
    envp.push_back(nullptr);

    std::string outPath = run.Dir + "/stdout.txt", errPath = run.Dir + "/stderr.txt";
    pid_t       pid = fork();
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Sharing one descriptor shares one file offset, so the two streams append in turn instead
        // of overwriting each other.
        int err = oneStream ? out : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(run.Dir.c_str()) != 0) _exit(126);
        alarm(30);  // a hung probe ends at its next pass by SIGALRM (142), which survives exec
        char* argv[] = {(char*)PROBE_PATH, nullptr};
        execve(PROBE_PATH, argv, envp.data());
        // _exit skips the exit handlers and stdio buffers copied from the test process by fork.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by signal 9, for example, gives 137.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.Out = ReadWholeFile(outPath);
    run.Err = ReadWholeFile(errPath);
    return run;
}
