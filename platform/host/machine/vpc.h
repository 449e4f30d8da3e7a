// vpc.h - the virtual PC: the emulated machine behind the host target.
//
// Index of this header
//   [SECTION] Refusing the wrong target
//   [SECTION] Configuration (from the environment)
//   [SECTION] Emulated memory
//   [SECTION] Video state
//   [SECTION] Keyboard
//   [SECTION] Time
//   [SECTION] Far routines
//   [SECTION] Frontends and passes
//   [SECTION] Signals
//   [SECTION] Boot
//
// The virtual PC emulates exactly the platform that platform/*.h describes and
// nothing more. Its state is a few plain records, one per concern, each a
// single global; the modules of platform/host/machine/ implement the operations.
#ifndef PLATFORM_HOST_MACHINE_VPC_H
#define PLATFORM_HOST_MACHINE_VPC_H

// [SECTION] Refusing the wrong target
#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include "platform/types.h"
#include "platform/farptr.h"
#include "platform/video.h"

// [SECTION] Configuration (from the environment)
enum VpcDisplayKind { DisplaySdl,
                      DisplayTerm,
                      DisplayHeadless,
                      DisplayWeb };
enum VpcMouseKind { MouseKindPresent,
                    MouseKindNone,
                    MouseKindIret,
                    MouseKindStatus };

struct VpcConfig {
    VpcDisplayKind Display;       // VPC_DISPLAY; always DisplayWeb in the web build
    bool           DisplayNamed;  // VPC_DISPLAY was set; false when Display is the default
    const char*    ScriptPath;    // VPC_SCRIPT; null when not set
    const char*    RecordPath;    // VPC_RECORD (sdl, term; in the web build the page's Record); null when not set
    uint8_t        Adapter;       // VPC_ADAPTER as a BGI driver number (AdapterVga ...)
    uint8_t        TextMode;      // VPC_TEXT as a BIOS mode: 1 (40x25), 3 (80-column), 7 (mono)
    uint8_t        TextRows;      // VPC_TEXT rows: 25, 43 or 50
    VpcMouseKind   Mouse;         // VPC_MOUSE
    uint16_t       ResetStatus;   // VPC_MOUSE=status=N: the AX answer of reset; FFFFh when present
    uint8_t        Buttons;       // VPC_BUTTONS: 2 or 3
    uint32_t       HeapSize;      // VPC_HEAP: bytes of heap
    bool           Wheel;         // VPC_WHEEL: the mouse has a wheel (the driver answers 11h)
};
extern VpcConfig       VpcCfg;            // before VpcReadConfig: VpcDefaultConfig
extern const VpcConfig VpcDefaultConfig;  // headless under virtual time, VGA in 80x25 text, a 2-button mouse with a wheel, the generic heap

// The default of VPC_HEAP for one program: the heap the same program has as
// a .COM. Each program's link supplies it (mouselib_add_program ... HEAP generates it);
// a link without it (tests, tools) takes the generic default of 28416 bytes.
extern const uint32_t VpcProgramHeap __attribute__((weak));

// Reads every VPC_ variable; an unknown value writes a message naming the
// variable and its values to standard error and ends the process with code 2,
// as a VPC_ variable it does not read does, named with those it reads.
void VpcReadConfig();

// The machine's settings as the variables that give them, each with the
// value it takes for VpcCfg (as VpcReadConfig reads it back): the header a
// recording writes and its replay checks.
enum { VpcSettingCount = 6 };
struct VpcSetting {
    const char* Name;  // VPC_ADAPTER, VPC_TEXT, VPC_MOUSE, VPC_BUTTONS, VPC_WHEEL, VPC_HEAP
    char        Value[24];
};
void VpcMachineSettings(VpcSetting out[VpcSettingCount]);

// value's decimal digits (a '-' first when below 0) in text, which is given
// back. The page's build has no printf of its own to spare: its formatting
// of floating point would come with it.
enum { VpcDecimalMax = 12 };  // "-2147483648" and its 0
const char* VpcDecimal(char text[VpcDecimalMax], int32_t value);

