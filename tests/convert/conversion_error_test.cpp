/*
 * Checks the wording of the three conversion errors and the conversions between UTF-16 and UTF-8.
 * Malformed text is not an error in either direction: it is replaced by U+FFFD or, when FromUtf8
 * is asked to, written as byte escapes.
 */
#include "convert/conversion_error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::FromUtf8;
using convert::ToUtf8;

// U+0141 lies outside ASCII, so what() must really encode it, as C5 81.
TEST(ConversionError, WhatIsTheMessageInUtf8) {
  const convert::ConversionError error = convert::InvalidIntegerError(u"$\u0141");
  EXPECT_EQ(error.Message(), u"''$\u0141'' is not a valid integer value");
  EXPECT_STREQ(error.what(), "''$\xC5\x81'' is not a valid integer value");
}

// The integer message doubles its quotes and the float message does not; other tests compare the
// whole texts.
TEST(ConversionError, TheThreeMessages) {
  EXPECT_EQ(convert::InvalidIntegerError(u"x").Message(), u"''x'' is not a valid integer value");
  EXPECT_EQ(convert::InvalidFloatError(u"x").Message(), u"'x' is not a valid floating point value");
  EXPECT_EQ(convert::FloatOverflowError().Message(), u"Floating point overflow");
}

// EF BF BD is U+FFFD. A low surrogate before a high one is no pair and gives two of them. The
// split literals keep the "a" out of the hex escape before it.
TEST(ToUtf8, EncodesEveryLengthAndReplacesLoneSurrogates) {
  const struct {
    const char* name;
    std::u16string text;
    std::string expected;
  } cases[] = {
      {"Ascii", u"Az09", "Az09"},
      {"Nul", std::u16string(1, u'\0'), std::string(1, '\0')},
      {"TwoBytes", u"\u00E9", "\xC3\xA9"},
      {"ThreeBytes", u"\u4E2D", "\xE4\xB8\xAD"},
      {"SurrogatePair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"LoneHigh", std::u16string(1, char16_t{0xD800}) + u"a",
       "\xEF\xBF\xBD"
       "a"},
      {"LoneLowFirst", std::u16string{char16_t{0xDC00}, char16_t{0xD800}},
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"HighAtEnd", u"a" + std::u16string(1, char16_t{0xDBFF}), "a\xEF\xBF\xBD"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ToUtf8(row.text), row.expected);
  }
}

// Each bad byte gives its own U+FFFD: two for the overlong C0 AF, four for F4 90 80 80, which
// would be U+110000.
TEST(FromUtf8, DecodesEveryLengthAndReplacesBadBytes) {
  const struct {
    const char* name;
    std::string text;
    std::u16string expected;
  } cases[] = {
      {"Ascii", "Az09", u"Az09"},
      {"TwoBytes", "\xC3\xA9", u"\u00E9"},
      {"ThreeBytes", "\xE6\x97\xA0\xE6\x95\x88", u"无效"},
      {"FourBytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"ContinuationAlone",
       "a\x80"
       "b",
       u"a\uFFFDb"},
      {"CutAtTheEnd", "a\xE6\x97", u"a\uFFFD\uFFFD"},
      {"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"Surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FromUtf8(row.text), row.expected);
  }
}

// A file name's bad bytes are escaped one by one; good sequences around
// them stay characters.
TEST(FromUtf8, EscapesBadBytesWhenAsked) {
  EXPECT_EQ(FromUtf8("caf\xE9.bin", convert::BadUtf8::kEscape), u"caf\\xE9.bin");
  EXPECT_EQ(FromUtf8("\xD6\xD0\xCE\xC4", convert::BadUtf8::kEscape), u"\\xD6\\xD0\\xCE\\xC4");
  // The first E6 97 lacks its third byte; decoding starts afresh at the next E6, so the whole
  // character after it survives.
  EXPECT_EQ(FromUtf8("\xE6\x97\xE6\x97\xA0", convert::BadUtf8::kEscape), u"\\xE6\\x97无");
}

// Holds because the text has no lone surrogate, which would come back as U+FFFD.
TEST(FromUtf8, ReversesToUtf8) {
  const std::u16string text = u"系统错误 \U0001F600 é";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

}  // namespace
