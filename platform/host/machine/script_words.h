// script_words.h - the commands of the script language (docs/scripts.md):
// the one table of their words, which the headless reader looks a line's
// first word up in and the recording writes.
#ifndef PLATFORM_HOST_MACHINE_SCRIPT_WORDS_H
#define PLATFORM_HOST_MACHINE_SCRIPT_WORDS_H

#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif

#include <stdint.h>

// The commands, in the order of docs/scripts.md.
enum VpcScriptOp { OpMouse,
                   OpDown,
                   OpUp,
                   OpWheel,
                   OpKey,
                   OpPasses,
                   OpTicks,
                   OpSnap,
                   OpText };
enum { VpcScriptOpCount = OpText + 1 };

struct VpcScriptWord {
    const char* Name;
    const char* Args[2];  // the names of the words after it, as docs/scripts.md writes them; null past the last
    const char* Hint;     // what the reader's message of a bad line adds about them
};
extern const VpcScriptWord VpcScriptWords[VpcScriptOpCount];

// The words of down and up: the driver's buttons 0, 1 and 2.
enum { VpcScriptButtonCount = 3 };
extern const char* const VpcScriptButtons[VpcScriptButtonCount];

#endif