// A message that quotes a bad value or script word shows at most
// VpcQuotedBytes of it, cut at a character's start and followed by "...":
// printf("%.*s%s", VpcQuotedLength(text), text, VpcQuotedTail(text)).
enum { VpcQuotedBytes = 64 };
int         VpcQuotedLength(const char* text);
const char* VpcQuotedTail(const char* text);  // "..." when cut, else ""

// Opens a file of the host for reading, only a regular one (no FIFO, device
// or folder, which would block or never end); a descriptor, or -1 with
// errno set (EINVAL: not a regular file).
int VpcOpenRegularFile(const char* path);

// The web build reads only files built into the program: a table that
// mouselib_add_program generates from the driver files, ending in a null
// Name (file_web.cpp). A program without one (a test, a tool) has none.
struct VpcBuiltInFile {
    const char*    Name;  // as DOS names it, in the current folder
    const uint8_t* Bytes;
    uint32_t       Size;
};
extern const VpcBuiltInFile VpcBuiltInFiles[] __attribute__((weak));

// [SECTION] Emulated memory
enum {
    VpcMemorySize = 0x110000,  // one megabyte and the 64 KB above it
    VpcDriverSeg = 0xF000,     // where the INT 33h vector points when a mouse is present
    VpcIretSeg = 0xF000,       // a byte CFh for dummy vectors
    VpcIretOffset = 0xFF53     // ... at F000:FF53, where PC BIOSes keep theirs
};
extern uint8_t  VpcMemory[VpcMemorySize];
inline uint32_t VpcLinear(FarPtr p) { return ((uint32_t)p.Segment << 4) + p.Offset; }
void            VpcNoteMemoryWrite(uint32_t linear, uint16_t bytes);  // a far write: counts screen changes

// [SECTION] Video state
enum {
    VpcMaxWidth = 720,  // Hercules graphics
    VpcMaxHeight = 480  // VGA mode 12h
};

struct VpcVideo {
    bool     Graphics;                            // a graphics mode is on (Pixels is the screen)
    bool     Hercules;                            // Hercules 720x348 graphics (BIOS byte stays 7)
    int16_t  Width;                               // pixels across in a graphics mode; text: columns * 8
    int16_t  Height;                              // pixel rows in a graphics mode; text: rows * the character height
    uint8_t  ColorMask;                           // the bits a pixel keeps (15, 3 or 1)
    uint32_t Palette[256];                        // 0xRRGGBB of each pixel value (16 used but in mode 13h)
    uint8_t  Pixels[VpcMaxWidth * VpcMaxHeight];  // one byte a pixel, row by row, Width a row
    uint32_t Changes;                             // counts every change of the screen, for frontends that redraw on change
};
extern VpcVideo VpcScreen;

// The BIOS data area, VpcScreen and the screen memory of a mode, as a mode
// set leaves them (rows: 25, or 43 / 50 in mode 3), without telling the
// driver. Boot uses it; programs go through SetVideoMode.
void VpcVideoModeReset(uint8_t mode, uint8_t rows);

// The two blocks of the BIOS data area that hold the video state, as
// offsets in segment 0040h: the first starts at BiosVideoMode, the second
// at BiosRowsMinusOne (platform/bios.h). A frontend compares them whole to
// see the state change, whatever in them a program wrote.
enum {
    VpcBiosVideoEnd = 0x0067,  // past 0049h..0066h: mode, columns, page size and start, cursor places and
                               // shape, active page, CRT port, CRT mode and palette registers
    VpcBiosEgaEnd = 0x0089     // past 0084h..0088h: rows - 1, character height, EGA information and switches
};

// What the BIOS data area says of the screen, for every module that reads it.
bool    VpcTextShown();  // a text mode is on the screen: BIOS mode 0-3 or 7 and no graphics
uint8_t VpcTextRows();   // 0040:0084 + 1 (8-bit sum); 25 where that byte is 0, as CGA and MDA BIOSes leave it

