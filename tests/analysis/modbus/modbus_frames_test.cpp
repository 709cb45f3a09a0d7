// Modbus 帧's logic: lines that serial monitors write, where frames and
// registers stand in the data text (their 位置 as the window counts it), and
// register readings that equal 全部读数 of the same characters.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/frm_digital_tools.h"
#include "analysis/modbus/modbus_frames.h"
#include "convert/conversion_error.h"
#include "tests/support/command_output.h"
#include "tests/support/modbus_frames.h"

namespace analysis {
namespace {

using frames::modbus::Framing;
using frames::modbus::Role;

// Writes upper-case pairs with one space between them and none at the ends, so byte n begins at
// character 3n and 8 bytes take 23 characters. The tests compare selected characters with this
// exact form.
std::u16string Spaced(const support::Bytes& bytes) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  for (const std::uint8_t byte : bytes) {
    text += text.empty() ? u"" : u" ";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

// Function 03 asks for four registers (00 04) from address 10 (00 0A). The whole frame is 8 bytes
// and the answer below 13; the socat cases further down have these lengths as plain numbers, so
// changing either frame means changing them too.
const support::Bytes kRead = support::RtuFrame(1, {0x03, 0x00, 0x0A, 0x00, 0x04});
// 23.5 as a FLOAT, then 1.0 with its words swapped (CDAB).
const support::Bytes kAnswer =
    support::RtuFrame(1, {0x03, 0x08, 0x41, 0xBC, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x80});

// The three outcomes of ReadLinePrefix: no value at all, a prefix whose extent is certain, or a
// prefix returned with its ambiguous flag set.
enum class Read { kBytes, kPrefix, kAmbiguous };

// The expected stamp and mark are the characters themselves, while the function returns offsets;
// the test cuts them out of the line to compare.
struct PrefixCase {
  const char* name;
  std::u16string_view line;
  Read read;
  std::u16string_view stamp;  // as written; for kAmbiguous the time in doubt
  std::u16string_view mark;
  Direction direction;
  std::size_t length;  // where the bytes begin; for kAmbiguous where the time does
  std::optional<std::uint64_t> record = std::nullopt;  // a socat record's length
};

TEST(ModbusLinePrefix, SerialMonitorsLines) {
  constexpr Direction kNone = Direction::kNone;
  constexpr Direction kSent = Direction::kSent;
  constexpr Direction kReceived = Direction::kReceived;
  // Lengths count UTF-16 code units and include the blanks and colon behind a mark:
  // "[12:00:01.123] " is 15, "TX:" brings it to 18 and the space to 19. In a socat row the prefix
  // covers the line up to its line break, but only if the counts agree: from=16 to=24 is 9 bytes,
  // as length=9 says. With length=8 from=0 to=8 they do not, and the prefix ends at 30, just
  // before "length".
  const PrefixCase cases[] = {
      {"bracketed time and TX", u"[12:00:01.123] TX: 01 03", Read::kPrefix, u"12:00:01.123", u"TX",
       kSent, 19},
      {"date, time with a comma, RX", u"2024-05-01 12:00:01,5 RX 01", Read::kPrefix,
       u"2024-05-01 12:00:01,5", u"RX", kReceived, 25},
      {"Chinese words", u"[08:15:22.008]发送：01 03", Read::kPrefix, u"08:15:22.008", u"发送",
       kSent, 17},
      {"arrow and diamond", u"[10:15:22.123]收←◆01 03", Read::kPrefix, u"10:15:22.123", u"收←◆",
       kReceived, 17},
      {"mark before a bracketed time", u"[RX] [12:00:01] 01", Read::kPrefix, u"12:00:01", u"RX",
       kReceived, 16},
      {"a bare arrow", u"→ 01 03", Read::kPrefix, u"", u"→", kSent, 2},
      {"angle brackets", u"< 01 03", Read::kPrefix, u"", u"<", kReceived, 2},
      {"plain bytes", u"01 03 00 0A", Read::kBytes, u"", u"", kNone, 0},
      {"bytes with a colon later", u"12 00:01", Read::kBytes, u"", u"", kNone, 0},
      {"a word that begins like a mark", u"TXD 01", Read::kBytes, u"", u"", kNone, 0},

      // Times against bytes parted by colons. What tells a time stamp:
      // brackets, a date, a fraction after '.', a group that is no pair, a
      // mark behind it.
      {"[time.ms]", u"[10:00:02.700] 01", Read::kPrefix, u"10:00:02.700", u"", kNone, 15},
      {"time.ms", u"10:00:02.700 01", Read::kPrefix, u"10:00:02.700", u"", kNone, 13},
      {"date time.ms", u"2026-12-19 10:00:02.700 01", Read::kPrefix, u"2026-12-19 10:00:02.700",
       u"", kNone, 24},
      {"date time", u"2026/12/19 10:00:02 01", Read::kPrefix, u"2026/12/19 10:00:02", u"", kNone,
       20},
      {"[time]", u"[10:00:02] 01", Read::kPrefix, u"10:00:02", u"", kNone, 11},
      {"(time)", u"(10:00:02)01", Read::kPrefix, u"10:00:02", u"", kNone, 10},
      {"one-digit hour", u"9:05:01 01", Read::kPrefix, u"9:05:01", u"", kNone, 8},
      {"three-digit fraction after ':'", u"10:00:02:700 01", Read::kPrefix, u"10:00:02:700", u"",
       kNone, 13},
      {"time TX", u"10:00:02 TX 01", Read::kPrefix, u"10:00:02", u"TX", kSent, 12},
      {"time RX:", u"10:00:02 RX: 01", Read::kPrefix, u"10:00:02", u"RX", kReceived, 13},
      {"time 发送", u"10:00:02 发送 01", Read::kPrefix, u"10:00:02", u"发送", kSent, 12},
      {"time 接收：", u"10:00:02 接收：01", Read::kPrefix, u"10:00:02", u"接收", kReceived, 12},
      {"time →", u"10:00:02 → 01", Read::kPrefix, u"10:00:02", u"→", kSent, 11},
      {"time ←", u"10:00:02←01", Read::kPrefix, u"10:00:02", u"←", kReceived, 9},
      {"time >", u"10:00:02 > 01", Read::kPrefix, u"10:00:02", u">", kSent, 11},
      {"time <", u"10:00:02 < 01", Read::kPrefix, u"10:00:02", u"<", kReceived, 11},
      // Bytes: no time of day, or more pairs than a time has.
      {"3 bytes that are no time", u"25:00:00 01", Read::kBytes, u"", u"", kNone, 0},
      {"hex letters", u"0A:0B:0C 01", Read::kBytes, u"", u"", kNone, 0},
      {"6 bytes", u"01:02:03:04:05:06", Read::kBytes, u"", u"", kNone, 0},
      {"5 bytes then more", u"10:00:02:70:01 02", Read::kBytes, u"", u"", kNone, 0},
      // Either: refused.
      {"3 bytes or a time", u"01:02:03 04", Read::kAmbiguous, u"01:02:03", u"", kNone, 0},
      {"4 bytes or a time", u"01:02:03:04 05", Read::kAmbiguous, u"01:02:03:04", u"", kNone, 0},
      {"a bare time alone", u"10:00:02", Read::kAmbiguous, u"10:00:02", u"", kNone, 0},
      {"at the end of a line", u"10:00:02\r\n01", Read::kAmbiguous, u"10:00:02", u"", kNone, 0},
      {"a comma fraction of a pair", u"10:00:02,70 01", Read::kAmbiguous, u"10:00:02,70", u"",
       kNone, 0},
      {"a mark before does not tell", u"TX 10:00:02 01", Read::kAmbiguous, u"10:00:02", u"TX",
       kSent, 3},
      // socat -x: the line is all prefix; the record's bytes are on the next.
      {"socat's record", u"> 2026/12/19 21:12:36.000120637  length=8 from=0 to=7", Read::kPrefix,
       u"2026/12/19 21:12:36.000120637", u">", kSent, 53, 8},
      {"socat's record, CR LF", u"< 2026/12/19 21:12:36.000220  length=9 from=16 to=24\r\n 01",
       Read::kPrefix, u"2026/12/19 21:12:36.000220", u"<", kReceived, 52, 9},
      {"counts that do not add up", u"> 2026/12/19 21:12:36.000120  length=8 from=0 to=8",
       Read::kPrefix, u"2026/12/19 21:12:36.000120", u">", kSent, 30},
      {"more after the counts", u"> 2026/12/19 21:12:36.000120  length=8 from=0 to=7 01",
       Read::kPrefix, u"2026/12/19 21:12:36.000120", u">", kSent, 30},
      {"counts without a mark", u"2026/12/19 21:12:36.000120  length=8 from=0 to=7", Read::kPrefix,
       u"2026/12/19 21:12:36.000120", u"", kNone, 28},
  };
  for (const PrefixCase& test : cases) {
    SCOPED_TRACE(test.name);
    const std::optional<LinePrefix> prefix = ReadLinePrefix(test.line);
    // Plain bytes must give no prefix at all, not one of length 0, so there is nothing further to
    // compare.
    if (test.read == Read::kBytes) {
      EXPECT_FALSE(prefix.has_value());
      continue;
    }
    ASSERT_TRUE(prefix.has_value());
    EXPECT_EQ(prefix->ambiguous, test.read == Read::kAmbiguous);
    // A missing stamp or mark has to come back with length 0 and an offset inside the line, since
    // substr throws when the offset is past the end.
    EXPECT_EQ(test.line.substr(prefix->stampAt, prefix->stampLength), test.stamp);
    EXPECT_EQ(test.line.substr(prefix->markAt, prefix->markLength), test.mark);
    EXPECT_EQ(prefix->direction, test.direction);
    EXPECT_EQ(prefix->length, test.length);
    // Rows that name no record expect nullopt here, so a record length reported for an ordinary
    // prefix fails the row.
    EXPECT_EQ(prefix->recordLength, test.record);
  }
}

// A line whose time may be bytes stops the capture there, and the summary says why.
TEST(ModbusFrames, ATimeThatMayBeBytesStopsTheReading) {
  const std::u16string first = u"[12:00:01.123] " + Spaced(kRead) + u"\n";
  const std::u16string text = first + u"12:00:01 " + Spaced(kAnswer);
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  // The stop is the first character of the second line, ahead of the doubtful time. The bytes of
  // the line before it are kept, while those after the time are not read although they would form
  // a valid frame.
  ASSERT_EQ(decoding.text.stopAt, first.size());
  EXPECT_EQ(decoding.text.bytes.size(), kRead.size());
  EXPECT_NE(ModbusSummary(text, decoding).find(AmbiguousTimeMessage(u"12:00:01")),
            std::u16string::npos);
}

// What the main window shows as 位置 for a selection of these characters.
std::u16string WindowPosition(const std::u16string& text, const ByteSpan& span) {
  // Runs the form's own handler on a selection loaded into its data box and reads back the
  // position it shows. Expected positions thus come from the window's counting and not from a
  // second formula kept in this test.
  TFrmDigitalTools form;
  form.State().txtData.Load(text, static_cast<int>(span.selStart),
                            static_cast<int>(span.selLength));
  form.txtDataMouseUp();
  return form.State().txtPos.Text();
}

TEST(ModbusFrames, StampedLinesKeepTimeAndDirectionAndPositionsCountAsTheWindowDoes) {
  // Both lines have a time and a mark, and they end in CR LF, so the second frame's position is
  // right only if prefixes and line breaks are counted as the window counts them.
  const std::u16string text = u"[12:00:01.123] TX: " + Spaced(kRead) + u"\r\n[12:00:01.150] RX: " +
                              Spaced(kAnswer) + u"\r\n";
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  ASSERT_EQ(decoding.capture.entries.size(), 2U);
  EXPECT_FALSE(decoding.text.stopAt.has_value());
  EXPECT_EQ(FrameCell(text, decoding, 0, FrameColumn::kTime), u"12:00:01.123");
  EXPECT_EQ(FrameCell(text, decoding, 0, FrameColumn::kDirection), u"发送");
  EXPECT_EQ(FrameCell(text, decoding, 1, FrameColumn::kTime), u"12:00:01.150");
  EXPECT_EQ(FrameCell(text, decoding, 1, FrameColumn::kDirection), u"接收");
  for (std::size_t entry = 0; entry < 2; ++entry) {
    const ByteSpan span = EntrySpan(text, decoding, entry);
    // A span runs from the frame's first digit to its last, with the spaces between pairs but
    // without the prefix or the line break.
    EXPECT_EQ(text.substr(span.selStart, span.selLength), Spaced(entry == 0 ? kRead : kAnswer));
    EXPECT_EQ(FrameCell(text, decoding, entry, FrameColumn::kPosition), WindowPosition(text, span));
  }
  // The answer itself has no register address; 10 comes from the request it is paired with, and
  // the number in brackets is 40001 + 10.
  EXPECT_EQ(FrameCell(text, decoding, 1, FrameColumn::kAddress), u"10（40011）");
  // Rows are numbered from 1 in the text, so entry 0 is row 1.
  EXPECT_EQ(FrameCell(text, decoding, 1, FrameColumn::kPair), u"请求在第 1 行");
}

TEST(ModbusFrames, ASelectionIsReadWherePositionsCountFromTheWholeText) {
  const std::u16string before = u"AA BB CC\r\n";
  const std::u16string text = before + Spaced(kRead) + u" " + Spaced(kAnswer) + u" DD";
  const std::size_t begin = before.size();
  // The range leaves out the 10 characters in front and the 3 of " DD" behind. Spans still count
  // from the start of the whole text, which is why EntrySpan and FrameCell are given text and not
  // the selected part.
  const ModbusDecoding decoding = DecodeModbus(text, begin, text.size() - 3);
  ASSERT_EQ(decoding.capture.entries.size(), 2U);
  const ByteSpan span = EntrySpan(text, decoding, 1);
  EXPECT_EQ(text.substr(span.selStart, span.selLength), Spaced(kAnswer));
  EXPECT_EQ(FrameCell(text, decoding, 1, FrameColumn::kPosition), WindowPosition(text, span));
}

// Every reading of every register equals 全部读数 of the characters that
// choosing its cell selects.
TEST(ModbusFrames, RegisterReadingsEqualAllReadingsOfTheSelectedBytes) {
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "TCP" : "RTU");
    const support::Bytes bytes =
        tcp ? [] {
          // Request and answer are built with the same leading 5 and 1. They have to pair up,
          // because the address 10 expected in the first row is found in the request alone.
          support::Bytes joined = support::TcpFrame(5, 1, {0x03, 0x00, 0x0A, 0x00, 0x04});
          const support::Bytes answer = support::TcpFrame(
              5, 1, {0x03, 0x08, 0x41, 0xBC, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x80});
          joined.insert(joined.end(), answer.begin(), answer.end());
          return joined;
        }()
            : [] {
                support::Bytes joined = kRead;
                joined.insert(joined.end(), kAnswer.begin(), kAnswer.end());
                return joined;
              }();
    const std::u16string text = Spaced(bytes);
    const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
    // The last argument is the decimal separator; ReadAll below gets the same one, or the texts of
    // fractions would differ.
    const RegisterTable table = RegistersOf(decoding, 1, u',');
    ASSERT_EQ(table.rows.size(), 4U);
    EXPECT_EQ(table.rows[0].cells[0], u"10");
    EXPECT_EQ(table.rows[0].cells[1], u"40011");
    // 41 BC 00 00 has exponent 131 and fraction 0.46875, so it is 1.46875 * 16 = 23.5.
    EXPECT_EQ(table.rows[0].cells[static_cast<int>(RegisterColumn::kFloat)], u"23,5");
    // The third register starts 00 00 3F 80. The column 3 behind kFloat swaps the two words to 3F
    // 80 00 00, which is 1.
    EXPECT_EQ(table.rows[2].cells[static_cast<int>(RegisterColumn::kFloat) + 3], u"1");
    for (int row = 0; row < 4; ++row) {
      // The columns before kUnsigned hold address, reference number and hex digits, which are not
      // readings, so the comparison starts after them.
      for (int column = static_cast<int>(RegisterColumn::kUnsigned); column < kRegisterColumnCount;
           ++column) {
        SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << column);
        const std::u16string& cell =
            table.rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
        const std::optional<RegisterChoice> choice =
            ChoiceForRegisterCell(text, decoding, table, row, column);
        // A cell offers a choice exactly when it shows something: an empty cell must not select
        // characters, and a filled one must.
        ASSERT_EQ(choice.has_value(), !cell.empty());
        if (!choice) {
          continue;
        }
        // ReadAll is given the characters that the cell would select, not the decoded register
        // values, so the span is tested together with the number.
        const AllReadings readings = ReadAll(
            std::u16string_view(text).substr(choice->span.selStart, choice->span.selLength), u',');
        // The starting value serves the signed word column; the branches below replace it for the
        // other columns.
        ReadingCellIndex index{ReadingRow::kWordSigned, 0};
        if (column == static_cast<int>(RegisterColumn::kUnsigned)) {
          index = {ReadingRow::kWordUnsigned, 0};
        } else if (column >= static_cast<int>(RegisterColumn::kDword)) {
          static constexpr ReadingRow kRows[] = {ReadingRow::kDwordUnsigned, ReadingRow::kFloat,
                                                 ReadingRow::kQwordUnsigned, ReadingRow::kDouble};
          // From kDword on, the columns come in groups, one value type after another, each with
          // all its byte orders. The quotient picks the type and the remainder the order: an
          // offset of kReadingOrderCount + 3 gives kFloat in order 3, the cell checked as 1 above.
          const int offset = column - static_cast<int>(RegisterColumn::kDword);
          index = {kRows[offset / kReadingOrderCount], offset % kReadingOrderCount};
        }
        EXPECT_EQ(readings.At(index.row, index.order).value, cell);
      }
    }
  }
}

