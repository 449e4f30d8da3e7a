// mouse_fuzz.cpp - seeded random sequences of library operations, with and
// without a mouse and the software cursor, checking after every step:
//   - HideLevel within -32767..0, and CursorShown exactly when it is 0;
//   - no graphics call of the library reaching outside the screen;
//   - with the software cursor, the screen equal to its background outside
//     the block where the cursor is drawn, and equal everywhere while the
//     cursor is off the screen (so every erase restores it exactly); inside
//     the block, the shape's pixels over that background;
//   - no software cursor drawn at a position inside an active exclusion area;
//   - Busy back at 0 between operations;
//   - the button event queue: every event taken turns exactly its own
//     button from the state the events before it left, and polls with
//     room in the queue bring it to the buttons the driver holds.
// Usage: mouse_fuzz [OPERATIONS [SEED]]   (default 20000 operations, seed 1)
#include "mouse_fixture.h"

#include "platform/heap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static uint32_t RandomState;
static uint32_t Random(uint32_t n)
{
    RandomState = RandomState * 1664525u + 1013904223u;
    return (RandomState >> 8) % n;
}
static int16_t RandomIn(int32_t low, int32_t high) { return (int16_t)(low + (int32_t)Random((uint32_t)(high - low + 1))); }

// A coordinate, mostly on the screen, now and then far off or at an extreme.
static int16_t Coordinate(int16_t max)
{
    switch (Random(8)) {
    case 0: return RandomIn(-40, 0);
    case 1: return RandomIn(max - 16, max + 40);
    case 2: return (int16_t)(Random(2) ? 32767 - Random(20) : -32768 + Random(20));
    default: return RandomIn(0, max);
    }
}

struct Run {
    const char*  Name;
    VpcMouseKind Mouse;
    bool         Graphics;
    bool         SoftCursor;
};

static std::vector<uint8_t> Background;
static uint64_t             Checked;
static uint64_t             Captures, Builds;  // GetImage and PutPixel calls of the library, all runs

static bool Fail(const Run& run, uint32_t step, const char* op, const std::string& what)
{
    std::fprintf(stderr, "mouse_fuzz: run %s, step %u after %s: %s\n", run.Name, step, op, what.c_str());
    return false;
}

// Pixels of the screen that differ from the background outside the box
// x1..x2, y1..y2 (empty when x1 > x2), compared row by row.
static int32_t ChangedOutside(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int32_t width = VpcScreen.Width, height = VpcScreen.Height, changed = 0;
    if (x1 < 0) x1 = 0;
    if (x2 >= width) x2 = width - 1;
    for (int32_t y = 0; y < height; y++) {
        const uint8_t* now = VpcScreen.Pixels + y * width;
        const uint8_t* was = Background.data() + y * width;
        bool           cut = y1 <= y && y <= y2 && x1 <= x2;
        if (!cut) {
            if (std::memcmp(now, was, (size_t)width) != 0) changed++;
            continue;
        }
        if (std::memcmp(now, was, (size_t)x1) != 0 ||
            std::memcmp(now + x2 + 1, was + x2 + 1, (size_t)(width - x2 - 1)) != 0)
            changed++;
    }
    return changed;
}

// Pixels in the box x1..x2, y1..y2 (clipped to the screen) that are not what
// the cursor makes of the background: the shape's pixel rule inside its
// block at (left, top), the background elsewhere.
static int32_t WrongInBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t left, int32_t top)
{
    const MouseStateRecord& m = MouseState;
    int32_t                 width = VpcScreen.Width, height = VpcScreen.Height, wrong = 0;
    for (int32_t y = y1 < 0 ? 0 : y1; y <= y2 && y < height; y++)
        for (int32_t x = x1 < 0 ? 0 : x1; x <= x2 && x < width; x++) {
            int32_t i = y * width + x, r = y - top, c = x - left;
            uint8_t back = Background[(size_t)i], expected = back;
            if (0 <= r && r < 16 && 0 <= c && c < 16) {
                bool screen = (m.Shape.ScreenMask[r] >> (15 - c)) & 1, cursor = (m.Shape.CursorMask[r] >> (15 - c)) & 1;
                expected = screen ? (cursor ? (uint8_t)(back | m.CursorColor) : back) : (cursor ? (uint8_t)m.CursorColor : 0);
            }
            if (VpcScreen.Pixels[i] != expected) wrong++;
        }
    return wrong;
}

// The buttons held as the events taken so far tell it; 0 after a reset.
static uint16_t TakenButtons;

// Takes every queued event; false when one does not follow from the last.
static bool TakeEventsInTurn(const Run& run, uint32_t step, const char* op)
{
    while (TakeButtonEvent()) {
        const MouseButtonEvent& e = MouseState.ButtonEvent;
        uint16_t                bit = (uint16_t)(1u << e.Button);
        if (e.Button > 2 || e.Pressed != ((TakenButtons & bit) ? 0 : 1) || e.Buttons != (TakenButtons ^ bit))
            return Fail(run, step, op, "event of button " + std::to_string(e.Button) + (e.Pressed ? " pressed" : " released") + " holding " + std::to_string(e.Buttons) + " after events holding " + std::to_string(TakenButtons));
        TakenButtons = e.Buttons;
    }
    return true;
}