// [SECTION] Keyboard
// Keys are BIOS keyboard words: scan code in the high byte, character in the
// low byte (0 for an extended key). The queue's places in the BIOS data
// area (offsets in segment 0040h), which a frontend's stamp reads too:
enum {
    BiosKeyHead = 0x001A,      // word: offset of the oldest key
    BiosKeyTail = 0x001C,      // word: offset of the next free slot
    BiosKeyBuffer = 0x001E,    // 16 words
    BiosKeyBufStart = 0x0080,  // word: offset of the buffer's first slot
    BiosKeyBufEnd = 0x0082     // word: offset just past its last slot
};
void     VpcKeyboardReset();  // empty queue (boot)
bool     VpcKeyWaiting();
bool     VpcKeyQueueFull();         // 15 keys are waiting: the next one would be lost
uint16_t VpcTakeKey();              // the oldest key; 0 when none is waiting
void     VpcPushKey(uint16_t key);  // a full queue (15 keys) drops the key, as the BIOS does

// [SECTION] Time
void VpcAdvanceTick();         // the BIOS tick word and its high word, plus one
void VpcSyncClock();           // sdl/term: the tick word from the real clock; nothing under a script
                               // (a far read of 0040:006C..0070 calls it: readers need not)
uint64_t VpcNextTickUs();      // sdl/term: the monotonic clock (microseconds) of the next tick; UINT64_MAX under a script
uint64_t VpcTicksSinceBoot();  // sdl/term/web: ticks of the real clock since boot; 0 under a script
uint32_t VpcFineTime();        // high word the tick word (as it reads now), low word the PIT clocks into that tick
                               // (65536 a tick): from the real clock in sdl/term; 0 under a script, whose
                               // clock moves only by whole ticks

// [SECTION] Far routines
// Code of the program that the machine calls by its far address, as a
// driver calls an event handler. Each host routine has an address of its
// own in VpcDriverSeg; a far call there runs it with the registers.
struct MouseRegs;
typedef void (*VpcFarRoutine)(MouseRegs* regs);
FarPtr VpcFarRoutineAddress(VpcFarRoutine routine);  // the same address each time for one routine
bool   VpcCallFar(FarPtr address, MouseRegs* regs);  // false: no routine there (the call would run no code)

// [SECTION] Frontends and passes
// A frontend feeds keys, pointer motion and time into the machine and shows
// the screen: headless runs a script, sdl a window, term the terminal, web a
// canvas in a web page (the web build, which has only that one). The
// frontends themselves live in platform/host/frontends/ (frontends.h); the
// machine knows them only through VpcActiveFrontend, which the process
// entry sets.
struct VpcFrontend {
    void (*Start)();       // before the program's units run
    void (*Pass)();        // at each pass (VpcKeyTestPass, VpcSpinCall), before the call answers
    void (*WaitForKey)();  // a key is being read and the queue is empty
    void (*Stop)();        // after the exit chain, before the process ends
};
extern const VpcFrontend* VpcActiveFrontend;

// Passes (passes.cpp). Each checks for a signal first, then runs the active
// frontend. A key-waiting test is a pass; so is a round of waiting while a
// key is read; and, in a program that has not used the keyboard for a while,
// each spin call: the driver's read (03h) or a read of the BIOS tick word.
void VpcKeyTestPass();  // KeyPressed
void VpcKeyWaitPass();  // ReadKey with no key queued
void VpcSpinCall();     // driver function 03h, a read of 0040:006C..0070
void VpcPassesReset();  // boot

// [SECTION] Signals
// The signals that end a process by default and come from outside
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, ... runtime.cpp lists them)
// are noted when they arrive; every pass and frontends that wait call
// VpcCheckSignal, which ends the program through the exit chain with 128 +
// the signal's number. SIGXFSZ is ignored (a write past the file-size limit
// fails as on a full disk). SIGFPE and SIGSEGV end it at once with run-time
// error 200 or 216.
void VpcInstallSignalHandlers();
void VpcCheckSignal();

// [SECTION] Boot
// The parts of boot that belong to other modules.
void     VpcHeapReset();        // one free block of VpcCfg.HeapSize bytes
uint32_t VpcHeapAllocations();  // blocks HeapAlloc handed out since the reset (tests: none on a path)
void     VpcConsoleReset();     // TextAttr 07h, no half-read extended key

// Puts the whole machine in its power-on state for VpcCfg: memory, BIOS data
// area in the configured text mode, vectors, heap, keyboard, clock, driver,
// video. The entry point calls it once; test fixtures call it before each test.
void VpcBoot();

#endif
