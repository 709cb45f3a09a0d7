#include <gtest/gtest.h>

#include <string>

#include "tests/analysis/window_fixture.h"
#include "tests/support/reference.h"

namespace analysis::testing {
namespace {

struct FormatRow {
  std::string name;
  std::u16string_view before;
  std::u16string_view after;
  std::string_view requests;
};

void PrintTo(const FormatRow& row, std::ostream* os) {
  *os << row.name;
}

constexpr std::string_view kRewritten = "text";
constexpr std::string_view kUntouched = "";
constexpr std::string_view kBadPairSelected = "selection scroll";

using FormatHexTextTest = WindowTableTest<FormatRow>;

TEST_P(FormatHexTextTest, WritesPairsOrSelectsTheBadOne) {
  const FormatRow& row = GetParam();
  GivenData(row.before);
  // Formatting leaves the analysis fields and the error panel alone.
  state.txtSelect.Load(u"sel");
  state.txt10.Load(u"value");
  state.statusPanel2 = u"earlier error";
  Snapshot expected = Now();
  expected.txtData = row.after;
  expected.txtDataRequests = row.requests;

  form.btFormatClick();

  ExpectState(expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatHexTextTest,
    ::testing::Values(FormatRow{"Pairs", u"AABB|CC", u"|AA BB CC", kRewritten},
                      FormatRow{"JoinsLines", u"AA BB⏎CC", u"|AA BB CC", kRewritten},
                      FormatRow{"RecutsSingleDigits", u"A B C D", u"|AB CD", kRewritten},
                      FormatRow{"KeepsCase", u"aabb", u"|aa bb", kRewritten},
                      FormatRow{"OddLength", u"ABC", u"|AB C", kRewritten},
                      FormatRow{"LoneCharacter", u" A⏎", u"|A", kRewritten},
                      FormatRow{"LoneLastUntested", u"AABBZ", u"|AA BB Z", kRewritten},
                      FormatRow{"SeparatorsOnly", u" ⏎ ␍␊[ ]", u"|", kRewritten},
                      FormatRow{"Empty", u"|", u"|", kUntouched},
                      FormatRow{"AlreadyFormatted", u"AA [BB] C", u"AA [BB] C", kUntouched},
                      FormatRow{"AlreadyFormattedLowerCase", u"a|a bb", u"a|a bb", kUntouched}),
    RowName{});

// The selection runs from the start through the bad pair's second character as
// the text stands, separators included, so the bad pair is always in it.
INSTANTIATE_TEST_SUITE_P(
    Failures, FormatHexTextTest,
    ::testing::Values(FormatRow{"Compact", u"AABB|GG", u"[AABBGG]", kBadPairSelected},
                      FormatRow{"Spaced", u"AA BB |GG", u"[AA BB GG]", kBadPairSelected},
                      FormatRow{"SpacedWithTail", u"AA BB GG CC", u"[AA BB GG] CC",
                                kBadPairSelected},
                      FormatRow{"HexPrefix", u"0x12", u"[0x]12", kBadPairSelected},
                      FormatRow{"Tab", u"AA⇥BB", u"[AA⇥B]B", kBadPairSelected},
                      FormatRow{"AfterLineBreak", u"AA⏎GG", u"[AA⏎GG]", kBadPairSelected},
                      FormatRow{"PairAcrossSpace", u"A G", u"[A G]", kBadPairSelected},
                      FormatRow{"PairAcrossLineBreak", u"AAB⏎G", u"[AAB⏎G]", kBadPairSelected},
                      FormatRow{"FirstBadPairWins", u"AA xx yy", u"[AA xx] yy", kBadPairSelected},
                      FormatRow{"OddWithBadPair", u"GGA", u"[GG]A", kBadPairSelected}),
    RowName{});

// A long text of digits and separators formats to its pairs, and a bad pair
// far in is selected through its second character, against a plain reference.
TEST_F(WindowTest, LongTextAgainstAPlainReference) {
  std::u16string data;
  unsigned seed = 777;
  const std::u16string_view alphabet = u"0123456789ABCDEFabcdef   \r\n";
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245u + 12345u;
    data.push_back(alphabet[(seed >> 16) % alphabet.size()]);
  }
  std::u16string compact;
  for (const char16_t c : data) {
    if (c != u' ' && c != u'\r' && c != u'\n') {
      compact.push_back(c);
    }
  }
  std::u16string expected;
  for (std::size_t at = 0; at < compact.size(); at += 2) {
    expected += (at > 0 ? u" " : u"") + compact.substr(at, 2);
  }
  state.txtData.Load(data);
  form.btFormatClick();
  EXPECT_EQ(state.txtData.Text(), expected);

  // The 3001st data character starts pair 1501: make its partner bad.
  std::size_t partner = data.size();
  for (std::size_t at = 0, seen = 0; at < data.size(); ++at) {
    if (data[at] != u' ' && data[at] != u'\r' && data[at] != u'\n' && ++seen == 3002) {
      partner = at;
      break;
    }
  }
  ASSERT_LT(partner, data.size());
  data[partner] = u'G';
  state.txtData.Load(data);
  form.btFormatClick();
  EXPECT_EQ(state.txtData.Text(), data);
  EXPECT_EQ(state.txtData.SelStart(), 0);
  EXPECT_EQ(state.txtData.SelLength(), static_cast<int>(partner) + 1);
}

struct NonHexRow {
  std::string name;
  std::u16string_view text;
  int expected;
};

void PrintTo(const NonHexRow& row, std::ostream* os) {
  *os << row.name;
}

class FindNonHexCharTest : public ::testing::TestWithParam<NonHexRow> {};

TEST_P(FindNonHexCharTest, GivesTheOneBasedPosition) {
  EXPECT_EQ(TFrmDigitalTools::FindNonHexChar(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, FindNonHexCharTest,
                         ::testing::Values(NonHexRow{"Empty", u"", -1},
                                           NonHexRow{"AllDigits", u"0123456789ABCDEFabcdef", -1},
                                           NonHexRow{"First", u"x", 1},
                                           NonHexRow{"Prefix", u"0x", 2},
                                           NonHexRow{"Space", u"A G", 2},
                                           NonHexRow{"Tab", u"AB\t", 3},
                                           NonHexRow{"LetterAfterF", u"Gg", 1},
                                           NonHexRow{"FullWidthDigit", u"1\uFF11", 2},
                                           // Same low byte as "A": the whole code unit must match.
                                           NonHexRow{"WideUnitWithHexLowByte", u"\u0141", 1}),
                         RowName{});

// Every UTF-16 code unit as the second character of a pair: a hex digit is
// exactly one of the 22 characters, for FindNonHexChar and for formatting,
// whose pairs it decides. A narrowing to 8 bits would read U+0141 as "A".
TEST(HexDigitDefinition, EveryCodeUnitIsJudgedAsTheRulesSay) {
  int mismatches = 0;
  for (char32_t unit = 0; unit <= 0xFFFF && mismatches < 10; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    const bool hex = support::IsHex(c);
    const std::u16string pair = {u'A', c};
    TFrmDigitalTools form;
    form.State().txtData.Load(pair);
    form.btFormatClick();
    const TextControl& data = form.State().txtData;
    // Spaces and line breaks are not data: "A" alone remains.
    const bool separator = c == u' ' || c == u'\r' || c == u'\n';
    const bool kept = data.Text() == (separator ? u"A" : pair);
    const bool selected = data.SelStart() == 0 && data.SelLength() == (hex || separator ? 0 : 2);
    if (TFrmDigitalTools::FindNonHexChar(pair) != (hex ? -1 : 2) || !kept || !selected) {
      ADD_FAILURE() << "code unit U+" << std::hex << static_cast<unsigned>(unit);
      ++mismatches;
    }
  }
}

}  // namespace
}  // namespace analysis::testing