TEST(ModbusFrames, AResponseWithoutItsRequestSaysSo) {
  // The answer stands alone here, so it is entry 0 and nothing in the text tells where its
  // registers begin.
  const std::u16string text = Spaced(kAnswer);
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  const RegisterTable table = RegistersOf(decoding, 0, u'.');
  ASSERT_EQ(table.rows.size(), 4U);
  // With the start unknown, the second register is shown by its distance from the first, and its
  // reference number is a dash in place of a guess.
  EXPECT_EQ(table.rows[1].cells[0], u"+1");
  EXPECT_EQ(table.rows[1].cells[1], u"—");
  EXPECT_NE(table.caption.find(u"没有与它配对的请求"), std::u16string::npos);
  EXPECT_EQ(FrameCell(text, decoding, 0, FrameColumn::kAddress), u"无请求");
  EXPECT_EQ(FrameCell(text, decoding, 0, FrameColumn::kPair), u"无请求");
}

TEST(ModbusFrames, CoilsOfAReadResponseHaveTheRequestsAddresses) {
  // Function 01 asks for 10 coils (00 0A) from address 19 (00 13); the answer packs them into two
  // bytes, CD and 01.
  const support::Bytes read = support::RtuFrame(2, {0x01, 0x00, 0x13, 0x00, 0x0A});
  const support::Bytes answer = support::RtuFrame(2, {0x01, 0x02, 0xCD, 0x01});
  const std::u16string text = Spaced(read) + u"\r\n" + Spaced(answer);
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  const RegisterTable table = RegistersOf(decoding, 1, u'.');
  ASSERT_TRUE(table.coils);
  // Two bytes hold 16 bits, but the request asked for 10, so the six left over at the end get no
  // rows.
  ASSERT_EQ(table.rows.size(), 10U);
  // Coil references start at 1 where addresses start at 0, so address 19 is 00020.
  EXPECT_EQ(table.rows[0].cells[1], u"00020");
  // Bits are taken from the lowest up: CD is 1100 1101, so the first coil is 1 and the second 0.
  EXPECT_EQ(table.rows[0].cells[2], u"1");
  EXPECT_EQ(table.rows[1].cells[2], u"0");
  // Row 9 is address 19 + 9 = 28. It is bit 1 of the second byte, and cells[3] shows that byte,
  // 01.
  EXPECT_EQ(table.rows[9].cells[0], u"28");
  EXPECT_EQ(table.rows[9].cells[3], u"01");
  const std::optional<RegisterChoice> choice = ChoiceForRegisterCell(text, decoding, table, 9, 2);
  ASSERT_TRUE(choice.has_value());
  // A single bit cannot be selected in the text, so the choice takes the whole byte's pair and
  // sets the type to kBit.
  EXPECT_EQ(text.substr(choice->span.selStart, choice->span.selLength), u"01");
  EXPECT_EQ(choice->options->radioType, kBit);
}

