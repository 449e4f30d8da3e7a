// graph_bench.cpp - speed of the span surface on the virtual PC: FloodFill
// against a memset of the bytes it paints, in the same run (the goal: at
// most 20 times the memset), for gmouse's real scene (its frame and fifty
// circles, a click on the background) and for the empty screen (one run a
// row), with a memset of each of the scene's runs as the floor of any fill
// that paints run by run; and PutImage of the 16x16 block the software
// cursor moves.
#include "graph_fixture.h"
#include "gmouse/screen.h"
#include "platform/random.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void StartVga()
{
    BootMachine();
    if (StartGraphics() != VGA) {
        std::fprintf(stderr, "graph_bench: graphics did not start (driver files in %s?)\n", GRAPH_DRIVER_DIR);
        std::exit(1);
    }
}

// gmouse's scene as the program draws it (the seed as at load), and the
// place of its left click on the background: as in the dos benchmark, the
// first pixel of the second row that is not a circle's.
void DrawGmouseScene(int16_t* x, int16_t* y)
{
    RandSeed = 0;
    DrawScene();
    *x = 1;
    *y = 1;
    while (*x < GetMaxX() && GetPixel(*x, *y) == GetMaxColor()) ++*x;
}

// What a fill at (x, y) paints: the pixels that change when it fills in
// another colour, as runs (row, first and last column).
struct Run {
    int16_t Y, X1, X2;
};
struct Painted {
    int64_t          Pixels = 0;
    std::vector<Run> Runs;
};
Painted PaintedBy(int16_t x, int16_t y, uint16_t border)
{
    std::vector<uint8_t> before(VpcScreen.Pixels, VpcScreen.Pixels + 640 * 480);
    SetFillStyle(SolidFill, 14);
    FloodFill(x, y, border);
    Painted painted;
    for (int16_t row = 0; row < 480; ++row) {
        for (int16_t col = 0; col < 640; ++col) {
            size_t at = (size_t)row * 640 + (size_t)col;
            if (before[at] == VpcScreen.Pixels[at]) continue;
            if (painted.Runs.empty() || painted.Runs.back().Y != row || painted.Runs.back().X2 != col - 1)
                painted.Runs.push_back({row, col, col});
            else
                painted.Runs.back().X2 = col;
            painted.Pixels++;
        }
    }
    return painted;
}

// The screen and the place of the click: gmouse's scene, or the empty screen.
Painted Start(bool scene, int16_t* x, int16_t* y, uint16_t* border)
{
    StartVga();
    *x = 320;
    *y = 240;
    *border = 15;
    if (scene) {
        DrawGmouseScene(x, y);
        *border = GetMaxColor();
    }
    return PaintedBy(*x, *y, *border);
}

// Each fill paints the same region again, in the other of two colours.
void FloodFillCase(benchmark::State& state, bool scene)
{
    int16_t  x, y;
    uint16_t border;
    Painted  painted = Start(scene, &x, &y, &border);
    uint16_t color = 1;
    for (auto _ : state) {
        SetFillStyle(SolidFill, color);
        FloodFill(x, y, border);
        color = (uint16_t)(3 - color);
        benchmark::DoNotOptimize(VpcScreen.Pixels[0]);
    }
    if (GraphResult() != grOk) state.SkipWithError("FloodFill failed");
    state.SetBytesProcessed((int64_t)state.iterations() * painted.Pixels);
    state.counters["pixels"] = (double)painted.Pixels;
    state.counters["runs"] = (double)painted.Runs.size();
    CloseGraph();
}

// One memset of as many bytes as the fill paints.
void MemsetCase(benchmark::State& state, bool scene)
{
    int16_t  x, y;
    uint16_t border;
    size_t   bytes = (size_t)Start(scene, &x, &y, &border).Pixels;
    uint8_t  color = 1;
    for (auto _ : state) {
        std::memset(VpcScreen.Pixels, color, bytes);
        color = (uint8_t)(3 - color);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
    CloseGraph();
}

// The floor of any fill that paints run by run: one memset for each run of
// the region, found beforehand.
void MemsetRunsCase(benchmark::State& state, bool scene)
{
    int16_t  x, y;
    uint16_t border;
    Painted  painted = Start(scene, &x, &y, &border);
    uint8_t  color = 1;
    for (auto _ : state) {
        for (const Run& run : painted.Runs)
            std::memset(VpcScreen.Pixels + (size_t)run.Y * 640 + (size_t)run.X1, color, (size_t)(run.X2 - run.X1 + 1));
        color = (uint8_t)(3 - color);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * painted.Pixels);
    CloseGraph();
}

void FloodFillGmouseScene(benchmark::State& state) { FloodFillCase(state, true); }
void MemsetGmouseScene(benchmark::State& state) { MemsetCase(state, true); }
void MemsetGmouseSceneRuns(benchmark::State& state) { MemsetRunsCase(state, true); }
void FloodFillEmptyScreen(benchmark::State& state) { FloodFillCase(state, false); }
void MemsetEmptyScreen(benchmark::State& state) { MemsetCase(state, false); }
BENCHMARK(FloodFillGmouseScene);
BENCHMARK(MemsetGmouseScene);
BENCHMARK(MemsetGmouseSceneRuns);
BENCHMARK(FloodFillEmptyScreen);
BENCHMARK(MemsetEmptyScreen);

// One raster operation of a 16x16 image, as the software cursor draws it.
void PutImageBlock(benchmark::State& state)
{
    StartVga();
    const uint16_t       op = (uint16_t)state.range(0);
    std::vector<uint8_t> image(ImageSize(0, 0, 15, 15));
    GetImage(0, 0, 15, 15, image.data());
    int16_t x = 100;
    for (auto _ : state) {
        PutImage(x, 200, image.data(), op);
        x = (int16_t)(x == 400 ? 100 : x + 1);
    }
    CloseGraph();
}
BENCHMARK(PutImageBlock)->Arg(CopyPut)->Arg(AndPut)->Arg(OrPut)->ArgName("op");

// The software cursor's whole move: restore the old place, save the new one, AND the mask, OR the cursor.
void CursorMove(benchmark::State& state)
{
    StartVga();
    std::vector<uint8_t> back(ImageSize(0, 0, 15, 15)), mask(back.size()), cursor(back.size());
    GetImage(0, 0, 15, 15, mask.data());
    GetImage(16, 0, 31, 15, cursor.data());
    int16_t x = 100;
    for (auto _ : state) {
        PutImage(x, 200, back.data(), CopyPut);
        x = (int16_t)(x == 400 ? 100 : x + 1);
        GetImage(x, 200, (int16_t)(x + 15), 215, back.data());
        PutImage(x, 200, mask.data(), AndPut);
        PutImage(x, 200, cursor.data(), OrPut);
    }
    CloseGraph();
}
BENCHMARK(CursorMove);

}  // namespace

BENCHMARK_MAIN();
