/*
 * Finds places in a formatted hex dump to click on and search for, and converts sizes between text
 * and byte counts. A pair takes three characters with its space, so pair n starts at 3n.
 */
#include "bench/dump_points.h"

#include <string_view>

namespace bench {
namespace {

constexpr std::size_t kPairsFromEnd = 10;

}  // namespace

std::size_t PairNearEnd(std::size_t bytes) {
  return bytes > kPairsFromEnd ? bytes - kPairsFromEnd : 0;
}

Occurrence FirstOccurrenceAtPair(const std::u16string& formatted, std::size_t pair) {
  const std::size_t position = pair * 3;
  // Four bytes are unique in a few MiB of random data almost always; grow the
  // run until the first occurrence is this one.
  for (std::size_t length = 11; position + length <= formatted.size(); length += 3) {
    std::u16string pattern = formatted.substr(position, length);
    // find returns the earliest match, so equality means that nothing before this pair matches.
    // The first try is 11 characters: four pairs and three spaces.
    if (formatted.find(pattern) == position) {
      return {position, std::move(pattern)};
    }
  }
  return {position, formatted.substr(position)};
}

std::size_t ParseSize(const std::string& text) {
  std::size_t value = 0;
  std::size_t index = 0;
  for (; index < text.size() && text[index] >= '0' && text[index] <= '9'; ++index) {
    value = value * 10 + static_cast<std::size_t>(text[index] - '0');
  }
  const std::string_view unit = std::string_view(text).substr(index);
  if (unit.empty()) {
    return value;
  }
  if (unit == "K") {
    return value << 10;
  }
  if (unit == "M") {
    return value << 20;
  }
  // "16M" gives 16 << 20 = 16777216, while "1.5M" stops at the point and ends here.
  return 0;
}

std::string SizeName(std::size_t bytes) {
  // Only exact multiples get the larger unit: 1536 stays "1536 B".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
    return std::to_string(bytes >> 20) + " MiB";
  }
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) {
    return std::to_string(bytes >> 10) + " KiB";
  }
  return std::to_string(bytes) + " B";
}

}  // namespace bench
