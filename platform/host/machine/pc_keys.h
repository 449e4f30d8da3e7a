// pc_keys.h - the BIOS keyboard words of a PC keyboard, for the
// interactive frontends (window, terminal and web page).
//
// A BIOS keyboard word holds the scan code in the high byte and the
// character in the low byte; an extended key has character 0. The words are
// those INT 16h function 00h gives with a US layout. Characters typed on the
// host come with the host's own layout; their scan code is the one of the US
// key that types the same character (0 for characters a US keyboard lacks).
#ifndef PLATFORM_HOST_MACHINE_PC_KEYS_H
#define PLATFORM_HOST_MACHINE_PC_KEYS_H

#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include "platform/keys.h"

#include <stdint.h>

// Modifier bits held with a key.
enum {
    KeyModShift = 1,
    KeyModCtrl = 2,
    KeyModAlt = 4
};

// Keys that type no character, as the frontends name them: the grey keys
// and the function keys.
enum VpcExtendedKey {
    KeyUp,
    KeyDown,
    KeyLeft,
    KeyRight,
    KeyHome,
    KeyEnd,
    KeyPgUp,
    KeyPgDn,
    KeyIns,
    KeyDel,
    KeyF1,
    KeyF2,
    KeyF3,
    KeyF4,
    KeyF5,
    KeyF6,
    KeyF7,
    KeyF8,
    KeyF9,
    KeyF10,
    KeyF11,
    KeyF12,
    ExtendedKeyCount
};

// Key words                                                 (0: the combination gives nothing)
uint16_t VpcCharKeyWord(uint8_t c);                         // the key that types CP437 character c, as typed
uint16_t VpcCtrlKeyWord(uint8_t base);                      // Ctrl + the key whose unshifted character is base
uint16_t VpcAltKeyWord(uint8_t base);                       // Alt + the key whose unshifted character is base
uint16_t VpcExtendedKeyWord(VpcExtendedKey key, int mods);  // an extended key with modifiers KeyMod*
uint16_t VpcControlKeyWord(uint8_t control, int mods);      // a key of a control character (Char*, platform/keys.h) with modifiers KeyMod*
uint16_t VpcKeypadCharWord(char key, bool numLock);         // the keypad key of '0'..'9', '.' (0 with NumLock off), '+', '-', '*', '/', with the keypad's scan code
uint8_t  VpcUnicodeToCp437(uint32_t codePoint);             // the CP437 character showing codePoint; 0 if none
void     VpcTypeKeyWord(uint16_t word);                     // into the BIOS keyboard buffer; 0 types nothing

// Decoding UTF-8, strictly: typed on the host, and the keys of a script.
enum { NoCodePoint = 0xFFFFFFFFu };  // a byte that starts no character, or a sequence broken off
// The bytes of the character at p (0: cut short, more may come); *code is
// NoCodePoint for a fault, and *fault (when given) then names it.
int VpcDecodeUtf8(const uint8_t* p, int length, uint32_t* code, const char** fault = nullptr);

#endif
