// file_clock_test.cpp - host files for the graphics driver files, and the
// BIOS clock in real time.
#include "platform/host/machine/vpc.h"
#include "platform/bios.h"
#include "platform/file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks host file reading and the BIOS tick count against the real folder and clock of the host.
// Both tests change state that the whole process shares, the current folder in one and VpcCfg in
// the other, and put it back at their end.
TEST(HostFile, ReadsFromTheCurrentFolder)
{
    char dir[] = "/tmp/vpc_file_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::string sub = std::string(dir) + "/BGI";
    ASSERT_EQ(0, mkdir(sub.c_str(), 0755));
    FILE* f = std::fopen((sub + "/EGAVGA.BGI").c_str(), "wb");
    std::fputs("driver bytes", f);
    std::fclose(f);
    char old[4096];
    ASSERT_NE(nullptr, getcwd(old, sizeof old));
    ASSERT_EQ(0, chdir(dir));

    // The backslash form must reach the same file, although the host separates folders with a
    // slash.
    for (const char* path : {"BGI/EGAVGA.BGI", "BGI\\EGAVGA.BGI"}) {
        SCOPED_TRACE(path);
        int16_t h = FileOpenRead(path);
        ASSERT_NE(FileNotOpen, h);
        char buffer[32];
        EXPECT_EQ(6, FileRead(h, buffer, 6));
        // The file holds 12 bytes, so asking for 20 after the first 6 gives the 6 that are left.
        EXPECT_EQ(6, FileRead(h, buffer + 6, 20)) << "the rest";
        EXPECT_EQ(0, FileRead(h, buffer, 20)) << "at the end";
        EXPECT_EQ("driver bytes", std::string(buffer, 12));
        FileClose(h);
    }
    EXPECT_EQ(FileNotOpen, FileOpenRead("BGI/CGA.BGI"));
    EXPECT_EQ(FileNotOpen, FileOpenRead(""));

    // Folders can be removed only when empty, so the file goes first, then BGI, then its parent.
    ASSERT_EQ(0, chdir(old));
    unlink((sub + "/EGAVGA.BGI").c_str());
    rmdir(sub.c_str());
    rmdir(dir);
}

uint32_t TickCount()
{
    return FarReadWord(BiosPtr(BiosTickLow)) | ((uint32_t)FarReadWord(BiosPtr(BiosTickHigh)) << 16);
}

TEST(BiosClock, StartsAtTheTimeOfDay)
{
    VpcConfig saved = VpcCfg;
    VpcCfg.Display = DisplayTerm;
    time_t    now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    // The timer ticks 1193182 / 65536 times a second, about 18.2, so noon (43200 seconds) is about
    // 786521 ticks.
    uint32_t expected = (uint32_t)((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1193182.0 / 65536.0);
    VpcBoot();
    uint32_t atBoot = TickCount();
    // Within two seconds of the time of day (the boot may cross a second).
    EXPECT_LE(atBoot > expected ? atBoot - expected : expected - atBoot, 37u)
        << "expected about " << expected << " ticks since midnight, got " << atBoot;
    // 200 ms is about 3.6 ticks, enough for the count to move at least once.
    usleep(200000);
    uint32_t later = TickCount();  // reading the tick word brings it up to date
    EXPECT_GE(later, atBoot + 1) << "expected the count to run, got " << atBoot << " then " << later;
    VpcCfg = saved;
    VpcBoot();
    EXPECT_EQ(1u, TickCount()) << "virtual time starts at 1";
}

}  // namespace
