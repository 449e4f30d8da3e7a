// web.cpp - the web page frontend (the web build): the screen on
// a canvas of the page, the page's pointer, buttons, wheel and keys fed to
// the machine.
//
// Index
//   [SECTION] The page's half
//   [SECTION] State
//   [SECTION] Presenting the screen
//   [SECTION] Input
//   [SECTION] Rounds and passes
//   [SECTION] Start and stop
//
// The page's half (web.js) queues the page's events; each round
// takes them. The screen is rendered at the mode's own resolution
// (frames.h: only when it changed, and a blinking text screen's
// frames come round again) onto the canvas, which the page lays out in
// its area at whole device pixels (web.js): only the rows that
// changed go to the canvas. The pointer comes as the canvas pixel the
// browser draws under it, which the page knows and the machine does not
// (where a fraction of a CSS pixel falls, the device scale). Frames
// and rests follow the window's rules (pace.h): a round that
// finds nothing changed rests in the browser's event loop until the next
// tick, a frame's slot or the page's next event; a program that works
// hands the browser its turn every PollEveryUs, so the page stays
// responsive and shows its frames. A hidden page's rests and turns last
// until it shows again: it costs no CPU.
#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif
#ifndef __EMSCRIPTEN__
#error "web.cpp is the web build's frontend: the desktop has sdl, term and headless"
#endif

#include "platform/host/frontends/frontends.h"
#include "platform/host/frontends/frames.h"
#include "platform/host/machine/pc_keys.h"
#include "platform/host/frontends/round.h"
#include "platform/host/frontends/screen.h"
#include "platform/host/machine/record.h"
#include "platform/host/frontends/render.h"
#include "platform/bios.h"

#include <stdint.h>

// [SECTION] The page's half
// An event is five words: its kind, then what the kind says. The same
// numbers are web.js's.
enum WebEventKind {
    WebRecordEnd = 0,  // the page's Stop of a recording
    WebMove = 1,       // the pointer: the canvas pixel under it (x, y), the canvas's width and height
    WebButton = 2,     // a button: 0 left, 1 right, 2 middle; 1 down or 0 up (where: the move just before)
    WebWheel = 3,      // the wheel: steps, positive towards the user
    WebExtended = 4,   // an extended key (VpcExtendedKey); modifiers (KeyMod*)
    WebControl = 5,    // a key of a control character (Char*); modifiers
    WebChar = 6,       // a character typed: its code point; modifiers (with Ctrl or Alt: the key's own character)
    WebKeypad = 7      // a keypad key that types a character: '0'..'9', '.', '+', '-', '*', '/'; NumLock on; modifiers
};
enum { EventWords = 5,
       EventsARound = 64 };

extern "C" {
void vpc_web_start();
// How many were taken; the last one a button change at most; keys only
// when takeKeys (else they wait, in order, behind the events taken).
int  vpc_web_take_events(int32_t* events, int most, int takeKeys);
void vpc_web_show(const uint8_t* rgba, int width, int height, int firstRow, int rows, int tick);
int  vpc_web_rest(double milliseconds, int takeKeys);  // true when an event came first (keys only when takeKeys)
void vpc_web_yield();
}

// [SECTION] State
struct WebState {
    VpcFrames Frames;                                  // the screen's last renderings, and the one on the canvas
    uint8_t   Canvas[VpcMaxWidth * VpcMaxHeight * 4];  // the canvas's pixels, RGBA
};
static WebState Web;

// [SECTION] Presenting the screen
// Sends the canvas the rows of the screen as it is now that differ from
// what it shows (the whole image when nothing was shown yet, or its size
// changed); true when any did.
static bool Frame(bool whole)
{
    VpcFrames&      frames = Web.Frames;
    int             slot = VpcFramesCurrent(&frames);
    const VpcImage& image = frames.Slot[slot].Image;
    if (image.Width <= 0 || image.Height <= 0) return false;
    if (frames.Shown < 0) whole = true;
    VpcRowSpan rows = {0, (int16_t)(image.Height - 1), true};
    if (!whole) rows = frames.Shown == slot ? VpcRowSpan{1, 0, true} : VpcFramesDiffer(&frames, frames.Shown, slot);
    frames.Shown = slot;
    if (rows.First > rows.Last) return false;
    for (int y = rows.First; y <= rows.Last; ++y) {
        const uint32_t* from = image.Pixels + (size_t)y * (size_t)image.Width;
        uint8_t*        to = Web.Canvas + (size_t)y * (size_t)image.Width * 4;
        for (int x = 0; x < image.Width; ++x, to += 4) {
            to[0] = (uint8_t)(from[x] >> 16);
            to[1] = (uint8_t)(from[x] >> 8);
            to[2] = (uint8_t)from[x];
            to[3] = 0xFF;
        }
    }
    vpc_web_show(Web.Canvas, image.Width, image.Height, rows.First, rows.Last - rows.First + 1,
                 FarReadWord(BiosPtr(BiosTickLow)));
    return true;
}

