// graphics_checks.cpp - a fixed picture in the adapter's highest mode, read
// back with GetPixel as one checksum a row: the same drawing code on both
// targets, so only the surfaces (video memory on dos, a framebuffer on the
// virtual PC) can make the sums differ.
#include "probe.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/heap.h"
#include "platform/int33.h"
#include "platform/random.h"
#ifdef PLATFORM_DOS
#include "platform/dos/ports.h"
#endif

// Everything lies inside 640x200, the smallest screen (CGA).
static void DrawPicture(uint16_t maxColor, int16_t maxX, int16_t maxY)
{
    SetColor(maxColor);
    Rectangle(0, 0, maxX, maxY);
    Line(0, 0, maxX, maxY);
    Line(maxX, 0, 0, maxY);
    Line(3, 190, 636, 150);
    for (uint16_t pattern = EmptyFill; pattern < UserFill; pattern++) {
        SetFillStyle(pattern, (uint16_t)(1 + pattern % maxColor));
        Bar((int16_t)(4 + pattern * 52), 4, (int16_t)(48 + pattern * 52), 24);
    }
    SetColor((uint16_t)(2 & maxColor ? 2 : 1));
    Circle(60, 70, 30);
    Ellipse(160, 70, 50, 25);
    SetFillStyle(SlashFill, (uint16_t)(3 & maxColor));
    FillEllipse(280, 70, 45, 28);
    SetColor(maxColor);
    Rectangle(350, 40, 450, 100);
    Line(350, 40, 450, 100);
    SetFillStyle(HatchFill, maxColor);
    FloodFill(420, 50, maxColor);
    OutTextXY(470, 50, "Probe \x01\x02 \xB0\xB1\xDB");
    MoveTo(470, 62);
    OutText("0123 xyz");
    OutText("!");
    OutTextXY(-5, 104, "\xDB\xB1Z");                   // cut at the left edge
    OutTextXY((int16_t)(maxX - 10), 104, "\xDB\xB1");  // and at the right

    // Images: the bars, put back with each raster operation over a pattern.
    SetFillStyle(XHatchFill, 1);
    Bar(0, 115, 639, 146);
    uint16_t size = ImageSize(4, 4, 100, 24);
    void*    image = HeapAlloc(size);
    GetImage(4, 4, 100, 24, image);
    for (uint16_t op = CopyPut; op <= NotPut; op++)
        PutImage((int16_t)(4 + op * 110), (int16_t)(120 + op), image, op);
    PutImage(600, 170, image, CopyPut);  // clipped at the right edge
    HeapFree(image, size);
    // A fill around circles, as gmouse's background fill: many runs a row,
    // ended by the surface's colour scans (read mode 1 on EGA/VGA).
    SetColor(maxColor);
    Rectangle(150, 150, 590, 199);
    RandSeed = 12345;
    for (int circle = 0; circle < 24; circle++)
        Circle((int16_t)(160 + Random(420)), (int16_t)(158 + Random(34)), (uint16_t)(3 + Random(12)));
    SetFillStyle(SolidFill, (uint16_t)(1 + (4 & maxColor)));
    FloodFill(152, 152, maxColor);
    SetFillStyle(InterleaveFill, (uint16_t)(2 & maxColor ? 2 : 1));
    FloodFill(589, 198, maxColor);

    // An image taken across the left edge, put back cut at the left edge
    // with each operation: rows that start part of the way into the image.
    size = ImageSize(-5, 28, 20, 40);
    image = HeapAlloc(size);
    GetImage(-5, 28, 20, 40, image);
    for (uint16_t op = CopyPut; op <= NotPut; op++)
        PutImage((int16_t)(-11 + (int16_t)op), (int16_t)(150 + 8 * op), image, op);
    HeapFree(image, size);
}

// After drawing, the adapter's registers must be as the BIOS has them
// (mouse drivers draw their cursors on that footing). A VGA's graphics
// controller and sequencer can be read back; the virtual PC has none.
static bool RegistersSettled(int16_t driver)
{
#ifdef PLATFORM_DOS
    if (driver != VGA) return true;
    static const uint8_t indexes[] = {1, 3, 4, 5, 7, 8}, defaults[] = {0x00, 0x00, 0x00, 0x00, 0x0F, 0xFF};
    for (uint8_t i = 0; i < sizeof indexes; i++) {
        PortOutByte(0x3CE, indexes[i]);
        if ((PortInByte(0x3CF) & (indexes[i] == 5 ? 0x0B : 0xFF)) != defaults[i]) return false;
    }
    PortOutByte(0x3C4, 2);
    return (PortInByte(0x3C5) & 0x0F) == 0x0F;
#else
    (void)driver;
    return true;
#endif
}

static uint16_t RowChecksum(int16_t y, int16_t maxX)
{
    uint16_t sum = 0;
    for (int16_t x = 0; x <= maxX; x++) {
        sum = (uint16_t)((sum >> 1) | (sum << 15));
        sum = (uint16_t)(sum + GetPixel(x, y));
    }
    return sum;
}

