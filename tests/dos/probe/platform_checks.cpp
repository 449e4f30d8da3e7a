// platform_checks.cpp - the BIOS data area, vectors, heap, console and keys
// as a program sees them.
#include "probe.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "platform/vectors.h"

// [SECTION] BIOS data area
void ProbeBios()
{
    Report("bios.mode", FarReadByte(BiosPtr(BiosVideoMode)));
    Report("bios.columns", FarReadWord(BiosPtr(BiosColumns)));
    Report("bios.rows_minus_one", FarReadByte(BiosPtr(BiosRowsMinusOne)));
    Report("bios.char_height", FarReadWord(BiosPtr(BiosCharHeight)));
    ReportHex("bios.crtc_port", FarReadWord(BiosPtr(BiosCrtcPort)));
    ReportHex("bios.page_size", FarReadWord(BiosPtr(BiosPageSize)));
    Report("bios.active_page", FarReadByte(BiosPtr(BiosActivePage)));
    // The tick word moves on its own on a real machine (and in DOSBox); the
    // check only says it is read from the right place: the high word is the
    // hours since midnight times about 65536 / 3600 / 18.2, below 24.
    Report("bios.tick_high_below_24", FarReadWord(BiosPtr(BiosTickHigh)) < 24);
}

// [SECTION] Vectors
void ProbeVectors()
{
    Report("vectors.int33.usable", VectorHasHandler(GetIntVec(0x33)));

    // Set and get back a vector that nothing uses, then put it back.
    const uint8_t spare = 0x66;
    FarPtr        old = GetIntVec(spare);
    SetIntVec(spare, MakeFarPtr(0x1234, 0x5678));
    FarPtr seen = GetIntVec(spare);
    FarPtr table = MakeFarPtr(0, (uint16_t)(spare * 4));
    bool   inTable = FarReadWord(table) == 0x5678 && FarReadWord(FarAdd(table, 2)) == 0x1234;
    SetIntVec(spare, old);
    FarPtr back = GetIntVec(spare);
    Report("vectors.set_get", seen.Segment == 0x1234 && seen.Offset == 0x5678);
    Report("vectors.in_table", inTable);
    Report("vectors.restored", back.Segment == old.Segment && back.Offset == old.Offset);
}

// [SECTION] Heap
void ProbeHeap()
{
    uint32_t free0 = HeapMemAvail();
    uint32_t max0 = HeapMaxAvail();
    Report("heap.one_block_at_start", free0 == max0);
    Report("heap.at_least_2k", free0 >= 2048);

    void*    a = HeapAlloc(100);
    void*    b = HeapAlloc(100);
    void*    c = HeapAlloc(100);
    uint32_t used3 = free0 - HeapMemAvail();
    Report("heap.three_blocks_of_100", used3);
    Report("heap.distinct", a != b && b != c && a != c);
    Report("heap.no_overlap", (uint8_t*)b >= (uint8_t*)a + 100 || (uint8_t*)a >= (uint8_t*)b + 100);

    HeapFree(b, 100);  // a hole between a and c
    uint32_t free1 = HeapMemAvail(), max1 = HeapMaxAvail();
    Report("heap.hole_counts_in_memavail", free1 - (free0 - used3));
    Report("heap.hole_not_largest", max1 == max0 - used3);
    void* d = HeapAlloc(60);  // first fit: goes into the hole
    Report("heap.first_fit_reuses_hole", d == b);
    HeapFree(d, 60);
    HeapFree(a, 100);
    HeapFree(c, 100);  // everything merges again
    Report("heap.merged_back", HeapMemAvail() == free0 && HeapMaxAvail() == max0);

    void* all = HeapAlloc((uint16_t)max0);  // the largest block, exactly
    Report("heap.largest_block_usable", HeapMaxAvail() == 0);
    HeapFree(all, (uint16_t)max0);
    Report("heap.largest_block_back", HeapMaxAvail() == max0);
    HeapFree(nullptr, 10);
    Report("heap.free_null_ignored", HeapMemAvail() == free0);
}

