// script_words.cpp - the commands of the script language (script_words.h).
#include "platform/host/machine/script_words.h"

// Gives each script command its word, arguments and hint by VpcScriptOp value, so rows must keep
// the enum's order or recordings name the wrong command.
const VpcScriptWord VpcScriptWords[VpcScriptOpCount] = {
    {"mouse", {"X", "Y"}, ""},
    {"down", {"B", nullptr}, " (left, right or middle)"},
    {"up", {"B", nullptr}, " (left, right or middle)"},
    {"wheel", {"N", nullptr}, " (steps, positive towards the user)"},
    {"key", {"K", nullptr}, " (one character, a key name, Ctrl+A..Ctrl+Z, Alt+1..Alt+255 or a BIOS word 0xSSCC)"},
    {"passes", {"N", nullptr}, ""},
    {"ticks", {"N", nullptr}, ""},
    {"snap", {"FILE", nullptr}, ""},
    {"text", {"FILE", nullptr}, ""},
};

// VpcRecordButton indexes this directly, so button must be 0 to 2; pressing 1 records "down
// right".
const char* const VpcScriptButtons[VpcScriptButtonCount] = {"left", "right", "middle"};
