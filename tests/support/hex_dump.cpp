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

}  // namespace support
