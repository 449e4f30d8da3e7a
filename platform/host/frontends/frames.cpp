// frames.cpp - the screen's last few renderings.
#include "platform/host/frontends/frames.h"
#include "platform/bios.h"

#include <stddef.h>
#include <string.h>

// Keeps a few renderings of the screen, each beside a bytewise signature of what it shows.
// VpcFramesCurrent takes the present signature and returns a valid slot that matches, or renders
// into the next slot in turn; VpcFramesDiffer narrows two slots to the rows that changed.
// VpcFramesStart comes first, and the caller records in Shown the slot it presents, as nothing
// else here sets it.
static uint32_t SignatureBytes(const VpcScreenSignature& s)
{
    return (uint32_t)offsetof(VpcScreenSignature, Text) + s.TextBytes;
}

// Equal signatures show the same picture. The byte counts are in the part
// compared first, so a differing count ends the comparison there.
static bool SameSignature(const VpcScreenSignature& a, const VpcScreenSignature& b)
{
    return memcmp(&a, &b, SignatureBytes(a)) == 0;
}

static void TakeSignature(VpcScreenSignature* s)
{
    memset(s, 0, offsetof(VpcScreenSignature, Text));  // the padding too: signatures are compared bytewise
    VpcTakeScreenFingerprint(&s->Screen);
    memcpy(s->Palette, VpcScreen.Palette, sizeof s->Palette);
    if (!VpcScreen.Graphics) {
        uint16_t columns = FarReadWord(BiosPtr(BiosColumns));
        uint32_t bytes = (uint32_t)columns * (uint32_t)VpcTextRows() * 2;
        // Keeps the copy inside Text whatever size the BIOS data gives: 80 by 25 cells take 4000
        // bytes, the limit is 15840.
        if (bytes > TextPageBytes) bytes = TextPageBytes;
        uint8_t  mode = FarReadByte(BiosPtr(BiosVideoMode));
        uint32_t base = (uint32_t)(mode == VideoModeMonoText ? VideoSegmentMono : VideoSegmentColorText) * 16 + FarReadWord(BiosPtr(BiosPageStart));
        memcpy(s->Text, VpcMemory + base, bytes);
        s->TextBytes = bytes;
    }
}

void VpcFramesStart(VpcFrames* frames)
{
    frames->Shown = -1;
    frames->Next = 0;
    for (int slot = 0; slot < FrameSlots; ++slot) frames->Slot[slot].Valid = false;
}

int VpcFramesCurrent(VpcFrames* frames)
{
    static VpcScreenSignature now;
    TakeSignature(&now);
    for (int slot = 0; slot < FrameSlots; ++slot) {
        if (frames->Slot[slot].Valid && SameSignature(frames->Slot[slot].Signature, now)) return slot;
    }
    // The shown image must survive to be compared with the new one: with Shown and Next both 3,
    // slot 0 is replaced.
    if (frames->Next == frames->Shown) frames->Next = (frames->Next + 1) % FrameSlots;
    int slot = frames->Next;
    frames->Next = (slot + 1) % FrameSlots;
    VpcRenderedFrame& frame = frames->Slot[slot];
    VpcRenderScreen(&frame.Image);
    // Bytes of Text past TextBytes stay stale, which is harmless because SignatureBytes leaves
    // them out of the comparison.
    memcpy(&frame.Signature, &now, SignatureBytes(now));
    frame.Valid = true;
    // Spans involving the replaced image no longer hold, in either order.
    for (int other = 0; other < FrameSlots; ++other) frames->Differ[slot][other].Known = frames->Differ[other][slot].Known = false;
    return slot;
}

// Compared once: a blinking screen shows the same few pairs over and over.
VpcRowSpan VpcFramesDiffer(VpcFrames* frames, int a, int b)
{
    const VpcImage& x = frames->Slot[a].Image;
    const VpcImage& y = frames->Slot[b].Image;
    if (x.Width != y.Width || x.Height != y.Height) return {0, (int16_t)(x.Height - 1), true};
    VpcRowSpan& span = frames->Differ[a][b];
    if (span.Known) return span;
    size_t row = (size_t)x.Width * 4;
    int    first = 0, last = x.Height - 1;
    while (first <= last && memcmp(x.Pixels + (size_t)first * x.Width, y.Pixels + (size_t)first * x.Width, row) == 0) ++first;
    while (last >= first && memcmp(x.Pixels + (size_t)last * x.Width, y.Pixels + (size_t)last * x.Width, row) == 0) --last;
    // Equal images end with first at Height and last at Height - 1, which reads as none;
    // differences in rows 3 and 7 alone give 3 to 7.
    span.First = (int16_t)first;
    span.Last = (int16_t)last;
    span.Known = true;
    frames->Differ[b][a] = span;
    return span;
}
