// mouse.h - the mouse library: one global record, MouseState, and plain
// procedures on it, between a program and the resident INT 33h mouse driver.
//
// Index of this header
//   [SECTION] Using the library
//   [SECTION] Types
//   [SECTION] The state record
//   [SECTION] Built-in cursor tables
//   [SECTION] Start-up and shut-down
//   [SECTION] Video geometry and coordinate conversion
//   [SECTION] Visibility, position, window and exclusion area
//   [SECTION] Polling and button events
//   [SECTION] Button event queue, double clicks and the wheel
//   [SECTION] The driver's event handler
//   [SECTION] Software graphics cursor
//   [SECTION] Cursor shapes and animation
//   [SECTION] Saved-state stack
//
// [SECTION] Using the library
//
// Include "mouse/mouse.h" and link the static library `mouse` (on host also
// `graph`, `vpc_main` and `vpc`). The library reaches the machine only through
// platform/*.h and graph/graph.h, so the same program builds for dos and host.
//
// Start-up order. List MouseInit among the program's units, after the graphics
// library's unit:
//
//     const UnitInitProc ProgramUnits[] = { GraphUnitInit, MouseInit, nullptr };
//
// MouseInit points at the BIOS data area, installs the default shapes (not
// sent to the driver), saves the INT 1Ch vector, puts MouseDone on the exit
// chain and calls ResetMouse once in the start-up video mode. MouseDone then
// runs on every way out (return, Halt, run-time error, Ctrl-Break, signal):
// it puts back the driver's event handler that HandlerOn replaced, hides a
// shown cursor, gives the BIOS mode byte 7 back after Hercules graphics,
// restores INT 1Ch if TimerHooked, and releases every heap block.
//
// After every video mode change the program calls ResetMouse (after
// SetHercules(0) on a Hercules adapter), then ShowMouse: a reset leaves the
// cursor hidden (HideLevel -1) and both cursor numbers at 0.
//
// Coordinates. The driver's coordinates (MouseX, MouseY, windows, exclusion
// areas, SetMousePos) span 640 units across (720 in Hercules graphics) and
// one unit per pixel line down. Screen coordinates are 1-based cells in text
// modes and 0-based pixels in graphics; ToScreenX/Y and ToMouseX/Y convert.
//
// Fields a program may READ: MouseX, MouseY, EventButtons, EventX, EventY,
// ButtonCount, DriverInstalled, MousePresent, ResetStatus, ExclusionOn,
// TimerHooked, TextColumns, TextRows, GraphicsCursorNo, TextCursorNo,
// HideLevel, CursorShown, ButtonEvent, WheelPresent, EventsLost,
// HandlerInstalled, DriverEvent, DriverEventsLost, and the
// BIOS video mode through VideoModePtr (FarReadByte(MouseState.VideoModePtr)).
// Fields a program may SET: SoftCursorOn and CursorColor (before ResetMouse:
// the library draws the cursor itself with the graphics library, in that
// colour); EventPending = 1 with EventButtons = a mask, to inject a click
// that TakeMouseEvent reports; GraphicsCursorNo and TextCursorNo as the
// number to hand to the next SelectGraphicsCursor / SelectTextCursor;
// ButtonEventsOn, WheelOn and HandlerOn before ResetMouse; DoubleClickTicks and
// DoubleClickDistance at any time.
// Every other field belongs to the library.
//
// Without a driver or a mouse nothing fails: DriverInstalled, MousePresent
// and ResetStatus tell, no driver function is called, and every operation
// only updates MouseState (SetMousePos still moves MouseX, MouseY; a poll
// changes nothing; push and pop return false).
//
// The main loop calls PollMouse (unless TimerHooked), then TakeMouseEvent;
// a true result leaves the button mask in EventButtons (bit 0 left, bit 1
// right, bit 2 middle) and the place in EventX, EventY. Hide the cursor
// before drawing on the screen and show it again afterwards.
//
// Beyond the one latched click: set ButtonEventsOn before ResetMouse and
// every press and release comes through TakeButtonEvent, in order, with its
// place and tick; set WheelOn and the wheel's steps come through
// TakeWheelMotion (see the section on the event queue below); set
// HandlerOn and the driver calls the library at every move, press, release
// and wheel step, each of which TakeDriverEvent hands over as it happened
// (the section on the driver's event handler). Without them the library
// makes the driver calls it always made.
//
// Everything runs on one thread, but for the routine that the driver calls
// with HandlerOn, which only appends to a queue. Busy is not 0 while an
// operation runs; nothing reads it.
#ifndef MOUSE_MOUSE_H
#define MOUSE_MOUSE_H

