// fill_cases.cpp - the fill cases and the check of one (fill_cases.h).
#include "tests/dos/fills/fill_cases.h"
#include "graph/graph.h"
#include "programs/shared.h"

// clang-format off
const FillCase FillCases[] = {
    // Screen columns 5..28: bytes begin at picture columns 3, 11 and 19.
    // Runs begin and end on both sides of those; the runs of row 2 reach
    // left of the seeds row 1 gives them; row 4 is runs of one pixel, the
    // last of them shut in.
    { "byte boundaries and one-pixel runs", 5, 20, 5, 3, 'M', SolidFill,
      { "MMMMMMMMMMMMMMMMMMMMMMMM",
        "MMM.......M.......MMMMMM",
        "MM........MM.......MMMMM",
        "MMM...............MMMMMM",
        "MMMM.M.M.M.M.M.M.M.MMMMM",
        "MMMMMMMMMMMMMMMMMMMMMMMM" },
      { "MMMMMMMMMMMMMMMMMMMMMMMM",
        "MMMFFFFFFFMFFFFFFFMMMMMM",
        "MMFFFFFFFFMMFFFFFFFMMMMM",
        "MMMFFFFFFFFFFFFFFFMMMMMM",
        "MMMMFMFMFMFMFMFMFM.MMMMM",
        "MMMMMMMMMMMMMMMMMMMMMMMM" } },
    // Column 0: the first run is followed leftwards over two whole bytes to
    // the edge; row 3's run reaches it from a seed of one pixel.
    { "the left edge", 0, 40, 15, 1, 'M', SolidFill,
      { "MMMMMMMMMMMMMMMMMMMMMMMM",
        "................MMMMMMMM",
        "MM.MMMMMM.....MMMMMMMMMM",
        "..........M.....MMMMMMMM",
        "MMMMMMMMMMMMMMMMMMMMMMMM" },
      { "MMMMMMMMMMMMMMMMMMMMMMMM",
        "FFFFFFFFFFFFFFFFMMMMMMMM",
        "MMFMMMMMMFFFFFMMMMMMMMMM",
        "FFFFFFFFFFMFFFFFMMMMMMMM",
        "MMMMMMMMMMMMMMMMMMMMMMMM" } },
    // The last column: runs end at the screen's edge, whole bytes and a
    // byte's last two pixels; row 3 sticks out left of its seed.
    { "the right edge", -1, 60, 10, 1, 'M', SolidFill,
      { "MMMMMMMMMMMMMMMMMMMMMMMM",
        "MMMMMMMM................",
        "MMMMMMMMMM.MMMMMMMMMMM..",
        "MMMMMMM.................",
        "MMMMMMMMMMMMMMMMMMMMMMMM" },
      { "MMMMMMMMMMMMMMMMMMMMMMMM",
        "MMMMMMMMFFFFFFFFFFFFFFFF",
        "MMMMMMMMMMFMMMMMMMMMMMFF",
        "MMMMMMMFFFFFFFFFFFFFFFFF",
        "MMMMMMMMMMMMMMMMMMMMMMMM" } },
    // Borders one pixel wide: a ring with its inside shut in, a pixel shut
    // in by four, a wall the region goes round above and below.
    { "around islands, borders one pixel wide", 3, 80, 1, 1, 'M', SolidFill,
      { "MMMMMMMMMMMMMMMMMMMMMMMM",
        "M......................M",
        "M..MMMMMM...M.....M....M",
        "M..M....M..M.M....M....M",
        "M..MMMMMM...M.....M....M",
        "M......................M",
        "MMMMMMMMMMMMMMMMMMMMMMMM" },
      { "MMMMMMMMMMMMMMMMMMMMMMMM",
        "MFFFFFFFFFFFFFFFFFFFFFFM",
        "MFFMMMMMMFFFMFFFFFMFFFFM",
        "MFFM....MFFM.MFFFFMFFFFM",
        "MFFMMMMMMFFFMFFFFFMFFFFM",
        "MFFFFFFFFFFFFFFFFFFFFFFM",
        "MMMMMMMMMMMMMMMMMMMMMMMM" } },
    // Columns 63..86: one-pixel runs at a byte's last pixel (picture columns
    // 8 and 16) and first (column 1), reached through a run that sticks out
    // on both sides of its seed.
    { "one-pixel columns", 63, 140, 8, 1, 'M', SolidFill,
      { "MMMMMMMMMMMMMMMMMMMMMMMM",
        "M.MMMMMM.MMMMMMM.MMMMMMM",
        "M.MMMMMM.MMMMMMM.MMMMMMM",
        "M................MMMMMMM",
        "MMMMMMMMMMMMMMMMMMMMMMMM" },
      { "MMMMMMMMMMMMMMMMMMMMMMMM",
        "MFMMMMMMFMMMMMMMFMMMMMMM",
        "MFMMMMMMFMMMMMMMFMMMMMMM",
        "MFFFFFFFFFFFFFFFFMMMMMMM",
        "MMMMMMMMMMMMMMMMMMMMMMMM" } },
    { "a seed on the border", 40, 100, 0, 0, 'M', SolidFill,
      { "MMMM....................",
        "M..M....................",
        "MMMM...................." },
      { "MMMM....................",
        "M..M....................",
        "MMMM...................." } },
    // Border colour 0, the region in the largest colour: the hatch's clear
    // bits paint the border's colour into the region as the fill goes.
    // Columns 11..34, rows 120..125: the pattern's rows 0 to 5.
    { "a pattern on a region bounded by colour 0", 11, 120, 2, 1, '.', HatchFill,
      { "........................",
        ".MMMMMMMMMMMMMMMMMMMMMM.",
        ".MMMMMMMMMM.MMMMMMMMMMM.",
        ".MMMMMMMMMM.MMMMMMMMMMM.",
        ".MMMMMMMMMMMMMMMMMMMMMM.",
        "........................" },
      { "........................",
        ".F...F...F...F...F...F..",
        ".F...F...F...F...F...F..",
        ".F...F...F...F...F...F..",
        ".FFFFFFFFFFFFFFFFFFFFFF.",
        "........................" } },
};
// clang-format on
const uint16_t FillCaseCount = sizeof FillCases / sizeof FillCases[0];

