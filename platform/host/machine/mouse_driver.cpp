// mouse_driver.cpp - the virtual PC's INT 33h driver.
//
// Index of this file
//   [SECTION] Refusing the wrong target
//   [SECTION] Driver state
//   [SECTION] Default cursors
//   [SECTION] Video geometry
//   [SECTION] Pointer placement
//   [SECTION] Call log
//   [SECTION] Driver functions
//   [SECTION] The INT 33h call
//   [SECTION] Boot, pointing device, mode sets
//   [SECTION] Cursor state
//
// A Microsoft-compatible driver reduced to the functions the library uses:
// 00h-0Ah, 0Ch, 10h, 11h, 14h-17h. Any other function number returns with
// the registers as they came, as an unknown function does on real drivers.
//
// The event handler (0Ch sets it, 14h swaps it and gives the one before,
// 00h and boot clear it to 0000:0000 with mask 0) is called at the moment
// the frontend or script hands an input event to the machine, once for
// each, with the registers a driver passes: AX the condition (only the
// mask's bits), BX the buttons (BH the wheel's steps on a wheel event),
// CX, DX the place, SI, DI the running mickey counts. The counts follow
// the motion asked for, before the pointer is rounded and clamped, at the
// default ratios: a mickey a unit across, two a unit down. A move is an
// event when the motion asked for changes, as the mouse's counts do even
// where the pointer stands at a limit; the wheel bit (80h) counts once 11h
// turned the wheel on. A handler address that holds no routine is a jump
// into nothing: a memory fault.
//
// The wheel follows the wheel extension of resident drivers: 11h answers
// 574Dh ("WM") and CX bit 0 when the mouse has a wheel (VPC_WHEEL), and
// from then until the next 00h, 03h reports the steps since the last read
// in BH (positive towards the user) with the buttons in BL, 05h/06h give
// the steps in AH beside the buttons in AL, and 05h/06h with BX = FFFFh
// read the steps as a word with the place of the last one. Before 11h the
// wheel counts and reports nothing. Where a read gives more steps than BH holds, the
// rest stays for the next read rather than being lost.
//
// Positions are kept already rounded and clamped: every placement (04h,
// the reset centre, new limits, the pointing device, 17h) rounds down to
// the mode's granularity first and clamps (signed) to the limits second, so
// 03h always answers a position inside the 07h/08h limits, on the
// granularity except at a limit that is off it (text limits 0..639 give
// 632 for 639 but 639 for 700; a least limit of 20 gives 20).
//
// A BIOS mode set (VpcDriverVideoModeSet) sets the show counter to -1 and
// ends a 10h area, as drivers that watch INT 10h do, and takes the new
// mode's granularity and cursor kind so the cursor state matches the
// screen; limits, position and shapes stay until the program's 00h.

// [SECTION] Refusing the wrong target
#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include "platform/host/machine/mouse_driver.h"
#include "platform/host/machine/record.h"

#include "platform/bios.h"
#include "platform/runtime.h"
#include "platform/vectors.h"
#include "platform/video.h"

#include <string.h>
#include <vector>

// [SECTION] Driver state

// What 16h saves and 17h restores, in this layout: 16-bit words only, no
// padding, so its size is the fixed VpcDriverStateSize.
struct DriverSaved {
    uint16_t Signature;                                 // DriverSignature; 17h ignores a buffer without it
    int16_t  ShowCounter;                               // 0 shown, -1 .. -32767 hidden
    int16_t  MinX, MaxX;                                // horizontal limits, driver units, inclusive, MinX <= MaxX
    int16_t  MinY, MaxY;                                // vertical limits, driver units, inclusive, MinY <= MaxY
    int16_t  X, Y;                                      // pointer, driver units: rounded to the granularity, then clamped to the limits
    int16_t  HotX, HotY;                                // graphics hot spot, pixels from the block's top-left (may be negative)
    uint16_t ScreenMask[16];                            // graphics AND mask, row 0 first, bit 15 leftmost
    uint16_t CursorMask[16];                            // graphics XOR mask, same layout
    uint16_t TextKind;                                  // 0 software text cursor, 1 hardware cursor
    uint16_t TextScreenMask;                            // software: AND mask on the cell word; hardware: first scan line
    uint16_t TextCursorMask;                            // software: XOR mask on the cell word; hardware: last scan line
    uint16_t AreaOn;                                    // 1 while a 10h area is active (until the next 01h)
    int16_t  AreaLeft, AreaTop, AreaRight, AreaBottom;  // 10h rectangle, driver units, inclusive, as given
};
static_assert(sizeof(DriverSaved) == VpcDriverStateSize, "the saved state has a fixed size");

