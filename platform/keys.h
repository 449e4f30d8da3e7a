// keys.h - keys of the PC keyboard as the BIOS gives them (INT 16h): the
// character a key types, or, for a key that types none, 0 and its scan code.
#ifndef PLATFORM_KEYS_H
#define PLATFORM_KEYS_H

// Scan codes of the grey keys, which type no character; the keypad's keys
// give the same ones with NumLock off.
enum {
    ScanHome = 0x47,
    ScanUp = 0x48,
    ScanPgUp = 0x49,
    ScanLeft = 0x4B,
    ScanRight = 0x4D,
    ScanEnd = 0x4F,
    ScanDown = 0x50,
    ScanPgDn = 0x51,
    ScanIns = 0x52,
    ScanDel = 0x53
};

// Characters of the keys that type a control character.
enum {
    CharBackspace = 0x08,
    CharTab = 0x09,
    CharEnter = 0x0D,
    CharEsc = 0x1B
};

#endif