// The driver's own cursor shown and hidden between two drawing operations,
// over a bar of another colour, as eyes does: the driver draws with the
// adapter's registers (an EGA's cannot be read back, so what it leaves is
// not what the surface last wrote). Each colour drawn after it must come out
// as that colour and read back as it: one hex digit a pair of colours.
static void DriverCursorBetweenOperations(uint16_t maxColor, char* digits)
{
    static const uint8_t under[] = {2, 1, 4, 7, 0}, drawn[] = {15, 14, 9, 1, 3};
    MouseState.SoftCursorOn = 0;
    ResetMouse();
    SetMouseWindow(0, 0, ToMouseX(GetMaxX()), ToMouseY(GetMaxY()));
    for (uint8_t i = 0; i < sizeof under; i++) {
        int16_t x = (int16_t)(400 + 12 * i);
        SetFillStyle(SolidFill, (uint16_t)(under[i] & maxColor));
        Bar(300, 150, 340, 190);
        SetFillStyle(SolidFill, (uint16_t)(drawn[i] & maxColor));
        Bar(x, 150, (int16_t)(x + 7), 155);
        SetMousePos(ToMouseX(310), ToMouseY(160));
        ShowMouse();
        HideMouse();
        Bar(x, 160, (int16_t)(x + 7), 165);
        digits[i] = "0123456789ABCDEF"[GetPixel((int16_t)(x + 3), 162) & 15];
    }
    digits[sizeof under] = 0;
}

void ProbeGraphics()
{
    int16_t driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    int16_t result = GraphResult();
    Report("gfx.driver", driver);
    Report("gfx.mode", mode);
    Report("gfx.init_result", result);
    if (result != grOk)
        return;
    int16_t  maxX = GetMaxX(), maxY = GetMaxY();
    uint16_t maxColor = GetMaxColor();
    DrawPicture(maxColor, maxX, maxY);
    int16_t fillResult = GraphResult();

    // The software cursor, drawn at the four corners, left at the last.
    if (driver == HercMono)
        SetHercules(0);
    MouseState.SoftCursorOn = 1;
    MouseState.CursorColor = maxColor;
    ResetMouse();
    // The driver's own limits for the mode: its centre, and where a move far
    // past the bottom-right corner stops.
    MouseRegs r = {0x03, 0, 0, 0, 0, 0};
    CallMouseDriver(&r, nullptr);
    uint16_t centreX = r.CX, centreY = r.DX;
    r = MouseRegs{0x04, 0, 2000, 2000, 0, 0};
    CallMouseDriver(&r, nullptr);
    r = MouseRegs{0x03, 0, 0, 0, 0, 0};
    CallMouseDriver(&r, nullptr);
    uint16_t limitX = r.CX, limitY = r.DX;
    SetMouseWindow(0, 0, ToMouseX(maxX), ToMouseY(maxY));
    SetMousePos(ToMouseX(maxX), ToMouseY(0));
    ShowMouse();
    PollMouse();
    SetMousePos(0, ToMouseY(maxY));
    PollMouse();
    SetMousePos(0, 0);
    PollMouse();
    SetMousePos(ToMouseX(maxX), ToMouseY(maxY));
    PollMouse();
    int16_t cursorX = ToScreenX(MouseState.MouseX), cursorY = ToScreenY(MouseState.MouseY);
    bool    settled = RegistersSettled(driver);

    uint16_t sums[480];
    for (int16_t y = 0; y <= maxY && y < 480; y++)
        sums[y] = RowChecksum(y, maxX);
    HideMouse();
    char afterDriverCursor[8];
    DriverCursorBetweenOperations(maxColor, afterDriverCursor);
    CloseGraph();

    Report("gfx.max_x", maxX);
    Report("gfx.max_y", maxY);
    Report("gfx.max_color", maxColor);
    Report("gfx.fill_result", fillResult);
    Report("gfx.driver_centre_x", centreX);
    Report("gfx.driver_centre_y", centreY);
    Report("gfx.driver_max_x", limitX);
    Report("gfx.driver_max_y", limitY);
    Report("gfx.cursor_x", cursorX);
    Report("gfx.cursor_y", cursorY);
    Report("gfx.registers_settled", settled);
    ReportText("gfx.after_driver_cursor", afterDriverCursor);
    // Eight rows a line: "gfx.rows.0040 1A2B ...".
    for (int16_t y = 0; y <= maxY && y < 480; y += 8) {
        char name[16] = "gfx.rows.";
        char text[48];
        for (int i = 12, rest = y; i >= 9; i--, rest /= 10)
            name[i] = (char)('0' + rest % 10);
        name[13] = 0;
        char* at = text;
        for (int16_t r = y; r < y + 8 && r <= maxY; r++) {
            at = AppendHex(at, sums[r]);
            *at++ = ' ';
        }
        at[-1] = 0;
        ReportText(name, text);
    }
}
