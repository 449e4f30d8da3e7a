// utf8_test.cpp - VpcDecodeUtf8, the strict UTF-8 decoder of the keys typed
// in the terminal and the window and of a script's keys: the edges of what
// it takes, each fault it names, and where the next character starts after
// one.
#include "platform/host/machine/pc_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Utf8Case {
    const char* Bytes;
    int         Used;  // bytes of the character, or of the fault; 0: cut short
    uint32_t    Code;
    const char* Fault;  // null: well formed
};

const char* const Overlong = "an overlong form";
const char* const Surrogate = "a surrogate (U+D800..U+DFFF)";
const char* const PastTheEnd = "past U+10FFFF";
const char* const NeverUsed = "a byte UTF-8 never uses";
const char* const NoLead = "a continuation byte with no lead byte";
const char* const Unfinished = "a lead byte without all its continuation bytes";

TEST(Utf8, DecodesAndNamesEachFault)
{
    // clang-format off
    const Utf8Case cases[] = {
        { "A",                 1, 0x41,        nullptr },
        { "\x7F",              1, 0x7F,        nullptr },
        { "\xC2\x80",          2, 0x80,        nullptr },
        { "\xC3\xA9",          2, 0xE9,        nullptr },
        { "\xDF\xBF",          2, 0x7FF,       nullptr },
        { "\xE0\xA0\x80",      3, 0x800,       nullptr },
        { "\xED\x9F\xBF",      3, 0xD7FF,      nullptr },
        { "\xEE\x80\x80",      3, 0xE000,      nullptr },
        { "\xEF\xBF\xBF",      3, 0xFFFF,      nullptr },
        { "\xF0\x90\x80\x80",  4, 0x10000,     nullptr },
        { "\xF4\x8F\xBF\xBF",  4, 0x10FFFF,    nullptr },
        // The shortest form only: the lead alone is the fault, the next
        // character starts at the byte after it.
        { "\xC0\x80",          1, NoCodePoint, Overlong },
        { "\xC1\x81",          1, NoCodePoint, Overlong },
        { "\xE0\x9F\xBF",      1, NoCodePoint, Overlong },
        { "\xE0\x80\xBA",      1, NoCodePoint, Overlong },
        { "\xF0\x8F\xBF\xBF",  1, NoCodePoint, Overlong },
        { "\xED\xA0\x80",      1, NoCodePoint, Surrogate },
        { "\xED\xBF\xBF",      1, NoCodePoint, Surrogate },
        { "\xF4\x90\x80\x80",  1, NoCodePoint, PastTheEnd },
        { "\xF5\x80\x80\x80",  1, NoCodePoint, NeverUsed },
        { "\xFF",              1, NoCodePoint, NeverUsed },
        { "\x80",              1, NoCodePoint, NoLead },
        { "\xBF\x41",          1, NoCodePoint, NoLead },
        // Broken off by a byte that continues nothing: the next starts there.
        { "\xE2\x41",          1, NoCodePoint, Unfinished },
        { "\xE2\x96\x41",      2, NoCodePoint, Unfinished },
        { "\xF0\x90\x80\xC3",  3, NoCodePoint, Unfinished },
        // Cut short by the end of the bytes: more may come.
        { "\xC3",              0, NoCodePoint, Unfinished },
        { "\xE2\x96",          0, NoCodePoint, Unfinished },
        { "\xF0\x90\x80",      0, NoCodePoint, Unfinished },
    };
    // clang-format on
    for (const Utf8Case& c : cases) {
        std::string hex;
        for (const char* b = c.Bytes; *b; b++) hex += " " + std::to_string((uint8_t)*b);
        SCOPED_TRACE("bytes" + hex);
        uint32_t    code = 0;
        const char* fault = "unset";
        int         used = VpcDecodeUtf8((const uint8_t*)c.Bytes, (int)std::strlen(c.Bytes), &code, &fault);
        EXPECT_EQ(c.Used, used) << "expected " << c.Used << " bytes used, got " << used;
        EXPECT_EQ(c.Code, code) << "expected code point " << c.Code << ", got " << code;
        EXPECT_STREQ(c.Fault, fault) << "expected fault " << (c.Fault ? c.Fault : "none") << ", got "
                                     << (fault ? fault : "none");
    }
}

}  // namespace
