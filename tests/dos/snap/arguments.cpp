// arguments.cpp - SNAP's command line: snapshot moments, the program, its
// arguments. Anything wrong ends with a line naming it and ExitBadArgument.
#include "tests/dos/snap/snap.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/dos/dos.h"

static const char Usage[] = "usage: SNAP T1 ... Tn PROGRAM.COM [ARGS] (T: ticks, at most 16, rising)";

[[noreturn]] static void BadArgument(const char* what, const char* word, uint16_t length)
{
    char quoted[132] = "'";
    for (uint16_t i = 0; i < length; i++)
        quoted[1 + i] = word[i];
    quoted[1 + length] = '\'';
    quoted[2 + length] = 0;
    SayLine(what, length != 0 ? " " : "", length != 0 ? quoted : "");
    WriteStdoutLine(Usage);
    Halt(ExitBadArgument);
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
static bool IsNameChar(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
}

// A DOS 8.3 name: 1 to 8 name characters, a dot, 1 to 3 more.
static bool IsProgramName(const char* word, uint16_t length)
{
    uint16_t dot = 0;
    while (dot < length && word[dot] != '.') {
        if (!IsNameChar(word[dot])) return false;
        dot++;
    }
    if (dot == 0 || dot > 8 || dot == length) return false;
    uint16_t extension = (uint16_t)(length - dot - 1);
    if (extension == 0 || extension > 3) return false;
    for (uint16_t i = (uint16_t)(dot + 1); i < length; i++)
        if (!IsNameChar(word[i])) return false;
    return true;
}

void ReadArguments()
{
    char*    tail = Snap.Tail;
    uint16_t length = DosCommandTail(tail, sizeof Snap.Tail);
    uint16_t at = 0;
    for (;;) {
        while (at < length && (tail[at] == ' ' || tail[at] == '\t'))
            at++;
        if (at >= length)
            BadArgument("no program to run", nullptr, 0);
        uint16_t start = at;
        while (at < length && tail[at] != ' ' && tail[at] != '\t')
            at++;
        const char* word = tail + start;
        uint16_t    size = (uint16_t)(at - start);

        bool number = true;
        for (uint16_t i = 0; i < size; i++)
            number = number && IsDigit(word[i]);
        if (!number) {
            if (!IsProgramName(word, size))
                BadArgument("expected a number of ticks or a program's 8.3 name, got", word, size);
            for (uint16_t i = 0; i < size; i++)
                Snap.Program[i] = word[i];
            Snap.Program[size] = 0;
            Snap.Arguments = tail + at;  // with its leading space, as COMMAND.COM passes it
            return;
        }
        uint32_t ticks = 0;
        for (uint16_t i = 0; i < size && ticks <= 65535; i++)
            ticks = ticks * 10 + (uint32_t)(word[i] - '0');
        if (ticks > 65535)
            BadArgument("a snapshot moment is at most 65535 ticks, got", word, size);
        if (Snap.MomentCount == MomentsAtMost)
            BadArgument("at most 16 snapshot moments, the 17th is", word, size);
        if (Snap.MomentCount > 0 && ticks <= Snap.Moments[Snap.MomentCount - 1])
            BadArgument("snapshot moments must rise, got", word, size);
        Snap.Moments[Snap.MomentCount++] = (uint16_t)ticks;
    }
}
