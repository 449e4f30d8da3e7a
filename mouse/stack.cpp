// stack.cpp - the saved-state stack: the driver's own state and the
// library's cursor settings, newest record first, on the heap.
#include "mouse/mouse.h"
#include "mouse/driver_call.h"
#include "mouse/steps.h"
#include "graph/graph.h"
#include "platform/heap.h"

enum { PushHeapReserve = 64 };  // bytes that must stay free beyond the two blocks of a push

// Room a push leaves beyond its own two blocks. The software cursor's three
// images are allocated at its first draw without a test (a failure ends the
// program), so while they are not built yet a push also leaves room for
// them; once built (gmouse draws before any push) they need nothing more.
static uint32_t PushReserve()
{
    const MouseStateRecord& m = MouseState;
    uint32_t                reserve = PushHeapReserve;
    if (m.SoftCursorOn && m.GraphicsMode && m.ImgSize == 0) reserve += 3 * (uint32_t)ImageSize(0, 0, 15, 15);
    return reserve;
}

// The twelve fields saved as one group, and restored but for TextMode.
static void SaveGroup(SavedMouseState* rec)
{
    const MouseStateRecord& m = MouseState;
    rec->ExclLeft = m.ExclLeft;
    rec->ExclTop = m.ExclTop;
    rec->ExclRight = m.ExclRight;
    rec->ExclBottom = m.ExclBottom;
    rec->WinLeft = m.WinLeft;
    rec->WinTop = m.WinTop;
    rec->WinRight = m.WinRight;
    rec->WinBottom = m.WinBottom;
    rec->GraphicsCursorNo = m.GraphicsCursorNo;
    rec->TextCursorNo = m.TextCursorNo;
    rec->TextMode = m.TextMode;
    rec->Animating = m.Animating;
}

static void RestoreGroup(const SavedMouseState* rec)
{
    MouseStateRecord& m = MouseState;
    m.ExclLeft = rec->ExclLeft;
    m.ExclTop = rec->ExclTop;
    m.ExclRight = rec->ExclRight;
    m.ExclBottom = rec->ExclBottom;
    m.WinLeft = rec->WinLeft;
    m.WinTop = rec->WinTop;
    m.WinRight = rec->WinRight;
    m.WinBottom = rec->WinBottom;
    m.GraphicsCursorNo = rec->GraphicsCursorNo;
    m.TextCursorNo = rec->TextCursorNo;
    // TextMode is saved with the group but not put back: like GraphicsMode it
    // describes the video mode now on, and the flag of a mode left since the
    // push would leave both flags set (conversions dividing by 8 in graphics).
    m.Animating = rec->Animating;
}

// A record and its driver buffer go back to the heap together.
static void FreeRecord(SavedMouseState* rec)
{
    HeapFree(rec->DriverState, rec->DriverStateSize);
    HeapFree(rec, (uint16_t)sizeof(SavedMouseState));
}

bool PushMouseState()
{
    MouseStateRecord& m = MouseState;
    if (!m.MousePresent) return false;
    MouseBusy busy;
    uint16_t  size = MouseDriverCall(DriverStateSize).BX;
    // Test once, before anything is allocated; then both blocks are sure to fit.
    if (HeapMaxAvail() < (uint32_t)size + sizeof(SavedMouseState) + PushReserve()) return false;
    SavedMouseState* rec = (SavedMouseState*)HeapAlloc((uint16_t)sizeof(SavedMouseState));
    rec->Next = m.StackTop;
    m.StackTop = rec;
    rec->DriverStateSize = size;
    // A driver that reports no state gets no buffer (heap blocks are never empty).
    rec->DriverState = size ? (uint8_t*)HeapAlloc(size) : nullptr;
    SaveGroup(rec);
    rec->Shape = m.Shape;
    rec->TextShape = m.TextShape;
    rec->HideLevel = m.HideLevel;
    rec->ExclusionOn = m.ExclusionOn;
    MouseDriverCall(DriverSaveState, rec->DriverStateSize, 0, 0, 0, 0, rec->DriverState);
    if (rec->ExclusionOn) HideMouseIn(m.ExclLeft, m.ExclTop, m.ExclRight, m.ExclBottom);
    else if (rec->HideLevel == 0) ShowMouse();
    return true;
}

bool PopMouseState()
{
    MouseStateRecord& m = MouseState;
    if (!m.MousePresent) return false;
    if (!m.StackTop) return false;  // neither case touches the cursor
    MouseBusy busy;
    TakeCursorOff();    // the count and the area come from the record
    m.ExclusionOn = 0;  // set again below when the record has it
    SavedMouseState* rec = m.StackTop;
    MouseDriverCall(DriverRestoreState, rec->DriverStateSize, 0, 0, 0, 0, rec->DriverState);
    RestoreGroup(rec);
    m.HideLevel = rec->HideLevel;
    m.Shape = rec->Shape;
    m.TextShape = rec->TextShape;
    m.SoftRebuild = 1;  // the next draw builds from the restored shape
    // A cursor that was shown at the push is shown again first, and only then
    // is the area set again, as a cursor install does: setting the area alone
    // would leave HideLevel 0 with nothing on the screen, and a later hide
    // would put a stale background back.
    if (rec->HideLevel == 0) ShowMouse();
    if (rec->ExclusionOn) HideMouseIn(m.ExclLeft, m.ExclTop, m.ExclRight, m.ExclBottom);
    m.StackTop = rec->Next;
    FreeRecord(rec);
    PollMouse();
    return true;
}

void ClearMouseStack()
{
    MouseStateRecord& m = MouseState;
    MouseBusy         busy;
    while (m.StackTop) {
        SavedMouseState* next = m.StackTop->Next;
        FreeRecord(m.StackTop);
        m.StackTop = next;
    }
}
