/*
 * Builds large hex texts from seeded random bytes, writing all forms in one pass over the same
 * bytes. The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes
 * again.
 */
#include "tests/support/hex_dump.h"

#include <random>
#include <string_view>

namespace support {
namespace {

constexpr std::size_t kBytesPerLine = 16;
constexpr std::u16string_view kDigits = u"0123456789ABCDEF";

void AppendByte(std::u16string& text, std::uint8_t byte) {
  text.push_back(kDigits[byte >> 4]);
  text.push_back(kDigits[byte & 0xF]);
}

}  // namespace

HexDump MakeHexDump(std::size_t bytes, std::uint64_t seed) {
  HexDump dump;
  dump.bytes = bytes;
  const std::size_t lines = (bytes + kBytesPerLine - 1) / kBytesPerLine;
  // Two digits a byte and a CR LF between lines but not after the last; the test for 0 lines keeps
  // the subtraction from wrapping.
  dump.pasted.reserve(bytes * 2 + (lines > 0 ? (lines - 1) * 2 : 0));
  dump.formatted.reserve(bytes * 3);
  std::mt19937_64 random(seed);
  for (std::size_t index = 0; index < bytes; ++index) {
    const auto byte = static_cast<std::uint8_t>(random());
    if (index > 0 && index % kBytesPerLine == 0) {
      dump.pasted.append(u"\r\n");
    }
    AppendByte(dump.pasted, byte);
    if (index > 0) {
      dump.formatted.push_back(u' ');
    }
    AppendByte(dump.formatted, byte);
  }
  return dump;
}

XxdText MakeXxdText(std::size_t textSize, std::uint64_t seed) {
  constexpr std::u16string_view kLower = u"0123456789abcdef";
  constexpr std::size_t kLine = 68;  // offset and ':' 9, groups 40, 2 blanks, 16 printable, LF
  XxdText dump;
  dump.text.reserve(textSize + kLine);
  std::mt19937_64 random(seed);
  // Writes whole lines only and stops before one would pass `textSize`: 200 gives two lines, 136
  // characters and 32 bytes. A size below 68 gives none.
  for (std::size_t offset = 0; dump.text.size() + kLine <= textSize; offset += kBytesPerLine) {
    // Eight offset digits, from the highest four bits down to the lowest.
    for (int shift = 28; shift >= 0; shift -= 4) {
      dump.text.push_back(kLower[offset >> shift & 0xF]);
    }
    dump.text.push_back(u':');
    std::u16string printable;
    for (std::size_t index = 0; index < kBytesPerLine; ++index) {
      const auto byte = static_cast<std::uint8_t>(random());
      dump.bytes.push_back(byte);
      if (index % 2 == 0) {
        dump.text.push_back(u' ');
      }
      dump.text.push_back(kLower[byte >> 4]);
      dump.text.push_back(kLower[byte & 0xF]);
      printable.push_back(byte >= 0x20 && byte < 0x7F ? static_cast<char16_t>(byte) : u'.');
    }
    dump.text.append(u"  ");
    dump.text.append(printable);
    dump.text.push_back(u'\n');
  }
  return dump;
}

}  // namespace support
