// geometry.cpp - video geometry from the BIOS mode and the conversions
// between driver and screen coordinates.
//
// The mode byte is read through VideoModePtr at every use, never cached.
// Divisions are 32-bit signed and truncate toward zero; products are 32-bit
// with the low 16 bits kept; shifts of X are unsigned 16-bit.
#include "mouse/mouse.h"
#include "platform/video.h"

static uint8_t VideoMode() { return FarReadByte(MouseState.VideoModePtr); }

// 40-column text (modes 0 and 1 with fewer than 64 columns): a cell is two
// cell widths of driver units, 16 where 80-column text has 8.
static bool WideCells(uint8_t mode) { return (mode == 0 || mode == 1) && MouseState.TextColumns < 64; }

void ResetGeometry()
{
    MouseStateRecord& m = MouseState;
    m.GraphicsCursorNo = 0;
    m.TextCursorNo = 0;
    m.CursorShown = 0;
    m.RedrawPending = 1;
    m.SoftRebuild = 0;
    m.ExclusionOn = 0;
    m.EventPending = 0;
    m.LastButtons = 0;
    m.EventButtons = 0;
    m.EventX = 0;
    m.EventY = 0;
    m.QueueCount = 0;
    m.QueueButtons = 0;
    m.LastPress.Pressed = 0;
    m.WheelMotion = 0;
    m.MouseX = 0;
    m.MouseY = 0;
    m.ExclLeft = -1;
    m.ExclRight = -1;
    m.ExclTop = -1;
    m.ExclBottom = -1;
    m.WinLeft = 0;
    m.WinTop = 0;
    m.WinRight = 639;
    m.WinBottom = 199;
    m.CellWidth = 8;
    m.CellHeight = 8;
    uint16_t columns = FarReadWord(m.ColumnsPtr);
    m.TextColumns = columns == 0 ? 80 : columns;
    uint8_t rowsMinusOne = FarReadByte(m.RowsPtr);
    m.TextRows = rowsMinusOne == 0 ? 25 : (uint8_t)(rowsMinusOne + 1);  // 8-bit sum
    uint8_t mode = VideoMode();
    m.GraphicsMode = 1;
    m.TextMode = 0;
    if (m.HerculesOn) {
        m.WinRight = 719;
        m.WinBottom = 347;
    } else if (mode < 4 || mode == VideoModeMonoText) {
        m.GraphicsMode = 0;
        m.TextMode = 1;
        // One cell beyond the last cell: 80 x 25 gives 640 x 200, and so
        // does 40 x 25 with its double-width cells, so that the default
        // window lets the pointer reach the last column.
        uint32_t unitsAcross = (uint32_t)m.TextColumns * m.CellWidth * (WideCells(mode) ? 2 : 1);
        m.WinRight = (int16_t)(uint16_t)unitsAcross;
        m.WinBottom = (int16_t)(uint16_t)((uint32_t)m.TextRows * m.CellHeight);
    } else if (mode == 0x0F || mode == 0x10) {
        m.WinRight = 639;
        m.WinBottom = 349;
    } else if (mode == 0x11 || mode == 0x12) {
        m.WinRight = 639;
        m.WinBottom = 479;
    }  // any other graphics mode keeps 639 x 199
    FreeCursorImages();
}

void SetHercules(int16_t Page)
{
    MouseStateRecord& m = MouseState;
    if (Page == 0) {
        FarWriteByte(m.VideoModePtr, 6);
        m.HerculesOn = 1;
    } else if (Page == 1) {
        FarWriteByte(m.VideoModePtr, 5);
        m.HerculesOn = 1;
    } else {
        FarWriteByte(m.VideoModePtr, 7);
        m.HerculesOn = 0;
    }
}

// Signed 32-bit division by an unsigned 16-bit cell size, truncating.
static int32_t DivCell(int32_t value, uint16_t cell) { return value / (int32_t)cell; }

static int32_t HalfUnsigned(int16_t x) { return (int32_t)(IntToWord(x) >> 1); }

int16_t ToScreenX(int16_t X)
{
    const MouseStateRecord& m = MouseState;
    int32_t                 v;
    uint8_t                 mode = VideoMode();
    switch (mode) {
    case 0:
    case 1:
        v = WideCells(mode) ? DivCell(HalfUnsigned(X), m.CellWidth) : DivCell(X, m.CellWidth);
        break;
    case 2:
    case 3:
    case 7:
        v = DivCell(X, m.CellWidth);
        break;
    case 4:
    case 5:
        v = m.HerculesOn ? X : HalfUnsigned(X);
        break;
    case 0x0D:
    case 0x13:
        v = HalfUnsigned(X);
        break;
    default:
        v = X;
        break;
    }
    int16_t result = Wrap16(v);
    return m.GraphicsMode ? result : Wrap16((int32_t)result + 1);
}

int16_t ToScreenY(int16_t Y)
{
    const MouseStateRecord& m = MouseState;
    int16_t                 v = m.TextMode ? Wrap16(DivCell(Y, m.CellHeight)) : Y;
    return m.GraphicsMode ? v : Wrap16((int32_t)v + 1);
}

// Screen to driver: cells count from 1, so take one off; nothing below 0.
static int16_t ToZeroBased(int16_t value)
{
    int16_t v = MouseState.GraphicsMode ? value : Wrap16((int32_t)value - 1);
    return v < 0 ? 0 : v;
}

// The low 16 bits of a 32-bit product (the factors are never negative).
static int16_t Low16(uint32_t product) { return (int16_t)(uint16_t)product; }

int16_t ToMouseX(int16_t X)
{
    const MouseStateRecord& m = MouseState;
    uint32_t                v = (uint32_t)ToZeroBased(X);
    uint8_t                 mode = VideoMode();
    switch (mode) {
    case 0:
    case 1:
        return Low16(WideCells(mode) ? v * m.CellWidth * 2 : v * m.CellWidth);
    case 2:
    case 3:
    case 7:
        return Low16(v * m.CellWidth);
    case 4:
    case 5:
        return Low16(m.HerculesOn ? v : v * 2);
    case 0x0D:
    case 0x13:
        return Low16(v * 2);
    default:
        return Low16(v);
    }
}

int16_t ToMouseY(int16_t Y)
{
    const MouseStateRecord& m = MouseState;
    uint32_t                v = (uint32_t)ToZeroBased(Y);
    return Low16(m.TextMode ? v * m.CellHeight : v);
}
