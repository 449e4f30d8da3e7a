// sdl.cpp - the window frontend (VPC_DISPLAY=sdl): the screen in an
// SDL2 window, the host keyboard and pointer fed to the machine.
//
// Index
//   [SECTION] State
//   [SECTION] Presenting the screen
//   [SECTION] The pointer
//   [SECTION] The keyboard
//   [SECTION] Events and passes
//   [SECTION] Start and stop
//
// The screen is rendered at the mode's own resolution and placed in the
// window as screen.h says (nearest neighbour below its whole
// 4:3 size), letterboxed in black. A frame is rendered only
// when something that shows on the screen changed, and presented only when
// the image differs from the one on the window (pace.h says when
// frames are due). The host pointer is hidden over the window; its place
// maps to the driver's coordinates of the current mode (screen.h). Closing the window
// ends the program through the exit chain with code 0; the window system
// going away (the X server ends, the connection breaks) ends it through the
// chain with DisplayLostExit; Alt+Enter switches full screen on and off.
#include "platform/host/frontends/frontends.h"
#include "platform/host/frontends/frames.h"
#include "platform/host/machine/pc_keys.h"
#include "platform/host/frontends/round.h"
#include "platform/host/frontends/screen.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/host/frontends/render.h"
#include "platform/bios.h"
#include "platform/runtime.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <errno.h>  // program_invocation_short_name
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// [SECTION] State
enum {
    DisplayLostExit = 4,   // exit code: the window system went away under the program
    SafetyPumpUs = 250000  // events are fetched at least this often
};

struct SdlState {
    SDL_Window* Window;
    bool        Presented;  // a present since events were last fetched (it may have read some unseen)
    bool        SkipText;   // the text event of the key just handled is not typed again
    int         EventFd;    // the window system's connection, to wait on; -1 unknown
    uint8_t     AltCode;    // Alt + keypad digits so far, modulo 256
    uint8_t     AltDigits;  // digits typed with Alt held
    VpcFrames   Frames;     // the screen's last renderings, and the one the window shows
    SDL_Rect    Placed;     // where that image is on the window surface
};
static SdlState Sdl;

static const char* ProgramName() { return program_invocation_short_name; }

// [SECTION] Presenting the screen
// Where the image goes on the window surface, in SDL's terms.
static SDL_Rect PlaceImage(int outWidth, int outHeight, int width)
{
    VpcPlacement p = VpcPlaceScreen(outWidth, outHeight, width);
    SDL_Rect     r = {p.X, p.Y, p.Width, p.Height};
    return r;
}

// Draws rows first..last of image into the window surface at Placed,
// each window pixel taking the image pixel it falls on (nearest neighbour).
// Returns false when the surface is not 32-bit 0xRRGGBB, for SDL to blit.
static bool DrawRows(SDL_Surface* window, const VpcImage& image, int first, int last)
{
    const SDL_Rect& to = Sdl.Placed;
    if (window->format->format != SDL_PIXELFORMAT_RGB888 || to.x < 0 || to.y < 0 ||
        to.x + to.w > window->w || to.y + to.h > window->h)
        return false;
    static int sourceColumn[8192];
    if (to.w > (int)(sizeof sourceColumn / sizeof sourceColumn[0])) return false;
    for (int x = 0; x < to.w; ++x) sourceColumn[x] = x * image.Width / to.w;
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0) return false;
    // Window rows y show image row y * Height / h: rows first..last cover
    // y from ceil(first * h / Height) up to ceil((last + 1) * h / Height).
    int yFrom = (first * to.h + image.Height - 1) / image.Height;
    int yTo = ((last + 1) * to.h + image.Height - 1) / image.Height;
    for (int y = yFrom; y < yTo && y < to.h; ++y) {
        const uint32_t* source = image.Pixels + (size_t)(y * image.Height / to.h) * (size_t)image.Width;
        uint32_t*       target = (uint32_t*)((uint8_t*)window->pixels + (size_t)(to.y + y) * (size_t)window->pitch) + to.x;
        if (to.w == image.Width) memcpy(target, source, (size_t)to.w * 4);
        else
            for (int x = 0; x < to.w; ++x) target[x] = source[sourceColumn[x]];
    }
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    SDL_Rect changed = {to.x, to.y + yFrom, to.w, yTo - yFrom};
    if (changed.h > 0) SDL_UpdateWindowSurfaceRects(Sdl.Window, &changed, 1);
    return true;
}

