/*
 * Checks the decoding of a hex dump into bytes and the way back from runs of bytes to the
 * characters to select. Fixed rows cover separators, stops and split pairs. Random and generated
 * dumps are then compared with a slow walk over the text, and decoding in slices is compared with
 * decoding in one go. The last test applies such a span to a text control.
 */
#include "analysis/dump_bytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/hex_dump.h"

namespace analysis::testing {
namespace {

// Two upper-case digits a byte, the high half first, with no separators: 0x0A gives "0A". A
// lower-case dump therefore compares equal to the same bytes in upper case.
std::string HexOf(const std::vector<std::uint8_t>& bytes) {
  std::string hex;
  for (const std::uint8_t byte : bytes) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

struct DecodeRow {
  const char* name;
  std::u16string text;
  std::string bytes;
  // An index into the text, not a count of bytes: in "01 02 G3" the G is at 6. It has no value
  // when the text was read to its end.
  std::optional<std::size_t> stopAt;
  // The text index of a first digit that never got its second. In "01 0G 02" the 0 at 3 is left
  // over when the G at 4 stops the reading, so both fields are set and the last 02 is not read.
  std::optional<std::size_t> oddDigitAt;
};

TEST(DumpBytes, ReadsPairsAcrossSeparatorsUpToTheFirstOtherCharacter) {
  const std::vector<DecodeRow> rows = {
      {"Empty", u"", "", std::nullopt, std::nullopt},
      {"Formatted", u"01 02 03", "010203", std::nullopt, std::nullopt},
      {"Pasted", u"0102\r\n0304", "01020304", std::nullopt, std::nullopt},
      {"LowerCase", u"ab cD", "ABCD", std::nullopt, std::nullopt},
      {"PairSplitBySeparators", u"A BC\r\nD", "ABCD", std::nullopt, std::nullopt},
      {"OddLastDigitLeftOut", u"01 0", "01", std::nullopt, 3},
      {"StopsAtOtherCharacter", u"01 02 G3", "0102", 6, std::nullopt},
      {"StopInsideAPair", u"01 0G 02", "01", 4, 3},
      {"TabIsNotASeparator", u"01\t02", "01", 2, std::nullopt},
      {"PrefixStops", u"0x12", "", 1, 0},
      {"StopAtTheStart", u"Z12", "", 0, std::nullopt},
  };
  for (const DecodeRow& row : rows) {
    SCOPED_TRACE(row.name);
    const DumpBytes dump = DecodeDump(row.text);
    EXPECT_EQ(HexOf(dump.bytes), row.bytes);
    EXPECT_EQ(dump.stopAt, row.stopAt);
    EXPECT_EQ(dump.oddDigitAt, row.oddDigitAt);
    // One checkpoint for each block of kCheckpointBytes begun, hence the rounding up; a dump
    // without bytes has none.
    EXPECT_EQ(dump.checkpoints.size(),
              (dump.bytes.size() + kCheckpointBytes - 1) / kCheckpointBytes);
  }
}

struct SpanRow {
  const char* name;
  std::u16string text;
  ByteRun run;
  // Start, length and position. The position is the number of characters before the start that are
  // not spaces, halved: in AfterALineBreak the start is 7, one space goes off, and 6 / 2 gives 3,
  // since CR and LF count like digits.
  ByteSpan span;
};

TEST(DumpBytes, SpansSelectTheDigitsAndCountPositionsAsTheWindow) {
  const std::vector<SpanRow> rows = {
      {"FirstByte", u"01 02 03 04", {0, 1}, {0, 2, 0}},
      {"WordInTheMiddle", u"01 02 03 04", {1, 2}, {3, 5, 1}},
      // Line breaks before the selection count towards the position.
      {"AfterALineBreak", u"01 02\r\n03 04", {2, 1}, {7, 2, 3}},
      {"AcrossALineBreak", u"01 02\r\n03 04", {1, 2}, {3, 6, 1}},
      {"PastedLines", u"0102\r\n0304", {3, 1}, {8, 2, 4}},
      {"PairSplitBySpace", u"A BC D", {1, 1}, {3, 3, 1}},
      {"SplitPairAtTheStart", u"A BC D", {0, 2}, {0, 6, 0}},
  };
  for (const SpanRow& row : rows) {
    SCOPED_TRACE(row.name);
    const DumpBytes dump = DecodeDump(row.text);
    // A view of one run, made from its address and a count of 1.
    const std::vector<ByteSpan> spans = LocateByteRuns(row.text, dump, {&row.run, 1});
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0], row.span);
  }
}

// Where each byte's digits stand, found by walking from the start.
std::vector<std::size_t> DigitPlaces(std::u16string_view text) {
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Upper case is enough for the texts used here. A lower-case digit would be passed over and
    // show up as a size mismatch in the test below.
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) {
      places.push_back(i);
    }
  }
  return places;
}