// [SECTION] Console
static uint16_t Cell(uint8_t column, uint8_t row)
{
    uint16_t columns = FarReadWord(BiosPtr(BiosColumns));
    uint16_t segment = FarReadByte(BiosPtr(BiosVideoMode)) == 7 ? 0xB000 : 0xB800;
    uint16_t offset = (uint16_t)(FarReadWord(BiosPtr(BiosPageStart)) + ((row - 1) * columns + (column - 1)) * 2);
    return FarReadWord(MakeFarPtr(segment, offset));
}

static uint16_t Cursor()
{
    uint8_t page = FarReadByte(BiosPtr(BiosActivePage));
    return FarReadWord(BiosPtr((uint16_t)(BiosCursorPos + 2 * page)));
}

void ProbeConsole()
{
    uint8_t  rows = (uint8_t)(FarReadByte(BiosPtr(BiosRowsMinusOne)) + 1);
    uint8_t  columns = (uint8_t)FarReadWord(BiosPtr(BiosColumns));
    uint16_t seen[12];

    TextAttr = 0x1E;
    ClrScr();
    seen[0] = Cell(1, 1);  // blank in TextAttr
    seen[1] = Cursor();    // home
    GotoXY(3, 2);
    WriteString("AB");
    seen[2] = Cell(3, 2);
    seen[3] = Cell(4, 2);
    seen[4] = Cursor();                 // after the B
    GotoXY((uint8_t)(columns - 0), 3);  // last column: the next character wraps
    TextColor(4 + 16);                  // red, blinking
    WriteString("XY");
    seen[5] = Cell(columns, 3);
    seen[6] = Cell(1, 4);
    seen[7] = Cursor();
    GotoXY(5, 5);
    WriteString("ab\rc\n\bd");  // CR, LF and BS move the cursor only
    seen[8] = Cell(1, 5);
    seen[9] = Cell(1, 6);
    GotoXY(columns, rows);  // the last cell: writing there scrolls
    TextAttr = 0x07;
    WriteString("Z");
    seen[10] = Cell(columns, (uint8_t)(rows - 1));
    seen[11] = Cursor();
    GotoXY(0, 1);  // outside: ignored
    GotoXY((uint8_t)(columns + 1), 1);
    uint16_t after = Cursor();
    ClrScr();
    TextAttr = 0x07;
    ClrScr();

    ReportHex("console.clrscr_cell", seen[0]);
    ReportHex("console.clrscr_cursor", seen[1]);
    ReportHex("console.write_a", seen[2]);
    ReportHex("console.write_b", seen[3]);
    ReportHex("console.cursor_after_ab", seen[4]);
    ReportHex("console.last_column", seen[5]);
    ReportHex("console.wrapped", seen[6]);
    ReportHex("console.cursor_after_wrap", seen[7]);
    ReportHex("console.cr_overwrites", seen[8]);
    ReportHex("console.lf_bs", seen[9]);
    ReportHex("console.scrolled_up", seen[10]);
    ReportHex("console.cursor_after_scroll", seen[11]);
    Report("console.gotoxy_outside_ignored", after == seen[11]);
}

// [SECTION] Keys
// The tests put three keys into the buffer before the program starts: a,
// Up, Esc. Without keys waiting nothing is read (no wait).
void ProbeKeys()
{
    if (!KeyPressed()) {
        ReportText("keys.waiting", "none");
        return;
    }
    int16_t read[4];
    for (int i = 0; i < 4; i++)
        read[i] = (uint8_t)ReadKey();
    Report("keys.first", read[0]);
    Report("keys.extended_zero", read[1]);
    Report("keys.extended_scan", read[2]);
    Report("keys.fourth", read[3]);
    Report("keys.left_after", KeyPressed());
}
