// driver_checks.cpp - raw INT 33h calls in the start-up text mode: the
// answers and the text cursor the driver draws into video memory.
#include "probe.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/int33.h"
#include "platform/vectors.h"

// The registers of the last call: one record, not a copy returned at every
// call (the .COM has little room to spare). Four registers in: the one call
// that needs SI and DI fills its own.
static MouseRegs R;

static void Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    R = MouseRegs{ax, bx, cx, dx, 0, 0};
    CallMouseDriver(&R, nullptr);
}

// The cell word under the pointer (text mode, 8 driver units a cell).
static uint16_t CellAt(uint16_t x, uint16_t y)
{
    uint16_t columns = FarReadWord(BiosPtr(BiosColumns));
    uint16_t segment = FarReadByte(BiosPtr(BiosVideoMode)) == 7 ? 0xB000 : 0xB800;
    uint16_t offset = (uint16_t)(FarReadWord(BiosPtr(BiosPageStart)) + ((y / 8) * columns + x / 8) * 2);
    return FarReadWord(MakeFarPtr(segment, offset));
}

void ProbeDriver()
{
    FarPtr vector = GetIntVec(0x33);
    if (FarIsNull(vector) || FarReadByte(vector) == 0xCF) {
        ReportText("driver.present", "no");
        return;
    }
    ClrScr();  // a known screen under the cursor
    uint16_t v[40];
    int      n = 0;
    Call(0x00);
    v[n++] = R.AX;  // 0 reset status
    v[n++] = R.BX;  // 1 buttons
    Call(0x03);
    v[n++] = R.CX;  // 2 centre X
    v[n++] = R.DX;  // 3 centre Y
    v[n++] = R.BX;  // 4 buttons down
    uint16_t x = R.CX, y = R.DX;
    uint16_t plain = CellAt(x, y);
    v[n++] = plain;  // 5 the cell, no cursor
    Call(0x01);
    v[n++] = CellAt(x, y);  // 6 shown: default text cursor on the cell
    Call(0x01);
    Call(0x02);
    v[n++] = CellAt(x, y);  // 7 second show saturated at 0: one hide hides
    Call(0x02);
    Call(0x01);
    v[n++] = CellAt(x, y);  // 8 two hides, one show: still hidden
    Call(0x01);
    v[n++] = CellAt(x, y);  // 9 back at 0: shown

    Call(0x0A, 0, 0x0000, 0x0F41);  // software cursor: AND 0000h, XOR 0F41h ("A" white on black)
    v[n++] = CellAt(x, y);          // 10 redrawn at once?
    Call(0x04, 0, (uint16_t)(x + 8), y);
    Call(0x04, 0, x, y);
    v[n++] = CellAt(x, y);  // 11 after a move away and back

    MouseRegs area = {0x10, 0, 0, 0, 639, 199};  // hide while anywhere on the screen
    CallMouseDriver(&area, nullptr);
    v[n++] = CellAt(x, y);  // 12 conditional off in effect?
    Call(0x01);             // ends the area
    v[n++] = CellAt(x, y);  // 13
    Call(0x02);

    Call(0x04, 0, 100, 50);
    Call(0x03);
    v[n++] = R.CX;  // 14 set position 100,50: rounded?
    v[n++] = R.DX;  // 15
    Call(0x04, 0, 10, 50);
    Call(0x07, 0, 600, 40);  // limits the wrong way round
    Call(0x03);
    v[n++] = R.CX;  // 16 pointer clamped into 40..600 at once
    Call(0x04, 0, 700, 50);
    Call(0x03);
    v[n++] = R.CX;  // 17 clamped to 600
    Call(0x08, 0, 150, 20);
    Call(0x04, 0, 300, 0xFFF0);  // Y -16: below the least, signed
    Call(0x03);
    v[n++] = R.CX;  // 18
    v[n++] = R.DX;  // 19 clamped to 20

    Call(0x15);
    uint16_t size = R.BX;
    v[n++] = size;       // 20 state size
    uint8_t state[512];  // on the stack: the probe has little heap and BSS to spare
    if (size <= sizeof state) {
        MouseRegs s = {0x16, size, 0, 0, 0, 0};
        CallMouseDriver(&s, state);
        Call(0x07, 0, 0, 639);
        Call(0x04, 0, 500, 180);
        MouseRegs t = {0x17, size, 0, 0, 0, 0};
        CallMouseDriver(&t, state);
        Call(0x03);
        v[n++] = R.CX;  // 21 restored position
        v[n++] = R.DX;  // 22
        Call(0x04, 0, 0, 0);
        Call(0x03);
        v[n++] = R.CX;  // 23 restored X limits: least 40 again
        v[n++] = R.DX;  // 24 restored Y limits: least 20 again
    } else {
        for (int i = 0; i < 4; i++) v[n++] = 0xFFFF;
    }
    Call(0x00);     // leave the driver as reset would
    v[n++] = R.AX;  // 25

    static const char* const names[] = {
        "driver.reset_ax", "driver.reset_bx", "driver.centre_x", "driver.centre_y", "driver.buttons",
        "driver.cell_plain", "driver.cell_shown", "driver.cell_show_saturates", "driver.cell_two_hides",
        "driver.cell_shown_again", "driver.cell_after_0a", "driver.cell_after_move", "driver.cell_after_10h",
        "driver.cell_after_10h_show", "driver.setpos_x", "driver.setpos_y", "driver.swapped_limits_clamp_x",
        "driver.clamped_x", "driver.clamped_setpos_x", "driver.clamped_setpos_y", "driver.state_size",
        "driver.restored_x", "driver.restored_y", "driver.restored_min_x", "driver.restored_min_y",
        "driver.reset_again_ax"};
    for (int i = 0; i < n; i++)
        ReportHex(names[i], v[i]);
}