// The library's version; the CMake package (project and find_package) reads
// it from these three lines.
#define MOUSELIB_VERSION_MAJOR 1
#define MOUSELIB_VERSION_MINOR 0
#define MOUSELIB_VERSION_PATCH 0

#include "platform/types.h"
#include "platform/farptr.h"
#include "platform/int33.h"
#include "platform/runtime.h"

// [SECTION] Types

// The cursor number of the animated cursor, graphics and text alike.
enum { AnimatedCursor = 32767 };

// A 16 x 16 graphics cursor. The driver takes the two masks as one block of
// 32 words, screen mask first, so nothing may lie between them. A screen
// pixel becomes (pixel AND screen bit) XOR cursor bit with the driver's
// cursor; the software cursor ORs where both bits are 1.
struct CursorShape {
    uint16_t ScreenMask[16];  // row 0 (top) first; bit 15 is the leftmost pixel
    uint16_t CursorMask[16];  // same layout
    int16_t  HotX;            // hot spot column within the block, 0 = left
    int16_t  HotY;            // hot spot row, 0 = top
};
static_assert(sizeof(CursorShape) == 68, "CursorShape is 32 mask words and the hot spot");

// A text-mode cursor, three words as driver function 0Ah takes them.
struct TextCursor {
    uint16_t Kind;        // 0 software cursor (AND/XOR on the cell word), 1 hardware cursor
    uint16_t ScreenMask;  // Kind 0: ANDed with the cell word; Kind 1: first scan line
    uint16_t CursorMask;  // Kind 0: XORed in after the AND; Kind 1: last scan line
};
static_assert(sizeof(TextCursor) == 6, "TextCursor is three words");

// One record of the saved-state stack, a heap block; DriverState is a heap
// block of DriverStateSize bytes owned by the record.
struct SavedMouseState {
    SavedMouseState* Next;                                      // next older record; null in the oldest
    uint8_t*         DriverState;                               // the driver's state as driver function 16h wrote it
    uint16_t         DriverStateSize;                           // bytes in DriverState, as function 15h reported
    int16_t          ExclLeft, ExclTop, ExclRight, ExclBottom;  // exclusion rectangle, driver units, inclusive
    int16_t          WinLeft, WinTop, WinRight, WinBottom;      // movement window, driver units, inclusive
    int16_t          GraphicsCursorNo;                          // saved cursor numbers
    int16_t          TextCursorNo;
    Flag             TextMode;     // saved text-mode flag
    Flag             Animating;    // saved animation flag
    TextCursor       TextShape;    // saved text cursor
    CursorShape      Shape;        // saved graphics cursor
    Flag             ExclusionOn;  // the exclusion area was on
    int16_t          HideLevel;    // saved show/hide counter
};

// One press or release of one button, as TakeButtonEvent hands it over.
struct MouseButtonEvent {
    uint8_t  Button;       // 0 left, 1 right, 2 middle
    Flag     Pressed;      // 1 pressed, 0 released
    Flag     DoubleClick;  // a press that makes a double click with the press before it
    uint8_t  Buttons;      // the buttons held once this happened: bit 0 left, 1 right, 2 middle
    int16_t  X, Y;         // driver coordinates of the press or release
    uint16_t Tick;         // BIOS tick word (low) at the poll that found it
};
static_assert(sizeof(MouseButtonEvent) == 10, "MouseButtonEvent is the same on both targets");

// Presses and releases the queue holds between two takes: four clicks, or a
// double click of each of two buttons. Fixed and small, in the record: a
// .COM has one 64 KB segment for code, data, heap and stack.
enum { ButtonQueueSize = 8 };

