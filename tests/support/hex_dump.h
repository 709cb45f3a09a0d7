#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace support {

// Random bytes as a user pastes them and as formatting leaves them, built
// straight from the bytes so that neither depends on the code under test.
struct HexDump {
  std::size_t bytes = 0;
  std::u16string pasted;     // lines of 32 upper-case digits joined by CR LF
  std::u16string formatted;  // the byte pairs joined by single spaces
};

HexDump MakeHexDump(std::size_t bytes, std::uint64_t seed = 0x5EED);

}  // namespace support
