// mode_checks.cpp - the other text modes of the adapter: 40 columns, and 43
// and 50 rows where the adapter has them; the BIOS data area after the mode
// set, the library's geometry and the driver's answers in each.
#include "probe.h"
#include "mouse/mouse.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/int33.h"
#include "platform/video.h"

static void ProbeMode(const char* name, uint8_t mode, uint8_t rows)
{
    SetVideoMode(mode);
    if (mode == 3)
        SetTextRows(rows);
    ResetMouse();
    int32_t v[20];
    int     n = 0;
    v[n++] = FarReadByte(BiosPtr(BiosVideoMode));
    v[n++] = FarReadWord(BiosPtr(BiosColumns));
    v[n++] = FarReadByte(BiosPtr(BiosRowsMinusOne));
    v[n++] = FarReadWord(BiosPtr(BiosCharHeight));
    v[n++] = MouseState.TextColumns;
    v[n++] = MouseState.TextRows;
    v[n++] = MouseState.CellWidth;
    v[n++] = MouseState.WinRight;
    v[n++] = MouseState.WinBottom;
    MouseRegs r = {0x03, 0, 0, 0, 0, 0};
    CallMouseDriver(&r, nullptr);
    v[n++] = r.CX;  // centre after the reset
    v[n++] = r.DX;
    SetMousePos(ToMouseX(10), ToMouseY(5));
    ReadPosition();
    v[n++] = MouseState.MouseX;
    v[n++] = MouseState.MouseY;
    v[n++] = ToScreenX(MouseState.MouseX);
    v[n++] = ToScreenY(MouseState.MouseY);
    // Where the driver draws its text cursor: the first cell that is not a
    // blank after the screen was cleared (-1: none in video memory).
    TextAttr = 0x07;
    ClrScr();
    ShowMouse();
    int32_t  drawnAt = -1;
    uint16_t cells = (uint16_t)(FarReadWord(BiosPtr(BiosColumns)) * (FarReadByte(BiosPtr(BiosRowsMinusOne)) + 1));
    uint16_t segment = FarReadByte(BiosPtr(BiosVideoMode)) == 7 ? 0xB000 : 0xB800;
    for (uint16_t i = 0; i < cells && drawnAt < 0; i++)
        if (FarReadWord(MakeFarPtr(segment, (uint16_t)(FarReadWord(BiosPtr(BiosPageStart)) + 2 * i))) != 0x0720)
            drawnAt = i;
    HideMouse();
    v[n++] = drawnAt;
    r = MouseRegs{0x08, 0, 0, 0xFFF, 0, 0};
    CallMouseDriver(&r, nullptr);  // Y limit beyond the screen; then the bottom
    r = MouseRegs{0x04, 0, 0, 0x7FF, 0, 0};
    CallMouseDriver(&r, nullptr);
    r = MouseRegs{0x03, 0, 0, 0, 0, 0};
    CallMouseDriver(&r, nullptr);
    v[n++] = r.DX;

    static const char* const fields[] = {
        "bios_mode", "bios_columns", "bios_rows_minus_one", "bios_char_height", "text_columns",
        "text_rows", "cell_width", "win_right", "win_bottom", "driver_centre_x", "driver_centre_y",
        "setpos_x", "setpos_y", "screen_column", "screen_row", "cursor_cell", "driver_y_past_limit"};
    for (int i = 0; i < n; i++) {
        char  key[48];
        char* at = key;
        for (const char* p = "mode."; *p; p++) *at++ = *p;
        for (const char* p = name; *p; p++) *at++ = *p;
        *at++ = '.';
        for (const char* p = fields[i]; *p; p++) *at++ = *p;
        *at = 0;
        Report(key, v[i]);
    }
}

void ProbeTextModes()
{
    uint8_t start = FarReadByte(BiosPtr(BiosVideoMode));
    uint8_t adapter = DetectAdapter();
    Report("mode.adapter", adapter);
    if (adapter == AdapterVga || adapter == AdapterEga || adapter == AdapterEga64 || adapter == AdapterCga)
        ProbeMode("40x25", 1, 25);
    if (adapter == AdapterVga || adapter == AdapterEga || adapter == AdapterEga64)
        ProbeMode("80x43", 3, 43);
    if (adapter == AdapterVga)
        ProbeMode("80x50", 3, 50);
    if (adapter == AdapterVga || adapter == AdapterEga || adapter == AdapterEga64)
        ProbeMode("80x25", 3, 25);  // back from 43 or 50 rows
    SetVideoMode(start);
    ResetMouse();
}