// Derived from the BIOS video mode at 00h and at every mode set.
struct DriverGeometry {
    bool    Graphics;       // graphics cursor (masks on pixels), else a text cursor on cells
    int16_t GrainX;         // positions are multiples of this across: 1, 2, 8 or 16
    int16_t GrainY;         // and down: 1 or 8
    int16_t UnitsPerPixel;  // graphics: driver units per pixel across (2 in 320-pixel modes, else 1)
    int16_t UnitsPerCell;   // text: driver units per cell across (16 in 40-column text, else 8)
    int16_t ResetMaxX;      // the limits 00h sets: 0 .. ResetMaxX
    int16_t ResetMaxY;      //                      0 .. ResetMaxY
};

// Presses or releases of one button since 05h (or 06h) last asked.
struct ButtonCounter {
    uint16_t Count;  // stops at FFFFh
    int16_t  X, Y;   // pointer at the last one
};

struct DriverRecord {
    DriverSaved    Saved;               // the state 16h/17h copy
    DriverGeometry Geometry;            // the video mode's geometry
    uint16_t       Buttons;             // buttons held down now: bit 0 left, 1 right, 2 middle
    ButtonCounter  Presses[3];          // 05h, by button
    ButtonCounter  Releases[3];         // 06h, by button
    bool           WheelApiOn;          // 11h was called since the last 00h: the wheel reports
    int16_t        WheelSteps;          // steps since the last read, positive towards the user
    int16_t        WheelX, WheelY;      // pointer at the last step
    FarPtr         Handler;             // 0Ch/14h: the event handler's far address
    uint16_t       HandlerMask;         // the events it is called for (MouseEvent bits); 0: none
    int16_t        MickeysX, MickeysY;  // running motion counts, wrapping within 16 bits
    int16_t        AskedX, AskedY;      // the place the pointing device last asked for
};
static DriverRecord Driver;

enum {
    DriverSignature = 0x3333,  // first word of a saved state
    WheelApiAnswer = 0x574D,   // 11h's AX: "WM", the wheel extension
    WheelButton = 0xFFFF,      // 05h/06h BX: the wheel instead of a button
    ShowCounterMin = -32767,   // 02h never lowers the counter below this
    FirstByteOfEntry = 0xE9    // what the vector points at: a jump, not an IRET
};

// [SECTION] Default cursors
// The graphics arrow that 00h installs, hot spot at its tip (0, 0).
// clang-format off
static const uint16_t ArrowScreenMask[16] = {
    0x7FFF,  // .###############
    0x3FFF,  // ..##############
    0x1FFF,  // ...#############
    0x0FFF,  // ....############
    0x07FF,  // .....###########
    0x03FF,  // ......##########
    0x01FF,  // .......#########
    0x00FF,  // ........########
    0x007F,  // .........#######
    0x003F,  // ..........######
    0x001F,  // ...........#####
    0x000F,  // ............####
    0x00FF,  // ........########
    0x187F,  // ...##....#######
    0x3C3F,  // ..####....######
    0x7E3F,  // .######...######
};
static const uint16_t ArrowCursorMask[16] = {
    0x0000,  // ................
    0x0000,  // ................
    0x4000,  // .#..............
    0x6000,  // .##.............
    0x7000,  // .###............
    0x7800,  // .####...........
    0x7C00,  // .#####..........
    0x7E00,  // .######.........
    0x7F00,  // .#######........
    0x7F80,  // .########.......
    0x7FC0,  // .#########......
    0x7C00,  // .#####..........
    0x6600,  // .##..##.........
    0x4300,  // .#....##........
    0x0180,  // .......##.......
    0x0000,  // ................
};
// clang-format on