// [SECTION] The state record
//
// Flags are bytes holding 0 or 1. Positions are driver units unless a field
// says screen pixels. Windows and rectangles are inclusive on all sides and
// compared as signed values. Comments give the load-time value.
struct MouseStateRecord {
    // -- fields with a value at load time, in this order
    Flag     DriverInstalled;                           // 0: the INT 33h vector was usable at the last ResetMouse
    Flag     MousePresent;                              // 0: the last driver reset answered FFFFh; gates every driver call but the reset
    int16_t  ResetStatus;                               // 32767: no reset yet; 1 no usable vector; else the reset's AX (-1 = mouse present)
    uint16_t ButtonCount;                               // 0: BX of the driver's reset (shown as the mouse type)
    int16_t  HideLevel;                                 // -1: 0 shown, below 0 hidden; never above 0, never below -32767
    Flag     CursorShown;                               // 0: the cursor (driver's or software) counts as on the screen
    Flag     RedrawPending;                             // 1: redraw the software cursor at the next poll even if it did not move
    Flag     ExclusionOn;                               // 0: an exclusion area is active
    Flag     TimerHooked;                               // 0: programs do not poll, MouseDone restores INT 1Ch; nothing sets it
    Flag     GraphicsMode;                              // 0: screen coordinates are 0-based pixels
    Flag     SoftCursorOn;                              // 0: the library draws the cursor itself (set by the program)
    Flag     SoftRebuild;                               // 0: build the software cursor images again at the next draw
    Flag     HerculesOn;                                // 0: Hercules graphics in use
    uint16_t CellWidth;                                 // 8: driver units per column in 80-column text (doubled in 40 columns)
    uint16_t CellHeight;                                // 8: driver units per text row
    uint16_t TextColumns;                               // 80: text columns of the current mode
    uint16_t TextRows;                                  // 25: text rows of the current mode
    int16_t  SoftLeft, SoftTop;                         // 0, 0: top-left of the software cursor block, screen pixels (clipped to the screen after a draw)
    uint16_t CursorColor;                               // 65535: colour of the software cursor's cursor-mask pixels (set by the program)
    int16_t  ExclLeft, ExclTop, ExclRight, ExclBottom;  // -1 each: exclusion rectangle
    int16_t  WinLeft, WinTop, WinRight, WinBottom;      // 0, 0, 639, 199: movement window
    int16_t  GraphicsCursorNo;                          // 0: installed graphics cursor: 0-18, -1 custom, AnimatedCursor
    int16_t  TextCursorNo;                              // 1, and 0 from MouseInit's reset on (the driver's own cursor shows): installed text cursor: 0 hardware, 1-15, -1 custom, AnimatedCursor
    Flag     TextMode;                                  // 0: screen coordinates are 1-based text cells
    Flag     Animating;                                 // 0: the animated cursor runs (PollMouse steps it)
    void*    ImgBack;                                   // null: heap image of the screen under the software cursor, its on-screen part
    void*    ImgScreen;                                 // null: heap image of the whole block built from Shape's screen mask (ANDed on)
    void*    ImgCursor;                                 // null: heap image of the whole block built from Shape's cursor mask (ORed on)
    uint16_t ImgSize;                                   // 0: bytes of each of the three images; 0 while none is held
    int16_t  SoftRight, SoftBottom;                     // 0, 0: SoftLeft + 15, SoftTop + 15 of the last draw (not clipped)
    int16_t  DrawnX, DrawnY;                            // 0, 0: screen pixel where the cursor was last drawn (ImgBack belongs there)
    uint16_t AnimFrame;                                 // 0: animation frame shown last; one counter for graphics and text; never reset
    uint16_t AnimTick;                                  // 0: BIOS tick word AND FFFCh at the last animation step
    // -- fields that are zero at load, in this order
    FarPtr           VideoModePtr;      // BIOS video mode byte, 0040:0049 (read each time; SetHercules writes it)
    FarPtr           ColumnsPtr;        // BIOS text columns word, 0040:004A
    FarPtr           RowsPtr;           // BIOS rows-minus-one byte, 0040:0084
    FarPtr           TickPtr;           // BIOS timer tick count, low word, 0040:006C
    FarPtr           CursorTypePtr;     // BIOS cursor type word, 0040:0060 (end line low, start line high)
    Flag             EventPending;      // a button event is latched (a program may set it to inject one)
    uint16_t         LastButtons;       // button mask seen at the last poll
    uint16_t         EventButtons;      // mask of the latched event: bit 0 left, 1 right, 2 middle
    int16_t          MouseX, MouseY;    // current position
    int16_t          EventX, EventY;    // position of the latched event
    Flag             Busy;              // 1 while a library operation runs (one called from another too)
    int16_t          LastX, LastY;      // MouseX, MouseY when the software cursor was last drawn
    FarPtr           SavedTimerVector;  // the INT 1Ch vector at start-up
    CursorShape      Shape;             // the installed graphics cursor, a copy
    TextCursor       TextShape;         // the installed text cursor, a copy
    SavedMouseState* StackTop;          // newest saved state; null when the stack is empty
    ExitProcType     SavedExitProc;     // the exit procedure installed before MouseDone
    // -- the button event queue and the wheel (comments give the load-time value)
    Flag             ButtonEventsOn;          // 0: PollMouse queues every press and release (set by the program before ResetMouse)
    Flag             WheelOn;                 // 0: ResetMouse asks the driver for a wheel (set by the program before ResetMouse)
    Flag             WheelPresent;            // 0: the driver reported a wheel at the last ResetMouse
    int16_t          WheelMotion;             // 0: wheel steps since the last TakeWheelMotion; positive towards the user
    uint16_t         DoubleClickTicks;        // 9: most ticks from a press to the next for a double click (half a second)
    uint16_t         DoubleClickDistance;     // 8: most driver units between the two presses, across and down
    uint16_t         EventsLost;              // 0: presses and releases dropped for want of room in the queue, since the start
    uint8_t          QueueButtons;            // 0: the buttons held after the newest queued event
    uint8_t          QueueHead;               // 0: index of the oldest queued event
    uint8_t          QueueCount;              // 0: events queued
    MouseButtonEvent Queue[ButtonQueueSize];  // the queued events, a ring from QueueHead
    MouseButtonEvent LastPress;               // the newest press queued (Pressed 0: none since the reset)
    MouseButtonEvent ButtonEvent;             // the event the last true TakeButtonEvent handed over
    // -- the driver's event handler (comments give the load-time value)
    Flag             HandlerOn;         // 0: ResetMouse has the driver call the library at every event (set by the program before ResetMouse)
    Flag             HandlerInstalled;  // 0: the library's routine is the driver's event handler now
    uint16_t         SavedHandlerMask;  // 0: the mask of the handler before it, put back on every way out
    FarPtr           SavedHandler;      // 0000:0000: the handler before it
    uint16_t         DriverEventsLost;  // 0: events the driver brought while the queue was full, since the last ResetMouse
    MouseDriverEvent DriverEvent;       // the event the last true TakeDriverEvent handed over
};

