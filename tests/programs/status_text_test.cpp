// status_text_test.cpp - the status texts the programs build.
#include "programs/shared.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IntToStr, UnpaddedDecimalMinusSign)
{
    const struct { int16_t value; const char* text; } cases[] = {
        {0, "0"}, {7, "7"}, {10, "10"}, {320, "320"}, {32767, "32767"},
        {-1, "-1"}, {-3, "-3"}, {-100, "-100"}, {-32768, "-32768"},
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

}  // namespace
