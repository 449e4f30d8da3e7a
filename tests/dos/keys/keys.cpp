// keys.cpp - KEYS.COM: puts keys into the BIOS keyboard buffer (INT 16h
// AH=05h), so that the next program finds them waiting.
//
// Usage: KEYS word...   each word four hex digits, scan code then character
// (011B is Esc, 1C0D Enter, 4800 Up). Ends with 0 when all keys went in, 1
// when the buffer was full, 2 on a malformed word.
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/dos/dos.h"

const UnitInitProc ProgramUnits[] = {nullptr};

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void ProgramBody()
{
    char     tail[128];
    uint16_t length = DosCommandTail(tail, sizeof tail);
    uint16_t at = 0;
    for (;;) {
        while (at < length && tail[at] == ' ')
            at++;
        if (at >= length)
            break;
        uint16_t word = 0;
        uint16_t digits = 0;
        for (; at < length && tail[at] != ' '; at++, digits++) {
            int d = HexDigit(tail[at]);
            if (d < 0 || digits == 4) {
                WriteStdoutLine("KEYS: each key is four hex digits, scan code then character");
                Halt(2);
            }
            word = (uint16_t)(word << 4 | d);
        }
        if (digits != 4) {
            WriteStdoutLine("KEYS: each key is four hex digits, scan code then character");
            Halt(2);
        }
        IntRegs r = {};
        r.AX = 0x0500;
        r.CX = word;
        CallInt16(&r);
        if (LowByte(r.AX) != 0) {
            WriteStdoutLine("KEYS: the keyboard buffer is full");
            Halt(1);
        }
    }
}
