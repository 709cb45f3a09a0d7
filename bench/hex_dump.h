#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// Random bytes as a user pastes them and as formatting leaves them, built
// straight from the bytes so that neither depends on the code under test.
struct HexDump {
  std::size_t bytes = 0;
  std::u16string pasted;     // lines of 32 upper-case digits joined by CR LF
  std::u16string formatted;  // the byte pairs joined by single spaces
};

HexDump MakeHexDump(std::size_t bytes, std::uint64_t seed = 0x5EED);

// The pair that the benchmarks click on and search for: near the end.
std::size_t PairNearEnd(std::size_t bytes);

// A run of whole pairs of the formatted text whose first occurrence starts at
// the pair with the given index, so that a search from the start steps there.
struct Occurrence {
  std::size_t position = 0;  // in the formatted text
  std::u16string pattern;
};
Occurrence FirstOccurrenceAtPair(const std::u16string& formatted, std::size_t pair);

// "64K", "1M", "16M" or a plain count of bytes; 0 when unreadable.
std::size_t ParseSize(const std::string& text);
std::string SizeName(std::size_t bytes);

}  // namespace bench
