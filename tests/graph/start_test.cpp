// start_test.cpp - InitGraph on every adapter, CloseGraph, driver files,
// GraphResult, the exit procedure and the stop when graphics is not started.
//
// Index
//   [SECTION] Helpers
//   [SECTION] Adapters
//   [SECTION] Explicit drivers
//   [SECTION] Driver files
//   [SECTION] Errors and the stop
#include "graph_fixture.h"
#include "graph/driver_file.h"

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/runtime.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// [SECTION] Helpers
struct ChildResult {
    int         ExitCode;  // -1 when the child did not exit normally
    std::string Output;    // what it wrote to standard output
};

// Runs body in a child process and collects its exit code and output.
ChildResult RunChild(const std::function<void()>& body)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {-1, "pipe failed"};
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], 1);
        body();
        std::fflush(stdout);
        _exit(99);  // the body was to end the process itself
    }
    close(pipeFds[1]);
    std::string out;
    char        buffer[256];
    ssize_t     got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, (size_t)got);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

uint8_t BiosMode() { return FarReadByte(BiosPtr(BiosVideoMode)); }

std::vector<uint8_t> ReadDriver(const char* name)
{
    std::ifstream in(std::string(GRAPH_DRIVER_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder of its own for each test, holding at most a VGA.BGD it is given.
class DriverFolder {
  public:
    DriverFolder()
    {
        char pattern[] = "/tmp/graph_test_XXXXXX";
        Path = mkdtemp(pattern);
    }
    ~DriverFolder()
    {
        std::remove((Path + "/VGA.BGD").c_str());
        rmdir(Path.c_str());
    }
    void Write(const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(Path + "/VGA.BGD", std::ios::binary);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    std::string Path;
};

// [SECTION] Adapters
struct AdapterCase {
    const char* Name;
    uint8_t     Adapter;   // VPC_ADAPTER, also the BGI driver number InitGraph answers
    uint8_t     TextMode;  // the text mode the machine boots in
    int16_t     Mode;
    uint8_t     BiosMode;  // the BIOS mode byte in graphics
    bool        Hercules;
    int16_t     MaxX, MaxY;
    uint16_t    MaxColor;
    uint16_t    AspectX;  // round circles on a 4:3 screen
};

// clang-format off
const AdapterCase AdapterCases[] = {
    // name      adapter   text mode        bios  herc   maxx maxy col aspect
    { "vga",     VGA,      3,   VGAHi,      0x12, false, 639, 479, 15, 10000 },
    { "ega",     EGA,      3,   EGAHi,      0x10, false, 639, 349, 15, 7292 },
    { "ega64",   EGA64,    3,   EGA64Hi,    0x10, false, 639, 349, 3,  7292 },
    { "egamono", EGAMono,  7,   EGAMonoHi,  0x0F, false, 639, 349, 1,  7292 },
    { "cga",     CGA,      3,   CGAHi,      0x06, false, 639, 199, 1,  4167 },
    { "herc",    HercMono, 7,   HercMonoHi, 0x07, true,  719, 347, 1,  6444 },
};
// clang-format on

class Adapter : public ::testing::TestWithParam<AdapterCase> {
  protected:
    void TearDown() override
    {
        CloseGraph();
        ExitProc = nullptr;
    }
};

TEST_P(Adapter, HighestModeThenBack)
{
    const AdapterCase& c = GetParam();
    BootMachine(c.Adapter, c.TextMode);
    int16_t driver = Detect, mode = 0;
    InitGraph(&driver, &mode, GRAPH_DRIVER_DIR);
    ASSERT_EQ(grOk, GraphResult());
    EXPECT_EQ(c.Adapter, driver);
    EXPECT_EQ(c.Mode, mode);
    EXPECT_EQ(c.BiosMode, BiosMode()) << "BIOS mode byte in graphics";
    EXPECT_TRUE(VpcScreen.Graphics);
    EXPECT_EQ(c.Hercules, VpcScreen.Hercules);
    EXPECT_EQ(c.MaxX, GetMaxX());
    EXPECT_EQ(c.MaxY, GetMaxY());
    EXPECT_EQ(c.MaxColor, GetMaxColor());
    EXPECT_EQ(c.MaxX + 1, VpcScreen.Width);
    EXPECT_EQ(c.MaxY + 1, VpcScreen.Height);
    uint16_t xasp = 0, yasp = 0;
    GetAspectRatio(&xasp, &yasp);
    EXPECT_EQ(c.AspectX, xasp);
    EXPECT_EQ(10000, yasp);

    // Colour numbers keep only the adapter's bits, as the hardware does.
    PutPixel(5, 5, 0x1F7);
    EXPECT_EQ(0x1F7 & c.MaxColor, GetPixel(5, 5));
    EXPECT_EQ(0x1F7 & c.MaxColor, VpcScreen.Pixels[5 * VpcScreen.Width + 5]);
    // The drawing colour starts as the largest colour; white on two-colour screens.
    EXPECT_EQ(c.MaxColor, GetColor());
    // The adapters' standard colours: white on two-colour screens, brown as 6.
    if (c.MaxColor == 1) {
        EXPECT_EQ(0xFFFFFFu, VpcScreen.Palette[1]);
    } else {
        EXPECT_EQ(0x0000AAu, VpcScreen.Palette[1]);
        EXPECT_EQ(0xAA5500u, VpcScreen.Palette[6]);
    }

    CloseGraph();
    EXPECT_EQ(c.TextMode, BiosMode()) << "BIOS mode byte after CloseGraph";
    EXPECT_FALSE(VpcScreen.Graphics);
    EXPECT_FALSE(VpcScreen.Hercules);
}

INSTANTIATE_TEST_SUITE_P(, Adapter, ::testing::ValuesIn(AdapterCases),
                         [](const ::testing::TestParamInfo<AdapterCase>& info) { return std::string(info.param.Name); });

// A circle's height on a 4:3 screen is its width: its rows follow the aspect ratio.
TEST(Aspect, FewerRowsMakeFlatterCircles)
{
    BootMachine(AdapterCga, 3);
    ASSERT_EQ(CGA, StartGraphics());
    Circle(100, 100, 48);  // y radius 48 * 4167 / 10000 = 20
    EXPECT_EQ(1, GetPixel(100, 80));
    EXPECT_EQ(1, GetPixel(100, 120));
    EXPECT_EQ(0, GetPixel(100, 79));
    EXPECT_EQ(1, GetPixel(52, 100));
    EXPECT_EQ(1, GetPixel(148, 100));
    CloseGraph();
}

TEST(CloseGraph, BringsBackTheTextRows)
{
    for (uint8_t rows : {25, 43, 50}) {
        BootMachine(AdapterVga, 3, rows);
        ASSERT_EQ(rows - 1, FarReadByte(BiosPtr(BiosRowsMinusOne)));
        ASSERT_EQ(VGA, StartGraphics());
        CloseGraph();
        EXPECT_EQ(3, BiosMode());
        EXPECT_EQ(rows - 1, FarReadByte(BiosPtr(BiosRowsMinusOne))) << "rows " << (int)rows;
    }
}

TEST(CloseGraph, ReturnsToTheFirstTextMode)
{
    BootMachine(AdapterVga, 1);
    ASSERT_EQ(VGA, StartGraphics());
    ASSERT_EQ(VGA, StartGraphics());
    CloseGraph();
    EXPECT_EQ(1, BiosMode());
    CloseGraph();  // a second close does nothing
    EXPECT_EQ(1, BiosMode());
}

// [SECTION] Explicit drivers
TEST(InitGraph, OnlyInstalledDriverAndMode)
{
    struct {
        int16_t Driver, Mode, Result;
    } cases[] = {
        {VGA, VGAHi, grOk},
        {VGA, 0, grInvalidMode},
        {EGA, EGAHi, grNotDetected},
        {42, 0, grNotDetected},
    };
    for (auto& c : cases) {
        BootMachine();
        int16_t driver = c.Driver, mode = c.Mode;
        InitGraph(&driver, &mode, GRAPH_DRIVER_DIR);
        EXPECT_EQ(c.Result, GraphResult()) << "driver " << c.Driver << " mode " << c.Mode;
        EXPECT_EQ(c.Result == grOk ? c.Driver : c.Result, driver);
        EXPECT_EQ(c.Result == grOk, VpcScreen.Graphics);
        CloseGraph();
    }
}

// [SECTION] Driver files
TEST(DriverFile, MissingSaysFileNotFound)
{
    BootMachine();
    DriverFolder empty;
    int16_t      driver = Detect, mode = 0;
    InitGraph(&driver, &mode, empty.Path.c_str());
    EXPECT_EQ(grFileNotFound, driver);
    EXPECT_EQ(grFileNotFound, GraphResult());
    EXPECT_EQ(grOk, GraphResult()) << "GraphResult resets the error";
    EXPECT_EQ("Device driver file not found (" + empty.Path + "/VGA.BGD)", GraphErrorMsg(grFileNotFound))
        << "the text names the file tried";
    EXPECT_FALSE(VpcScreen.Graphics);
    EXPECT_EQ(3, BiosMode());
}

TEST(DriverFile, FolderMayEndInASeparator)
{
    for (const char* tail : {"", "/", "\\"}) {
        BootMachine();
        std::string path = std::string(GRAPH_DRIVER_DIR) + tail;
        EXPECT_EQ(VGA, StartGraphics(path.c_str())) << "path " << path;
        CloseGraph();
    }
}

TEST(DriverFile, EmptyPathIsTheCurrentDir)
{
    BootMachine();
    char here[1024];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    ASSERT_EQ(0, chdir(GRAPH_DRIVER_DIR));
    int16_t driver = StartGraphics("");
    ASSERT_EQ(0, chdir(here));
    EXPECT_EQ(VGA, driver);
}

TEST(DriverFile, DamagedFilesAreInvalid)
{
    const std::vector<uint8_t> good = ReadDriver("VGA.BGD");
    ASSERT_EQ(2120u, good.size());
    struct Damage {
        const char*                                What;
        std::function<void(std::vector<uint8_t>&)> Apply;
    } damages[] = {
        {"bad magic", [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
        {"another adapter's", [](std::vector<uint8_t>& f) { f[5] = EGA; }},
        {"length field", [](std::vector<uint8_t>& f) { f[6]++; }},
        {"cut short", [](std::vector<uint8_t>& f) { f.resize(f.size() - 1); }},
        {"longer", [](std::vector<uint8_t>& f) { f.push_back(0); }},
        {"only a header", [](std::vector<uint8_t>& f) { f.resize(12); }},
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }},
        {"checksum field", [](std::vector<uint8_t>& f) { f[8] ^= 1; }},
        {"a font byte", [](std::vector<uint8_t>& f) { f[2000] ^= 0x10; }},
        // Outside the checksum, and checksummed but meaningless.
        {"reserved word", [](std::vector<uint8_t>& f) { f[10] = 1; }},
        {"reserved high byte", [](std::vector<uint8_t>& f) { f[11] = 0x80; }},
        {"an unknown flag bit", [](std::vector<uint8_t>& f) {
             f[14] |= 0x02;
             uint16_t sum = DriverChecksum(f.data() + 12, (uint16_t)(f.size() - 12));
             f[8] = (uint8_t)sum;
             f[9] = (uint8_t)(sum >> 8);
         }},
        {"two bytes swapped", [](std::vector<uint8_t>& f) {
             size_t i = 1000;
             while (f[i] == f[i + 1]) i++;
             std::swap(f[i], f[i + 1]);
         }},
    };
    for (auto& d : damages) {
        BootMachine();
        std::vector<uint8_t> bad = good;
        d.Apply(bad);
        DriverFolder folder;
        folder.Write(bad);
        int16_t driver = StartGraphics(folder.Path.c_str());
        EXPECT_EQ(grInvalidDriver, driver) << d.What;
        EXPECT_EQ(grInvalidDriver, GraphResult()) << d.What;
        EXPECT_EQ("Invalid device driver file (" + folder.Path + "/VGA.BGD)", GraphErrorMsg(grInvalidDriver))
            << d.What;
        EXPECT_FALSE(VpcScreen.Graphics) << d.What;
        EXPECT_EQ(3, BiosMode()) << d.What;
    }
    // The good file from the same kind of folder starts.
    BootMachine();
    DriverFolder folder;
    folder.Write(good);
    EXPECT_EQ(VGA, StartGraphics(folder.Path.c_str()));
    EXPECT_STREQ("Invalid device driver file", GraphErrorMsg(grInvalidDriver)) << "a load that worked names no file";
    CloseGraph();
}

// A FIFO (or anything but a regular file) in the driver file's place would
// block InitGraph for ever: it is no driver file. Run in a child that an
// alarm ends if it hangs.
TEST(DriverFile, AFifoInItsPlaceIsNoFile)
{
    DriverFolder folder;
    ASSERT_EQ(0, mkfifo((folder.Path + "/VGA.BGD").c_str(), 0600));
    ChildResult child = RunChild([&] {
        alarm(10);
        BootMachine();
        int16_t driver = StartGraphics(folder.Path.c_str());
        std::printf("%d", driver);
        std::fflush(stdout);
        _exit(0);
    });
    EXPECT_EQ(0, child.ExitCode) << "expected InitGraph to return, the child ended with " << child.ExitCode;
    EXPECT_EQ(std::to_string(grFileNotFound), child.Output) << "expected grFileNotFound";
}

// [SECTION] Errors and the stop
TEST(GraphResult, LastErrorOnceAndItsText)
{
    BootMachine();
    ASSERT_EQ(VGA, StartGraphics());
    EXPECT_EQ(grOk, GraphResult());
    SetFillStyle(UserFill, 1);  // no user pattern can be given
    SetFillStyle(99, 1);
    EXPECT_EQ(grError, GraphResult());
    EXPECT_EQ(grOk, GraphResult());
    EXPECT_STREQ("Device driver file not found", GraphErrorMsg(grFileNotFound));
    EXPECT_STREQ("Out of memory in flood fill", GraphErrorMsg(grNoFloodMem));
    EXPECT_STREQ("No error", GraphErrorMsg(grOk));
    CloseGraph();
}

// A unit that starts after the graphics library, so its exit procedure runs first.
ExitProcType SavedForUnit;
void         UnitDone()
{
    ExitProc = SavedForUnit;
    std::printf("unit done\n");
}

TEST(Stop, DrawingBeforeInitGraphExits1)
{
    ChildResult r = RunChild([] {
        BootMachine();
        SavedForUnit = ExitProc;
        ExitProc = UnitDone;
        SetColor(4);
        std::printf("went on\n");
    });
    EXPECT_EQ(1, r.ExitCode);
    EXPECT_EQ("BGI Error: Graphics not initialized (use InitGraph)\nunit done\n", r.Output);
}

TEST(Stop, EveryCallStopsAfterAFailedStart)
{
    const std::function<void()> calls[] = {
        [] { GetMaxX(); },
        [] { GetMaxY(); },
        [] { GetMaxColor(); },
        [] { uint16_t a, b; GetAspectRatio(&a, &b); },
        [] { SetColor(1); },
        [] { SetFillStyle(1, 1); },
        [] { Rectangle(0, 0, 1, 1); },
        [] { Circle(5, 5, 2); },
        [] { Bar(0, 0, 1, 1); },
        [] { FloodFill(1, 1, 1); },
        [] { FillEllipse(5, 5, 2, 2); },
        [] { OutText("x"); },
        [] { OutTextXY(0, 0, "x"); },
        [] { TextWidth("x"); },
        [] { TextHeight("x"); },
        [] { ImageSize(0, 0, 1, 1); },
        [] { uint8_t b[8]; GetImage(0, 0, 1, 1, b); },
        [] { uint8_t b[8] = {}; PutImage(0, 0, b, CopyPut); },
        [] { PutPixel(0, 0, 1); },
        [] { GetPixel(0, 0); },
        [] { Line(0, 0, 1, 1); },
        [] { Ellipse(5, 5, 1, 2); },
        [] { MoveTo(1, 1); },
        [] { GetX(); },
    };
    int index = 0;
    for (const auto& call : calls) {
        ChildResult r = RunChild([&call] {
            BootMachine();
            DriverFolder empty;
            StartGraphics(empty.Path.c_str());
            GraphResult();
            CloseGraph();  // harmless without graphics
            call();
        });
        EXPECT_EQ(1, r.ExitCode) << "call " << index;
        EXPECT_EQ("BGI Error: Graphics not initialized (use InitGraph)\n", r.Output) << "call " << index;
        index++;
    }
}

void ReportScreen()
{
    std::printf("mode %u graphics %d\n", (unsigned)BiosMode(), VpcScreen.Graphics ? 1 : 0);
}

TEST(Stop, ExitProcedureClosesGraphics)
{
    ChildResult r = RunChild([] {
        BootMachine();
        ExitProc = ReportScreen;  // a unit before the graphics library: its procedure runs after
        GraphUnitInit();
        StartGraphics();
        Halt(0);
    });
    EXPECT_EQ(0, r.ExitCode);
    EXPECT_EQ("mode 3 graphics 0\n", r.Output);
}

}  // namespace