extern MouseStateRecord MouseState;  // the library's one state record

// [SECTION] Built-in cursor tables
extern const CursorShape GraphicsCursors[19];  // graphics cursors 0 to 18
extern const CursorShape AnimFrames[8];        // the animated graphics cursor: a clock, hand from 3 o'clock clockwise
extern const TextCursor  TextCursors[19];      // 0-14: text cursors 1-15; 15-18: the animated text cursor's frames

// The built-in graphics cursors by name, for SelectGraphicsCursor
// (docs/cursors-graphics.png shows them all); AnimatedCursor is the clock.
enum GraphicsCursorNumber {
    CursorArrow = 0,    // arrow up and to the left, white with a black outline
    CursorThickUp = 1,  // thick arrows
    CursorThickDown = 2,
    CursorThickLeft = 3,
    CursorThickRight = 4,
    CursorCheckMark = 5,  // hot spot at its lower point
    CursorHandUp = 6,     // hand, index finger pointing
    CursorHandDown = 7,
    CursorHandLeft = 8,
    CursorHandRight = 9,
    CursorOpenHand = 10,
    CursorHourglass = 11,
    CursorDiagonalCross = 12,
    CursorPlus = 13,
    CursorRectangle = 14,    // hollow, clear inside
    CursorCrossHair = 15,    // thin, with an open centre
    CursorGunSight = 16,     // circle with a cross-hair
    CursorSquareSight = 17,  // square with a cross-hair
    CursorQuestionMark = 18
};
static_assert(CursorQuestionMark + 1 == sizeof GraphicsCursors / sizeof GraphicsCursors[0],
              "one name for each built-in graphics cursor");

