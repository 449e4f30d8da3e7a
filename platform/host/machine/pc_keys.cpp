// pc_keys.cpp - BIOS keyboard words of a US PC keyboard.
#include "platform/host/machine/pc_keys.h"
#include "platform/host/machine/cp437.h"
#include "platform/host/machine/vpc.h"
#include "platform/bios.h"

// The US layout, one keyboard row a line: the row's first scan code, its
// characters unshifted and shifted.
struct KeyRow {
    uint8_t     FirstScan;  // scan code of the row's first key
    const char* Plain;      // characters without Shift, one a key
    const char* Shifted;    // the same keys with Shift
};
static const KeyRow UsRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\", "|"},
    {0x2C, "zxcvbnm,./", "ZXCVBNM<>?"},
    {0x39, " ", " "},
};

// The scan code of the US key that types printable ASCII character c; 0 if none.
static uint8_t UsScan(uint8_t c)
{
    for (const KeyRow& row : UsRows) {
        for (int i = 0; row.Plain[i]; ++i) {
            if ((uint8_t)row.Plain[i] == c || (uint8_t)row.Shifted[i] == c) return (uint8_t)(row.FirstScan + i);
        }
    }
    return 0;
}

static uint16_t Word(uint8_t scan, uint8_t c) { return (uint16_t)((scan << 8) | c); }

uint16_t VpcCharKeyWord(uint8_t c)
{
    switch (c) {
    case 0x00: return Word(0x03, 0x00);  // Ctrl+2 (Ctrl+@)
    case CharBackspace: return Word(0x0E, c);
    case CharTab: return Word(0x0F, c);
    case CharEnter: return Word(0x1C, c);
    case CharEsc: return Word(0x01, c);
    case 0x1C: return Word(0x2B, c);  // Ctrl+Backslash
    case 0x1D: return Word(0x1B, c);  // Ctrl+]
    case 0x1E: return Word(0x07, c);  // Ctrl+6
    case 0x1F: return Word(0x0C, c);  // Ctrl+-
    case 0x7F: return Word(0x0E, c);  // Ctrl+Backspace
    default: break;
    }
    if (c < 0x20) return Word(UsScan((uint8_t)(c + 0x60)), c);  // Ctrl with a letter
    if (c < 0x80) return Word(UsScan(c), c);
    return Word(0, c);  // typed with Alt and the keypad
}

uint16_t VpcCtrlKeyWord(uint8_t base)
{
    if (base >= 'A' && base <= 'Z') base = (uint8_t)(base + 0x20);
    if (base >= 'a' && base <= 'z') return Word(UsScan(base), (uint8_t)(base & 0x1F));
    switch (base) {
    case '[': return Word(0x1A, 0x1B);
    case ']': return Word(0x1B, 0x1D);
    case '\\': return Word(0x2B, 0x1C);
    case '6': return Word(0x07, 0x1E);
    case '-': return Word(0x0C, 0x1F);
    case '2': return Word(0x03, 0x00);
    case ' ': return Word(0x39, 0x20);
    case CharEnter: return Word(0x1C, 0x0A);
    case CharBackspace: return Word(0x0E, 0x7F);
    case CharTab: return Word(0x94, 0x00);
    case CharEsc: return Word(0x01, 0x1B);
    default: return 0;
    }
}

uint16_t VpcAltKeyWord(uint8_t base)
{
    if (base >= 'A' && base <= 'Z') base = (uint8_t)(base + 0x20);
    if (base >= '1' && base <= '9') return Word((uint8_t)(0x78 + base - '1'), 0);
    switch (base) {
    case '0': return Word(0x81, 0);
    case '-': return Word(0x82, 0);
    case '=': return Word(0x83, 0);
    case ' ': return Word(0x39, 0x20);
    case CharBackspace: return Word(0x0E, 0);
    case CharTab: return Word(0xA5, 0);
    case CharEnter: return Word(0x1C, 0);
    case CharEsc: return Word(0x01, 0);
    default: break;
    }
    uint8_t scan = (base >= 0x20 && base < 0x7F) ? UsScan(base) : 0;
    return scan ? Word(scan, 0) : 0;
}

// Scan codes of the extended keys: alone (or with Shift), with Ctrl, with Alt.
// clang-format off
static const uint8_t ExtendedScans[ExtendedKeyCount][3] = {
    {ScanUp,    0x8D, 0x98},
    {ScanDown,  0x91, 0xA0},
    {ScanLeft,  0x73, 0x9B},
    {ScanRight, 0x74, 0x9D},
    {ScanHome,  0x77, 0x97},
    {ScanEnd,   0x75, 0x9F},
    {ScanPgUp,  0x84, 0x99},
    {ScanPgDn,  0x76, 0xA1},
    {ScanIns,   0x92, 0xA2},
    {ScanDel,   0x93, 0xA3},
    {0x3B, 0x5E, 0x68},  // F1 (Shift+F1 is 54h, and so on for F2..F10)
    {0x3C, 0x5F, 0x69},  // F2
    {0x3D, 0x60, 0x6A},  // F3
    {0x3E, 0x61, 0x6B},  // F4
    {0x3F, 0x62, 0x6C},  // F5
    {0x40, 0x63, 0x6D},  // F6
    {0x41, 0x64, 0x6E},  // F7
    {0x42, 0x65, 0x6F},  // F8
    {0x43, 0x66, 0x70},  // F9
    {0x44, 0x67, 0x71},  // F10
    {0x85, 0x89, 0x8B},  // F11 (Shift+F11 is 87h)
    {0x86, 0x8A, 0x8C},  // F12 (Shift+F12 is 88h)
};
// clang-format on

