#include "analysis/fields/line_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "convert/conversion_error.h"

namespace analysis {
namespace {

std::string Utf8(std::u16string_view text) {
  return convert::ToUtf8(text);
}

constexpr double kHour = 3'600'000;

struct Frame {
  std::uint32_t number;
  std::vector<std::uint8_t> bytes;
  std::u16string stamp;
  FrameProblem problem = FrameProblem::kNone;
  std::uint32_t column = 0;
};

void ExpectFrames(const FieldFrames& set, const std::vector<Frame>& expected) {
  ASSERT_EQ(set.frames.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    const FrameRecord& frame = set.frames[index];
    const std::span<const std::uint8_t> bytes = set.BytesOf(frame);
    EXPECT_EQ(frame.number, expected[index].number) << index;
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected[index].bytes)
        << index;
    EXPECT_EQ(Utf8(set.StampOf(frame)), Utf8(expected[index].stamp)) << index;
    EXPECT_EQ(frame.problem, expected[index].problem) << index;
    EXPECT_EQ(frame.problemColumn, expected[index].column) << index;
  }
}

TEST(LineFrames, ReadEachLineAsTheReadingsReadASelection) {
  const std::u16string text =
      u"01 02 0A\r\n"               // 1
      u"\r\n"                       // 2: blank, no frame
      u"[10:00:00.5] RX: fF 0 1\n"  // 3: a stamp, a mark, digits split by a space
      u"# heading\r"                // 4: a lone CR ends it; no bytes, no frame
      u"AA BB zz CC\r\n"            // 5: reading stops at z
      u"  AA B\r\n"                 // 6: a digit without its partner
      u"10:00:01 -> 11 22\n"        // 7: a bare time told by the mark behind it
      u"  10:00:02 33 44";          // 8: a time or bytes: refused; no break at the end
  const FieldFrames set = DecodeLineFrames(text);
  ExpectFrames(set, {
                        {1, {0x01, 0x02, 0x0A}, u""},
                        {3, {0xFF, 0x01}, u"10:00:00.5"},
                        {5, {0xAA, 0xBB}, u"", FrameProblem::kNotHex, 7},
                        {6, {0xAA}, u"", FrameProblem::kOddDigit, 6},
                        {7, {0x11, 0x22}, u"10:00:01"},
                        {8, {}, u"", FrameProblem::kAmbiguousTime, 3},
                    });
  EXPECT_EQ(set.skippedLines, 2u);
  EXPECT_EQ(set.firstSkippedLine, 2u);
  EXPECT_EQ(set.ambiguousFrames, 1u);
  EXPECT_EQ(set.firstAmbiguousFrame, 8u);
  EXPECT_EQ(set.firstAmbiguousTime, u"10:00:02");
  EXPECT_EQ(set.frames[1].firstChar, text.find(u"fF"));
  EXPECT_EQ(set.frames[0].firstChar, 0u);
  EXPECT_NEAR(set.frames[1].time, 10 * kHour + 500, 1e-9);
  EXPECT_TRUE(std::isnan(set.frames[0].time));
}

// socat -x writes a line of direction, time and length before each line of
// bytes: that line is no frame, and its time is the next line's.
TEST(LineFrames, ASocatRecordsLineGivesItsTimeToTheBytesBelowIt) {
  const std::u16string text =
      u"> 2026/12/19 21:12:36.000120  length=3 from=0 to=2\n"  // 1
      u" 01 02 0a\n"                                           // 2
      u"< 2026/12/19 21:12:36.000250  length=2 from=0 to=1\r\n"
      u" ff 01 02\r\n"  // 4: a byte more than the record says
      u"> 2026/12/19 21:12:37.5  length=1 from=3 to=3\n"
      u" 7"  // 6: a lone digit: no byte, so no frame
      u"\n08";
  const FieldFrames set = DecodeLineFrames(text);
  ExpectFrames(
      set, {
               {2, {0x01, 0x02, 0x0A}, u"2026/12/19 21:12:36.000120"},
               {4, {0xFF, 0x01, 0x02}, u"2026/12/19 21:12:36.000250", FrameProblem::kRecordLength},
               {7, {0x08}, u""},
           });
  EXPECT_EQ(set.skippedLines, 1u);  // line 6: no byte
  EXPECT_EQ(set.firstSkippedLine, 6u);
  EXPECT_TRUE(set.stampsHaveDates);
}

TEST(LineFrames, ReadInSlicesAsInOnePass) {
  std::u16string text;
  for (int line = 0; line < 300; ++line) {
    text += line % 7 == 0 ? u"[10:00:00] " : u"";
    text += u"0" + std::u16string(1, static_cast<char16_t>(u'0' + line % 10)) + u" A5 5a";
    text += line % 5 == 0 ? u"\n" : u"\r\n";
  }
  const FieldFrames whole = DecodeLineFrames(text);
  for (const std::size_t slice : {1u, 2u, 3u, 13u, 1000u}) {
    LineFrameDecoder decoder;
    for (std::size_t until = slice; !decoder.Done(text); until += slice) {
      decoder.Continue(text, until);
    }
    const FieldFrames sliced = decoder.Finish();
    EXPECT_EQ(sliced.bytes, whole.bytes) << slice;
    EXPECT_EQ(sliced.stamps, whole.stamps) << slice;
    ASSERT_EQ(sliced.frames.size(), whole.frames.size()) << slice;
    for (std::size_t index = 0; index < whole.frames.size(); ++index) {
      EXPECT_EQ(sliced.frames[index].number, whole.frames[index].number);
      EXPECT_EQ(sliced.frames[index].firstChar, whole.frames[index].firstChar);
    }
  }
  EXPECT_EQ(whole.frames.size(), 300u);
  EXPECT_EQ(whole.frames.back().number, 300u);
}

TEST(LineFrames, StampsWithoutADateCountOnPastMidnight) {
  const FieldFrames set = DecodeLineFrames(
      u"23:59:59.000 01\r\n00:00:00.500 02\r\n00:00:00.400 03\r\n[23:00:00] 04\r\n[01:00:00] 05");
  ASSERT_EQ(set.frames.size(), 5u);
  const double day = 86'400'000;
  EXPECT_EQ(set.frames[0].time, 24 * kHour - 1000);
  EXPECT_EQ(set.frames[1].time, day + 500);
  EXPECT_EQ(set.frames[2].time, day + 400);  // out of order, not a day on
  EXPECT_EQ(set.frames[3].time, day + 23 * kHour);
  EXPECT_EQ(set.frames[4].time, 2 * day + kHour);
  EXPECT_FALSE(set.stampsHaveDates);
}

struct Selected {
  const char* what;
  std::size_t start;
  std::size_t length;
  std::optional<LineRange> lines;
};

TEST(SelectedLines, AreTheLinesTheSelectionTouches) {
  // Lines at 0, 10 ("01 02 03\r\n" is ten units), 20, and a last line at 30.
  const std::u16string text = u"01 02 03\r\n04 05 06\r\n07 08 09\r\n0A";
  const Selected cases[] = {
      {"nothing", 3, 0, std::nullopt},
      {"within a line", 3, 5, std::nullopt},
      {"a line with its break", 0, 10, std::nullopt},
      {"up to the LF of a CR LF", 0, 9, std::nullopt},
      {"into the next line", 3, 8, LineRange{0, 20}},
      {"two lines whole", 10, 20, LineRange{10, 30}},
      {"to the end", 25, 7, LineRange{20, 32}},
      {"everything", 0, 32, LineRange{0, 32}},
  };
  for (const Selected& c : cases) {
    EXPECT_EQ(SelectedLines(text, c.start, c.length), c.lines) << c.what;
  }
  // Only the selected lines are frames, numbered as they are in the text.
  const FieldFrames set = DecodeLineFrames(text, LineRange{10, 30});
  ExpectFrames(set, {{2, {4, 5, 6}, u""}, {3, {7, 8, 9}, u""}});
}

}  // namespace
}  // namespace analysis
