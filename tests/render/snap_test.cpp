// snap_test.cpp - the script command snap, end to end: a program runs
// headless under a script, which moves the pointer and snaps the screen;
// the PNG shows the driver's cursor where the pointer is.
#include "platform/host/machine/mouse_driver.h"
#include "platform/video.h"
#include "tests/platform/run_probe.h"
#include "png_read.h"

#include <gtest/gtest.h>

namespace {

enum : uint32_t { Black = 0x000000,
                  LightGray = 0xAAAAAA,
                  White = 0xFFFFFF };

PngPicture Snap(const ProbeRun& run, const char* name)
{
    PngPicture  picture;
    std::string error;
    EXPECT_TRUE(ReadPng(run.Dir + "/" + name, &picture, &error)) << error << "\nprobe stderr: " << run.Err;
    return picture;
}

// Whether every pixel of a text cell (8x16) has the one colour.
bool CellIs(const PngPicture& p, int column, int row, uint32_t color)
{
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 8; x++)
            if (p.At(column * 8 + x, row * 16 + y) != color) return false;
    return true;
}

// The default text cursor (AND 77FFh, XOR 7700h) turns the blank 0720h
// under the pointer into 7020h: a light grey cell; it follows the pointer.
TEST(Snap, TextShowsTheDriversCursor)
{
    ProbeRun run = RunProbe({"RENDER_PROBE=text"},
                            "mouse 80 32\n"
                            "snap first.png\n"
                            "mouse 200 100\n"
                            "snap second.png\n"
                            "key q\n");
    ASSERT_EQ(run.ExitCode, 0) << "stderr: " << run.Err;
    PngPicture first = Snap(run, "first.png"), second = Snap(run, "second.png");
    ASSERT_EQ(first.Width, 640);
    ASSERT_EQ(first.Height, 400);
    EXPECT_TRUE(CellIs(first, 10, 4, LightGray)) << "expected the cursor on cell 10,4 of the first snap";
    EXPECT_TRUE(CellIs(first, 9, 4, Black)) << "expected a black cell left of the cursor";
    EXPECT_TRUE(CellIs(first, 25, 12, Black)) << "expected no cursor on cell 25,12 yet";
    EXPECT_TRUE(CellIs(second, 25, 12, LightGray)) << "expected the cursor on cell 25,12 of the second snap";
    EXPECT_TRUE(CellIs(second, 10, 4, Black)) << "expected the old cell restored";
    EXPECT_FALSE(CellIs(first, 0, 0, Black)) << "expected the program's text in the first cell";
}

// On the black mode 12h screen the default graphics cursor shows white
// exactly where its cursor mask has bits, the hot spot on the pointer,
// cut off at the right and bottom edges.
TEST(Snap, GraphicsShowsTheDriversCursor)
{
    // The driver's default shape, from the driver of this process.
    VpcCfg = VpcDefaultConfig;
    VpcCfg.HeapSize = 32768;
    VpcBoot();
    SetVideoMode(0x12);
    MouseRegs reset = {0, 0, 0, 0, 0, 0};
    CallMouseDriver(&reset, nullptr);
    VpcDriverCursor shape;
    VpcDriverCursorState(&shape);

    ProbeRun run = RunProbe({"RENDER_PROBE=graphics"},
                            "mouse 100 50\n"
                            "snap middle.png\n"
                            "mouse 635 477\n"
                            "snap corner.png\n"
                            "key q\n");
    ASSERT_EQ(run.ExitCode, 0) << "stderr: " << run.Err;
    struct {
        const char* File;
        int         X, Y;
    } snaps[] = {{"middle.png", 100, 50}, {"corner.png", 635, 477}};
    for (auto s : snaps) {
        SCOPED_TRACE(s.File);
        PngPicture p = Snap(run, s.File);
        ASSERT_EQ(p.Width, 640);
        ASSERT_EQ(p.Height, 480);
        int left = s.X - shape.HotX, top = s.Y - shape.HotY, white = 0, expected = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                int      r = y - top, b = x - left;
                bool     inBlock = r >= 0 && r < 16 && b >= 0 && b < 16;
                bool     set = inBlock && (shape.CursorMask[r] & (0x8000 >> b));
                uint32_t want = set ? White : Black;
                if (set) expected++;
                if (p.At(x, y) == White) white++;
                ASSERT_EQ(p.At(x, y), want) << "pixel " << x << "," << y << ": expected " << std::hex << want
                                            << ", got " << p.At(x, y);
            }
        EXPECT_GT(expected, 0) << "expected some of the cursor on the screen";
        EXPECT_EQ(white, expected);
    }
}

}  // namespace