TEST(ModbusFrames, ASCIIRegistersSelectTheirCharactersForSTRING) {
  const support::Bytes bytes = [] {
    // An ASCII frame sends each byte as two hex characters, so the register 12 34 takes four bytes
    // on the line, and the data text has a pair for each of those.
    support::Bytes joined = support::AsciiFrame(1, {0x03, 0x00, 0x0A, 0x00, 0x01});
    const support::Bytes answer = support::AsciiFrame(1, {0x03, 0x02, 0x12, 0x34});
    joined.insert(joined.end(), answer.begin(), answer.end());
    return joined;
  }();
  const std::u16string text = Spaced(bytes);
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  EXPECT_EQ(decoding.capture.framing, Framing::kAscii);
  const RegisterTable table = RegistersOf(decoding, 1, u'.');
  ASSERT_EQ(table.rows.size(), 1U);
  // The table shows the register's decoded value, not its characters: 1234 in hex is 4660.
  EXPECT_EQ(table.rows[0].cells[2], u"1234");
  EXPECT_EQ(table.rows[0].cells[3], u"4660");
  const std::optional<RegisterChoice> choice = ChoiceForRegisterCell(text, decoding, table, 0, 3);
  ASSERT_TRUE(choice.has_value());
  // The characters '1' '2' '3' '4' as bytes.
  EXPECT_EQ(text.substr(choice->span.selStart, choice->span.selLength), u"31 32 33 34");
  // The selected bytes are the codes of digits, so the choice sets kString, which reads them as
  // text.
  EXPECT_EQ(choice->options->radioType, kString);
}