// Shows the image of a slot on the window's own surface (shared memory with
// the X server where it has it): no GPU context, so a software-only display
// (Xvfb, remote X) is not slowed by a software OpenGL. Only the rows that
// differ from the image on the window are drawn, unless all is needed (the
// window was exposed or resized, the mode changed). True when anything
// was drawn.
static bool Present(int slot, bool whole)
{
    SDL_Surface*    window = SDL_GetWindowSurface(Sdl.Window);
    VpcFrames&      frames = Sdl.Frames;
    const VpcImage& next = frames.Slot[slot].Image;
    if (!window || next.Width <= 0 || next.Height <= 0) return false;
    SDL_Rect to = PlaceImage(window->w, window->h, next.Width);
    if (frames.Shown < 0 || memcmp(&to, &Sdl.Placed, sizeof to) != 0) whole = true;
    VpcRowSpan rows = {0, (int16_t)(next.Height - 1), true};
    if (!whole) rows = VpcFramesDiffer(&frames, frames.Shown, slot);
    frames.Shown = slot;
    Sdl.Placed = to;
    if (rows.First > rows.Last) return false;
    Sdl.Presented = true;
    if (whole) {
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        if (DrawRows(window, next, rows.First, rows.Last)) {
            SDL_UpdateWindowSurface(Sdl.Window);
            return true;
        }
    } else if (DrawRows(window, next, rows.First, rows.Last)) {
        return true;
    }
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom((void*)next.Pixels, next.Width, next.Height, 32,
                                                              next.Width * 4, SDL_PIXELFORMAT_RGB888);
    if (!picture) return true;
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    SDL_BlitScaled(picture, nullptr, window, &to);  // nearest neighbour
    SDL_FreeSurface(picture);
    SDL_UpdateWindowSurface(Sdl.Window);
    return true;
}

// The round's present: renders when anything on the screen may have
// changed (or takes a frame rendered before), presents what differs from
// the window, or all of it when the window needs it again (exposed,
// resized); true when anything went out.
static bool Frame(bool whole)
{
    int slot = VpcFramesCurrent(&Sdl.Frames);
    if (slot != Sdl.Frames.Shown || whole) return Present(slot, whole);
    return false;
}

// [SECTION] The pointer
static void MovePointer(int x, int y)
{
    int outWidth, outHeight;
    SDL_GetWindowSize(Sdl.Window, &outWidth, &outHeight);
    VpcPointerInArea(x, y, outWidth, outHeight);
}

static void Button(uint8_t sdlButton, bool down)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: VpcRoundButton(0, down); break;
    case SDL_BUTTON_RIGHT: VpcRoundButton(1, down); break;
    case SDL_BUTTON_MIDDLE: VpcRoundButton(2, down); break;
    default: break;
    }
}

// [SECTION] The keyboard
// 0..9 for a keypad digit key, else -1.
static int KeypadDigit(SDL_Scancode scan)
{
    if (scan == SDL_SCANCODE_KP_0) return 0;
    if (scan >= SDL_SCANCODE_KP_1 && scan <= SDL_SCANCODE_KP_9) return 1 + (scan - SDL_SCANCODE_KP_1);
    return -1;
}

// The extended key of an SDL key, or -1.
static int ExtendedKeyOf(SDL_Keycode sym, SDL_Scancode scan, bool numLock)
{
    if (!numLock) {  // the keypad's second labels
        static const int KeypadKeys[10] = {KeyIns, KeyEnd, KeyDown, KeyPgDn, KeyLeft, -1, KeyRight, KeyHome, KeyUp, KeyPgUp};
        int              digit = KeypadDigit(scan);
        if (digit >= 0) return KeypadKeys[digit];
        if (scan == SDL_SCANCODE_KP_PERIOD) return KeyDel;
    }
    switch (sym) {
    case SDLK_UP: return KeyUp;
    case SDLK_DOWN: return KeyDown;
    case SDLK_LEFT: return KeyLeft;
    case SDLK_RIGHT: return KeyRight;
    case SDLK_HOME: return KeyHome;
    case SDLK_END: return KeyEnd;
    case SDLK_PAGEUP: return KeyPgUp;
    case SDLK_PAGEDOWN: return KeyPgDn;
    case SDLK_INSERT: return KeyIns;
    case SDLK_DELETE: return KeyDel;
    default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return KeyF1 + (int)(sym - SDLK_F1);
    return -1;
}

// The character on a keypad key that types one ('0'..'9', '.', '+', '-',
// '*', '/'); 0 for the others.
static char KeypadChar(SDL_Scancode scan)
{
    int digit = KeypadDigit(scan);
    if (digit >= 0) return (char)('0' + digit);
    switch (scan) {
    case SDL_SCANCODE_KP_PERIOD: return '.';
    case SDL_SCANCODE_KP_PLUS: return '+';
    case SDL_SCANCODE_KP_MINUS: return '-';
    case SDL_SCANCODE_KP_MULTIPLY: return '*';
    case SDL_SCANCODE_KP_DIVIDE: return '/';
    default: return 0;
    }
}

// The character of the keys that type a control character.
static int ControlCharOf(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_ESCAPE: return CharEsc;
    case SDLK_RETURN: return CharEnter;
    case SDLK_KP_ENTER: return CharEnter;
    case SDLK_TAB: return CharTab;
    case SDLK_BACKSPACE: return CharBackspace;
    default: return -1;
    }
}

