// main.cpp - FILLS.COM: the fill cases (fill_cases.h) on the adapter it
// finds, in its highest mode, and two fills that run out of room; one line
// a check, "NAME: ok" or what was wrong, then "fills: N wrong"; exit code 0 when every case came out as
// written, 1 when one did not, 2 when graphics did not start.
#include "tests/dos/fills/fill_cases.h"
#include "graph/graph.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "programs/shared.h"

const UnitInitProc ProgramUnits[] = {GraphUnitInit, nullptr};

// The fills that run out of room (graph_tests' RunningOutOf... tests give
// the same figures on the virtual PC): where each stops is where the fill's
// order of work takes it. false with what was wrong in line.
static bool Wrong(char* line, const char* what, int16_t expected, int16_t got)
{
    line[0] = 0;
    AppendText(line, what);
    AppendText(line, " expected ");
    AppendInt(line, expected);
    AppendText(line, ", got ");
    AppendInt(line, got);
    return false;
}

// Pixels of colour in columns x1..x2 of rows y1..y2, and the last column with one.
static int16_t CountColour(uint16_t colour, int16_t x1, int16_t x2, int16_t y1, int16_t y2, int16_t* last)
{
    int16_t count = 0;
    *last = -1;
    for (int16_t y = y1; y <= y2; y++)
        for (int16_t x = x1; x <= x2; x++)
            if (GetPixel(x, y) == colour) {
                count++;
                if (x > *last) *last = x;
            }
    return count;
}

// A comb of one-pixel teeth: row 1's runs from the left until the 192 seeds
// are taken, the 193rd (column 385) the last painted.
static bool CombRunsOut(char* line)
{
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, GetMaxX(), GetMaxY());
    SetColor(GetMaxColor());
    for (int16_t x = 0; x <= GetMaxX(); x += 2) Line(x, 1, x, GetMaxY());
    uint16_t colour = GetMaxColor() == 1 ? 1 : 3;  // on two colours the border's own
    SetFillStyle(SolidFill, colour);
    FloodFill(1, 0, GetMaxColor());
    int16_t result = GraphResult();
    if (result != grNoFloodMem) return Wrong(line, "the comb: GraphResult", grNoFloodMem, result);
    int16_t runs = 0, last = -1;  // between the teeth, which are the border's colour
    for (int16_t x = 1; x <= GetMaxX(); x += 2)
        if (GetPixel(x, 1) == colour) {
            runs++;
            last = x;
        }
    if (runs != 193) return Wrong(line, "the comb: runs of row 1 filled", 193, runs);
    if (last != 385) return Wrong(line, "the comb: the last run filled in row 1 at column", 385, last);
    return true;
}

// On a screen of 480 rows, a path through walls at every other column: the
// run records run out in column 11 after 3050 pixels, the column above the
// start filled first.
static bool SerpentineRunsOut(char* line)
{
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, GetMaxX(), GetMaxY());
    SetColor(GetMaxColor());
    for (int16_t k = 1; k < 320; k++)
        Line((int16_t)(2 * k), (int16_t)(k % 2 ? 0 : 1), (int16_t)(2 * k), (int16_t)(k % 2 ? 478 : 479));
    uint16_t colour = 3;
    SetFillStyle(SolidFill, colour);
    FloodFill(1, 100, GetMaxColor());
    int16_t result = GraphResult(), last;
    if (result != grNoFloodMem) return Wrong(line, "the serpentine: GraphResult", grNoFloodMem, result);
    int16_t count = CountColour(colour, 0, 15, 0, 479, &last);
    if (count != 3050) return Wrong(line, "the serpentine: pixels filled", 3050, count);
    if (last != 11) return Wrong(line, "the serpentine: the last column filled", 11, last);
    return true;
}

void ProgramBody()
{
    int16_t driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    if (GraphResult() != grOk) {
        WriteStdoutLine("fills: graphics did not start");
        Halt(2);
    }
    uint16_t wrong = 0;
    char     line[FillMessageSize];
    for (uint16_t i = 0; i < FillCaseCount; i++) {
        if (RunFillCase(FillCases[i], line)) {
            line[0] = 0;
            AppendText(line, FillCases[i].Name);
            AppendText(line, ": ok");
        } else {
            wrong++;
        }
        WriteStdoutLine(line);
    }
    if (CombRunsOut(line)) WriteStdoutLine("the comb runs out of seeds: ok");
    else {
        wrong++;
        WriteStdoutLine(line);
    }
    if (GetMaxY() == 479) {
        if (SerpentineRunsOut(line)) WriteStdoutLine("the serpentine runs out of runs: ok");
        else {
            wrong++;
            WriteStdoutLine(line);
        }
    }
    CloseGraph();
    line[0] = 0;
    AppendText(line, "fills: ");
    AppendInt(line, (int16_t)wrong);
    AppendText(line, " wrong");
    WriteStdoutLine(line);
    Halt(wrong == 0 ? 0 : 1);
}
