// script_keys.h - the keys of the script language (docs/scripts.md, Keys):
// a script's key word to the BIOS keyboard word it types, and back, for
// the recordings of the window, the terminal and the web page.
#ifndef PLATFORM_HOST_MACHINE_SCRIPT_KEYS_H
#define PLATFORM_HOST_MACHINE_SCRIPT_KEYS_H

#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include <stdint.h>
#include <string>

// The BIOS word a script key types (name is UTF-8, checked before); 0 when
// it names no key.
uint16_t VpcScriptKeyWord(const char* name);
// The script key that types exactly word, written into name and given
// back: a character, a name, Ctrl+ or Alt+ where one of them does, else the
// word itself (0x and four hex digits). word is not 0.
enum { VpcScriptKeyNameMax = 16 };  // the longest name ("Backspace", "Alt+255") and its 0, with room
const char* VpcScriptKeyName(uint16_t word, char name[VpcScriptKeyNameMax]);
// What the message of an unknown key lists: every form a key takes.
std::string VpcScriptKeyForms();

#endif
