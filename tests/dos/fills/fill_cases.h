// fill_cases.h - FloodFill on small pictures whose filled result is written
// into each case: runs that start and end on byte boundaries, one-pixel
// runs, the screen's left and right edges, a border one pixel wide around
// islands, a seed on the border, a pattern with the background as border.
// One table for both targets: graph_tests runs it on the virtual PC, FILLS.COM
// on each DOSBox machine, where the adapters' own fill loop paints video
// memory (four planes on EGA/VGA, one bit a pixel on CGA and Hercules).
#ifndef TESTS_DOS_FILLS_FILL_CASES_H
#define TESTS_DOS_FILLS_FILL_CASES_H

#include "platform/types.h"

// A case's pictures are FillWidth columns wide, one string a row, at most
// FillRowsMax rows (the rest null): '.' colour 0, 'M' the adapter's largest
// colour, 'F' the fill colour (5 with 16 colours: two planes of four; 1 with
// two colours, where it is also 'M').
enum { FillWidth = 24,
       FillRowsMax = 8,
       FillMessageSize = 96 };

struct FillCase {
    const char* Name;
    int16_t     X, Y;          // the pictures' top-left pixel; X = -1: against the right edge
    int16_t     SeedX, SeedY;  // where FloodFill starts, in the picture
    char        Border;        // the border colour: '.' or 'M'
    uint16_t    Pattern;       // the fill style
    const char* Before[FillRowsMax];
    const char* After[FillRowsMax];
};

extern const FillCase FillCases[];
extern const uint16_t FillCaseCount;

// Clears the screen, draws the case's Before picture, fills, and compares the
// picture with After and the row below it with colour 0; true when all is
// as written, else false with "NAME: pixel X,Y expected C, got G" (in the
// picture, colour numbers) or "NAME: GraphResult expected 0, got N" in
// message (FillMessageSize bytes).
bool RunFillCase(const FillCase& fill, char* message);

#endif
