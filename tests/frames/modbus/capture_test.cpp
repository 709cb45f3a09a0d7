// The splitter on hand-built captures where no real tool makes the case, and
// on long generated traffic.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <sstream>

#include "frames/checksum/frame_checks.h"
#include "frames/modbus/names.h"
#include "tests/frames/modbus/capture_support.h"

namespace modbus_test {

using frames::modbus::Check;
using frames::modbus::Entry;
using frames::modbus::EntryKind;
using frames::modbus::Role;
using support::AsciiFrame;
using support::RtuFrame;
using support::TcpFrame;

// The cancel flag stays false for the whole call, so the split runs to the end of the bytes.
// Without a framing the choice is left to SplitCapture, and several tests check which one it made.
Capture Split(const Bytes& bytes, std::optional<Framing> framing,
              const std::vector<std::size_t>& lineStarts) {
  const std::atomic<bool> cancel{false};
  frames::modbus::SplitOptions options;
  options.framing = framing;
  options.lineStarts = lineStarts;
  return frames::modbus::SplitCapture(bytes, options, cancel);
}

// One line an entry, each closed by a newline, so a whole capture compares as a single string. The
// tables are indexed by the enumerators' values: their order has to follow EntryKind, Role and
// Check, and a new enumerator needs its word here.
std::string Describe(const Capture& capture) {
  static constexpr std::array<const char*, 3> kKinds = {"frame", "skipped", "cut-off"};
  static constexpr std::array<const char*, 4> kRoles = {"request", "response", "exception",
                                                        "unknown"};
  static constexpr std::array<const char*, 4> kChecks = {"valid", "wrong", "none", "length"};
  std::ostringstream out;
  for (const Entry& entry : capture.entries) {
    out << kKinds[static_cast<std::size_t>(entry.kind)] << ' ' << entry.first << '+'
        << entry.length;
    // Skipped and cut-off stretches print only their place and length. A pair is printed only
    // where there is one, as the index of the other entry, counting skipped entries too.
    if (entry.IsFrame()) {
      // The int conversions make the stream print numbers: function 0x83 comes out as 131, where a
      // byte type would be written as a character.
      out << ' ' << kRoles[static_cast<std::size_t>(entry.role)] << ' ' << int{entry.unit} << '/'
          << int{entry.function} << ' ' << kChecks[static_cast<std::size_t>(entry.check)];
      if (entry.Paired()) {
        out << " pair " << entry.pair;
      }
    }
    out << '\n';
  }
  return out.str();
}

// Gives "-" both when the entry has no value block and when its block holds no values. ValuesOf
// gets the whole capture because the address of a response's values comes from the request it is
// paired with.
std::string ValuesText(const Bytes& bytes, const Capture& capture, std::size_t entry) {
  using frames::modbus::ValueForm;
  const std::optional<frames::modbus::ValueBlock> block =
      frames::modbus::ValuesOf(bytes, capture, entry);
  if (!block) {
    return "-";
  }
  const frames::modbus::FrameContent content =
      frames::modbus::ContentOf(bytes, capture.framing, capture.entries[entry]);
  std::string text;
  for (std::size_t index = 0; index < block->count; ++index) {
    unsigned value = 0;
    // The block's offset counts from the start of the content's unit, not from the start of the
    // frame or of the capture.
    const std::uint8_t* at = content.Unit().data() + block->offset;
    switch (block->form) {
      case ValueForm::kRegisters:
        // A register is sent high byte first: 41 BC is 0x41 << 8 | 0xBC, 16828.
        value = static_cast<unsigned>(at[2 * index] << 8 | at[2 * index + 1]);
        break;
      case ValueForm::kBits:
        // Bits are packed from the lowest bit of the first byte up: index 10 is bit 2 of the
        // second byte.
        value = at[index / 8] >> (index % 8) & 1;
        break;
      case ValueForm::kCoilWord:
        // The first byte alone decides: a coil word of FF 00 prints as 1, and 00 00 as 0.
        value = at[0] == 0xFF ? 1 : 0;
        break;
    }
    text += text.empty() ? "" : " ";
    // With a known start of 10 the second value is "11=", without one it is "+1=". The sum is made
    // in std::size_t, so a block that runs past address 65535 would not wrap to 0.
    text += block->start ? std::to_string(*block->start + index) : "+" + std::to_string(index);
    text += "=" + std::to_string(value);
  }
  return text.empty() ? "-" : text;
}

Bytes Joined(const std::vector<Bytes>& frames) {
  Bytes joined;
  for (const Bytes& frame : frames) {
    joined.insert(joined.end(), frame.begin(), frame.end());
  }
  return joined;
}

namespace {

// Unit 1 is asked for two registers from address 10. The frame is eight bytes long, which is why
// so many expected texts go on at offset 8.
const Bytes kRead =
    RtuFrame(1, {0x03, 0x00, 0x0A, 0x00, 0x02});  // the issue's 01 03 00 0A 00 02 E4 09
// The answer to kRead: a byte count of 4 and the registers 41BC and 0000. With unit, function and
// CRC it is nine bytes long, so the two frames joined take 17.
const Bytes kAnswer = RtuFrame(1, {0x03, 0x04, 0x41, 0xBC, 0x00, 0x00});

// Holds RtuFrame to bytes written out by hand, since the other RTU cases are built with it.
TEST(ModbusCapture, TheIssuesRequestCarriesItsCrcLowByteFirst) {
  EXPECT_EQ(kRead, (Bytes{0x01, 0x03, 0x00, 0x0A, 0x00, 0x02, 0xE4, 0x09}));
}

// A place where a request (eight bytes) and a response (its byte count)
// both carry a valid CRC: 01 03 02 XX YY lo hi z, found by search.
Bytes AmbiguousStart() {
  // Tries each register value in turn. The response is 01 03 02 XX YY lo hi, and a request at the
  // same place would be its first six bytes and then their own CRC. So the CRC over those six must
  // have the response's last byte as its low byte.
  for (unsigned word = 0; word <= 0xFFFF; ++word) {
    Bytes answer = RtuFrame(
        1, {0x03, 0x02, static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)});
    // The response without its last byte: the six bytes that a request's CRC covers.
    Bytes request(answer.begin(), answer.end() - 1);
    const std::uint16_t crc = support::ReferenceCrc16Modbus(request);
    if ((crc & 0xFF) == answer.back()) {
      // The low byte already stands at the end of the response, so adding the high byte completes
      // the request's CRC. Without this eighth byte the same bytes are just the response, and
      // EdgeCases uses both lengths.
      answer.push_back(static_cast<std::uint8_t>(crc >> 8));
      return answer;  // seven bytes a response, eight a request
    }
  }
  // Reached only if no word fits. EdgeCases takes the last byte off the result, so it relies on
  // the search finding one.
  return {};
}

// One row of the table: the bytes with the options for Split, and the complete text that Describe
// must give for them.
struct EdgeCase {
  const char* name;
  Bytes bytes;
  // No value lets the splitter find the framing itself; a value forces it.
  std::optional<Framing> framing;
  // Offsets into the bytes where a line begins: {0, 8} starts the second line right after kRead.
  // Empty means that the capture has no lines.
  std::vector<std::size_t> lineStarts;
  const char* expected;
};

// In each expected text an entry starts where the one before it ends, so a new row can be checked
// by adding up: after 2 bytes of noise and the 8 of kRead, the next entry is at 10.
std::vector<EdgeCase> EdgeCases() {
  const Bytes ambiguous = AmbiguousStart();
  const Bytes nextRead = RtuFrame(2, {0x04, 0x00, 0x00, 0x00, 0x01});
  Bytes brokenCrc = kAnswer;
  // Changes only the CRC's high byte. The byte count stays intact, so the length of nine can still
  // be worked out from the frame itself.
  brokenCrc.back() ^= 0x5A;
  // Function 0x41, printed as 65, with a valid CRC: seven bytes whose length only a line or the
  // neighbouring frames can tell.
  const Bytes unknown = RtuFrame(9, {0x41, 0x01, 0x02, 0x03});
  // Sets register 1 to 3. The answer to this function repeats the request byte for byte, so one
  // constant serves as both.
  const Bytes write = RtuFrame(1, {0x06, 0x00, 0x01, 0x00, 0x03});
  return {
      {"the issue's request and its answer",
       Joined({kRead, kAnswer}),
       std::nullopt,
       {},
       "frame 0+8 request 1/3 valid pair 1\nframe 8+9 response 1/3 valid pair 0\n"},
      // The answer's length says nine bytes; five are there.
      {"a frame cut off at the end",
       Joined({kRead, Bytes(kAnswer.begin(), kAnswer.begin() + 5)}),
       std::nullopt,
       {},
       "frame 0+8 request 1/3 valid\ncut-off 8+5\n"},
      // The next frame tells which of the two forms the first one is.
      {"two forms at one place, a response as the next frame says",
       Joined({Bytes(ambiguous.begin(), ambiguous.end() - 1), nextRead}),
       Framing::kRtu,
       {},
       "frame 0+7 response 1/3 valid\nframe 7+8 request 2/4 valid\n"},
      {"two forms at one place, a request as the next frame says",
       Joined({ambiguous, nextRead}),
       Framing::kRtu,
       {},
       "frame 0+8 request 1/3 valid\nframe 8+8 request 2/4 valid\n"},
      // A write of one register and its echo: the same bytes, told apart by pairing.
      {"an echo is the answer to the request before it",
       Joined({write, write, write}),
       std::nullopt,
       {},
       "frame 0+8 request 1/6 valid pair 1\nframe 8+8 response 1/6 valid pair 0\n"
       "frame 16+8 request 1/6 valid\n"},
      {"a broadcast gets no answer",
       Joined({RtuFrame(0, {0x06, 0x00, 0x01, 0x00, 0x03}), write}),
       std::nullopt,
       {},
       "frame 0+8 request 0/6 valid\nframe 8+8 request 1/6 valid\n"},
      {"noise before, between and after frames",
       Joined({{0xFF, 0x00}, kRead, {0x55}, kAnswer, {0x13, 0x37}}),
       std::nullopt,
       {},
       "skipped 0+2\nframe 2+8 request 1/3 valid pair 3\nskipped 10+1\n"
       "frame 11+9 response 1/3 valid pair 1\nskipped 20+2\n"},
      // Between two good frames the rules give the broken one its length.
      {"a wrong CRC between frames",
       Joined({kRead, brokenCrc, nextRead}),
       std::nullopt,
       {},
       "frame 0+8 request 1/3 valid pair 1\nframe 8+9 response 1/3 wrong pair 0\n"
       "frame 17+8 request 2/4 valid\n"},
      {"a wrong CRC at the end",
       Joined({kRead, brokenCrc}),
       std::nullopt,
       {},
       "frame 0+8 request 1/3 valid pair 1\nframe 8+9 response 1/3 wrong pair 0\n"},
      {"a response without its request",
       kAnswer,
       std::nullopt,
       {},
       "frame 0+9 response 1/3 valid\n"},
      // One frame per line: a line that no rule explains is the frame it holds.
      {"a line of an unknown function",
       Joined({kRead, unknown}),
       std::nullopt,
       {0, 8},
       "frame 0+8 request 1/3 valid\nframe 8+7 unknown 9/65 valid\n"},
      {"an unknown function without lines is skipped",
       Joined({kRead, unknown, kRead}),
       std::nullopt,
       {},
       "frame 0+8 request 1/3 valid\nskipped 8+7\nframe 15+8 request 1/3 valid\n"},
      // A FIFO answer's byte count is a word: FFFF is longer than any PDU.
      {"a byte count longer than any frame is no frame cut off",
       Joined({kRead, {0x01, 0x18, 0xFF, 0xFF, 0x00, 0x20, 0x00}}),
       std::nullopt,
       {},
       "frame 0+8 request 1/3 valid\nskipped 8+7\n"},
      {"a line too short for a frame",
       Joined({kRead, {0x01, 0x03, 0x00}}),
       std::nullopt,
       {0, 8},
       "frame 0+8 request 1/3 valid\ncut-off 8+3\n"},
      {"an exception answers its function",
       Joined({kRead, RtuFrame(1, {0x83, 0x02})}),
       std::nullopt,
       {},
       "frame 0+8 request 1/3 valid pair 1\nframe 8+5 exception 1/131 valid pair 0\n"},
      // TCP pairs by transaction, whatever the order of the answers.
      {"TCP answers out of order",
       Joined({TcpFrame(7, 1, {0x03, 0x00, 0x00, 0x00, 0x01}),
               TcpFrame(8, 1, {0x03, 0x00, 0x05, 0x00, 0x01}), TcpFrame(8, 1, {0x03, 0x02, 0, 9}),
               TcpFrame(7, 1, {0x03, 0x02, 0, 1})}),
       std::nullopt,
       {},
       "frame 0+12 request 1/3 none pair 3\nframe 12+12 request 1/3 none pair 2\n"
       "frame 24+11 response 1/3 none pair 1\nframe 35+11 response 1/3 none pair 0\n"},
      {"TCP with a length past the end",
       Joined({TcpFrame(1, 1, {0x03, 0x00, 0x00, 0x00, 0x01}),
               Bytes{0x00, 0x02, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00}}),
       std::nullopt,
       {},
       "frame 0+12 request 1/3 none\ncut-off 12+9\n"},
      {"TCP whose length does not fit its function",
       Joined({TcpFrame(1, 1, {0x03, 0x00, 0x00, 0x00}), TcpFrame(2, 1, {0x07})}),
       Framing::kTcp,
       {},
       "frame 0+11 unknown 1/3 length\nframe 11+8 request 1/7 none\n"},
      {"ASCII with a wrong LRC and one cut off",
       [] {
         // An ASCII frame is a colon, two hex digits a byte, CR and LF. Unit, five bytes of PDU
         // and the LRC are seven bytes, so the frame is 1 + 14 + 2 = 17 characters.
         Bytes wrong = AsciiFrame(1, {0x03, 0x00, 0x0A, 0x00, 0x02});
         // The last four characters are the two LRC digits, CR and LF, so this is the first LRC
         // digit.
         wrong[wrong.size() - 4] = '0';  // the LRC F0 becomes 00
         Bytes cut = AsciiFrame(1, {0x03, 0x04, 0x41, 0xBC, 0x00, 0x00});
         // Takes off CR and LF. The whole frame has 19 characters, and the 17 that are left are
         // the "34+17" of the expected text.
         cut.resize(cut.size() - 2);
         // The intact frame comes first, so the framing is found from a good frame before the two
         // damaged ones.
         return Joined({AsciiFrame(1, {0x06, 0x00, 0x01, 0x00, 0x03}), wrong, cut});
       }(),
       std::nullopt,
       {},
       "frame 0+17 request 1/6 valid\nframe 17+17 request 1/3 wrong\ncut-off 34+17\n"},
      {"RTU forced to be read as TCP has no frame",
       Joined({kRead, kAnswer}),
       Framing::kTcp,
       {},
       "skipped 0+17\n"},
  };
}

TEST(ModbusCapture, EdgeCasesSplitAsTheRulesSay) {
  for (const EdgeCase& edge : EdgeCases()) {
    SCOPED_TRACE(edge.name);
    EXPECT_EQ(Describe(Split(edge.bytes, edge.framing, edge.lineStarts)), edge.expected);
  }
}

// A wrong check is reported with two values: the CRC worked out from the frame's content and the
// one that the frame carries.
TEST(ModbusCapture, AWrongCheckCarriesTheValueTheFrameShouldHave) {
  Bytes broken = kAnswer;
  // Flips every bit of the CRC's low byte, at index 7 of 9. The content is untouched, so the
  // computed value must equal the CRC of the unbroken kAnswer.
  broken[broken.size() - 2] ^= 0xFF;
  const Capture capture = Split(Joined({kRead, broken}));
  // An ASSERT, because the next line reads the second entry.
  ASSERT_EQ(capture.entries.size(), 2U);
  const Entry& frame = capture.entries[1];
  EXPECT_EQ(frame.check, Check::kWrong);
  // The CRC is sent low byte first, so byte 8 is the high half.
  EXPECT_EQ(frame.computed, kAnswer[7] | kAnswer[8] << 8);
  EXPECT_EQ(frame.carried, broken[7] | broken[8] << 8);
}

TEST(ModbusCapture, AResponseWithoutItsRequestHasRelativeAddresses) {
  const Bytes paired = Joined({kRead, kAnswer});
  // The same nine bytes are read twice. After kRead the values start at the request's address 10;
  // alone they can only be numbered from +0.
  EXPECT_EQ(ValuesText(paired, Split(paired), 1), "10=16828 11=0");
  EXPECT_EQ(ValuesText(kAnswer, Split(kAnswer), 0), "+0=16828 +1=0");
  EXPECT_EQ(frames::modbus::ValuesOf(kAnswer, Split(kAnswer), 0)->source,
            frames::modbus::AddressSource::kNoRequest);
}

// Its byte count (a word) is 1: the frame fits the rule, but the FIFO count
// that the values follow is not there.
TEST(ModbusCapture, AFifoAnswerTooShortForItsCountCarriesNoValues) {
  const Bytes answer = RtuFrame(1, {0x18, 0x00, 0x01, 0x00});
  const Capture capture = Split(answer);
  ASSERT_EQ(Describe(capture), "frame 0+7 response 1/24 valid\n");
  // Not a block of no values at offset 6 of the content's 5 bytes.
  EXPECT_FALSE(frames::modbus::ValuesOf(answer, capture, 0).has_value());
  // Here the byte count 4 covers the FIFO count 0001 and one register, 1234, which is 4660 in
  // decimal. The address stays relative because there is no request.
  const Bytes one = RtuFrame(1, {0x18, 0x00, 0x04, 0x00, 0x01, 0x12, 0x34});
  EXPECT_EQ(ValuesText(one, Split(one), 0), "+0=4660");
}

TEST(ModbusCapture, ReferenceNumbersCountFromOneInTheirTable) {
  using frames::modbus::ReferenceNumber;
  using frames::modbus::Table;
  // The first digit stands for the table, and the address plus one follows with at least four
  // digits: address 10 gives 4 and 0011.
  EXPECT_EQ(ReferenceNumber(Table::kHoldingRegisters, 0), u"40001");
  EXPECT_EQ(ReferenceNumber(Table::kHoldingRegisters, 10), u"40011");
  EXPECT_EQ(ReferenceNumber(Table::kHoldingRegisters, 9998), u"49999");
  // Past 9999 the number needs a sixth digit.
  EXPECT_EQ(ReferenceNumber(Table::kHoldingRegisters, 9999), u"410000");
  EXPECT_EQ(ReferenceNumber(Table::kHoldingRegisters, 65535), u"465536");
  EXPECT_EQ(ReferenceNumber(Table::kInputRegisters, 0), u"30001");
  EXPECT_EQ(ReferenceNumber(Table::kCoils, 0), u"00001");
  EXPECT_EQ(ReferenceNumber(Table::kDiscreteInputs, 42), u"10043");
}

TEST(ModbusCapture, ExceptionsAreNamedInChinese) {
  using frames::modbus::ExceptionName;
  EXPECT_EQ(ExceptionName(0x01), u"非法功能");
  EXPECT_EQ(ExceptionName(0x02), u"非法数据地址");
  EXPECT_EQ(ExceptionName(0x0B), u"网关目标设备响应失败");
  // A code without a name gives an empty text, not a placeholder.
  EXPECT_EQ(ExceptionName(0x07), u"");
  // 0x83 is function 3 with the high bit set, which marks an exception; 0A is its code.
  const Bytes exception = Joined({kRead, RtuFrame(1, {0x83, 0x0A})});
  const Capture capture = Split(exception);
  EXPECT_EQ(frames::modbus::DataText(
                frames::modbus::ContentOf(exception, capture.framing, capture.entries[1]),
                capture.entries[1].role),
            u"异常码 0A 网关路径不可用");
}

// Long traffic: every frame where the generator put it, every answer paired.
TEST(ModbusCapture, GeneratedTrafficSplitsIntoItsFrames) {
  // Both framings go through the same checks. The framing is not given to Split, so finding it is
  // part of the test.
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "TCP" : "RTU");
    const support::ModbusTraffic traffic =
        tcp ? support::MakeTcpTraffic(1 << 16) : support::MakeRtuTraffic(1 << 16);
    const Capture capture = Split(traffic.bytes);
    EXPECT_EQ(capture.framing, tcp ? Framing::kTcp : Framing::kRtu);
    // Equal counts also rule out skipped or cut-off entries, and let the loop use one index for
    // both lists.
    ASSERT_EQ(capture.entries.size(), traffic.frames.size());
    for (std::size_t index = 0; index < traffic.frames.size(); ++index) {
      const Entry& entry = capture.entries[index];
      const support::ModbusTraffic::Frame& frame = traffic.frames[index];
      // ASSERTs in the loop stop at the first frame that differs, as one wrong boundary could
      // shift all the frames behind it.
      ASSERT_EQ(entry.first, frame.first) << index;
      ASSERT_EQ(entry.length, frame.length) << index;
      ASSERT_EQ(entry.role == Role::kRequest, frame.request) << index;
      // In the generated traffic each request is directly followed by its answer, so a request
      // pairs with the next entry and a response with the one before.
      ASSERT_EQ(entry.pair, frame.request ? index + 1 : index - 1) << index;
      // TCP frames carry no checksum of their own, so there is nothing to verify.
      ASSERT_EQ(entry.check, tcp ? Check::kNone : Check::kValid) << index;
    }
  }
}

TEST(ModbusCapture, CancelStopsTheSplit) {
  const support::ModbusTraffic traffic = support::MakeRtuTraffic(1 << 18);
  // The flag is set before the call, so the outcome does not depend on timing. The capture must
  // say that it was cancelled and hold fewer entries than the traffic has frames.
  const std::atomic<bool> cancel{true};
  const Capture capture = frames::modbus::SplitCapture(traffic.bytes, {Framing::kRtu, {}}, cancel);
  EXPECT_TRUE(capture.cancelled);
  EXPECT_LT(capture.entries.size(), traffic.frames.size());
}

}  // namespace
}  // namespace modbus_test
