// floodfill.cpp - FloodFill: the region around a point, bounded by a colour.
//
// A scanline fill over fixed buffers. The region is made of runs: maximal
// pieces of a row without a border pixel. Here the fill is set up and its
// first seeds laid down; the surface works them off (FillSeeds in
// graph/surface.h: the host's loop in C++ over its framebuffer, the dos
// adapters' in assembler over video memory), the same way on both: filling a
// run paints it in the fill style and queues the rows above and below it as
// seeds (a row, a range of columns, and the direction the fill came from; as
// usual, only the parts of the row it came from that stick out past the
// parent run go back that way).
//
// A fill in a pattern, or in a colour that is not the border's, leaves the
// pixels of a filled run non-border, so a filled run looks like an unfilled
// one. The fill therefore records each run it has filled by its row and its
// first column (runs never overlap, so the first column names a run), and
// skips a recorded run when a seed reaches it again. When the fill colour
// turns a run into border pixels (gmouse fills in the border colour), the
// run stops being part of the region by itself and nothing is recorded:
// RecordRows says which pattern rows record.
//
// When either buffer is full the fill stops where it is and GraphResult
// gives grNoFloodMem.
#include "graph/graph.h"
#include "graph/state.h"

#include <string.h>

// gmouse's screen of fifty circles, filled around them in a colour other
// than the border's, records about 2000 runs and keeps at most 25 seeds.
enum {
    FloodRunMax = 2560,  // runs the fill can record (4 bytes each)
    FloodSeedMax = 192,  // seeds waiting to be scanned (8 bytes each)
    NoRun = -1           // end of a row's list of runs
};

struct FloodBuffers {
    int16_t   RowHead[GraphMaxHeight];  // per row: first recorded run, or NoRun
    FloodRun  Runs[FloodRunMax];
    FloodSeed Seeds[FloodSeedMax];
};
static FloodBuffers Flood;
static FloodWork    Work = {Flood.Seeds, Flood.Runs, Flood.RowHead, 0, FloodSeedMax, 0, FloodRunMax, nullptr, 0, 0, 0, false};

// True when a row filled with this pattern byte is all border afterwards.
static bool FillMakesBorder(uint8_t pattern)
{
    bool ones = pattern != 0x00, zeros = pattern != 0xFF;
    return (!ones || Graph.FillColor == Work.Border) && (!zeros || Work.Border == 0);
}

// The first column of the run that holds column x of row y (x is not a
// border pixel).
static int16_t RunStart(int16_t y, int16_t x)
{
    if (x == 0) return 0;  // a scan from column 0 to 0 would go rightwards
    return (int16_t)(Graph.Screen->FindColor(y, x, 0, Work.Border, true) + 1);
}

void FloodFill(int16_t x, int16_t y, uint16_t border)
{
    GraphDrawing drawing;
    if (x < 0 || x > Graph.MaxX || y < 0 || y > Graph.MaxY) return;
    const Surface* screen = Graph.Screen;
    Work.Border = (uint8_t)(border & Graph.ColorMask);
    if (screen->GetPixel(x, y) == Work.Border) return;  // started on the border: nothing to fill

    Work.SeedCount = 0;
    Work.RunCount = 0;
    Work.Pattern = FillPatterns[Graph.FillPattern];
    Work.Color = (uint8_t)Graph.FillColor;
    Work.Full = false;
    Work.RecordRows = 0;
    for (uint8_t row = 0; row < 8; row++)
        if (!FillMakesBorder(Work.Pattern[row])) Work.RecordRows = (uint8_t)(Work.RecordRows | 1 << row);
    memset(Flood.RowHead, 0xFF, sizeof Flood.RowHead);  // every row: NoRun

    // The first run as two seeds: its own row going up on top, the row
    // below under it. The first fills the run and pushes the row above,
    // which comes next, then the row below: the order of a fill that had
    // filled the first run itself.
    int16_t a = RunStart(y, x);
    int16_t b = (int16_t)(screen->FindColor(y, x, Graph.MaxX, Work.Border, true) - 1);
    if (y < Graph.MaxY) Flood.Seeds[Work.SeedCount++] = FloodSeed{(int16_t)(y + 1), a, b, 1};
    Flood.Seeds[Work.SeedCount++] = FloodSeed{y, a, b, -1};
    screen->FillSeeds(&Work);
    if (Work.Full) GraphSetError(grNoFloodMem);
}
