// fingerprint.cpp - the screen's fingerprint (fingerprint.h).
#include "platform/host/frontends/fingerprint.h"
#include "platform/host/frontends/render.h"

#include <string.h>

// The BIOS data area's bytes as they are: a far read of the tick word
// would count as the program's spin call.
static const uint8_t* BiosBytes(uint16_t offset) { return VpcMemory + VpcLinear(BiosPtr(offset)); }

void VpcTakeScreenFingerprint(VpcScreenFingerprint* print)
{
    memset(print, 0, sizeof *print);
    VpcSyncClock();
    print->Changes = VpcScreen.Changes;
    print->Graphics = VpcScreen.Graphics;
    if (!VpcScreen.Graphics) print->Blink = (uint8_t)(*BiosBytes(BiosTickLow) & (VpcBlinkCharBit | VpcBlinkCursorBit));
    memcpy(print->VideoBios, BiosBytes(BiosVideoMode), sizeof print->VideoBios);
    memcpy(print->EgaBios, BiosBytes(BiosRowsMinusOne), sizeof print->EgaBios);
    VpcDriverCursorState(&print->Cursor);
    if (!print->Cursor.Visible) memset(&print->Cursor, 0, sizeof print->Cursor);
}