enum {
    DefaultTextScreenMask = 0x77FF,  // keeps the character and the bright/blink bits
    DefaultTextCursorMask = 0x7700   // inverts the colours
};

// [SECTION] Video geometry
static DriverGeometry GeometryOfVideoMode()
{
    uint8_t mode = FarReadByte(BiosPtr(BiosVideoMode));
    int16_t rows = VpcTextRows();

    DriverGeometry g;
    g.Graphics = true;
    g.GrainX = 1;
    g.GrainY = 1;
    g.UnitsPerPixel = 1;
    g.UnitsPerCell = 8;
    g.ResetMaxX = 639;
    g.ResetMaxY = 199;

    if (VpcCfg.Adapter == AdapterHercMono && (mode == 6 || mode == 5)) {
        g.ResetMaxX = 719;  // Hercules graphics: one unit a pixel both ways
        g.ResetMaxY = 347;
    } else if (IsTextVideoMode(mode)) {
        g.Graphics = false;
        g.UnitsPerCell = (mode == 0 || mode == 1) ? 16 : 8;
        g.GrainX = g.UnitsPerCell;
        g.GrainY = 8;
        g.ResetMaxY = (int16_t)(8 * rows - 1);
    } else if (mode == 0x0F || mode == 0x10) {
        g.ResetMaxY = 349;
    } else if (mode == 0x11 || mode == 0x12) {
        g.ResetMaxY = 479;
    } else if (mode == 4 || mode == 5 || mode == 0x0D || mode == 0x13) {
        g.GrainX = 2;  // 320 pixels across: two units a pixel
        g.UnitsPerPixel = 2;
    }
    return g;
}

// [SECTION] Pointer placement
static int16_t RoundToGrain(int16_t v, int16_t grain) { return (int16_t)(v & ~(grain - 1)); }        // down, also below 0
static int16_t Clamp(int16_t v, int16_t lo, int16_t hi) { return v < lo ? lo : (v > hi ? hi : v); }  // signed
static int16_t FloorDiv(int16_t v, int16_t d) { return (int16_t)(v >= 0 ? v / d : -((-v + d - 1) / d)); }

// Rounded down to the grain, then clamped to lo..hi: off the grain only
// when a limit off the grain clamped it.
static int16_t PlaceOnAxis(int16_t v, int16_t lo, int16_t hi, int16_t grain)
{
    return Clamp(RoundToGrain(v, grain), lo, hi);
}

static void PlacePointer(int16_t x, int16_t y)
{
    Driver.Saved.X = PlaceOnAxis(x, Driver.Saved.MinX, Driver.Saved.MaxX, Driver.Geometry.GrainX);
    Driver.Saved.Y = PlaceOnAxis(y, Driver.Saved.MinY, Driver.Saved.MaxY, Driver.Geometry.GrainY);
}

// [SECTION] Call log
struct DriverLog {
    bool                       On;        // calls are being recorded
    uint16_t                   Capacity;  // most calls kept
    uint32_t                   Dropped;   // calls made while full
    std::vector<VpcDriverCall> Calls;     // oldest first
    VpcDriverCallWatch         Watch;     // sees each call before the driver answers; logged or not
    bool                       Observed;  // On or a Watch: a call takes the long way (a program's calls do not)
};
static DriverLog Log;

static void NoteObserved() { Log.Observed = Log.On || Log.Watch; }

void VpcDriverWatchCalls(VpcDriverCallWatch watch)
{
    Log.Watch = watch;
    NoteObserved();
}

void VpcDriverLogStart(uint16_t capacity)
{
    Log.On = true;
    Log.Capacity = capacity;
    Log.Dropped = 0;
    Log.Calls.clear();
    Log.Calls.reserve(capacity);
    NoteObserved();
}

void VpcDriverLogStop()
{
    Log.On = false;
    NoteObserved();
}

uint16_t VpcDriverLogCount() { return (uint16_t)Log.Calls.size(); }
uint32_t VpcDriverLogDropped() { return Log.Dropped; }

const VpcDriverCall* VpcDriverLogEntry(uint16_t index)
{
    return index < Log.Calls.size() ? &Log.Calls[index] : nullptr;
}