TEST(ModbusFrames, ANonHexCharacterStopsReadingWithAMessage) {
  const std::u16string text = Spaced(kRead) + u" 0x12";
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  ASSERT_TRUE(decoding.text.stopAt.has_value());
  // The last three characters are "x12", so the stop is at the x itself, not at the 0 in front of
  // it.
  EXPECT_EQ(*decoding.text.stopAt, text.size() - 3);
  // The request that was complete before the stop is still decoded.
  EXPECT_EQ(decoding.capture.entries.size(), 1U);
  const std::u16string summary = ModbusSummary(text, decoding);
  EXPECT_NE(summary.find(u"“x”处遇到非十六进制字符"), std::u16string::npos)
      << std::string(summary.begin(), summary.end());
}

// socat -x's record as it writes one: before each block of bytes a line of
// its direction, its time, and its length with the counts of that direction.
std::u16string SocatRecord(const std::vector<std::pair<char16_t, support::Bytes>>& blocks) {
  // Blocks must not be empty: "to" is the number of the last byte, from + size - 1, which for an
  // empty first block would wrap below zero.
  std::u16string text;
  // Each direction keeps its own running count. An 8-byte block sent gives from=0 to=7, and a
  // 13-byte block received next still starts at from=0 and ends at to=12.
  std::size_t counted[2] = {0, 0};
  for (const auto& [mark, bytes] : blocks) {
    std::size_t& from = counted[mark == u'>' ? 0 : 1];
    // The last digit of the seconds comes from the text's length so far, so the first record is at
    // 21:12:30, a time that a test below expects literally.
    const std::string line = " 2026/12/19 21:12:3" + std::to_string(text.size() % 10) +
                             ".000120  length=" + std::to_string(bytes.size()) +
                             " from=" + std::to_string(from) +
                             " to=" + std::to_string(from + bytes.size() - 1) + "\n ";
    text += mark + std::u16string(line.begin(), line.end());
    for (const std::uint8_t byte : bytes) {
      static constexpr char16_t kDigits[] = u"0123456789abcdef";
      // A space follows every byte, the last one included, so a block ends in two digits, a space
      // and a line feed. The tests that cut characters off the end count on this.
      text += {kDigits[byte >> 4], kDigits[byte & 0x0F], u' '};
    }
    text += u"\n";
    from += bytes.size();
  }
  return text;
}

