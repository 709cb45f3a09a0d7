// The Modbus splitter on any bytes, and Modbus 帧's logic on any text.
// Bytes: the entries cover the capture in order with nothing dropped, every
// check the splitter reports is what a reference CRC or LRC says, pairs
// point at each other and agree on function (and unit or transaction), and
// every frame's fields, values and data text can be read. Text: every span
// it selects lies on hex digits of the text, every cell can be made, and
// 字段表's frames of its responses find each byte's own digits.

#include <atomic>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/fields/modbus_field_frames.h"
#include "analysis/modbus/modbus_frames.h"
#include "frames/modbus/capture.h"
#include "frames/modbus/frame_content.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/modbus_frames.h"

namespace {

using frames::modbus::Capture;
using frames::modbus::Check;
using frames::modbus::Entry;
using frames::modbus::Framing;
using frames::modbus::Role;

// Remainder 0 gives no framing and leaves the choice to the code under test.
std::optional<Framing> FramingOf(std::uint8_t choice) {
  switch (choice % 4) {
    case 1:
      return Framing::kRtu;
    case 2:
      return Framing::kTcp;
    case 3:
      return Framing::kAscii;
    default:
      return std::nullopt;
  }
}

// Expects a hex digit and doesn't check it. Setting bit 0x20 folds the case: 'B' becomes 'b' and
// gives 11.
std::uint8_t HexValue(std::uint8_t c) {
  return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
}

// Recomputes what the splitter reported from the frame's own bytes. The frame must be a reference
// to an element of capture.entries, not a copy, because the pair check compares addresses.
void CheckFrame(const support::Bytes& bytes, const Capture& capture, const Entry& frame) {
  const support::Bytes own(bytes.begin() + static_cast<std::ptrdiff_t>(frame.first),
                           bytes.begin() + static_cast<std::ptrdiff_t>(frame.first + frame.length));
  switch (capture.framing) {
    case Framing::kRtu: {
      fuzz::Check(own.size() >= 4, "an RTU frame has unit, function and CRC");
      const support::Bytes body(own.begin(), own.end() - 2);
      const std::uint16_t crc = support::ReferenceCrc16Modbus(body);
      fuzz::Check(frame.computed == crc, "the CRC computed is the reference's");
      // The CRC is carried low byte first: the bytes 84 0A are 0x0A84.
      fuzz::Check(frame.carried == (own[own.size() - 2] | own.back() << 8), "the CRC carried");
      // Comparing two truths checks both directions: a matching CRC must be called valid and a
      // differing one must not.
      fuzz::Check((frame.check == Check::kValid) == (crc == frame.carried), "the CRC's verdict");
      break;
    }
    case Framing::kAscii: {
      // Nine is the least: the colon, two characters each for unit, function and LRC, then CR and
      // LF.
      fuzz::Check(own.size() >= 9 && own.front() == ':' && own[own.size() - 2] == '\r' &&
                      own.back() == '\n',
                  "an ASCII frame is ':' ... CR LF");
      std::uint8_t sum = 0;
      const std::size_t pairs = (own.size() - 3) / 2;
      // Leaves out the last pair, which is the LRC itself. Nine characters make 3 pairs, of which
      // 2 are summed; 01 and 03 give 4, and the negated byte is 0xFC.
      for (std::size_t pair = 0; pair + 1 < pairs; ++pair) {
        sum = static_cast<std::uint8_t>(
            sum + (HexValue(own[1 + 2 * pair]) << 4 | HexValue(own[2 + 2 * pair])));
      }
      const auto lrc = static_cast<std::uint8_t>(-sum);
      fuzz::Check(frame.computed == lrc, "the LRC computed is the reference's");
      fuzz::Check((frame.check == Check::kValid) == (lrc == frame.carried), "the LRC's verdict");
      break;
    }
    case Framing::kTcp:
      // The length field, high byte first, counts what follows the first six bytes: a length of 6
      // belongs to a frame of 12 bytes.
      fuzz::Check(own.size() >= 8 && own[2] == 0 && own[3] == 0 &&
                      static_cast<std::size_t>(own[4] << 8 | own[5]) + 6 == own.size(),
                  "a TCP frame's header has protocol 0 and its length");
      fuzz::Check(frame.check == Check::kNone || frame.check == Check::kLengthMismatch,
                  "TCP carries no check");
      break;
  }
  if (frame.Paired()) {
    const Entry& other = capture.entries[frame.pair];
    fuzz::Check(&capture.entries[other.pair] == &frame, "pairs point at each other");
    fuzz::Check((frame.role == Role::kRequest) != (other.role == Role::kRequest),
                "a pair is a request and an answer");
    // An exception answer sets the top bit of the function, so 0x83 still pairs with 0x03.
    fuzz::Check((frame.function & 0x7F) == (other.function & 0x7F), "a pair has one function");
    fuzz::Check(capture.framing == Framing::kTcp ? frame.transaction == other.transaction
                                                 : frame.unit == other.unit,
                "a pair has one unit (TCP: one transaction)");
  }
}

// Splits the capture and walks its entries, with at as the end of the last one. Each must start
// exactly there, so gaps, overlaps and changes of order show up.
void CheckBytes(const support::Bytes& bytes, std::optional<Framing> framing,
                const std::vector<std::size_t>& lines) {
  // Stays false, so the splitter is never asked to stop and its result must cover the whole input.
  const std::atomic<bool> cancel{false};
  const Capture capture = frames::modbus::SplitCapture(bytes, {framing, lines}, cancel);
  std::size_t at = 0;
  for (std::size_t index = 0; index < capture.entries.size(); ++index) {
    const Entry& entry = capture.entries[index];
    fuzz::Check(entry.first == at && entry.length > 0, "entries cover the bytes in order");
    at += entry.length;
    // Bytes that form no frame still count towards the coverage above, but have no check, fields
    // or values to compare.
    if (!entry.IsFrame()) {
      continue;
    }
    CheckFrame(bytes, capture, entry);
    const frames::modbus::FrameContent content =
        frames::modbus::ContentOf(bytes, capture.framing, entry);
    (void)frames::modbus::FieldsOf(content, entry.role);
    (void)frames::modbus::DataText(content, entry.role);
    if (const auto block = frames::modbus::ValuesOf(bytes, capture, index)) {
      // Bits are packed eight to a byte and rounded up, so 10 bits take 2 bytes; otherwise each
      // value takes 2 bytes.
      const std::size_t width = block->form == frames::modbus::ValueForm::kBits
                                    ? (block->count + 7) / 8
                                    : 2 * std::size_t{block->count};
      fuzz::Check(block->offset + width <= content.Size(), "the values lie in the frame");
    }
  }
  fuzz::Check(at == bytes.size(), "nothing is dropped");
}

// Besides digits there are time stamps, direction marks and line breaks, as logs have them. "3A"
// and "0D 0A" are the hex of an ASCII frame's colon and its CR LF.
constexpr std::u16string_view kTextTokens[] = {
    u"0", u"1", u"3", u"8", u"A", u"F", u"e", u" ", u"\r\n", u"\n", u"01", u"03", u"00", u"FF",
    u"83", u"[12:00:01.5] ", u"TX: ", u"RX ", u"发送：", u"<", u"→", u"3A", u"0D 0A", u"x",
    u"12:00:01 ", u":",
    // socat -x's lines before its blocks of bytes.
    u"> 2026/12/19 21:12:36.000120  length=8 from=0 to=7\n",
    u"< 2026/12/19 21:12:36.5  length=2 from=0 to=1\r\n"};

void CheckText(fuzz::FuzzInput& input) {
  const std::u16string text = input.Text(kTextTokens, 400);
  const std::size_t begin = input.Below(text.size() + 1);
  // Keeps begin <= end <= text.size(); the range may be empty.
  const std::size_t end = begin + input.Below(text.size() - begin + 1);
  const analysis::ModbusDecoding decoding =
      analysis::DecodeModbus(text, begin, end, FramingOf(input.Byte()));
  // Only the first character has to be a hex digit, since a span may run across separators. The
  // bounds are tested first, which keeps text[span.selStart] inside the text.
  const auto onDigits = [&text](const analysis::ByteSpan& span) {
    fuzz::Check(span.selLength > 0 && span.selStart + span.selLength <= text.size() &&
                    std::u16string_view(u"0123456789ABCDEFabcdef").find(text[span.selStart]) !=
                        std::u16string_view::npos,
                "a span starts on a hex digit inside the text", fuzz::Escape(text));
  };
  for (std::size_t entry = 0; entry < decoding.capture.entries.size(); ++entry) {
    onDigits(analysis::EntrySpan(text, decoding, entry));
    for (int column = 0; column < analysis::kFrameColumnCount; ++column) {
      (void)analysis::FrameCell(text, decoding, entry, static_cast<analysis::FrameColumn>(column));
    }
    const analysis::RegisterTable table = analysis::RegistersOf(decoding, entry, u'.');
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
      for (int column = 0; column < analysis::kRegisterColumnCount; ++column) {
        // A cell may have no choice to offer; only those that do have a span to test.
        if (const auto choice = analysis::ChoiceForRegisterCell(text, decoding, table,
                                                                static_cast<int>(row), column)) {
          onDigits(choice->span);
        }
      }
    }
  }
  (void)analysis::ModbusSummary(text, decoding);
  // 字段表's frames of the responses: each byte's characters, in order, are
  // digits that read as the byte (RTU, TCP) or as its two characters (ASCII).
  const analysis::FieldFrames frames = analysis::ReadModbusFrames(text, decoding);
  // End of the last byte's characters. Spans may leave gaps between them but may not overlap or go
  // back.
  std::size_t after = 0;
  for (std::size_t byte = 0; byte < frames.bytes.size(); ++byte) {
    const analysis::CharSpan span = frames.byteChars[byte];
    fuzz::Check(span.start >= after && span.length > 0 && span.start + span.length <= text.size(),
                "a byte's characters follow the last byte's, in the text", fuzz::Escape(text));
    after = span.start + span.length;
    std::u16string digits;
    for (std::size_t at = span.start; at < after; ++at) {
      if (text[at] != u' ' && text[at] != u'\r' && text[at] != u'\n') {
        digits += text[at];
      }
    }
    // Reads two hex digits as one byte. The number of digits has to be checked before this is
    // called, as it indexes without a test.
    const auto value = [&digits](std::size_t at) {
      return HexValue(static_cast<std::uint8_t>(digits[at])) << 4 |
             HexValue(static_cast<std::uint8_t>(digits[at + 1]));
    };
    // In ASCII framing a byte is sent as two characters, each of which the text shows as two hex
    // digits: the byte 03 is '0' '3', shown as "30 33". value(0) and value(2) give the characters,
    // which then read as 3.
    if (frames.asciiCharacters) {
      fuzz::Check(digits.size() == 4, "an ASCII byte is two characters' digits",
                  fuzz::Escape(text));
      const auto high = static_cast<std::uint8_t>(value(0));
      const auto low = static_cast<std::uint8_t>(value(2));
      // The isxdigit tests come first because HexValue would turn other characters into a number
      // as well.
      fuzz::Check(std::isxdigit(high) != 0 && std::isxdigit(low) != 0 &&
                      (HexValue(high) << 4 | HexValue(low)) == frames.bytes[byte],
                  "an ASCII byte's characters are its digits", fuzz::Escape(text));
    } else {
      fuzz::Check(digits.size() == 2 && value(0) == frames.bytes[byte],
                  "a byte's characters are its digits", fuzz::Escape(text));
    }
  }
}

}  // namespace

// The first byte steers the run: bit 0x80 chooses text over bytes, the low two bits choose the
// framing of the bytes, and bit 0x04 adds line starts. A mode of 0x05 is RTU with lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::uint8_t mode = input.Byte();
  if ((mode & 0x80) != 0) {
    CheckText(input);
    return 0;
  }
  // Read even when no lines are wanted, so flipping bit 0x04 leaves the captured bytes the same.
  const std::size_t step = 4 + input.Below(16);
  support::Bytes bytes;
  while (!input.Exhausted()) {
    bytes.push_back(input.Byte());
  }
  std::vector<std::size_t> lines;
  if ((mode & 0x04) != 0) {
    // Line starts are evenly spaced from 0: a step of 4 over 10 bytes gives 0, 4 and 8. An empty
    // capture gets none.
    for (std::size_t at = 0; at < bytes.size(); at += step) {
      lines.push_back(at);
    }
  }
  CheckBytes(bytes, FramingOf(mode), lines);
  return 0;
}
