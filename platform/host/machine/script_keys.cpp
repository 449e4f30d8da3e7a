// script_keys.cpp - the keys of the script language, both ways: what a
// script's key word types, and the word a recording writes for a key the
// window, the terminal or the page typed.
#include "platform/host/machine/script_keys.h"
#include "platform/host/machine/cp437.h"
#include "platform/host/machine/vpc.h"
#include "platform/host/machine/pc_keys.h"
#include "platform/types.h"

#include <algorithm>
#include <cstring>

struct KeyName {
    const char* Name;
    uint8_t     Char;  // the character the key types; 0: an extended key
    int         Key;   // VpcExtendedKey when Char is 0
};

static char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c + 32) : c; }

// a and b the same but for the case of letters; with prefix, a need only
// begin with b.
static bool SameName(const char* a, const char* b, bool prefix = false)
{
    for (; *a && *b; a++, b++)
        if (Lower(*a) != Lower(*b)) return false;
    return *a == *b || (prefix && *b == 0);
}

// The key names a script may use, besides single characters, Ctrl+ and Alt+.
static const KeyName KeyNames[] = {
    {"Esc", CharEsc, 0},
    {"Enter", CharEnter, 0},
    {"Space", ' ', 0},
    {"Tab", CharTab, 0},
    {"Backspace", CharBackspace, 0},
    {"Up", 0, KeyUp},
    {"Down", 0, KeyDown},
    {"Left", 0, KeyLeft},
    {"Right", 0, KeyRight},
    {"Home", 0, KeyHome},
    {"End", 0, KeyEnd},
    {"PgUp", 0, KeyPgUp},
    {"PgDn", 0, KeyPgDn},
    {"Ins", 0, KeyIns},
    {"Del", 0, KeyDel},
    {"F1", 0, KeyF1},
    {"F2", 0, KeyF2},
    {"F3", 0, KeyF3},
    {"F4", 0, KeyF4},
    {"F5", 0, KeyF5},
    {"F6", 0, KeyF6},
    {"F7", 0, KeyF7},
    {"F8", 0, KeyF8},
    {"F9", 0, KeyF9},
    {"F10", 0, KeyF10},
    {"F11", 0, KeyF11},
    {"F12", 0, KeyF12},
};

// What an unknown key's message lists: every form a key takes.
std::string VpcScriptKeyForms()
{
    std::string list = "a key is one character (a, A, *, \xC3\xA9), ";
    for (const KeyName& k : KeyNames) list += std::string(k.Name) + ", ";
    return list + "Ctrl+A..Ctrl+Z, Alt+1..Alt+255 or a BIOS word 0x0001..0xFFFF (scan code, character)";
}

// The word itself, for the keys no other form types (Shift+F1, Ctrl+Right,
// Alt+X, the keypad's digits): 0x and four hex digits, as a recording
// writes them; 0 otherwise, and for the word 0, which types nothing.
static uint16_t BiosWordOf(const char* name)
{
    if (std::strlen(name) != 6 || name[0] != '0' || name[1] != 'x') return 0;
    uint16_t word = 0;
    for (const char* d = name + 2; *d; d++) {
        int digit = *d >= '0' && *d <= '9'   ? *d - '0'
                    : *d >= 'a' && *d <= 'f' ? *d - 'a' + 10
                    : *d >= 'A' && *d <= 'F' ? *d - 'A' + 10
                                             : -1;
        if (digit < 0) return 0;
        word = (uint16_t)(word * 16 + digit);
    }
    return word;
}

uint16_t VpcScriptKeyWord(const char* name)
{
    uint32_t single;
    size_t   length = std::strlen(name);
    if ((size_t)VpcDecodeUtf8((const uint8_t*)name, (int)std::min<size_t>(length, 4), &single) == length) {
        uint8_t c = single < 0x80 ? (uint8_t)single : VpcUnicodeToCp437(single);
        if (single >= 0x21 && single < 0x7F) return VpcCharKeyWord(c);
        return c >= 0x80 ? VpcCharKeyWord(c) : 0;
    }
    for (const KeyName& k : KeyNames)
        if (SameName(name, k.Name)) return k.Char ? VpcCharKeyWord(k.Char) : VpcExtendedKeyWord((VpcExtendedKey)k.Key, 0);
    if (std::strlen(name) == 6 && SameName(name, "Ctrl+", true)) {
        char letter = name[5];
        if ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))
            return VpcCtrlKeyWord((uint8_t)letter);
        return 0;
    }
    if (std::strlen(name) > 4 && SameName(name, "Alt+", true)) {
        // Alt held while typing a code on the keypad: that character, scan code 0.
        int         code = 0;
        const char* d = name + 4;
        for (; *d >= '0' && *d <= '9' && code <= 255; d++) code = code * 10 + (*d - '0');
        if (*d || code < 1 || code > 255) return 0;
        return MakeWord(0, (uint8_t)code);
    }
    return BiosWordOf(name);
}

// name with text after prefix; text is at most a few characters.
static const char* Named(char name[VpcScriptKeyNameMax], const char* prefix, const char* text)
{
    std::strcpy(name, prefix);
    std::strcat(name, text);
    return name;
}

// The forms that may type word, shortest first; the first that types it
// exactly is the one written (no printf: vpc.h, VpcDecimal).
const char* VpcScriptKeyName(uint16_t word, char name[VpcScriptKeyNameMax])
{
    uint8_t c = (uint8_t)(word & 0xFF);
    char    tries[4][VpcScriptKeyNameMax] = {};
    int     count = 0;
    if (c >= 0x21 && c < 0x7F) tries[count++][0] = (char)c;
    if (c >= 0x80) Cp437ToUtf8(c, tries[count++]);
    for (const KeyName& k : KeyNames)
        if ((k.Char ? VpcCharKeyWord(k.Char) : VpcExtendedKeyWord((VpcExtendedKey)k.Key, 0)) == word)
            std::strcpy(tries[count++], k.Name);
    if (c >= 1 && c <= 26) {
        char letter[2] = {(char)('A' + c - 1), 0};
        Named(tries[count++], "Ctrl+", letter);
    }
    for (int i = 0; i < count; i++)
        if (VpcScriptKeyWord(tries[i]) == word) return std::strcpy(name, tries[i]);
    char digits[VpcDecimalMax];
    if (word == MakeWord(0, c)) return Named(name, "Alt+", VpcDecimal(digits, c));
    char hex[5];
    for (int i = 0; i < 4; i++) hex[i] = "0123456789ABCDEF"[(word >> (12 - 4 * i)) & 15];
    hex[4] = 0;
    return Named(name, "0x", hex);
}