// [SECTION] Input
static void Key(const int32_t* e)
{
    switch (e[0]) {
    case WebExtended:
        VpcTypeKeyWord(VpcExtendedKeyWord((VpcExtendedKey)e[1], e[2]));
        break;
    case WebControl:
        VpcTypeKeyWord(VpcControlKeyWord((uint8_t)e[1], e[2]));
        break;
    case WebKeypad:
        VpcTypeKeyWord(VpcKeypadCharWord((char)e[1], e[2] != 0));
        break;
    case WebChar: {
        uint32_t code = (uint32_t)e[1];
        int      mods = e[2];
        if (code >= 0x20 && code < 0x7F && (mods & KeyModAlt)) VpcTypeKeyWord(VpcAltKeyWord((uint8_t)code));
        else if (code >= 0x20 && code < 0x7F && (mods & KeyModCtrl)) VpcTypeKeyWord(VpcCtrlKeyWord((uint8_t)code));
        else if (code >= 0x20 && code < 0x7F) VpcTypeKeyWord(VpcCharKeyWord((uint8_t)code));
        else if (code >= 0x80) VpcTypeKeyWord(VpcUnicodeToCp437(code));  // scan code 0, as typed with Alt and the keypad
        break;
    }
    default: break;
    }
}

// Hands one event on (a button change ends the round's batch, round.h).
static void Handle(const int32_t* e)
{
    switch (e[0]) {
    case WebRecordEnd:
        VpcRecordStop();
        return;
    case WebMove:
        VpcPointerOnImage(e[1], e[2], e[3], e[4]);
        break;
    case WebButton:
        VpcRoundButton((uint8_t)e[1], e[2] != 0);
        break;
    case WebWheel:
        VpcPointerWheel((int16_t)e[1]);
        break;
    default:
        Key(e);
        break;
    }
    VpcRound.Pace.Input = true;
}

// [SECTION] Rounds and passes
// The round's hooks, as the window's. The page's events come only in the
// browser's turns, so a look gives the browser its turn first (unless the
// rest just before was one) and then takes the events since the last look,
// up to a button change (the page hands them over so, and keeps the rest).
// While the keyboard buffer is full, keys wait in the page's queue and only
// the other events go on, as in the window: no key is lost, and the pointer
// still moves. A rest is the browser's event loop until the next tick, a
// frame's slot or the page's next event.
static void TakeEvents(uint64_t, bool rested)
{
    if (!rested) vpc_web_yield();
    static int32_t events[EventsARound * EventWords];
    for (;;) {
        int count = vpc_web_take_events(events, EventsARound, VpcKeyQueueFull() ? 0 : 1);
        for (int i = 0; i < count; ++i) Handle(events + i * EventWords);
        if (VpcRound.ButtonChanged || count < EventsARound) return;
    }
}

static bool RestInBrowser(uint64_t untilUs)
{
    uint64_t now = VpcClockUs();
    double   milliseconds = untilUs > now ? (double)(untilUs - now) / 1000.0 : 0.0;
    vpc_web_rest(milliseconds, VpcKeyQueueFull() ? 0 : 1);
    return true;
}

static const VpcRoundHooks WebRound = {nullptr, nullptr, TakeEvents, nullptr, Frame, RestInBrowser};

// [SECTION] Start and stop
static void WebStart()
{
    vpc_web_start();
    VpcRoundStart(&WebRound);
    VpcFramesStart(&Web.Frames);
    // The first frame is the program's own screen, at its first pass: the
    // machine's empty boot screen would only flash by.
    VpcRound.PresentWhole = 1;
}

// The page keeps showing the screen as the program left it.
static void WebStop()
{
    Frame(false);
}

const VpcFrontend VpcWebFrontend = {WebStart, VpcRoundPass, VpcRoundWaitForKey, WebStop};