static void LogCall(const MouseRegs& in, const MouseRegs& out)
{
    if (Log.Calls.size() >= Log.Capacity) {
        Log.Dropped++;
        return;
    }
    VpcDriverCall call;
    call.In = in;
    call.Out = out;
    Log.Calls.push_back(call);
}

// [SECTION] Driver functions
static uint16_t ReadLittleWord(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

// 00h and power-on: everything but the buttons held down goes back to the
// defaults of the current video mode.
static void ResetState()
{
    Driver.Geometry = GeometryOfVideoMode();
    DriverSaved& s = Driver.Saved;
    s.Signature = DriverSignature;
    s.ShowCounter = -1;
    s.MinX = 0;
    s.MaxX = Driver.Geometry.ResetMaxX;
    s.MinY = 0;
    s.MaxY = Driver.Geometry.ResetMaxY;
    s.HotX = 0;
    s.HotY = 0;
    memcpy(s.ScreenMask, ArrowScreenMask, sizeof s.ScreenMask);
    memcpy(s.CursorMask, ArrowCursorMask, sizeof s.CursorMask);
    s.TextKind = 0;
    s.TextScreenMask = DefaultTextScreenMask;
    s.TextCursorMask = DefaultTextCursorMask;
    s.AreaOn = 0;
    s.AreaLeft = s.AreaTop = s.AreaRight = s.AreaBottom = 0;
    PlacePointer((int16_t)((s.MaxX + 1) / 2), (int16_t)((s.MaxY + 1) / 2));
}

// 00h and power-on: the counters start again, the wheel waits for 11h,
// no event handler is called.
static void ResetCounters()
{
    memset(Driver.Presses, 0, sizeof Driver.Presses);
    memset(Driver.Releases, 0, sizeof Driver.Releases);
    Driver.WheelApiOn = false;
    Driver.WheelSteps = 0;
    Driver.WheelX = Driver.WheelY = 0;
    Driver.Handler = MakeFarPtr(0, 0);
    Driver.HandlerMask = 0;
    Driver.MickeysX = Driver.MickeysY = 0;
    Driver.AskedX = Driver.Saved.X;
    Driver.AskedY = Driver.Saved.Y;
}

static void FnReset(MouseRegs* r)
{
    ResetState();
    ResetCounters();
    r->AX = VpcCfg.Mouse == MouseKindStatus ? VpcCfg.ResetStatus : 0xFFFF;
    r->BX = VpcCfg.Buttons;
}

static void FnShow()
{
    if (Driver.Saved.ShowCounter < 0)
        Driver.Saved.ShowCounter++;
    Driver.Saved.AreaOn = 0;
}

static void FnHide()
{
    if (Driver.Saved.ShowCounter > ShowCounterMin)
        Driver.Saved.ShowCounter--;
}

// The buttons in the low byte and, once 11h turned the wheel on, its steps
// in the high byte as far as a signed byte holds them.
static uint16_t ButtonsAndWheel()
{
    if (!Driver.WheelApiOn) return Driver.Buttons;
    int16_t steps = Clamp(Driver.WheelSteps, -128, 127);
    return MakeWord((uint8_t)steps, LowByte(Driver.Buttons));
}

// A loop that only reads the mouse moves the frontend on from here, before
// the answer (passes.cpp).
static void FnReadState(MouseRegs* r)
{
    VpcSpinCall();
    r->BX = Driver.Buttons;
    r->CX = IntToWord(Driver.Saved.X);
    r->DX = IntToWord(Driver.Saved.Y);
    if (Driver.WheelApiOn) {
        r->BX = ButtonsAndWheel();
        Driver.WheelSteps = (int16_t)(Driver.WheelSteps - (int8_t)HighByte(r->BX));
    }
}

// 05h/06h: the count since the last call of the same function for that
// button (then 0 again) and the place of the last one. BX = FFFFh after
// 11h reads the wheel instead; other buttons the mouse lacks count nothing.
static void FnButtonCount(MouseRegs* r, ButtonCounter* counters)
{
    uint16_t button = r->BX;
    r->AX = ButtonsAndWheel();
    if (button == WheelButton && Driver.WheelApiOn) {
        r->BX = IntToWord(Driver.WheelSteps);
        r->CX = IntToWord(Driver.WheelX);
        r->DX = IntToWord(Driver.WheelY);
        Driver.WheelSteps = 0;
        return;
    }
    if (button >= VpcCfg.Buttons) {
        r->BX = r->CX = r->DX = 0;
        return;
    }
    ButtonCounter& c = counters[button];
    r->BX = c.Count;
    r->CX = IntToWord(c.X);
    r->DX = IntToWord(c.Y);
    c.Count = 0;
}

// 11h: the wheel extension, on a mouse with a wheel; without one the
// function is unknown and the registers stay as they came.
static void FnWheelInfo(MouseRegs* r)
{
    if (!VpcCfg.Wheel) return;
    Driver.WheelApiOn = true;
    r->AX = WheelApiAnswer;
    r->BX = 0;
    r->CX = 1;  // a wheel; no second one
}

// 07h/08h: min and max in either order; the pointer moves inside at once.
static void FnLimits(MouseRegs* r, int16_t* min, int16_t* max)
{
    int16_t a = WordToInt(r->CX);
    int16_t b = WordToInt(r->DX);
    *min = a <= b ? a : b;
    *max = a <= b ? b : a;
    PlacePointer(Driver.Saved.X, Driver.Saved.Y);
}

// 09h: a null buffer (no ES:DX given) keeps the masks and takes the hot spot.
static void FnGraphicsCursor(MouseRegs* r, const void* buffer)
{
    Driver.Saved.HotX = WordToInt(r->BX);
    Driver.Saved.HotY = WordToInt(r->CX);
    if (buffer == nullptr)
        return;
    const uint8_t* p = (const uint8_t*)buffer;
    for (int i = 0; i < 16; i++) {
        Driver.Saved.ScreenMask[i] = ReadLittleWord(p + 2 * i);
        Driver.Saved.CursorMask[i] = ReadLittleWord(p + 32 + 2 * i);
    }
}

// 0Ah: kinds other than 0 and 1 are not cursors; they change nothing. The
// hardware cursor's scan lines stay the driver's own: the BIOS cursor type at
// 0040:0060 belongs to the console cursor, and the library reads it there.
static void FnTextCursor(MouseRegs* r)
{
    if (r->BX > 1)
        return;
    Driver.Saved.TextKind = r->BX;
    Driver.Saved.TextScreenMask = r->CX;
    Driver.Saved.TextCursorMask = r->DX;
}

static void FnConditionalOff(MouseRegs* r)
{
    Driver.Saved.AreaOn = 1;
    Driver.Saved.AreaLeft = WordToInt(r->CX);
    Driver.Saved.AreaTop = WordToInt(r->DX);
    Driver.Saved.AreaRight = WordToInt(r->SI);
    Driver.Saved.AreaBottom = WordToInt(r->DI);
}

// 16h/17h: BX must cover the whole state, since the buffer is only as large
// as the caller says; a shorter buffer (or none) is left alone rather than
// overrun, and 17h takes only a buffer that 16h filled.
static void FnSaveState(MouseRegs* r, void* buffer)
{
    if (buffer == nullptr || r->BX < VpcDriverStateSize)
        return;
    memcpy(buffer, &Driver.Saved, VpcDriverStateSize);
}

static void FnRestoreState(MouseRegs* r, const void* buffer)
{
    if (buffer == nullptr || r->BX < VpcDriverStateSize)
        return;
    DriverSaved s;
    memcpy(&s, buffer, VpcDriverStateSize);
    if (s.Signature != DriverSignature)
        return;
    Driver.Saved = s;
    PlacePointer(s.X, s.Y);  // the granularity is the current mode's
}

// 0Ch sets the handler and its mask; 14h also answers the ones before in
// ES:DX and CX.
static void FnSetHandler(MouseRegs* r, uint16_t* es)
{
    Driver.Handler = MakeFarPtr(es ? *es : 0, r->DX);
    Driver.HandlerMask = r->CX;
}

static void FnSwapHandler(MouseRegs* r, uint16_t* es)
{
    FarPtr   before = Driver.Handler;
    uint16_t mask = Driver.HandlerMask;
    FnSetHandler(r, es);
    r->CX = mask;
    r->DX = before.Offset;
    if (es) *es = before.Segment;
}

static void RunDriver(MouseRegs* r, void* buffer, uint16_t* es)
{
    switch (r->AX) {
    case 0x00: FnReset(r); break;
    case 0x01: FnShow(); break;
    case 0x02: FnHide(); break;
    case 0x03: FnReadState(r); break;
    case 0x04: PlacePointer(WordToInt(r->CX), WordToInt(r->DX)); break;
    case 0x05: FnButtonCount(r, Driver.Presses); break;
    case 0x06: FnButtonCount(r, Driver.Releases); break;
    case 0x07: FnLimits(r, &Driver.Saved.MinX, &Driver.Saved.MaxX); break;
    case 0x08: FnLimits(r, &Driver.Saved.MinY, &Driver.Saved.MaxY); break;
    case 0x09: FnGraphicsCursor(r, buffer); break;
    case 0x0A: FnTextCursor(r); break;
    case 0x0C: FnSetHandler(r, es); break;
    case 0x10: FnConditionalOff(r); break;
    case 0x11: FnWheelInfo(r); break;
    case 0x14: FnSwapHandler(r, es); break;
    case 0x15: r->BX = VpcDriverStateSize; break;
    case 0x16: FnSaveState(r, buffer); break;
    case 0x17: FnRestoreState(r, buffer); break;
    default: break;
    }
}

// [SECTION] The INT 33h call
// The vector decides, as the CPU would: the driver's entry runs the driver,
// an IRET byte returns at once, 0000:0000 is a jump into the vector table
// itself and any other address holds no code: both end in a memory fault.
static void CallDriver(MouseRegs* regs, void* buffer, uint16_t* es)
{
    FarPtr vector = GetIntVec(MouseInterrupt);
    if (FarIsNull(vector))
        RunError(RunErrorMemory);
    if (VpcMemory[VpcLinear(vector)] == IretOpcode)
        return;
    if (vector.Segment != VpcDriverSeg || vector.Offset != VpcDriverEntry)
        RunError(RunErrorMemory);
    if (!Log.Observed) {
        RunDriver(regs, buffer, es);
        return;
    }
    if (Log.Watch)
        Log.Watch(regs);
    MouseRegs in = *regs;
    RunDriver(regs, buffer, es);
    if (Log.On)
        LogCall(in, *regs);
}

// DX stays the caller's: a host buffer has no offset to put there.
void CallMouseDriver(MouseRegs* regs, void* buffer) { CallDriver(regs, buffer, nullptr); }
void CallMouseDriverEs(MouseRegs* regs, uint16_t* es) { CallDriver(regs, nullptr, es); }

// [SECTION] Boot, pointing device, mode sets
void VpcDriverBoot()
{
    Log.On = false;
    Log.Dropped = 0;
    Log.Calls.clear();
    Log.Watch = nullptr;
    NoteObserved();
    Driver.Buttons = 0;
    ResetState();
    ResetCounters();

    // The boot has already put the BIOS's CFh byte at VpcIretSeg:VpcIretOffset.
    VpcMemory[VpcLinear(MakeFarPtr(VpcDriverSeg, VpcDriverEntry))] = FirstByteOfEntry;
    switch (VpcCfg.Mouse) {
    case MouseKindPresent:
    case MouseKindStatus: SetIntVec(MouseInterrupt, MakeFarPtr(VpcDriverSeg, VpcDriverEntry)); break;
    case MouseKindIret: SetIntVec(MouseInterrupt, MakeFarPtr(VpcIretSeg, VpcIretOffset)); break;
    case MouseKindNone: SetIntVec(MouseInterrupt, MakeFarPtr(0, 0)); break;
    }
}

// One event to the handler, when its mask asks for it.
static void CallHandler(uint16_t condition, uint16_t buttons)
{
    uint16_t asked = (uint16_t)(condition & Driver.HandlerMask);
    if (asked == 0) return;
    MouseRegs r = {asked, buttons, IntToWord(Driver.Saved.X), IntToWord(Driver.Saved.Y),
                   IntToWord(Driver.MickeysX), IntToWord(Driver.MickeysY)};
    if (!VpcCallFar(Driver.Handler, &r)) RunError(RunErrorMemory);
}

void VpcPointerMoveTo(int16_t x, int16_t y)
{
    PlacePointer(x, y);
    if (x == Driver.AskedX && y == Driver.AskedY) return;
    VpcRecordMove(x, y);
    Driver.MickeysX = Wrap16((int32_t)Driver.MickeysX + (x - Driver.AskedX));
    Driver.MickeysY = Wrap16((int32_t)Driver.MickeysY + 2 * (y - Driver.AskedY));
    Driver.AskedX = x;
    Driver.AskedY = y;
    CallHandler(MouseEventMoved, Driver.Buttons);
}

// A two-button mouse has no middle button to press. Only a change counts:
// pressing a button held down already is no second press.
void VpcPointerButton(uint8_t button, bool down)
{
    if (button > 2 || (button == 2 && VpcCfg.Buttons < 3))
        return;
    uint16_t bit = (uint16_t)(1u << button);
    if (((Driver.Buttons & bit) != 0) == down)
        return;
    VpcRecordButton(button, down);
    Driver.Buttons = (uint16_t)(Driver.Buttons ^ bit);
    ButtonCounter& c = down ? Driver.Presses[button] : Driver.Releases[button];
    if (c.Count < 0xFFFF) c.Count++;
    c.X = Driver.Saved.X;
    c.Y = Driver.Saved.Y;
    CallHandler((uint16_t)((down ? MouseEventLeftDown : MouseEventLeftUp) << (2 * button)), Driver.Buttons);
}

// Steps add up until a read takes them, within 16 bits. They count only
// once 11h has turned the reports on: no program looks at them before.
void VpcPointerWheel(int16_t steps)
{
    if (!Driver.WheelApiOn) return;
    VpcRecordWheel(steps);
    int32_t sum = (int32_t)Driver.WheelSteps + steps;
    Driver.WheelSteps = (int16_t)(sum > 32767 ? 32767 : (sum < -32768 ? -32768 : sum));
    Driver.WheelX = Driver.Saved.X;
    Driver.WheelY = Driver.Saved.Y;
    int16_t step = Clamp(steps, -128, 127);
    CallHandler(MouseEventWheel, MakeWord((uint8_t)step, LowByte(Driver.Buttons)));
}

void VpcDriverEventHandler(FarPtr* handler, uint16_t* mask)
{
    *handler = Driver.Handler;
    *mask = Driver.HandlerMask;
}

void VpcDriverVideoModeSet()
{
    Driver.Geometry = GeometryOfVideoMode();
    Driver.Saved.ShowCounter = -1;
    Driver.Saved.AreaOn = 0;
}

// [SECTION] Cursor state
static bool InsideArea()
{
    const DriverSaved& s = Driver.Saved;
    return s.AreaOn && s.X >= s.AreaLeft && s.X <= s.AreaRight && s.Y >= s.AreaTop && s.Y <= s.AreaBottom;
}

void VpcDriverCursorState(VpcDriverCursor* out)
{
    const DriverSaved&    s = Driver.Saved;
    const DriverGeometry& g = Driver.Geometry;
    out->Visible = s.ShowCounter == 0 && !InsideArea();
    out->Graphics = g.Graphics;
    out->X = s.X;
    out->Y = s.Y;
    out->PixelX = FloorDiv(s.X, g.UnitsPerPixel);
    out->PixelY = s.Y;
    out->Column = FloorDiv(s.X, g.UnitsPerCell);
    out->Row = FloorDiv(s.Y, 8);
    out->HotX = s.HotX;
    out->HotY = s.HotY;
    memcpy(out->ScreenMask, s.ScreenMask, sizeof out->ScreenMask);
    memcpy(out->CursorMask, s.CursorMask, sizeof out->CursorMask);
    out->TextKind = s.TextKind;
    out->TextScreenMask = s.TextScreenMask;
    out->TextCursorMask = s.TextCursorMask;
}