TEST(ModbusFrames, SocatRecordsGiveTheirBytesTheLinesTimeAndDirection) {
  const std::u16string text = SocatRecord({{u'>', kRead}, {u'<', kAnswer}});
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  EXPECT_FALSE(decoding.text.stopAt.has_value());
  ASSERT_EQ(decoding.capture.entries.size(), 2U);
  EXPECT_EQ(FrameCell(text, decoding, 0, FrameColumn::kDirection), u"发送");
  EXPECT_EQ(FrameCell(text, decoding, 1, FrameColumn::kDirection), u"接收");
  EXPECT_EQ(FrameCell(text, decoding, 0, FrameColumn::kTime), u"2026/12/19 21:12:30.000120");
  // Pairing has to work across records, with a header line standing between the request and its
  // answer.
  EXPECT_EQ(FrameCell(text, decoding, 1, FrameColumn::kPair), u"请求在第 1 行");
  const ByteSpan span = EntrySpan(text, decoding, 1);
  // The header lines in front of the answer count towards its position just as they do in the
  // window.
  EXPECT_EQ(FrameCell(text, decoding, 1, FrameColumn::kPosition), WindowPosition(text, span));
}

// Bytes that are not as many as the record's line says: none of that
// record's is certain, and the reading stops at its line.
TEST(ModbusFrames, ARecordWhoseBytesAreNotAsManyAsItSaysStopsTheReading) {
  const std::u16string whole = SocatRecord({{u'>', kRead}, {u'<', kAnswer}});
  // The search finds the line feed before the second header; adding 1 gives the offset of its '<',
  // where that record's line begins.
  const std::size_t second = whole.find(u"\n<") + 1;
  struct Case {
    const char* name;
    std::u16string text;
    std::size_t stopAt;
    std::size_t bytes;  // read before the stop
    std::uint64_t said;
    std::size_t found;
  };
  // The inserted 77 gives the first record 9 bytes where 8 are announced, either at the end of its
  // line or on a line of its own, so the reading stops at 0 with nothing kept. Cutting 4
  // characters removes the last byte with its space and line feed; cutting 3 leaves one digit of
  // it. Both leave 12 of 13 bytes, and the first record's 8 are kept.
  const Case cases[] = {
      {"a byte more in the first", std::u16string(whole).insert(second - 1, u" 77"), 0, 0, 8, 9},
      {"a line more in the first", std::u16string(whole).insert(second, u" 77\n"), 0, 0, 8, 9},
      {"the last one cut at the text's end", whole.substr(0, whole.size() - 4), second, 8, 13, 12},
      {"a digit short at the end", whole.substr(0, whole.size() - 3), second, 8, 13, 12},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const ModbusDecoding decoding = DecodeModbus(test.text, 0, test.text.size());
    ASSERT_EQ(decoding.text.stopAt, test.stopAt);
    EXPECT_EQ(decoding.text.bytes.size(), test.bytes);
    ASSERT_TRUE(decoding.text.recordMismatch.has_value());
    EXPECT_EQ(decoding.text.recordMismatch->said, test.said);
    EXPECT_EQ(decoding.text.recordMismatch->found, test.found);
    // The row that ends in a lone digit is reported as a record of the wrong length, not as an odd
    // digit as well.
    EXPECT_FALSE(decoding.text.oddDigitAt.has_value());
    const std::u16string summary = ModbusSummary(test.text, decoding);
    const std::string said = "socat 记录写明 length=" + std::to_string(test.said) + "，其后却有 " +
                             std::to_string(test.found) + " 个字节";
    EXPECT_NE(convert::ToUtf8(summary).find(said), std::string::npos) << convert::ToUtf8(summary);
  }
  // A selection that ends within a record takes the bytes selected.
  const ModbusDecoding part = DecodeModbus(whole, 0, whole.size() - 6);
  // The text is whole here and just the range is shorter, unlike the rows above, where the text
  // itself was cut. The 6 characters left out begin with the second digit of the answer's twelfth
  // byte, so 11 of its bytes are complete, and the length in its header does not stop the reading.
  EXPECT_FALSE(part.text.stopAt.has_value());
  EXPECT_EQ(part.text.bytes.size(), 8U + 11U);
}

