// main.cpp - eyes: three pairs of eyes whose pupils follow the mouse.
//
// Starts graphics with autodetection, covers the screen with a dotted
// background, lays out three pairs of eyes, each with its own tracking mode
// and a caption naming it, shows the mouse cursor, and then, once per BIOS
// timer tick, hands the pointer to one pair, the three in turn, until a key
// is waiting.
#include "eyes/eyepair.h"
#include "eyes/tracking.h"
#include "programs/shared.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/runtime.h"

const UnitInitProc ProgramUnits[] = {GraphUnitInit, MouseInit, nullptr};

enum {
    PairCount = 3,
    CaptionColor = 15,
    FailureExit = 1  // exit code when graphics cannot start
};

// The colours of one scheme: the background's dots and each pair's parts.
struct EyeScheme {
    uint8_t Background;          // colour of the close-dot background
    uint8_t Eye[PairCount];      // eyeball fill, pair 0 first
    uint8_t Outline[PairCount];  // eye outline
    uint8_t Pupil[PairCount];    // pupil fill and outline
};

// clang-format off
static const EyeScheme ColorScheme = {   // EGA and VGA
    1,            // blue
    { 15, 0, 4 }, // white, black, red
    { 6, 15, 2 }, // brown, white, green
    { 9, 14, 0 }  // light blue, yellow, black
};
static const EyeScheme TwoColorScheme = { // every other driver
    15,
    { 15, 0, 0 },
    { 0, 15, 15 },
    { 0, 15, 15 }
};
// clang-format on

static int16_t  GraphDriver;       // Detect in; the detected driver out
static int16_t  GraphMode;         // mode in and out of InitGraph
static EyePair  Pairs[PairCount];  // pair 0 Log2, 1 Scaled, 2 Clipped
static int16_t  LastPair;          // index of the last pair, 2
static int16_t  BaseSize;          // eye size of pair 0; pair n uses (n + 1) times this
static int16_t  CurrentPair;       // the pair to update next
static uint16_t LastTick;          // BIOS tick word at the last update
static FarPtr   Ticks;             // the BIOS tick word, 0040:006C

// A caption under a pair's left eye, X from the eye's left edge or its centre.
static void DrawCaption(const EyePair& pair, bool fromCentre, const char* caption)
{
    const EyeBox& eye = pair.Eye[0];
    int16_t       x = fromCentre ? eye.CentreX : (int16_t)(eye.CentreX - pair.RadiusX);
    OutTextXY(x, (int16_t)(eye.CentreY + pair.RadiusY + 4), caption);
}

void ProgramBody()
{
    Ticks = BiosPtr(BiosTickLow);
    GraphDriver = Detect;
    GraphMode = 0;
    InitGraph(&GraphDriver, &GraphMode, "");
    int16_t result = GraphResult();
    if (result != grOk) {
        char line[StatusTextMax + 1] = "GraphError:";
        AppendInt(line, result);
        WriteStdoutLine(line);
        Halt(FailureExit);
    }
    if (GraphDriver == HercMono) SetHercules(0);

    LastPair = PairCount - 1;
    BaseSize = 10;
    const EyeScheme& scheme = (GraphDriver == EGA || GraphDriver == VGA) ? ColorScheme : TwoColorScheme;
    SetFillStyle(CloseDotFill, scheme.Background);
    Bar(0, 0, GetMaxX(), GetMaxY());

    int16_t third = (int16_t)(GetMaxX() / 3);
    int16_t row = (int16_t)(GetMaxY() / 3);
    MakeEyePair(Pairs[0], third, row, BaseSize, Log2,
                scheme.Eye[0], scheme.Outline[0], scheme.Pupil[0]);
    MakeEyePair(Pairs[1], (int16_t)(third * 2), row, (int16_t)(BaseSize * 2), Scaled,
                scheme.Eye[1], scheme.Outline[1], scheme.Pupil[1]);
    MakeEyePair(Pairs[2], (int16_t)(GetMaxX() / 2), (int16_t)(row * 2), (int16_t)(BaseSize * 3), Clipped,
                scheme.Eye[2], scheme.Outline[2], scheme.Pupil[2]);

    SetColor(CaptionColor);
    DrawCaption(Pairs[0], false, " Log2");
    DrawCaption(Pairs[1], false, "   Scaled");
    DrawCaption(Pairs[2], true, "  Clipped");

    ResetMouse();
    ShowMouse();
    CurrentPair = 0;

    // One pair a tick, round robin; between ticks only the keyboard is tested.
    while (!KeyPressed()) {
        if (LastTick == FarReadWord(Ticks)) continue;
        PollMouse();
        LastTick = FarReadWord(Ticks);
        UpdateEyePair(Pairs[CurrentPair], ToScreenX(MouseState.MouseX), ToScreenY(MouseState.MouseY));
        CurrentPair = (int16_t)(CurrentPair + 1);
        if (CurrentPair > LastPair) CurrentPair = 0;
    }

    HideMouse();
    CloseGraph();
}
