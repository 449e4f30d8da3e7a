// mouse_driver.h - the virtual PC's INT 33h driver.
//
// The driver answers CallMouseDriver when the INT 33h vector points at it
// (VPC_MOUSE=present or status=N). Frontends feed it the pointing device;
// the screen renderer reads its cursor state to draw the cursor as the
// driver would; tests read its call log.
#ifndef PLATFORM_HOST_MACHINE_MOUSE_DRIVER_H
#define PLATFORM_HOST_MACHINE_MOUSE_DRIVER_H

#include "platform/host/machine/vpc.h"
#include "platform/int33.h"

// [SECTION] Where the INT 33h vector points
enum {
    VpcDriverEntry = 0x3300,  // offset in VpcDriverSeg of the driver's entry (a non-CFh byte);
                              // VPC_MOUSE=iret points at VpcIretSeg:VpcIretOffset
    VpcDriverStateSize = 100  // bytes of the state that 15h reports and 16h/17h copy
};

// [SECTION] Boot
void VpcDriverBoot();  // state after power-on; sets the INT 33h vector per VpcCfg.Mouse

// [SECTION] Pointing device (frontends and scripts)
void VpcPointerMoveTo(int16_t x, int16_t y);       // driver coordinates; the driver clamps and rounds
void VpcPointerButton(uint8_t button, bool down);  // 0 left, 1 right, 2 middle
void VpcPointerWheel(int16_t steps);               // positive towards the user, as drivers count; none without a wheel

// [SECTION] Video mode changes
void VpcDriverVideoModeSet();  // a BIOS mode set happened: the driver hides its cursor

// [SECTION] Cursor state (screen renderer, text dump)
struct VpcDriverCursor {
    bool     Visible;         // the driver's cursor is on the screen now (counter 0, outside a 10h area)
    bool     Graphics;        // a graphics cursor (the video mode is a graphics mode), else a text cursor
    int16_t  X, Y;            // pointer, driver coordinates
    int16_t  PixelX, PixelY;  // graphics: the screen pixel under the pointer (hot spot goes here)
    int16_t  Column, Row;     // text: 0-based cell under the pointer
    int16_t  HotX, HotY;      // graphics hot spot within the 16x16 block
    uint16_t ScreenMask[16];  // graphics masks, row 0 first, bit 15 leftmost
    uint16_t CursorMask[16];
    uint16_t TextKind;        // 0 software (AND/XOR on the cell word), 1 hardware cursor
    uint16_t TextScreenMask;  // software: AND mask; hardware: first scan line
    uint16_t TextCursorMask;  // software: XOR mask; hardware: last scan line
};
void VpcDriverCursorState(VpcDriverCursor* out);

// [SECTION] Event handler (tests)
void VpcDriverEventHandler(FarPtr* handler, uint16_t* mask);  // what 0Ch/14h set: address and mask

// [SECTION] Call log (tests)
// Only calls that reach the driver are logged (not those that an IRET
// vector swallows). Boot stops the log and empties it.
struct VpcDriverCall {
    MouseRegs In;   // registers as the caller passed them
    MouseRegs Out;  // registers as the driver left them
};
void                 VpcDriverLogStart(uint16_t capacity);  // clear and record at most capacity calls
void                 VpcDriverLogStop();
uint16_t             VpcDriverLogCount();
const VpcDriverCall* VpcDriverLogEntry(uint16_t index);  // null when index >= VpcDriverLogCount()
uint32_t             VpcDriverLogDropped();              // calls made while the log was full
// A test's look at each call that reaches the driver, logged or not, as it
// comes and before the driver answers: the program's state at the call, or
// the pointer moved just before a read as a DOS driver moves it from its
// interrupt. Null (as boot leaves it): none.
typedef void (*VpcDriverCallWatch)(const MouseRegs* in);
void VpcDriverWatchCalls(VpcDriverCallWatch watch);

#endif
