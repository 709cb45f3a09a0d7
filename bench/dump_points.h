#pragma once

#include <cstddef>
#include <string>

#include "tests/support/hex_dump.h"

namespace bench {

using support::HexDump;
using support::MakeHexDump;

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
