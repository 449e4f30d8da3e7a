// log.cpp - SNAP's lines on standard output, and SNAP.LOG, written once the
// child has ended: the kept samples in pass order, each snapshot after the
// sample of its pass, the lost count, the exit code.
#include "tests/dos/snap/snap.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/dos/dos.h"

static struct {
    int16_t  Handle;
    char     Buffer[512];
    uint16_t Used;
} Log;

void WriteDecimal(char* out, uint32_t value)
{
    char    digits[10];
    uint8_t count = 0;
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count != 0)
        *out++ = digits[--count];
    *out = 0;
}

void SayLine(const char* a, const char* b, const char* c, const char* d)
{
    char        line[200];
    uint16_t    at = 0;
    const char* parts[] = {"SNAP: ", a, b, c, d};
    for (const char* part : parts)
        for (; *part && at < sizeof line - 1; part++)
            line[at++] = *part;
    line[at] = 0;
    WriteStdoutLine(line);
}

static void Flush()
{
    DosFileWrite(Log.Handle, MakeFarPtr(DosSegment(), NearOffset(Log.Buffer)), Log.Used);
    Log.Used = 0;
}

static void Put(const char* text)
{
    for (; *text; text++) {
        if (Log.Used == sizeof Log.Buffer)
            Flush();
        Log.Buffer[Log.Used++] = *text;
    }
}

static void PutNumber(uint32_t value)
{
    char digits[12] = " ";
    WriteDecimal(digits + 1, value);
    Put(digits);
}

static void PutSigned(int16_t value)
{
    char digits[12] = " -";
    WriteDecimal(digits + (value < 0 ? 2 : 1), (uint32_t)(value < 0 ? -(int32_t)value : value));
    Put(digits);
}

static void PutHexWord(uint16_t value)
{
    char digits[6] = " ";
    for (uint8_t i = 0; i < 4; i++)
        digits[1 + i] = "0123456789ABCDEF"[(value >> (12 - 4 * i)) & 15];
    digits[5] = 0;
    Put(digits);
}

static void PutSnapshot(uint8_t index)
{
    Put("S");
    PutNumber(Snap.Snapshots[index].Pass);
    PutNumber(index + 1);
    Put("\r\n");
}

void WriteLog(uint8_t exitCode)
{
    Log.Handle = DosFileCreate("SNAP.LOG");
    if (Log.Handle == FileNotOpen)
        return;
    Log.Used = 0;
    uint8_t snapshot = 0;
    for (uint16_t i = 0; i < Snap.RecordCount; i++) {
        const Sample& s = Snap.Records[i];
        for (; snapshot < Snap.SnapshotCount && Snap.Snapshots[snapshot].Pass < s.Pass; snapshot++)
            if (Snap.Snapshots[snapshot].Written)
                PutSnapshot(snapshot);
        Put("P");
        PutNumber(s.Pass);
        PutNumber(s.Tick);
        PutSigned(s.X);
        PutSigned(s.Y);
        PutNumber(s.Buttons);
        PutHexWord(s.Key);
        PutNumber(s.Reads);
        Put("\r\n");
    }
    for (; snapshot < Snap.SnapshotCount; snapshot++)
        if (Snap.Snapshots[snapshot].Written)
            PutSnapshot(snapshot);
    if (Snap.Lost != 0) {
        Put("L");
        PutNumber(Snap.Lost);
        Put("\r\n");
    }
    Put("E");
    PutNumber(exitCode);
    Put("\r\n");
    Flush();
    FileClose(Log.Handle);
}
