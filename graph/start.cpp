// start.cpp - starting and stopping graphics, errors, the unit's exit procedure.
//
// Index
//   [SECTION] The record and errors
//   [SECTION] Driver files
//   [SECTION] Start and stop
//   [SECTION] Screen facts
#include "graph/graph.h"
#include "graph/state.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/video.h"

#include <string.h>

GraphRecord Graph;

// [SECTION] The record and errors
void GraphRequire()
{
    if (Graph.Active) return;
    WriteStdoutLine("BGI Error: Graphics not initialized (use InitGraph)");
    Halt(1);
}

void GraphSetError(int16_t code) { Graph.Result = code; }

void GraphSettle() { Graph.Screen->Settle(); }

const uint8_t* GraphFont() { return Graph.File + DriverOffFont; }

uint16_t GraphTextLength(const char* text)
{
    uint16_t n = 0;
    while (text[n]) n++;
    return n;
}

int16_t GraphResult()
{
    int16_t code = Graph.Result;
    Graph.Result = grOk;
    return code;
}

// The driver file of the last InitGraph that failed to load one, as it was
// opened (folder and name); empty after a load that worked. The texts of
// grFileNotFound and grInvalidDriver name it, as BGI's do.
enum { DriverPathMax = 128 };
static char FailedDriverFile[DriverPathMax];

// text, then " (", the file, ")" in a buffer of its own.
static const char* NamingFile(const char* text)
{
    static char message[40 + DriverPathMax];
    uint16_t    n = GraphTextLength(text);
    memcpy(message, text, n);
    if (FailedDriverFile[0]) {
        uint16_t file = GraphTextLength(FailedDriverFile);
        message[n++] = ' ';
        message[n++] = '(';
        memcpy(message + n, FailedDriverFile, file);
        n = (uint16_t)(n + file);
        message[n++] = ')';
    }
    message[n] = 0;
    return message;
}

const char* GraphErrorMsg(int16_t code)
{
    switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not initialized (use InitGraph)";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return NamingFile("Device driver file not found");
    case grInvalidDriver: return NamingFile("Invalid device driver file");
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    default: return "Unknown graphics error";
    }
}

// [SECTION] Driver files
// The adapters the library drives: driver number, driver file, highest mode.
struct AdapterEntry {
    uint8_t     Driver;    // BGI driver number
    const char* FileName;  // DOS 8.3 name of its driver file
    uint8_t     Mode;      // BGI number of its highest mode
};
static const AdapterEntry Adapters[] = {
    {CGA, "CGA.BGD", CGAHi},
    {EGA, "EGA.BGD", EGAHi},
    {EGA64, "EGA64.BGD", EGA64Hi},
    {EGAMono, "EGAMONO.BGD", EGAMonoHi},
    {HercMono, "HERC.BGD", HercMonoHi},
    {VGA, "VGA.BGD", VGAHi},
};

static const AdapterEntry* FindAdapter(int16_t driver)
{
    for (uint16_t i = 0; i < sizeof Adapters / sizeof Adapters[0]; i++)
        if (Adapters[i].Driver == driver) return &Adapters[i];
    return 0;
}

static uint16_t FileWord(const uint8_t* file, uint16_t offset)
{
    return (uint16_t)(file[offset] | (file[offset + 1] << 8));
}

// Reads the driver file of an adapter from a folder ("": the current one)
// into buffer; grOk, grFileNotFound or grInvalidDriver.
static int16_t CheckDriverFile(const AdapterEntry* adapter, const char* name, uint8_t* buffer);

static int16_t LoadDriverFile(const AdapterEntry* adapter, const char* path, uint8_t* buffer)
{
    char     name[DriverPathMax];
    uint16_t folder = path ? GraphTextLength(path) : 0;
    uint16_t file = GraphTextLength(adapter->FileName);
    if ((uint32_t)folder + 1 + file + 1 > DriverPathMax) {
        memcpy(FailedDriverFile, adapter->FileName, file + 1);  // the folder's name is too long to keep
        return grFileNotFound;
    }
    if (folder) memcpy(name, path, folder);
    if (folder && path[folder - 1] != '/' && path[folder - 1] != '\\' && path[folder - 1] != ':')
        name[folder++] = '/';  // DOS takes '/' between folders as well as '\'
    memcpy(name + folder, adapter->FileName, file + 1);

    int16_t code = CheckDriverFile(adapter, name, buffer);
    if (code == grOk) FailedDriverFile[0] = 0;
    else memcpy(FailedDriverFile, name, GraphTextLength(name) + 1);
    return code;
}

