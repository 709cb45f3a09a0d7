/*
 * Checks that HexToChars turns pairs of hex digits into characters of the same code, while other
 * characters are skipped and a lone digit gives a character of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/digital_util.h"

namespace {

using convert::HexToChars;

struct CharsCase {
  const char* name;
  std::u16string text;
  std::u16string expected;
};

TEST(HexToChars, ExampleTable) {
  // A lone digit uses up the character after it: in "4-41" the 4 gives U+0004 and takes the "-"
  // along, then 41 gives "A". In "0x41" the 0 likewise gives a NUL and takes the x. Expected NULs
  // are built with a count because a string made from a plain literal would end at the first one.
  const std::vector<CharsCase> cases = {
      {"Pairs", u"414243", u"ABC"},
      {"SpacedPairs", u"41 42 43", u"ABC"},
      {"Word", u"48656C6C6F", u"Hello"},
      {"LowerAndUpperCase", u"6a6B", u"jk"},
      {"LineBreakSkipped", u"41\r\n42", u"AB"},
      {"TrailingSpacesAddNothing", u"41   ", u"A"},
      {"LeadingNonHexSkipped", u"G41", u"A"},
      {"LoneDigitAtTheEnd", u"414", u"A\u0004"},
      {"LoneDigitsBeforeSpaces", u"4 1", u"\u0004\u0001"},
      {"LoneThenPair", u"1 23", u"\u0001#"},
      {"PrefixIsNotSpecial", u"0x41", std::u16string(1, u'\0') + u"A"},
      {"NulCharacter", u"00", std::u16string(1, u'\0')},
      {"NulInsideKeepsWhatFollows", u"410042", u"A" + std::u16string(1, u'\0') + u"B"},
      {"BytesAreNotDecoded", u"E4B8AD", u"\u00E4\u00B8\u00AD"},
      {"Empty", u"", u""},
      {"NoHexDigit", u"xyz \r\n", u""},
      {"OddPositionsAfterSkip", u"41424", u"AB\u0004"},
      {"LoneDigitTakesTheNextCharacterAlong", u"4-41", u"\u0004A"},
      {"SameValueInEitherCase", u"4a4A", u"JJ"},
      {"TopByte", u"FF", u"\u00FF"},
  };
  for (const CharsCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HexToChars(row.text), row.expected);
  }
}

}  // namespace
