#pragma once

// Helpers of the dump text tests: bytes from hex pairs, the error a text
// gives, and test bytes holding every value.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "convert/dump_text.h"

namespace dump_test {

inline constexpr std::size_t kNoLimit = std::size_t{1} << 40;

// "01 ab" as the bytes 01 AB.
inline convert::Bytes BytesOf(std::string_view pairs) {
  convert::Bytes bytes;
  for (std::size_t at = 0; at + 1 < pairs.size(); at += 3) {
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(pairs.substr(at, 2)), nullptr, 16)));
  }
  return bytes;
}

// The message of the DumpTextError that reading the text throws, or a note
// that it read.
inline std::u16string ReadError(std::u16string_view text, std::size_t maxBytes) {
  try {
    const convert::DumpBytes read = convert::ReadDumpText(text, maxBytes);
    return u"(read " + convert::GroupedCount(read.bytes.size()) + u" bytes as " +
           std::u16string(convert::DumpFormName(read.form)) + u")";
  } catch (const convert::DumpTextError& error) {
    return error.Message();
  }
}

// `size` bytes: every value 00 to FF once, in a random order, then random
// values; the same for the same seed.
inline convert::Bytes EveryByteShuffled(std::size_t size, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  convert::Bytes all(256);
  std::iota(all.begin(), all.end(), 0);
  std::shuffle(all.begin(), all.end(), random);
  convert::Bytes bytes;
  for (std::size_t index = 0; index < size; ++index) {
    bytes.push_back(index < all.size() ? all[index] : static_cast<std::uint8_t>(random()));
  }
  return bytes;
}

}  // namespace dump_test