static uint16_t FillColor() { return (uint16_t)(GetMaxColor() == 15 ? 5 : 1); }

static uint16_t ColorOf(char c) { return c == 'M' ? GetMaxColor() : (c == 'F' ? FillColor() : 0); }

// "NAME: WHAT expected E, got G".
static bool Wrong(const FillCase& fill, const char* what, int16_t expected, int16_t got, char* message)
{
    message[0] = 0;
    AppendText(message, fill.Name);
    AppendText(message, ": ");
    AppendText(message, what);
    AppendText(message, " expected ");
    AppendInt(message, expected);
    AppendText(message, ", got ");
    AppendInt(message, got);
    return false;
}

bool RunFillCase(const FillCase& fill, char* message)
{
    int16_t left = fill.X < 0 ? (int16_t)(GetMaxX() - (FillWidth - 1)) : fill.X;
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, GetMaxX(), GetMaxY());
    int16_t rows = 0;
    for (; rows < FillRowsMax && fill.Before[rows]; rows++)
        for (int16_t x = 0; x < FillWidth; x++)
            PutPixel((int16_t)(left + x), (int16_t)(fill.Y + rows), ColorOf(fill.Before[rows][x]));
    SetFillStyle(fill.Pattern, FillColor());
    FloodFill((int16_t)(left + fill.SeedX), (int16_t)(fill.Y + fill.SeedY), ColorOf(fill.Border));
    int16_t result = GraphResult();
    if (result != grOk) return Wrong(fill, "GraphResult", grOk, result, message);
    for (int16_t y = 0; y <= rows; y++)
        for (int16_t x = 0; x < FillWidth; x++) {
            uint16_t expected = y < rows ? ColorOf(fill.After[y][x]) : 0;
            uint16_t got = GetPixel((int16_t)(left + x), (int16_t)(fill.Y + y));
            if (got == expected) continue;
            char at[24] = "pixel ";
            AppendInt(at, x);
            AppendText(at, ",");
            AppendInt(at, y);
            return Wrong(fill, at, (int16_t)expected, (int16_t)got, message);
        }
    return true;
}
