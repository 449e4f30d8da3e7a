// snap_script.cpp - SNAP.LOG to the virtual PC's replay of the same run.
// Usage: snap_script LOG DIR
// Writes DIR/host.script (its snapshots DIR/hostK.png), DIR/snap-ticks.txt
// ("k tick": the virtual PC's tick word at snapshot k), DIR/snap-positions.txt
// ("k x y": the pointer there) and prints the program's exit code. Exit code
// 2 and a message naming the line when the log cannot be read.
#include "snap_log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

static bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "snap_script: cannot write %s\n", path.c_str());
    return (bool)out;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: snap_script LOG DIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "snap_script: cannot read %s\n", argv[1]);
        return 2;
    }
    std::stringstream log;
    log << in.rdbuf();
    std::string dir = argv[2], error;
    SnapReplay  replay;
    if (!ReplayOfSnapLog(log.str(), dir, &replay, &error)) {
        std::fprintf(stderr, "snap_script: %s\n", error.c_str());
        return 2;
    }
    if (!WriteFile(dir + "/host.script", replay.Script) || !WriteFile(dir + "/snap-ticks.txt", replay.SnapTicks) ||
        !WriteFile(dir + "/snap-positions.txt", replay.Positions))
        return 2;
    std::printf("%d\n", replay.ExitCode);
    return 0;
}
