// 校验's logic on the plain model: which bytes it reads, the rows and the
// verdict line, the filter, identification over lines, the parameter search's
// report, and 添加校验 as one change of the data text.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "analysis/checksum/checksum_append.h"
#include "analysis/checksum/checksum_frames.h"
#include "analysis/checksum/checksum_table.h"
#include "analysis/dump_bytes.h"
#include "frames/checksum/algorithms.h"
#include "tests/analysis/marked_text.h"

namespace analysis {
namespace {

using testing::FormatMarked;
using testing::ParseMarked;
using Bytes = std::vector<std::uint8_t>;

// Builds a control from marked text: brackets enclose the selection, a bar is the caret, and ⏎ is
// a CR LF, which counts as two characters in positions and lengths.
TextControl Marked(std::u16string_view notation) {
  const testing::MarkedText marked = ParseMarked(notation);
  TextControl control;
  control.Load(marked.text, marked.selStart, marked.selLength);
  return control;
}

// The reverse of Marked, so one comparison covers both the text and the selection.
std::u16string Shown(const TextControl& control) {
  return FormatMarked(control.Text(), control.SelStart(), control.SelLength());
}

// Tests name algorithms, while rows and calls take an index into Algorithms(). An unknown name
// fails the test but still returns 0, so the caller goes on with the first algorithm.
std::size_t IndexOf(std::u16string_view name) {
  for (std::size_t index = 0; index < frames::checksum::Algorithms().size(); ++index) {
    if (AlgorithmName(index) == name) {
      return index;
    }
  }
  ADD_FAILURE() << "no algorithm";
  return 0;
}

ChecksumTable Table(const Bytes& bytes) {
  // Stays false, so the table is made to its end.
  const std::atomic<bool> cancel{false};
  return MakeChecksumTable(bytes, cancel);
}

// What 校验 reads of the data text: its selection, or all of it.
std::optional<std::u16string> Problem(std::u16string_view notation) {
  const TextControl data = Marked(notation);
  const DataPart part = ChecksumPart(data);
  const std::u16string_view text =
      std::u16string_view(data.Text()).substr(part.position, part.length);
  // The third argument tells whether the whole text was read. It decides if a message about
  // missing bytes speaks of the data text or of the selection.
  return ChecksumReadingProblem(text, part.position, data.SelLength() == 0, DecodeDump(text));
}

TEST(ChecksumInput, BadInputSaysWhereAndWhy) {
  EXPECT_EQ(Problem(u"|"), u"数据文本是空的：没有要计算的字节");
  EXPECT_EQ(Problem(u"|  ⏎ "), u"数据文本里没有字节");
  EXPECT_EQ(Problem(u"01 [  ] 02"), u"选区里没有字节");
  // Positions count in the whole data text, 1-based.
  EXPECT_EQ(Problem(u"01 02 [03 :4]"), u"数据文本的第 10 个字符“:”不是十六进制数字");
  // Only the selection counts: the 2 right after it does not complete the half byte.
  EXPECT_EQ(Problem(u"[01 0]2"), u"数据文本的第 4 个字符“0”是落单的半个字节");
  // The bad digit lies outside the selection, so it is not read and there is no problem.
  EXPECT_EQ(Problem(u"01 [02] 0G"), std::nullopt);
}

TEST(ChecksumTable, ModbusRequestVerifiesAsCrc16ModbusLowByteFirst) {
  const ChecksumTable table = Table({0x01, 0x03, 0x00, 0x0A, 0x00, 0x02, 0xE4, 0x09});
  EXPECT_TRUE(table.verdict.starts_with(u"CRC-16/MODBUS，低字节在前：✔（末尾 2 字节 E4 09）"));
  // Stops the test here when nothing matched, since the lines below read the first row as a match.
  ASSERT_GE(table.matchCount, 1u);
  const ChecksumRow& match = table.rows.front();
  EXPECT_EQ(AlgorithmName(match.algorithm), u"CRC-16/MODBUS");
  EXPECT_EQ(RowMark(match), u"低字节在前：✔");
  EXPECT_EQ(RowRange(match), u"字节 0–5");
  EXPECT_EQ(ValueHex(match.value, 16, CheckForm::kLowFirst), u"E4 09");
  EXPECT_EQ(ValueHex(match.value, 16, CheckForm::kHighFirst), u"09 E4");
  // E4 09 with the low byte first is 0x09E4, which is 9 * 256 + 228 = 2532.
  EXPECT_EQ(ValueDecimal(match.value), u"2532");
  // Then every algorithm over all eight bytes, unmarked.
  EXPECT_EQ(table.rows.size(), table.matchCount + frames::checksum::Algorithms().size());
  // Matches come first, so the row at index matchCount begins the full list.
  const ChecksumRow& all = table.rows[table.matchCount];
  EXPECT_EQ(RowRange(all), u"字节 0–7");
  EXPECT_EQ(RowMark(all), u"");
}

TEST(ChecksumTable, VerdictNamesTheBytesLeftOutAndTheWeakMatches) {
  // 7E, then the request: the CRC leaves the start byte out.
  const ChecksumTable skipped = Table({0x7E, 0x01, 0x03, 0x00, 0x0A, 0x00, 0x02, 0xE4, 0x09});
  EXPECT_TRUE(skipped.verdict.starts_with(
      u"CRC-16/MODBUS，跳过前 1 字节，低字节在前：✔（末尾 2 字节 E4 09）"));
  // An Intel HEX record: only its 8-bit sums fit, which chance alone often does.
  const ChecksumTable record = Table({0x03, 0x00, 0x30, 0x00, 0x02, 0x33, 0x7A, 0x1E});
  EXPECT_TRUE(record.verdict.starts_with(u"SUM-8 补码（Intel HEX），单字节：✔（末尾 1 字节 1E）"));
  EXPECT_TRUE(record.verdict.ends_with(u"。只有单字节的校验相符：随意的字节也有 1/256 的机会相符"));
  // A check needs at least one byte before it, so a single byte gets this sentence instead of a
  // list of what was tried.
  EXPECT_EQ(Table({0x01}).verdict, u"只有 1 个字节：末尾的校验前面至少要有 1 个字节");
}

TEST(ChecksumTable, NothingMatchedSaysWhatWasTried) {
  // Checked not to be any algorithm's check at any start.
  const Bytes bytes = {0x10, 0x20, 0x30, 0x40, 0x50, 0x14};
  const ChecksumTable table = Table(bytes);
  ASSERT_EQ(table.matchCount, 0u);
  // The number of algorithms tried is part of the sentence, so a change to the catalogue can
  // change this text. The last start, byte 3, still leaves one byte of data before a two-byte
  // check.
  EXPECT_EQ(table.verdict,
            u"末尾的字节不是任何一种算法的校验（试了 125 种算法，从第 0 到第 3 "
            u"字节起，高低字节两种顺序）");
}

TEST(ChecksumTexts, WideValuesAndOneByteForms) {
  // CRC-82/DARC's check value, in decimal and as eleven bytes.
  const WideValue check(0x09EA8, 0x3F625023801FD612);
  EXPECT_EQ(ValueDecimal(check), u"749237524598872659187218");
  EXPECT_EQ(ValueHex(check, 82, CheckForm::kHighFirst), u"00 9E A8 3F 62 50 23 80 1F D6 12");
  EXPECT_EQ(ValueDecimal(WideValue(0)), u"0");
  // A check of 8 bits has one byte and so no byte order to name. At 12 bits there are two bytes,
  // and the order matters again.
  EXPECT_EQ(FormName(CheckForm::kHighFirst, 8), u"单字节");
  EXPECT_EQ(FormName(CheckForm::kHighFirst, 12), u"高字节在前");
  // The low byte AF comes first, and the remaining four bits are padded to 0D.
  EXPECT_EQ(ValueHex(WideValue(0xDAF), 12, CheckForm::kLowFirst), u"AF 0D");
}

struct FilterCase {
  const char* name;
  std::u16string_view filter;
  std::u16string_view algorithm;
  bool passes;
};

// The filter is split at spaces, and each word must be found in the name or be the width. A filter
// of spaces alone has no words, so it lets the row through.
const FilterCase kFilters[] = {
    {"NameAnyCase", u"modbus", u"CRC-16/MODBUS", true},
    {"NameInChinese", u"Modbus", u"LRC（Modbus ASCII）", true},
    {"WidthInTheName", u"16", u"Fletcher-16", true},
    // "16" also finds the 16-bit checks whose names do not say so.
    {"WidthAlone", u"16", u"Internet 校验和（RFC 1071）", true},
    {"OtherWidth", u"16", u"CRC-32/ISO-HDLC", false},
    {"EveryWordMustFit", u"crc-16 modbus", u"CRC-16/MODBUS", true},
    {"OneWordMissing", u"crc-16 modbus", u"CRC-16/XMODEM", false},
    {"Empty", u"  ", u"Adler-32", true},
    {"Chinese", u"补码", u"SUM-8 补码（Intel HEX）", true},
};

class ChecksumFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ChecksumFilter, KeepsTheRowsTyped) {
  // Only the algorithm differs between cases; the other fields are fixed, so the result turns on
  // its name and width.
  const ChecksumRow row{IndexOf(GetParam().algorithm), 0, 1, {}, std::nullopt};
  EXPECT_EQ(RowPassesFilter(row, GetParam().filter), GetParam().passes);
}

// The case name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores, and no duplicates.
INSTANTIATE_TEST_SUITE_P(Filters, ChecksumFilter, ::testing::ValuesIn(kFilters),
                         [](const auto& info) { return std::string(info.param.name); });

struct AppendCase {
  const char* name;
  std::u16string_view before;
  std::u16string_view after;
};

// 01 03 00 0A 00 02 carries E4 09 low byte first.
const AppendCase kAppends[] = {
    {"SelectedFrame", u"[01 03 00 0A 00 02]", u"[01 03 00 0A 00 02 E4 09]"},
    {"SelectedWithSpaces", u"[ 01 03 00 0A 00 02 ]⏎AA", u" [01 03 00 0A 00 02 E4 09] ⏎AA"},
    {"WholeTextEndingInALineBreak", u"|01 03 00 0A 00 02⏎", u"[01 03 00 0A 00 02 E4 09]⏎"},
    {"DigitsFollow", u"AA [01 03 00 0A 00 02]BB", u"AA [01 03 00 0A 00 02 E4 09] BB"},
    {"PairsAcrossLines", u"[01 03 00⏎0A 00 02]", u"[01 03 00⏎0A 00 02 E4 09]"},
};

class ChecksumAppend : public ::testing::TestWithParam<AppendCase> {};

// The check goes after the last digit, not at the end of the selection: in SelectedWithSpaces it
// lands before the trailing space, and the new selection drops the outer spaces. DigitsFollow gets
// a space after the check, so that 09 and BB stay apart.
TEST_P(ChecksumAppend, InsertsTheCheckAfterTheLastByteAndSelectsTheFrame) {
  TextControl data = Marked(GetParam().before);
  EXPECT_EQ(AppendChecksum(data, IndexOf(u"CRC-16/MODBUS"), CheckForm::kLowFirst), std::nullopt);
  EXPECT_EQ(Shown(data), GetParam().after);
  // One change of the text: one step to undo.
  const std::optional<TextSplice> splice = data.TakeSplice();
  ASSERT_TRUE(splice.has_value());
  // Nothing is removed, so the change is a pure insertion and the digits already there are not
  // rewritten.
  EXPECT_TRUE(splice->removed.empty());
}

INSTANTIATE_TEST_SUITE_P(Appends, ChecksumAppend, ::testing::ValuesIn(kAppends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChecksumAppend, HighByteFirstAndOneByteChecks) {
  TextControl data = Marked(u"[01 02 03]");
  // The CRC is 0x6131, and with the high byte first it is written as 61 31.
  AppendChecksum(data, IndexOf(u"CRC-16/XMODEM"), CheckForm::kHighFirst);
  EXPECT_EQ(Shown(data), u"[01 02 03 61 31]");
  TextControl sum = Marked(u"[01 02 03]");
  // 1 + 2 + 3 = 6 fits one byte, so the requested byte order makes no difference.
  AppendChecksum(sum, IndexOf(u"SUM-8 累加和"), CheckForm::kLowFirst);
  EXPECT_EQ(Shown(sum), u"[01 02 03 06]");
}

TEST(ChecksumAppend, BadInputChangesNothing) {
  // A character that is not a digit, an empty text, and half a byte whose other digit lies outside
  // the selection.
  for (const std::u16string_view notation : {u"[01 0G]", u"|", u"[01 0]2"}) {
    TextControl data = Marked(notation);
    const std::optional<std::u16string> message =
        AppendChecksum(data, IndexOf(u"CRC-16/MODBUS"), CheckForm::kLowFirst);
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->starts_with(u"无法添加校验："));
    EXPECT_EQ(Shown(data), notation);
    // The text would look the same after an edit that was undone again, so the pending splice and
    // the recorded changes are checked as well.
    EXPECT_FALSE(data.TakeSplice().has_value());
    EXPECT_EQ(data.TakeChanges(), TextChanges{});
  }
}

TEST(ChecksumFrames, LinesOfTheSelectionOrOfTheWholeText) {
  // Within one line, or nothing selected: every line. A line selected with
  // its CR LF is still one line.
  EXPECT_EQ(FramePart(Marked(u"01 [02]⏎03 04")).length, 12u);
  EXPECT_EQ(FramePart(Marked(u"[01 02⏎]03 04")).length, 12u);
  // Across lines: the lines it touches, whole; a break at its end ends its last line.
  const TextControl across = Marked(u"01 02⏎03 [04⏎05] 06⏎07 08");
  const DataPart part = FramePart(across);
  EXPECT_EQ(across.Text().substr(part.position, part.length), u"03 04\r\n05 06\r\n");
  // The selection ends just after a line break, at the start of the last line. That line is not
  // touched, so 07 08 stays out.
  const TextControl lines = Marked(u"01 02⏎[03 04⏎05 06⏎]07 08");
  const DataPart whole = FramePart(lines);
  EXPECT_EQ(lines.Text().substr(whole.position, whole.length), u"03 04\r\n05 06\r\n");
}

TEST(ChecksumFrames, ReadsEachLineAsAFrame) {
  // Blank lines give no frame but still count as lines, so the frames are numbered 1, 4 and 5, as
  // the user sees them. A lone LF ends a line just as CR LF does.
  const std::u16string text = u"01 02\r\n\r\n  \r\n03 04 05\n06";
  const FrameSet set = ReadFrames(text, {0, text.size()});
  ASSERT_EQ(set.problem, std::nullopt);
  ASSERT_EQ(set.frames.size(), 3u);
  EXPECT_EQ(set.frames[0], (FrameLine{1, {0x01, 0x02}}));
  EXPECT_EQ(set.frames[1], (FrameLine{4, {0x03, 0x04, 0x05}}));
  EXPECT_EQ(set.frames[2], (FrameLine{5, {0x06}}));
}

TEST(ChecksumFrames, BadLinesAndTooFewFramesAreRefused) {
  const std::u16string bad = u"01 02\r\n03 G4";
  // The message gives both the line and the position in the whole text: 7 characters for the first
  // line with its break, then 3 more, make G the 11th.
  EXPECT_EQ(ReadFrames(bad, {0, bad.size()}).problem,
            u"第 2 行：数据文本的第 11 个字符“G”不是十六进制数字");
  const std::u16string one = u"01 02\r\n";
  EXPECT_EQ(ReadFrames(one, {0, one.size()}).problem,
            u"只有 1 帧：至少要两帧，数据文本的每一行是一帧");
  std::u16string many;
  // The <= writes one line more than kMostFrames, the smallest count that is refused.
  for (std::size_t line = 0; line <= kMostFrames; ++line) {
    many += u"01\r\n";
  }
  EXPECT_EQ(ReadFrames(many, {0, many.size()}).problem,
            u"超过 1,000 帧（每行一帧）：请选中要看的那些行");
}

// Three frames of 8, 11 and 8 bytes, each ending in its CRC-16/MODBUS with the low byte first. The
// last line has no break, so reading must also end a frame at the end of the text.
const char16_t kModbusLines[] =
    u"01 03 00 0A 00 02 E4 09\r\n"
    u"11 03 06 12 34 AB CD 00 00 EF D8\r\n"
    u"F7 06 00 01 00 03 8C 9D";

TEST(ChecksumFrames, IdentifiesTheCheckOfEveryFrame) {
  const std::u16string text = kModbusLines;
  const std::atomic<bool> cancel{false};
  const FitReport report = IdentifyFrames(ReadFrames(text, {0, text.size()}), cancel);
  ASSERT_FALSE(report.rows.empty());
  EXPECT_EQ(report.verdict, u"3 帧都符合：CRC-16/MODBUS，低字节在前");
  EXPECT_EQ(FitCount(report.rows.front(), report.frameCount), u"3 / 3");
}

TEST(ChecksumFrames, WhenNoneFitsAllSaysHowManyTheBestFits) {
  std::u16string text = kModbusLines;
  // The line now starts with 02 while its check stays E4 09. The other two frames are untouched,
  // hence the 2 in the verdict.
  text[1] = u'2';  // the first frame's address: its CRC no longer fits
  const std::atomic<bool> cancel{false};
  const FitReport report = IdentifyFrames(ReadFrames(text, {0, text.size()}), cancel);
  EXPECT_EQ(report.verdict,
            u"没有算法符合全部 3 帧；符合最多的是 CRC-16/MODBUS，低字节在前，符合 2 帧");
}

TEST(ChecksumFrames, ParametersOfTheFramesNameTheCatalogueModel) {
  const std::u16string text = kModbusLines;
  const std::atomic<bool> cancel{false};
  const FrameSet set = ReadFrames(text, {0, text.size()});
  // Unlike IdentifyFrames, which tries known algorithms, this looks for the CRC parameters of one
  // given width that fit the frames. A solution that equals a catalogue model also carries its
  // name.
  const ParameterReport report = FindParameters(set, 16, cancel);
  ASSERT_FALSE(report.rows.empty());
  const ParameterRow& first = report.rows.front();
  EXPECT_EQ(CatalogueText(first.solution), u"CRC-16/MODBUS");
  // The polynomial is shown in its unreflected form; reflected, the same one reads 0xA001.
  EXPECT_EQ(ParameterHex(first.solution.model.poly, 16), u"0x8005");
  EXPECT_EQ(ParameterHex(first.solution.model.init, 16), u"0xFFFF");
  EXPECT_TRUE(report.verdict.starts_with(u"CRC-16："));
  EXPECT_NE(report.verdict.find(u"其中 CRC-16/MODBUS 是目录中的模型"), std::u16string::npos);
}

TEST(ChecksumFrames, ParameterSearchSaysWhatWidthsTheFramesCannotCarry) {
  // A 32-bit check takes 4 bytes and needs data before it, so a frame needs at least 5. The second
  // line has exactly 5, which leaves the first, with 3, as the one the verdict names.
  const std::u16string text = u"01 02 03\r\n04 05 06 07 08";
  const std::atomic<bool> cancel{false};
  const ParameterReport report = FindParameters(ReadFrames(text, {0, text.size()}), 32, cancel);
  EXPECT_TRUE(report.rows.empty());
  EXPECT_EQ(report.verdict, u"CRC-32：第 1 行只有 3 字节，放不下 4 字节的校验和它前面的数据");
}

}  // namespace
}  // namespace analysis
