// probe.h - the machine probe: one program, built for both targets, that
// exercises the platform, the INT 33h driver and the mouse library against
// the machine it finds, and writes one finding a line to standard output:
// "name value". The DOSBox tests run it there and on the virtual PC and
// compare the lines.
#ifndef TESTS_DOS_PROBE_PROBE_H
#define TESTS_DOS_PROBE_PROBE_H

#include "platform/types.h"

// [SECTION] Output
void  Report(const char* name, int32_t value);      // "name 123"
void  ReportHex(const char* name, uint16_t value);  // "name 1A2B"
void  ReportText(const char* name, const char* value);
char* AppendHex(char* at, uint16_t value);  // four hex digits at at; returns the end

// [SECTION] Check groups, in the order the probe runs them
void ProbeBios();       // BIOS data area of the start-up text mode
void ProbeVectors();    // get/set vector, the driver's vector
void ProbeHeap();       // allocation, merging, largest block
void ProbeConsole();    // text output into video memory, cursor, wrap, scroll
void ProbeDriver();     // raw INT 33h calls in text mode
void ProbeLibrary();    // the mouse library in text mode
void ProbeKeys();       // keys waiting in the BIOS buffer
void ProbeTextModes();  // 40 columns, 43 and 50 rows: BIOS, geometry, driver
void ProbeGraphics();   // a fixed picture in the adapter's highest mode: row checksums

#endif