// Uses EXPECT, because GoogleTest's ASSERT macros return without a value and so cannot stand in a
// function that returns one. After a failure the output is still returned, and the caller checks
// what it got from it.
std::string OutputOf(const std::string& command) {
  const support::CommandOutput run = support::RunCommand(command);
  EXPECT_TRUE(run.started) << "cannot run " << command;
  EXPECT_EQ(run.status, 0) << command << "\n" << run.output;
  return run.output;
}

// Builds the string from a range, so zero bytes, which are common in frames, do not end it early.
std::string FromHex(std::string_view hex) {
  const std::vector<std::uint8_t> bytes = support::BytesOfHex(hex);
  return std::string(bytes.begin(), bytes.end());
}

// socat's own record of a real exchange (pymodbus's client and server over
// the pseudo-terminals that socat makes), pasted as socat wrote it.
TEST(ModbusFrames, SocatsRecordOfARealExchangeIsReadWithItsTimesAndDirections) {
  ASSERT_STRNE(VEXLOR_PYTHON3, "");
  std::istringstream lines(OutputOf(std::string(VEXLOR_PYTHON3) + " " + VEXLOR_PYMODBUS_EXCHANGE));
  std::u16string text;
  struct Expected {
    std::string bytes;
    std::string role;
  };
  std::vector<Expected> frames;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string kind;
    std::string hex;
    std::string role;
    // Each output line is a kind, hex digits and, for a frame, its role. A word that is missing
    // leaves its string empty, and lines of other kinds are passed over.
    words >> kind >> hex >> role;
    if (kind == "record") {
      const std::string record = FromHex(hex);  // ASCII
      text.assign(record.begin(), record.end());
    } else if (kind == "frame") {
      frames.push_back({FromHex(hex), role});
    }
  }
  // Sets a lower bound, so a script that prints few or no frames fails here and does not pass with
  // next to nothing compared.
  ASSERT_GE(frames.size(), 40U);
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  EXPECT_FALSE(decoding.text.stopAt.has_value());
  // The counts must match exactly: skipped bytes are entries too, so this also shows that nothing
  // was left between the frames. It has to hold before the loop uses one index for both lists.
  ASSERT_EQ(decoding.capture.entries.size(), frames.size());
  std::u16string requests;
  std::u16string answers;
  for (std::size_t index = 0; index < frames.size(); ++index) {
    SCOPED_TRACE(index);
    const frames::modbus::Entry& entry = decoding.capture.entries[index];
    // first and length count bytes within decoding.text.bytes, not characters of the text.
    const std::string bytes(
        decoding.text.bytes.begin() + static_cast<std::ptrdiff_t>(entry.first),
        decoding.text.bytes.begin() + static_cast<std::ptrdiff_t>(entry.first + entry.length));
    EXPECT_EQ(bytes, frames[index].bytes);
    EXPECT_EQ(entry.check, frames::modbus::Check::kValid);
    EXPECT_TRUE(entry.Paired());
    EXPECT_FALSE(FrameCell(text, decoding, index, FrameColumn::kTime).empty());
    const std::u16string direction = FrameCell(text, decoding, index, FrameColumn::kDirection);
    std::u16string& expected = frames[index].role == "request" ? requests : answers;
    // The test does not fix which side counts as sending. The first request and the first answer
    // set the direction for their role, every later frame of that role must repeat it, and after
    // the loop the two must differ.
    if (expected.empty()) {
      expected = direction;
    }
    EXPECT_EQ(direction, expected);
  }
  EXPECT_NE(requests, answers);
  EXPECT_FALSE(requests.empty());
}

