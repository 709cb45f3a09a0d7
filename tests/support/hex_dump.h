#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace support {

// Random bytes as a user pastes them and as formatting leaves them, built
// straight from the bytes so that neither depends on the code under test.
struct HexDump {
  std::size_t bytes = 0;
  std::u16string pasted;     // lines of 32 upper-case digits joined by CR LF
  std::u16string formatted;  // the byte pairs joined by single spaces
};

HexDump MakeHexDump(std::size_t bytes, std::uint64_t seed = 0x5EED);

// Random bytes as xxd prints them by default: "00000010: 4142 ...  AB..",
// sixteen bytes a line, lines ending in LF; about 4.25 characters a byte.
struct XxdText {
  std::u16string text;
  std::vector<std::uint8_t> bytes;
};
XxdText MakeXxdText(std::size_t textSize, std::uint64_t seed = 0x5EED);

}  // namespace support
