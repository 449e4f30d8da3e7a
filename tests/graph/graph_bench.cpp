// graph_bench.cpp - speed of the span surface on the virtual PC: FloodFill
// of the whole 640x480 screen against a memset of the framebuffer in the
// same run (the goal: at most 20 times the memset), and PutImage of the
// 16x16 block the software cursor moves.
#include "graph_fixture.h"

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

// The screen is one region; each fill paints all of it in a new colour.
void FloodFillWholeScreen(benchmark::State& state)
{
    StartVga();
    uint16_t color = 1;
    for (auto _ : state) {
        SetFillStyle(SolidFill, color);
        FloodFill(320, 240, 15);
        color = (uint16_t)(color % 14 + 1);
        benchmark::DoNotOptimize(VpcScreen.Pixels[0]);
    }
    if (GraphResult() != grOk) state.SkipWithError("FloodFill failed");
    state.SetBytesProcessed((int64_t)state.iterations() * 640 * 480);
    CloseGraph();
}
BENCHMARK(FloodFillWholeScreen);

void MemsetFramebuffer(benchmark::State& state)
{
    StartVga();
    uint8_t color = 1;
    for (auto _ : state) {
        std::memset(VpcScreen.Pixels, color, 640 * 480);
        color = (uint8_t)(color % 14 + 1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * 640 * 480);
    CloseGraph();
}
BENCHMARK(MemsetFramebuffer);

// One raster operation of a 16x16 image, as the software cursor draws it.
void PutImageBlock(benchmark::State& state)
{
    StartVga();
    const uint16_t op = (uint16_t)state.range(0);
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

// The software cursor's whole move: save the background, AND the mask, OR the cursor.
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