static bool CheckInvariants(const Run& run, uint32_t step, const char* op)
{
    const MouseStateRecord& m = MouseState;
    if (m.QueueCount > ButtonQueueSize)
        return Fail(run, step, op, "QueueCount " + std::to_string(m.QueueCount) + " above the queue's size");
    if (m.HideLevel < -32767 || m.HideLevel > 0)
        return Fail(run, step, op, "HideLevel " + std::to_string(m.HideLevel) + " outside -32767..0");
    if (m.CursorShown != (m.HideLevel == 0 ? 1 : 0))
        return Fail(run, step, op, "CursorShown " + std::to_string(m.CursorShown) + " with HideLevel " + std::to_string(m.HideLevel));
    if (m.Busy) return Fail(run, step, op, "Busy left set");
    if (run.SoftCursor && m.CursorShown && m.ImgBack && m.ExclusionOn && m.ExclLeft <= m.LastX &&
        m.LastX <= m.ExclRight && m.ExclTop <= m.LastY && m.LastY <= m.ExclBottom)
        return Fail(run, step, op, "software cursor drawn inside the exclusion area");
    if (GraphSpy.Outside) return Fail(run, step, op, "graphics call outside the screen: " + GraphSpy.FirstOutside);
    if (run.Graphics) {
        bool    drawn = run.SoftCursor && m.CursorShown && m.ImgBack;
        int32_t x1 = drawn ? m.DrawnX : 1, y1 = drawn ? m.DrawnY : 1, x2 = drawn ? m.DrawnX + 15 : 0,
                y2 = drawn ? m.DrawnY + 15 : 0;
        int32_t rows = ChangedOutside(x1, y1, x2, y2);
        if (rows) return Fail(run, step, op, std::to_string(rows) + " rows changed outside the cursor block");
        // The shape as it was drawn at the last draw's position, on-screen part only.
        int16_t left = (int16_t)(ToScreenX(m.LastX) - m.Shape.HotX), top = (int16_t)(ToScreenY(m.LastY) - m.Shape.HotY);
        int32_t wrong = drawn ? WrongInBox(x1, y1, x2, y2, left, top) : 0;
        if (wrong) return Fail(run, step, op, std::to_string(wrong) + " wrong pixels in the cursor block");
    }
    Checked++;
    return true;
}

