// hook.cpp - SNAP's INT 16h handler: the child's call goes to the old handler
// first, unchanged; then a key test is sampled and may take snapshots, and a
// key read is counted.
#include "tests/dos/snap/snap.h"
#include "platform/bios.h"
#include "platform/int33.h"
#include "platform/runtime.h"
#include "platform/vectors.h"
#include "platform/dos/dos.h"

enum { KeyboardInterrupt = 0x16 };

static ExitProcType SavedExitProc;

// The driver's position and buttons (INT 33h 03h); zeros without a driver:
// a null vector or one pointing at IRET.
static void ReadMouse(Sample* s)
{
    FarPtr vector = MakeFarPtr(0, MouseInterrupt * 4);  // read here: no DOS call for it
    if (!VectorHasHandler(MakeFarPtr(FarReadWord(FarAdd(vector, 2)), FarReadWord(vector)))) {
        s->X = s->Y = 0;
        s->Buttons = 0;
        return;
    }
    MouseRegs r = {};
    r.AX = 0x0003;
    CallMouseDriver(&r, nullptr);
    s->Buttons = r.BX;
    s->X = WordToInt(r.CX);
    s->Y = WordToInt(r.DX);
}

static bool SameInput(const Sample& a, const Sample& b)
{
    return a.X == b.X && a.Y == b.Y && a.Buttons == b.Buttons && a.Key == b.Key && a.Reads == b.Reads;
}

static void Keep(const Sample& s)
{
    if (Snap.RecordCount == RecordsAtMost) {
        Snap.Lost++;
        return;
    }
    Snap.Records[Snap.RecordCount++] = s;
}

// Every snapshot now due, in order: its moment reached and the input quiet.
static void TakeDueSnapshots(const Sample& s)
{
    bool quiet = (uint16_t)(s.Tick - Snap.LastChangeTick) >= QuietTicks &&
                 s.Pass - Snap.TickChangePass >= PassesAfterTick;
    while (quiet && Snap.SnapshotCount < Snap.MomentCount &&
           (uint16_t)(s.Tick - Snap.FirstTick) >= Snap.Moments[Snap.SnapshotCount]) {
        SnapshotTaken& taken = Snap.Snapshots[Snap.SnapshotCount++];
        taken.Pass = s.Pass;
        taken.Written = WriteSnapshot(Snap.SnapshotCount);
    }
}

static void KeyTest(const DosInterruptFrame* frame)
{
    Sample s;
    s.Pass = ++Snap.Passes;
    s.Reads = Snap.Reads;
    s.Tick = FarReadWord(BiosPtr(BiosTickLow));
    ReadMouse(&s);
    s.Key = (frame->Flags & DosFlagZero) ? 0 : FrameWord(frame->EAX);
    if (s.Pass == 1) {
        // The first differs from nothing: kept, and the start of every count.
        Snap.FirstTick = s.Tick;
        Snap.LastChangeTick = s.Tick;
        Snap.TickChangePass = s.Pass;
        Keep(s);
    } else {
        bool sameInput = SameInput(s, Snap.Last);
        if (s.Tick != Snap.Last.Tick)
            Snap.TickChangePass = s.Pass;
        if (!sameInput)
            Snap.LastChangeTick = s.Tick;
        if (!sameInput || s.Tick != Snap.Last.Tick)
            Keep(s);
    }
    Snap.Last = s;
    TakeDueSnapshots(s);
}

static void KeyboardHandler(DosInterruptFrame* frame)
{
    uint8_t function = HighByte(FrameWord(frame->EAX));
    DosChainInterrupt(frame, Snap.OldKeyboard);
    if (function == 0x01 || function == 0x11)
        KeyTest(frame);
    else if (function == 0x00 || function == 0x10)
        Snap.Reads++;
}

static void UnhookOnExit()
{
    ExitProc = SavedExitProc;
    UnhookKeyboard();
}

void HookKeyboard()
{
    Snap.OldKeyboard = GetIntVec(KeyboardInterrupt);
    SavedExitProc = ExitProc;
    ExitProc = UnhookOnExit;
    SetIntVec(KeyboardInterrupt, DosInterruptEntry(KeyboardHandler));
    Snap.Hooked = true;
}

void UnhookKeyboard()
{
    if (!Snap.Hooked)
        return;
    SetIntVec(KeyboardInterrupt, Snap.OldKeyboard);
    Snap.Hooked = false;
}