uint16_t VpcExtendedKeyWord(VpcExtendedKey key, int mods)
{
    if (key < 0 || key >= ExtendedKeyCount) return 0;
    const uint8_t* scans = ExtendedScans[key];
    if (mods & KeyModAlt) return Word(scans[2], 0);
    if (mods & KeyModCtrl) return Word(scans[1], 0);
    if (mods & KeyModShift) {
        if (key >= KeyF1 && key <= KeyF10) return Word((uint8_t)(0x54 + (key - KeyF1)), 0);
        if (key == KeyF11) return Word(0x87, 0);
        if (key == KeyF12) return Word(0x88, 0);
    }
    return Word(scans[0], 0);
}

uint16_t VpcControlKeyWord(uint8_t control, int mods)
{
    if (mods & KeyModAlt) return VpcAltKeyWord(control);
    if (mods & KeyModCtrl) return VpcCtrlKeyWord(control);
    if ((mods & KeyModShift) && control == CharTab) return Word(0x0F, 0);  // Shift+Tab: back tab
    return VpcCharKeyWord(control);
}

uint16_t VpcKeypadCharWord(char key, bool numLock)
{
    // The grey keys' scan codes, which the keypad shares; 5 has only its own.
    static const uint8_t DigitScans[10] = {ScanIns, ScanEnd, ScanDown, ScanPgDn, ScanLeft,
                                           0x4C, ScanRight, ScanHome, ScanUp, ScanPgUp};
    if (key >= '0' && key <= '9') return numLock ? Word(DigitScans[key - '0'], (uint8_t)key) : 0;
    switch (key) {
    case '.': return numLock ? Word(ScanDel, '.') : 0;
    case '+': return Word(0x4E, '+');
    case '-': return Word(0x4A, '-');
    case '*': return Word(0x37, '*');
    case '/': return Word(0x35, '/');
    default: return 0;
    }
}

uint8_t VpcUnicodeToCp437(uint32_t codePoint)
{
    if (codePoint >= 0x20 && codePoint < 0x7F) return (uint8_t)codePoint;
    for (int c = 1; c < 256; ++c) {
        if (Cp437Unicode[c] == codePoint) return (uint8_t)c;
    }
    return 0;
}

void VpcTypeKeyWord(uint16_t word)
{
    if (word) VpcPushKey(word);
}

// A character is one lead byte and its continuation bytes (10xxxxxx), in
// its shortest form, of a code point up to U+10FFFF that is no surrogate.
// Those three show in the second byte, whose range narrows after the leads
// E0, ED, F0 and F4 (Unicode's table of well-formed sequences). A fault
// ends the character where it shows, the next one starting at the byte
// that broke it.
int VpcDecodeUtf8(const uint8_t* p, int length, uint32_t* code, const char** fault)
{
    const char* ignored;
    if (!fault) fault = &ignored;
    *fault = nullptr;
    *code = NoCodePoint;
    uint8_t lead = p[0];
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    if (lead < 0xC0) *fault = "a continuation byte with no lead byte";
    else if (lead < 0xC2) *fault = "an overlong form";
    else if (lead > 0xF4) *fault = "a byte UTF-8 never uses";
    if (*fault) return 1;
    int      need = lead >= 0xF0 ? 4 : (lead >= 0xE0 ? 3 : 2);
    uint8_t  low = lead == 0xE0 ? 0xA0 : (lead == 0xF0 ? 0x90 : 0x80);
    uint8_t  high = lead == 0xED ? 0x9F : (lead == 0xF4 ? 0x8F : 0xBF);
    uint32_t value = lead & (0x3Fu >> (need - 1));
    for (int i = 1; i < need; ++i) {
        if (i >= length || (p[i] & 0xC0) != 0x80) {
            *fault = "a lead byte without all its continuation bytes";
            return i >= length ? 0 : i;
        }
        if (i == 1 && (p[1] < low || p[1] > high)) {
            *fault = lead == 0xED ? "a surrogate (U+D800..U+DFFF)" : (lead == 0xF4 ? "past U+10FFFF" : "an overlong form");
            return 1;
        }
        value = (value << 6) | (p[i] & 0x3Fu);
    }
    *code = value;
    return need;
}