static int16_t CheckDriverFile(const AdapterEntry* adapter, const char* name, uint8_t* buffer)
{
    int16_t handle = FileOpenRead(name);
    if (handle == FileNotOpen) return grFileNotFound;
    // One byte more than a driver file holds, so that a longer file shows.
    uint16_t total = 0;
    bool     failed = false;
    for (;;) {
        uint8_t  extra;
        uint8_t* to = total < DriverFileSize ? buffer + total : &extra;
        uint16_t room = total < DriverFileSize ? (uint16_t)(DriverFileSize - total) : 1;
        int16_t  got = FileRead(handle, to, room);
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0) break;
        total = (uint16_t)(total + got);
        if (total > DriverFileSize) break;
    }
    FileClose(handle);
    if (failed) return grFileNotFound;

    if (total < DriverHeaderSize || memcmp(buffer + DriverOffMagic, DriverMagic, 4) != 0) return grInvalidDriver;
    if (buffer[DriverOffVersion] != DriverVersion || buffer[DriverOffAdapter] != adapter->Driver) return grInvalidDriver;
    if (total != DriverFileSize || FileWord(buffer, DriverOffLength) != DriverFileSize) return grInvalidDriver;
    // The reserved word lies outside the checksum: damage there shows only here.
    if (FileWord(buffer, DriverOffReserved) != 0) return grInvalidDriver;
    if (FileWord(buffer, DriverOffChecksum) !=
        DriverChecksum(buffer + DriverHeaderSize, DriverFileSize - DriverHeaderSize))
        return grInvalidDriver;

    // The mode must be one this library can draw.
    uint16_t width = FileWord(buffer, DriverOffWidth), height = FileWord(buffer, DriverOffHeight);
    uint8_t  colors = buffer[DriverOffMaxColor];
    if (buffer[DriverOffMode] != adapter->Mode || (buffer[DriverOffFlags] & ~DriverFlagHercules) != 0 ||
        width < 8 || width > GraphMaxWidth || height < 8 ||
        height > GraphMaxHeight || (colors != 1 && colors != 3 && colors != 15) ||
        FileWord(buffer, DriverOffAspectX) == 0 || FileWord(buffer, DriverOffAspectY) == 0)
        return grInvalidDriver;
    return grOk;
}

// [SECTION] Start and stop
static void FailInit(int16_t* driver, int16_t code)
{
    *driver = code;
    Graph.Result = code;
}

// Text rows of the text mode being left, as CloseGraph brings them back.
static uint8_t CurrentTextRows()
{
    uint8_t rows = (uint8_t)(FarReadByte(BiosPtr(BiosRowsMinusOne)) + 1);
    return (rows == 43 || rows == 50) ? rows : 25;
}

void InitGraph(int16_t* driver, int16_t* mode, const char* path)
{
    uint8_t             detected = DetectAdapter();
    const AdapterEntry* adapter = FindAdapter(detected);
    if (*driver != Detect) {
        // Only the installed adapter's own driver and its highest mode.
        if (*driver != detected || !adapter) {
            FailInit(driver, grNotDetected);
            return;
        }
        if (*mode != adapter->Mode) {
            FailInit(driver, grInvalidMode);
            return;
        }
    }
    if (!adapter) {
        FailInit(driver, grNotDetected);
        return;
    }

    // A second InitGraph starts afresh from the text mode of the first.
    CloseGraph();
    int16_t code = LoadDriverFile(adapter, path, Graph.File);
    if (code != grOk) {
        FailInit(driver, code);
        return;
    }

    Graph.SavedTextMode = FarReadByte(BiosPtr(BiosVideoMode));
    Graph.SavedTextRows = CurrentTextRows();
    const uint8_t* file = Graph.File;
    Graph.Hercules = (file[DriverOffFlags] & DriverFlagHercules) != 0;
    if (Graph.Hercules) SetHerculesGraphics(true);
    else SetVideoMode(file[DriverOffBiosMode]);

    SurfaceMode surface;
    surface.Width = (int16_t)FileWord(file, DriverOffWidth);
    surface.Height = (int16_t)FileWord(file, DriverOffHeight);
    surface.ColorMask = file[DriverOffMaxColor];
    surface.Palette = file + DriverOffPalette;
    Graph.Screen = SurfaceForAdapter(adapter->Driver);
    Graph.Screen->Start(&surface);

    Graph.Active = true;
    Graph.Driver = adapter->Driver;
    Graph.Mode = adapter->Mode;
    Graph.MaxX = (int16_t)(surface.Width - 1);
    Graph.MaxY = (int16_t)(surface.Height - 1);
    Graph.ColorMask = surface.ColorMask;
    Graph.AspectX = FileWord(file, DriverOffAspectX);
    Graph.AspectY = FileWord(file, DriverOffAspectY);
    Graph.Color = Graph.ColorMask;
    Graph.FillPattern = SolidFill;
    Graph.FillColor = Graph.ColorMask;
    Graph.CurX = 0;
    Graph.CurY = 0;
    Graph.Result = grOk;
    *driver = Graph.Driver;
    *mode = Graph.Mode;
}

void CloseGraph()
{
    if (!Graph.Active) return;
    Graph.Active = false;
    Graph.Screen = 0;
    if (Graph.Hercules) {
        SetHerculesGraphics(false);
        return;
    }
    SetVideoMode(Graph.SavedTextMode);
    if (Graph.SavedTextMode == 3 && Graph.SavedTextRows != 25) SetTextRows(Graph.SavedTextRows);
}

// Closes graphics when the program ends with it still open.
static void GraphExitProc()
{
    ExitProc = Graph.SavedExitProc;
    CloseGraph();
}

void GraphUnitInit()
{
    memset(&Graph, 0, sizeof Graph);
    Graph.SavedExitProc = ExitProc;
    ExitProc = GraphExitProc;
}

// [SECTION] Screen facts
int16_t GetMaxX()
{
    GraphRequire();
    return Graph.MaxX;
}

int16_t GetMaxY()
{
    GraphRequire();
    return Graph.MaxY;
}

uint16_t GetMaxColor()
{
    GraphRequire();
    return Graph.ColorMask;
}

void GetAspectRatio(uint16_t* xasp, uint16_t* yasp)
{
    GraphRequire();
    *xasp = Graph.AspectX;
    *yasp = Graph.AspectY;
}