static void HostKeyDown(const SDL_Keysym& key)
{
    Sdl.SkipText = false;
    int mods = 0;
    if (key.mod & KMOD_SHIFT) mods |= KeyModShift;
    if (key.mod & KMOD_CTRL) mods |= KeyModCtrl;
    if ((key.mod & KMOD_ALT) && !(key.mod & KMOD_MODE)) mods |= KeyModAlt;  // AltGr types characters

    if ((mods & KeyModAlt) && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
        bool fullScreen = (SDL_GetWindowFlags(Sdl.Window) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(Sdl.Window, fullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        VpcRound.PresentWhole = 1;
        Sdl.SkipText = true;
        return;
    }
    int digit = KeypadDigit(key.scancode);
    if ((mods & KeyModAlt) && digit >= 0) {  // Alt + keypad digits: the code typed on Alt's release
        Sdl.AltCode = (uint8_t)(Sdl.AltCode * 10 + digit);
        Sdl.AltDigits++;
        Sdl.SkipText = true;
        return;
    }
    int extended = ExtendedKeyOf(key.sym, key.scancode, (key.mod & KMOD_NUM) != 0);
    if (extended >= 0 || (digit == 5 && !(key.mod & KMOD_NUM))) {
        if (extended >= 0) VpcTypeKeyWord(VpcExtendedKeyWord((VpcExtendedKey)extended, mods));
        Sdl.SkipText = true;
        return;
    }
    uint16_t keypad = (mods & (KeyModCtrl | KeyModAlt)) ? 0 : VpcKeypadCharWord(KeypadChar(key.scancode), (key.mod & KMOD_NUM) != 0);
    if (keypad) {
        VpcTypeKeyWord(keypad);
        Sdl.SkipText = true;
        return;
    }
    int control = ControlCharOf(key.sym);
    if (control >= 0) {
        VpcTypeKeyWord(VpcControlKeyWord((uint8_t)control, mods));
        Sdl.SkipText = true;
        return;
    }
    if (key.sym >= 0x20 && key.sym < 0x7F && (mods & (KeyModCtrl | KeyModAlt))) {
        VpcTypeKeyWord((mods & KeyModAlt) ? VpcAltKeyWord((uint8_t)key.sym) : VpcCtrlKeyWord((uint8_t)key.sym));
        Sdl.SkipText = true;
    }
    // Everything else types its character through the text event that follows.
}

static void HostKeyUp(const SDL_Keysym& key)
{
    if ((key.sym == SDLK_LALT || key.sym == SDLK_RALT) && Sdl.AltDigits) {
        if (Sdl.AltCode) VpcTypeKeyWord(Sdl.AltCode);  // scan code 0, as the BIOS gives it
        Sdl.AltCode = 0;
        Sdl.AltDigits = 0;
    }
}

// The characters of a text event (UTF-8), each as the key that types it.
static void TypeText(const char* text)
{
    if (Sdl.SkipText) {
        Sdl.SkipText = false;
        return;
    }
    const uint8_t* p = (const uint8_t*)text;
    int            length = (int)strlen(text);
    while (length > 0) {
        uint32_t code;
        int      used = VpcDecodeUtf8(p, length, &code);
        if (used == 0) break;  // cut short
        p += used;
        length -= used;
        if (code >= 0x20 && code < 0x7F) {
            VpcTypeKeyWord(VpcCharKeyWord((uint8_t)code));
        } else if (code >= 0x80) {
            // A character no key types: scan code 0, as typed with Alt and the keypad.
            VpcTypeKeyWord(VpcUnicodeToCp437(code));
        }
    }
}

// [SECTION] Events and passes
// Hands one event on (a button change ends the round's batch, round.h).
static void Handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        Halt(0);
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) Halt(0);
        VpcRound.PresentWhole = 1;
        break;
    case SDL_KEYDOWN: HostKeyDown(e.key.keysym); break;
    case SDL_KEYUP: HostKeyUp(e.key.keysym); break;
    case SDL_TEXTINPUT: TypeText(e.text.text); break;
    case SDL_MOUSEMOTION: MovePointer(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        MovePointer(e.button.x, e.button.y);
        Button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:  // SDL counts away from the user, drivers towards
        VpcPointerWheel((int16_t)(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.y : -e.wheel.y));
        break;
    default: return;  // not input: no reason to stay awake
    }
    VpcRound.Pace.Input = true;
}

