// floodfill.cpp - FloodFill: the region around a point, bounded by a colour.
//
// A scanline fill over fixed buffers. The region is made of runs: maximal
// pieces of a row without a border pixel. Filling a run paints it in the
// fill style and queues the rows above and below it as seeds (a row, a range
// of columns, and the direction the fill came from; as usual, only the parts
// of the row it came from that stick out past the parent run go back that way).
//
// A fill in a pattern, or in a colour that is not the border's, leaves the
// pixels of a filled run non-border, so a filled run looks like an unfilled
// one. The fill therefore records each run it has filled by its row and its
// first column (runs never overlap, so the first column names a run), and
// skips a recorded run when a seed reaches it again. When the fill colour
// turns a run into border pixels (gmouse fills in the border colour), the
// run stops being part of the region by itself and nothing is recorded.
//
// When either buffer is full the fill stops where it is and GraphResult
// gives grNoFloodMem.
#include "graph/graph.h"
#include "graph/state.h"

#include <string.h>

// gmouse's screen of fifty circles, filled around them in a colour other
// than the border's, records about 2000 runs and keeps at most 25 seeds.
enum {
    FloodRunMax  = 2560,   // runs the fill can record (4 bytes each)
    FloodSeedMax = 192,    // seeds waiting to be scanned (8 bytes each)
    NoRun        = -1      // end of a row's list of runs
};

struct FloodRun {
    int16_t Start;  // first column of the filled run
    int16_t Next;   // index of the next recorded run of the same row, or NoRun
};

struct FloodSeed {
    int16_t Y;      // row to scan
    int16_t Left;   // first column to look at
    int16_t Right;  // last column to look at (included)
    int16_t Dir;    // +1: the fill came from the row above; -1: from below
};

struct FloodBuffers {
    int16_t   RowHead[GraphMaxHeight];  // per row: first recorded run, or NoRun
    FloodRun  Runs[FloodRunMax];
    uint16_t  RunCount;
    FloodSeed Seeds[FloodSeedMax];
    uint16_t  SeedCount;
    bool      Full;                     // a buffer ran out
    uint8_t   RecordRows;               // bit y & 7: a run filled in row y stays non-border: record it
    uint8_t   Border;                   // the border colour, masked
};
static FloodBuffers Flood;

// True when the run of row y that starts at column start was filled before;
// otherwise records it (false; Full when there is no room).
static bool SeenBefore(int16_t y, int16_t start)
{
    for (int16_t i = Flood.RowHead[y]; i != NoRun; i = Flood.Runs[i].Next)
        if (Flood.Runs[i].Start == start) return true;
    if (Flood.RunCount == FloodRunMax) {
        Flood.Full = true;
        return true;   // stop here: the caller treats it as done
    }
    FloodRun* run = &Flood.Runs[Flood.RunCount];
    run->Start = start;
    run->Next  = Flood.RowHead[y];
    Flood.RowHead[y] = (int16_t)Flood.RunCount++;
    return false;
}

static void PushSeed(int32_t y, int16_t left, int16_t right, int16_t dir)
{
    if (y < 0 || y > Graph.MaxY || left > right) return;
    if (Flood.SeedCount == FloodSeedMax) {
        Flood.Full = true;
        return;
    }
    FloodSeed* seed = &Flood.Seeds[Flood.SeedCount++];
    seed->Y = (int16_t)y;
    seed->Left = left;
    seed->Right = right;
    seed->Dir = dir;
}

// True when a row filled with this pattern byte is all border afterwards.
static bool FillMakesBorder(uint8_t pattern)
{
    bool ones = pattern != 0x00, zeros = pattern != 0xFF;
    return (!ones || Graph.FillColor == Flood.Border) && (!zeros || Flood.Border == 0);
}

// The first column of the run that holds column x of row y (x is not a
// border pixel).
static int16_t RunStart(int16_t y, int16_t x)
{
    if (x == 0) return 0;   // a scan from column 0 to 0 would go rightwards
    return (int16_t)(Graph.Screen->FindColor(y, x, 0, Flood.Border, true) + 1);
}

// Fills the run a..b of row y unless it was filled before, and queues its
// neighbours: the next row in the direction dir, and the parts of the row it
// came from that lie outside left..right, the seed's own range.
static void FillRun(int16_t y, int16_t a, int16_t b, int16_t left, int16_t right, int16_t dir)
{
    const uint8_t pattern = FillPatterns[Graph.FillPattern][y & 7];
    if ((Flood.RecordRows >> (y & 7) & 1) && SeenBefore(y, a)) return;
    Graph.Screen->FillSpan(y, a, b, pattern, Graph.FillColor, 0);
    PushSeed((int32_t)y + dir, a, b, dir);
    if (a < left) PushSeed((int32_t)y - dir, a, (int16_t)(left - 1), (int16_t)-dir);
    if (b > right) PushSeed((int32_t)y - dir, (int16_t)(right + 1), b, (int16_t)-dir);
}

void FloodFill(int16_t x, int16_t y, uint16_t border)
{
    GraphDrawing drawing;
    if (x < 0 || x > Graph.MaxX || y < 0 || y > Graph.MaxY) return;
    const Surface* screen = Graph.Screen;
    Flood.Border = (uint8_t)(border & Graph.ColorMask);
    if (screen->GetPixel(x, y) == Flood.Border) return;   // started on the border: nothing to fill

    Flood.RunCount = 0;
    Flood.SeedCount = 0;
    Flood.Full = false;
    Flood.RecordRows = 0;
    for (uint8_t row = 0; row < 8; row++)
        if (!FillMakesBorder(FillPatterns[Graph.FillPattern][row])) Flood.RecordRows = (uint8_t)(Flood.RecordRows | 1 << row);
    memset(Flood.RowHead, 0xFF, sizeof Flood.RowHead);   // every row: NoRun

    // The first run, and both rows next to it.
    int16_t a = RunStart(y, x);
    int16_t b = (int16_t)(screen->FindColor(y, x, Graph.MaxX, Flood.Border, true) - 1);
    FillRun(y, a, b, a, b, 1);
    PushSeed((int32_t)y - 1, a, b, -1);

    while (Flood.SeedCount > 0 && !Flood.Full) {
        FloodSeed seed = Flood.Seeds[--Flood.SeedCount];
        int16_t col = seed.Left;
        while (col <= seed.Right && !Flood.Full) {
            col = screen->FindColor(seed.Y, col, seed.Right, Flood.Border, false);
            if (col > seed.Right) break;
            // A run found at the seed's first column may begin further left.
            int16_t start = col == seed.Left ? RunStart(seed.Y, col) : col;
            int16_t end = (int16_t)(screen->FindColor(seed.Y, col, Graph.MaxX, Flood.Border, true) - 1);
            FillRun(seed.Y, start, end, seed.Left, seed.Right, seed.Dir);
            col = (int16_t)(end + 2);   // end + 1 is a border pixel or past the screen
        }
    }
    if (Flood.Full) GraphSetError(grNoFloodMem);
}