// The text cursors by name, for SelectTextCursor (docs/cursors-text.png);
// 0 is the hardware cursor, AnimatedCursor the turning bar.
enum TextCursorNumber {
    TextCursorHardware = 0,
    TextCursorInverse = 1,  // inverse video, as the driver's own cursor after a reset (which reads 0)
    TextCursorBright = 2,   // bright foreground on background 7, blinking
    TextCursorUpArrow = 3,  // characters in place of the cell's own
    TextCursorDownArrow = 4,
    TextCursorLeftArrow = 5,
    TextCursorRightArrow = 6,
    TextCursorTriangleUp = 7,
    TextCursorTriangleDown = 8,
    TextCursorTriangleLeft = 9,
    TextCursorTriangleRight = 10,
    TextCursorDiamond = 11,
    TextCursorLowBar = 12,
    TextCursorRing = 13,
    TextCursorBullet = 14,
    TextCursorBars = 15  // three horizontal bars
};
static_assert(TextCursorBars == 15, "text cursors 1 to 15 are the table's entries 0 to 14");

// [SECTION] Start-up and shut-down
void MouseInit();   // unit start-up: BIOS pointers, default shapes, INT 1Ch saved, exit chain, ResetMouse
void ResetMouse();  // find and reset the driver, reset geometry and events; cursor hidden afterwards
void MouseDone();   // exit procedure: driver's event handler back, hide, Hercules byte back, INT 1Ch back, release every heap block

// [SECTION] Video geometry and coordinate conversion
void    ResetGeometry();            // mode flags, cells, columns, rows, window, events from the BIOS mode (ResetMouse only)
void    SetHercules(int16_t Page);  // 0 or 1: Hercules graphics page (mode byte 6 or 5); else mode byte 7
int16_t ToScreenX(int16_t X);       // driver X to screen column (1-based) or pixel
int16_t ToScreenY(int16_t Y);       // driver Y to screen row (1-based) or pixel line
int16_t ToMouseX(int16_t X);        // screen column or pixel to driver X (clamped at 0 below)
int16_t ToMouseY(int16_t Y);        // screen row or pixel line to driver Y (clamped at 0 below)

// [SECTION] Visibility, position, window and exclusion area (driver units)
void ShowMouse();                                                               // HideLevel up by one (at most 0); shown at 0; ends an exclusion area
void HideMouse();                                                               // HideLevel down by one (at least -32767); hidden; ends an exclusion area
void ReadPosition();                                                            // MouseX, MouseY from the driver (or the window's centre without a mouse)
void SetMousePos(int16_t X, int16_t Y);                                         // move the cursor
void SetMouseWindow(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom);  // confine the cursor
void HideMouseIn(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom);     // hide while inside, until ShowMouse

// [SECTION] Polling and button events
void PollMouse();       // read position and buttons, latch an event, animate, keep the software cursor drawn
bool TakeMouseEvent();  // the latched event, once: returns EventPending and clears it