// The next event to handle (action SDL_GETEVENT), or whether there is one
// (e null, SDL_PEEKEVENT). While the keyboard buffer is full, key events
// wait in SDL's queue and only window and pointer events go on, so closing
// the window still ends a program that reads no keys.
static bool NextEvent(SDL_Event* e, SDL_eventaction action)
{
    int most = e ? 1 : 0;
    if (!VpcKeyQueueFull()) return SDL_PeepEvents(e, most, action, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    return SDL_PeepEvents(e, most, action, SDL_QUIT, SDL_SYSWMEVENT) > 0 ||
           SDL_PeepEvents(e, most, action, SDL_MOUSEMOTION, SDL_MOUSEWHEEL) > 0;
}

// The round's hooks. Events are fetched (a pump, which costs system calls)
// when the round looks, and also after each present, which can leave
// events read from the connection and queued unseen; a rest waits on the
// connection, and now and then the events are fetched in any case.
static bool WindowOpen() { return Sdl.Window != nullptr; }

static bool PresentedSinceFetch() { return Sdl.Presented; }

static void FetchEvents(uint64_t, bool)
{
    Sdl.Presented = false;
    SDL_PumpEvents();
    SDL_Event e;
    while (!VpcRound.ButtonChanged && NextEvent(&e, SDL_GETEVENT)) Handle(e);
}

static bool EventQueued() { return NextEvent(nullptr, SDL_PEEKEVENT); }

static bool RestOnConnection(uint64_t untilUs)
{
    uint64_t lastPump = VpcRound.Pace.LastPollUs;
    bool     arrived = VpcPaceSleep(Sdl.EventFd, untilUs);
    return arrived || VpcClockUs() - lastPump >= SafetyPumpUs;
}

static const VpcRoundHooks SdlRound = {WindowOpen, PresentedSinceFetch, FetchEvents, EventQueued, Frame, RestOnConnection};

// [SECTION] Start and stop
#if defined(SDL_VIDEO_DRIVER_X11) && defined(VPC_HAVE_X11)
// Xlib calls this when the connection to the X server breaks, and ends the
// process itself if it returns; so it never returns. The window went with
// the connection: nothing of SDL is touched again (every round and the
// stop look at Sdl.Window), and the program ends through its exit chain.
// Xlib keeps one handler for every connection: set before SDL connects, it
// also serves a server that goes away while the window is being opened.
static int DisplayLost(Display*)
{
    Sdl.Window = nullptr;
    fprintf(stderr, "%s: the connection to the display was lost\n", ProgramName());
    Halt(DisplayLostExit);
}
#endif

static void SdlStart()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");        // SIGINT and SIGTERM stay the virtual PC's
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the first click counts
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window system's own surface, no 3D context
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
#if defined(SDL_VIDEO_DRIVER_X11) && defined(VPC_HAVE_X11)
    XSetIOErrorHandler(DisplayLost);
#endif
    // SDL's dummy and offscreen video drivers open windows nobody can see:
    // a program there would run unseen and unreachable, so they count as no
    // display at all.
    const char* cause = nullptr;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        cause = SDL_GetError();
    } else if (const char* video = SDL_GetCurrentVideoDriver();
               video && (strcmp(video, "dummy") == 0 || strcmp(video, "offscreen") == 0)) {
        cause = strcmp(video, "dummy") == 0 ? "SDL's video driver is dummy, which shows nothing"
                                            : "SDL's video driver is offscreen, which shows nothing";
    } else {
        Sdl.Window = SDL_CreateWindow(ProgramName(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                      SDL_WINDOW_RESIZABLE);
        if (!Sdl.Window || !SDL_GetWindowSurface(Sdl.Window)) cause = SDL_GetError();
    }
    if (cause) {
        fprintf(stderr, "%s: cannot open a window (%s); use VPC_DISPLAY=term for text modes, "
                        "or VPC_DISPLAY=headless with VPC_SCRIPT\n",
                ProgramName(), cause);
        if (Sdl.Window) SDL_DestroyWindow(Sdl.Window);
        Sdl.Window = nullptr;
        SDL_Quit();
        exit(2);
    }
    Sdl.EventFd = -1;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(Sdl.Window, &info) && info.subsystem == SDL_SYSWM_X11)
        Sdl.EventFd = ConnectionNumber(info.info.x11.display);
#endif
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    VpcRoundStart(&SdlRound);
    VpcFramesStart(&Sdl.Frames);  // nothing shown yet: the first frame renders
    VpcRound.PresentWhole = 1;
    VpcRoundShow();
}

static void SdlStop()
{
    if (!Sdl.Window) return;
    SDL_DestroyWindow(Sdl.Window);
    Sdl.Window = nullptr;
    SDL_Quit();
}

const VpcFrontend VpcSdlFrontend = {SdlStart, VpcRoundPass, VpcRoundWaitForKey, SdlStop};