TEST(ModbusFrames, NoFrameIsSaid) {
  const std::u16string text = u"12 34 56";
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  EXPECT_NE(ModbusSummary(text, decoding).find(u"没有找到 Modbus 帧"), std::u16string::npos);
  // Bytes that belong to no frame still make an entry, so the list has a row for them even when
  // the summary says that no frame was found.
  EXPECT_EQ(FrameCell(text, decoding, 0, FrameColumn::kRole), u"跳过的字节");
}

TEST(ModbusFrames, AWrongCrcShowsTheBytesTheFrameShouldCarry) {
  support::Bytes broken = kAnswer;
  // The CRC is the last two bytes of an RTU frame. Overwriting one of them with 00 breaks it only
  // as long as the right value is not 00 already, which matters if kAnswer is changed.
  broken[broken.size() - 1] = 0x00;
  std::u16string text = Spaced(kRead) + u" " + Spaced(broken);
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  // A wrong CRC does not turn the answer into skipped bytes: it directly follows a valid request
  // and remains an entry of its own.
  ASSERT_EQ(decoding.capture.entries.size(), 2U);
  EXPECT_EQ(FrameCell(text, decoding, 0, FrameColumn::kCheck), u"✔");
  // The expected bytes are shown in the order in which they stand in the frame, so they can be
  // compared with the data text or typed over it.
  EXPECT_EQ(FrameCell(text, decoding, 1, FrameColumn::kCheck),
            u"✘ 应为 " + Spaced({kAnswer[kAnswer.size() - 2], kAnswer.back()}));
}

TEST(ModbusFrames, PlacedResponsesGiveEachRegisterItsAddressAndCharacters) {
  const std::u16string text = Spaced(kRead) + u"\r\n" + Spaced(kAnswer);
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  // Only the answer is listed; the read request names registers but has no values for them.
  ASSERT_EQ(ResponsesWithValues(decoding), std::vector<std::size_t>{1});
  const PlacedResponse response = PlaceResponse(text, decoding, 1);
  ASSERT_EQ(response.registers.size(), 4U);
  // The fourth register is the request's start address 10 plus 3.
  EXPECT_EQ(response.registers[3].address, 13U);
  // The high byte comes first in a register, so 3F 80 is 0x3F80, and its span covers both pairs
  // with the space between them.
  EXPECT_EQ(response.registers[3].value, 0x3F80);
  EXPECT_EQ(text.substr(response.registers[3].span.selStart, response.registers[3].span.selLength),
            u"3F 80");
}

}  // namespace
}  // namespace analysis
