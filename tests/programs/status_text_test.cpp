// status_text_test.cpp - what the programs share: the status texts they
// build, and the codes their keyboard commands decode to.
#include "programs/shared.h"
#include "platform/host/machine/pc_keys.h"
#include "platform/host/machine/vpc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IntToStr, UnpaddedDecimalMinusSign)
{
    const struct {
        int16_t     value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {10, "10"},
        {320, "320"},
        {32767, "32767"},
        {-1, "-1"},
        {-3, "-3"},
        {-100, "-100"},
        {-32768, "-32768"},
    };
    for (const auto& c : cases) {
        char text[IntToStrSize];
        EXPECT_STREQ(c.text, IntToStr(c.value, text)) << "IntToStr(" << c.value << ")";
    }
}

TEST(AppendText, BuildsTextUpToItsLimit)
{
    char text[StatusTextMax + 1] = "";
    AppendText(text, "X:");
    AppendInt(text, 40);
    AppendText(text, " Y:");
    AppendInt(text, -12);
    EXPECT_STREQ("X:40 Y:-12", text);
    EXPECT_EQ(10, TextLength(text));

    for (int i = 0; i < 20; ++i) AppendText(text, "abcdef");
    EXPECT_EQ(StatusTextMax, TextLength(text)) << "expected the text cut at " << StatusTextMax << " characters";
    EXPECT_EQ(std::string("X:40 Y:-12abcdef"), std::string(text, 16));
}

// The keys the machine types, as the programs decode them: the scan codes
// are the machine's and the programs' both, so a wrong one moves the wrong
// way on one side only.
TEST(ReadKeyCode, CharsAndExtendedKeys)
{
    const struct {
        uint16_t    word;
        uint8_t     code;
        const char* what;
    } cases[] = {
        {VpcExtendedKeyWord(KeyHome, 0), 0xC7, "Home"},
        {VpcExtendedKeyWord(KeyUp, 0), 0xC8, "Up"},
        {VpcExtendedKeyWord(KeyPgUp, 0), 0xC9, "PgUp"},
        {VpcExtendedKeyWord(KeyLeft, 0), 0xCB, "Left"},
        {VpcExtendedKeyWord(KeyRight, 0), 0xCD, "Right"},
        {VpcExtendedKeyWord(KeyEnd, 0), 0xCF, "End"},
        {VpcExtendedKeyWord(KeyDown, 0), 0xD0, "Down"},
        {VpcExtendedKeyWord(KeyPgDn, 0), 0xD1, "PgDn"},
        {VpcExtendedKeyWord(KeyF1, 0), 0xBB, "F1: an extended key the programs do not use"},
        {VpcControlKeyWord(CharEnter, 0), 13, "Enter"},
        {VpcControlKeyWord(CharEsc, 0), 27, "Esc: below 33, quits"},
        {VpcCharKeyWord('q'), 'Q', "q upper-cased"},
        {VpcCharKeyWord('Q'), 'Q', "Q"},
        {VpcCharKeyWord('1'), '1', "a digit as it is"},
        {VpcCharKeyWord(0x84), 0x84, "a character above 7Fh as it is"},
    };
    VpcBoot();
    for (const auto& c : cases) {
        VpcPushKey(c.word);
        EXPECT_EQ(c.code, ReadKeyCode()) << c.what;
    }
    EXPECT_EQ(0xC8, KeyCodeUp);
    EXPECT_EQ(13, KeyCodeEnter);
}

}  // namespace
