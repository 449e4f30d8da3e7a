// shared.h - what gmouse, eyes and tmouse share: status texts in C
// strings and the decoding of keyboard commands.
//
// Plain loops, no library calls, so that the dos target links nothing.
#ifndef PROGRAMS_SHARED_H
#define PROGRAMS_SHARED_H

#include "platform/console.h"
#include "platform/types.h"

enum {
    IntToStrSize = 7,   // "-32768" and its terminating zero
    StatusTextMax = 80  // characters a status text holds at most
};

// [SECTION] Status texts
// IntToStr: the decimal text of Value into Text (IntToStrSize bytes at least):
// a leading "-" for negatives, no leading zeros, blanks or fixed width.
inline char* IntToStr(int16_t Value, char* Text)
{
    char digits[IntToStrSize];
    int  count = 0;
    // The magnitude as unsigned, so that -32768 needs no special case.
    uint16_t magnitude = Value < 0 ? (uint16_t)(0u - (uint16_t)Value) : (uint16_t)Value;
    do {
        digits[count++] = (char)('0' + magnitude % 10u);
        magnitude = (uint16_t)(magnitude / 10u);
    } while (magnitude != 0);
    char* out = Text;
    if (Value < 0) *out++ = '-';
    while (count > 0) *out++ = digits[--count];
    *out = 0;
    return Text;
}

// TextLength: characters before the terminating zero.
inline uint16_t TextLength(const char* Text)
{
    uint16_t length = 0;
    while (Text[length] != 0) ++length;
    return length;
}

// AppendText: More after the end of Text, cut at StatusTextMax characters;
// Text holds StatusTextMax + 1 bytes.
inline void AppendText(char* Text, const char* More)
{
    uint16_t length = TextLength(Text);
    while (*More != 0 && length < StatusTextMax) Text[length++] = *More++;
    Text[length] = 0;
}

// AppendInt: the decimal text of Value after the end of Text.
inline void AppendInt(char* Text, int16_t Value)
{
    char number[IntToStrSize];
    AppendText(Text, IntToStr(Value, number));
}

// [SECTION] Keyboard commands
// Key codes after decoding: a character, or an extended key's scan code
// (platform/keys.h) with bit 7 set.
enum {
    KeyCodeExtended = 0x80,
    KeyCodeEnter = CharEnter,
    KeyCodeHome = KeyCodeExtended | ScanHome,
    KeyCodeUp = KeyCodeExtended | ScanUp,
    KeyCodePgUp = KeyCodeExtended | ScanPgUp,
    KeyCodeLeft = KeyCodeExtended | ScanLeft,
    KeyCodeRight = KeyCodeExtended | ScanRight,
    KeyCodeEnd = KeyCodeExtended | ScanEnd,
    KeyCodeDown = KeyCodeExtended | ScanDown,
    KeyCodePgDn = KeyCodeExtended | ScanPgDn,
    KeyCodeQuitEnd = 33  // every other code from 1 to 32 quits
};

// ReadKeyCode: waits for a key and decodes it: a character, upper-cased for
// a..z only; an extended key (0, then its scan code) as the scan code OR
// KeyCodeExtended.
inline uint8_t ReadKeyCode()
{
    uint8_t c = (uint8_t)ReadKey();
    if (c >= 'a' && c <= 'z') c = (uint8_t)(c - 'a' + 'A');
    if (c == 0) c = (uint8_t)((uint8_t)ReadKey() | KeyCodeExtended);
    return c;
}

#endif