static bool FuzzRun(const Run& run, uint32_t operations, uint32_t seed)
{
    MachineSetup setup;
    setup.Mouse = run.Mouse;
    setup.Status = 0;
    StartMachine(setup);
    if (run.Graphics && !StartGraphics()) {
        std::fprintf(stderr, "mouse_fuzz: graphics did not start\n");
        return false;
    }
    MouseState.SoftCursorOn = run.SoftCursor;
    MouseState.CursorColor = 15;
    MouseState.ButtonEventsOn = 1;
    MouseState.WheelOn = 1;
    ResetMouse();
    TakenButtons = 0;
    if (run.Graphics) PaintPattern(seed);
    Background = run.Graphics ? ScreenPixels() : std::vector<uint8_t>();
    RandomState = seed;
    ResetGraphSpy();
    VpcDriverLogStop();
    int16_t  maxX = run.Graphics ? 639 : 640, maxY = run.Graphics ? 479 : 200;
    uint32_t heapAtStart = HeapMemAvail();
    for (uint32_t step = 0; step < operations; step++) {
        const char* op = "";
        switch (Random(24)) {
        case 0:
        case 1:
        case 2:
            op = "ShowMouse";
            ShowMouse();
            break;
        case 3:
        case 4:
            op = "HideMouse";
            HideMouse();
            break;
        case 5:
        case 6:
        case 7:
        case 8:
            op = "PollMouse";
            MovePointer(Coordinate(maxX), Coordinate(maxY));
            // Now and then the pointer moves again between the poll's read
            // and the redraw's, as a DOS driver moves it from its interrupt.
            if (Random(4) == 0) MovePointerAtRead(2, Coordinate(maxX), Coordinate(maxY));
            PollMouse();
            MovePointerAtRead(0, 0, 0);
            break;
        case 9:
            op = "PollMouse still";
            PollMouse();
            break;
        case 10:
            op = "SetMousePos";
            SetMousePos(Coordinate(maxX), Coordinate(maxY));
            break;
        case 11:
            op = "SetMouseWindow";
            if (Random(4) == 0) SetMouseWindow(Coordinate(maxX), Coordinate(maxY), Coordinate(maxX), Coordinate(maxY));
            else SetMouseWindow(0, 0, maxX, maxY);
            break;
        case 12:
            op = "HideMouseIn";
            HideMouseIn(Coordinate(maxX), Coordinate(maxY), Coordinate(maxX), Coordinate(maxY));
            break;
        case 13:
            op = "SelectGraphicsCursor";
            SelectGraphicsCursor(Random(6) == 0 ? (int16_t)AnimatedCursor : RandomIn(-3, 21));
            break;
        case 14: {
            op = "SetGraphicsCursor";
            CursorShape s;
            for (int r = 0; r < 16; r++) {
                s.ScreenMask[r] = (uint16_t)Random(65536);
                s.CursorMask[r] = (uint16_t)Random(65536);
            }
            s.HotX = Random(4) == 0 ? Coordinate(100) : RandomIn(-2, 17);
            s.HotY = Random(4) == 0 ? Coordinate(100) : RandomIn(-2, 17);
            SetGraphicsCursor(&s);
            break;
        }
        case 15:
            op = "SelectTextCursor";
            SelectTextCursor(Random(6) == 0 ? (int16_t)AnimatedCursor : RandomIn(-3, 18));
            break;
        case 16:
            op = "SetTextCursor";
            SetTextCursor((uint16_t)Random(2), (uint16_t)Random(65536), (uint16_t)Random(65536));
            break;
        case 17:
            op = "ticks";
            for (uint32_t i = Random(9); i > 0; i--) VpcAdvanceTick();
            PollMouse();
            break;
        case 18:
            op = "PushMouseState";
            PushMouseState();
            break;
        case 19:
            op = "PopMouseState";
            PopMouseState();
            break;
        case 20:
            op = "buttons";
            for (uint32_t i = Random(4); i > 0; i--) SetButtons((uint16_t)Random(8));
            if (Random(4) == 0) VpcPointerWheel(RandomIn(-300, 300));
            if (Random(2) == 0) {
                // A full queue leaves buttons to the driver: a poll for each
                // button, the queue emptied before each, asks them all.
                op = "buttons, events taken";
                for (int round = 0; round < 3; round++) {
                    if (!TakeEventsInTurn(run, step, op)) return false;
                    PollMouse();
                }
                if (MouseState.MousePresent && MouseState.QueueButtons != MouseButtonsDown())
                    return Fail(run, step, op, "the queue holding " + std::to_string(MouseState.QueueButtons) + " after polls with room, the driver " + std::to_string(MouseButtonsDown()));
            } else {
                PollMouse();
            }
            TakeMouseEvent();
            (void)TakeWheelMotion();
            break;
        case 21:
            op = Random(8) == 0 ? "ClearMouseStack" : "TakeMouseEvent";
            if (op[0] == 'C') ClearMouseStack();
            else TakeMouseEvent();
            break;
        case 22:
            op = "ResetMouse";
            if (Random(8) == 0) {
                ResetMouse();
                TakenButtons = 0;
            }
            break;
        case 23: {
            op = "ToScreen/ToMouse";
            int16_t v = Coordinate(maxX);
            (void)ToScreenX(v);
            (void)ToScreenY(v);
            (void)ToMouseX(v);
            (void)ToMouseY(v);
            break;
        }
        }
        if (!CheckInvariants(run, step, op)) return false;
    }
    Captures += GraphSpy.GetImages;
    Builds += GraphSpy.PutPixels;
    MouseDone();
    if (HeapMemAvail() != heapAtStart)
        return Fail(run, operations, "MouseDone", "heap not back at its starting free size");
    RunExitChain();
    return true;
}

int main(int argc, char** argv)
{
    uint32_t operations = argc > 1 ? (uint32_t)std::strtoul(argv[1], nullptr, 10) : 20000;
    uint32_t seed = argc > 2 ? (uint32_t)std::strtoul(argv[2], nullptr, 10) : 1;
    if (operations == 0) {
        std::fprintf(stderr, "usage: mouse_fuzz [OPERATIONS [SEED]]: OPERATIONS must be a positive number\n");
        return 2;
    }
    const Run runs[] = {
        {"software-cursor", MouseKindPresent, true, true},
        {"driver-cursor-graphics", MouseKindPresent, true, false},
        {"driver-cursor-text", MouseKindPresent, false, false},
        {"no-mouse-software-cursor", MouseKindStatus, true, true},
        {"no-driver-text", MouseKindNone, false, false},
    };
    // Most of the operations go to the software cursor, where the screen is checked.
    const uint32_t share[] = {60, 10, 10, 10, 10};
    uint64_t       total = 0;
    for (size_t i = 0; i < sizeof runs / sizeof runs[0]; i++) {
        uint32_t n = (uint32_t)((uint64_t)operations * share[i] / 100);
        if (n == 0) n = 1;
        if (!FuzzRun(runs[i], n, seed + (uint32_t)i)) return 1;
        total += n;
    }
    std::printf("mouse_fuzz: %llu operations, %llu invariant checks, %llu captures, %llu mask pixels, "
                "seed %u: all passed\n",
                (unsigned long long)total, (unsigned long long)Checked,
                (unsigned long long)Captures, (unsigned long long)Builds, seed);
    return 0;
}