// A dump as hands and tools leave it: pairs, split pairs, runs of spaces,
// CR LF and bare LF.
std::u16string RaggedDump(std::size_t bytes, std::mt19937& random) {
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  // The single space is listed twice to make it twice as likely as each other gap.
  constexpr std::u16string_view kGaps[] = {u"", u" ", u" ", u"  ", u"\r\n", u"\n", u" \r\n "};
  std::u16string text;
  for (std::size_t i = 0; i < bytes * 2; ++i) {
    // The gap comes before every digit, not every pair, so it can split a byte; the text ends on a
    // digit.
    text += kGaps[random() % std::size(kGaps)];
    text += kDigits[random() % 16];
  }
  return text;
}

TEST(DumpBytes, EverySpanMatchesAWalkFromTheStart) {
  // A fixed seed keeps the texts and runs the same each time, so a failure can be repeated.
  std::mt19937 random(17);
  const std::vector<std::u16string> texts = {RaggedDump(700, random),
                                             support::MakeHexDump(600).pasted,
                                             support::MakeHexDump(600).formatted};
  for (const std::u16string& text : texts) {
    const DumpBytes dump = DecodeDump(text);
    const std::vector<std::size_t> places = DigitPlaces(text);
    // Guards the indexing of places below, which relies on byte n having its digits at places 2n
    // and 2n + 1.
    ASSERT_EQ(dump.bytes.size() * 2, places.size());
    std::vector<ByteRun> runs;
    for (std::size_t first = 0; first < dump.bytes.size(); ++first) {
      // Single bytes are all tried, the wider runs about one time in three. The bound keeps a run
      // from reaching past the last byte.
      for (const int width : {1, 2, 4, 8}) {
        if (first + static_cast<std::size_t>(width) <= dump.bytes.size() &&
            (width == 1 || random() % 3 == 0)) {
          runs.push_back({first, width});
        }
      }
    }
    const std::vector<ByteSpan> spans = LocateByteRuns(text, dump, runs);
    ASSERT_EQ(spans.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const std::size_t start = places[runs[i].first * 2];
      // The second digit of the run's last byte: for first 0 and width 2 that is places[3].
      const std::size_t end =
          places[(runs[i].first + static_cast<std::size_t>(runs[i].width)) * 2 - 1];
      std::size_t spaces = 0;
      for (std::size_t k = 0; k < start; ++k) {
        spaces += text[k] == u' ' ? 1 : 0;
      }
      // The end is inclusive, hence the + 1. A bare LF can make the count before the start odd,
      // and the division then drops the half.
      const ByteSpan expected{start, end - start + 1, (start - spaces) / 2};
      ASSERT_EQ(spans[i], expected) << "byte " << runs[i].first << " width " << runs[i].width;
    }
  }
}

TEST(DumpBytes, SlicesReadAsTheWholeText) {
  std::mt19937 random(5);
  // The G stops the reading four characters before the end, so the digits 12 behind it must not
  // become a byte.
  const std::u16string text = RaggedDump(900, random) + u"G 12";
  const DumpBytes whole = DecodeDump(text);
  DumpDecoder decoder;
  std::size_t until = 0;
  while (!decoder.Done(text)) {
    // An absolute end that grows by 1 to 97 characters, so slices can cut through a pair or a CR
    // LF. It may run past the end of the text.
    until += 1 + random() % 97;
    decoder.Continue(text, until);
  }
  const DumpBytes sliced = decoder.Finish();
  EXPECT_EQ(sliced.bytes, whole.bytes);
  // Checkpoints must depend on the bytes alone, not on where the slices were cut.
  EXPECT_EQ(sliced.checkpoints, whole.checkpoints);
  EXPECT_EQ(sliced.stopAt, whole.stopAt);
  EXPECT_EQ(sliced.stopAt, text.size() - 4);
  EXPECT_EQ(sliced.oddDigitAt, whole.oddDigitAt);
}

TEST(DumpBytes, SelectingASpanScrollsItsEndIntoView) {
  TextControl data(u"01 02 03 04");
  data.LoadSelection(0, 0);
  SelectSpan(data, 3, 5);
  EXPECT_EQ(data.SelStart(), 3);
  EXPECT_EQ(data.SelLength(), 5);
  const TextChanges changes = data.TakeChanges();
  EXPECT_TRUE(changes.selection);
  EXPECT_TRUE(changes.scrollToSelectionEnd);
}

}  // namespace
}  // namespace analysis::testing