// [SECTION] Button event queue, double clicks and the wheel
//
// Set ButtonEventsOn to 1 before ResetMouse (whose driver reset clears the
// driver's counters). Each PollMouse then also asks the driver how often
// each button went down and up since the last poll (functions 05h and 06h),
// so no press or release between two polls is lost: TakeButtonEvent hands
// them over oldest first, in MouseState.ButtonEvent. Each button's events
// come in their true order; the driver does not tell the order between
// buttons within one poll, so those come round by round: each button's
// first, then each one's second, left before right before middle. A button
// pressed twice between two polls has the place of its last press for both.
// A press of the same button as the press before it, at most
// DoubleClickTicks ticks later and at most DoubleClickDistance units away
// on each axis, is a double click; the press after a double click starts
// again. The buttons are asked in turn while two places are free; the
// others are left to the driver, which goes on counting until a later poll
// finds room. A button that brings more than the room left loses whole
// clicks (press and release), counted in EventsLost.
//
// Set WheelOn to 1 before ResetMouse to use a wheel: the reset asks the
// driver (function 11h) and WheelPresent says whether it has one; then
// every driver read adds the wheel's steps to WheelMotion (positive towards
// the user), which TakeWheelMotion hands over. Without a wheel it stays 0.
//
// MouseButtonsDown is the mask of the buttons held at the last poll, the
// way to know whether a drag goes on.
bool     TakeButtonEvent();   // the oldest queued press or release into ButtonEvent; false when none
int16_t  TakeWheelMotion();   // WheelMotion, which goes back to 0
uint16_t MouseButtonsDown();  // buttons held at the last poll: bit 0 left, 1 right, 2 middle

// [SECTION] The driver's event handler
//
// Set HandlerOn to 1 before ResetMouse and the reset gives the driver the
// platform's routine (function 14h, which gives the handler before it) for
// every move, every press and release of
// each button the mouse has, and the wheel where WheelOn found one. The
// driver calls it from its interrupt at the moment of each event; it
// appends the event to a queue of MouseEventRingSize - 1 places, which
// TakeDriverEvent empties oldest first into MouseState.DriverEvent: the
// condition (MouseEventMoved, MouseEventLeftDown, ...), the buttons held
// after it, the place, the driver's mickey counts, and the time, the BIOS
// tick in the high word and the PIT's clocks into that tick in the low
// word (65536 a tick, about 0.84 microseconds a clock). So the order
// between buttons, each event's own place and time, and the pointer's path
// between two polls all come, however long the program was busy. An event
// that finds the queue full is dropped whole and counted in
// DriverEventsLost. PollMouse goes on as before: the position, the latched
// click, the software cursor (drawn by the poll, never by the routine).
// The handler before is put back on every way out (MouseDone, so also
// Halt, run-time errors and Ctrl-Break) and before each new ResetMouse.
//
// Which to use: the latched click of TakeMouseEvent for menus and buttons;
// ButtonEventsOn for clicks that must not be lost when the order between
// buttons and the path do not matter; HandlerOn to follow every point of a
// drag (a paint stroke) or to know the order and time of each click while
// the program is busy.
bool TakeDriverEvent();  // the oldest queued driver event into DriverEvent; false when none

// [SECTION] Software graphics cursor (called by the library itself)
void BuildSoftCursor();   // build the two mask images on the screen, at the nearest place to SoftLeft, SoftTop where the block is whole; leaves the screen as it was, ImgBack holding that place
void DrawSoftCursor();    // take the cursor off its old place and draw it at MouseX, MouseY
void EraseSoftCursor();   // put the saved background back (if HideLevel >= 0 and an image exists)
void FreeCursorImages();  // release the three images

// [SECTION] Cursor shapes and animation
void SetGraphicsCursor(const CursorShape* NewShape);                          // install a custom graphics cursor (GraphicsCursorNo -1)
void SelectGraphicsCursor(int16_t Number);                                    // 0-18 (clamped) or AnimatedCursor
void SetTextCursor(uint16_t Kind, uint16_t ScreenMask, uint16_t CursorMask);  // custom text cursor (TextCursorNo -1)
void SelectTextCursor(int16_t Number);                                        // 0 hardware, 1-15 (clamped) or AnimatedCursor
void StepAnimation();                                                         // next frame when the tick count (AND FFFCh) moved on

// [SECTION] Saved-state stack
bool PushMouseState();   // save driver and cursor state; false without a mouse or when memory is short
bool PopMouseState();    // restore and drop the newest record; false without a mouse or when empty
void ClearMouseStack();  // drop every record without restoring

#endif
