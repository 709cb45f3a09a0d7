/*
 * Reorders two-character groups by position: ByteGroupOrder picks a fixed table for the size and
 * order, and RearrangeByteGroups applies it, taking an empty table to mean that the text stays as
 * it is.
 */
#include "analysis/byte_order.h"

#include <array>
#include <span>

#include "analysis/window_state.h"

namespace analysis {
namespace {

// Source group of every target group, per value size (2, 4 and 8 bytes, that
// is texts of 4, 8 and 16 characters) and byte order 1..3.
constexpr std::array<int, 2> kFour = {1, 0};
// From 01020304 the rows make 02010403, 04030201 and 03040102.
constexpr std::array<std::array<int, 4>, 3> kEight = {{
    {1, 0, 3, 2},
    {3, 2, 1, 0},
    {2, 3, 0, 1},
}};
constexpr std::array<std::array<int, 8>, 3> kSixteen = {{
    {1, 0, 3, 2, 5, 4, 7, 6},
    {7, 6, 5, 4, 3, 2, 1, 0},
    {6, 7, 4, 5, 2, 3, 0, 1},
}};

}  // namespace

std::span<const int> ByteGroupOrder(int bytes, int order) {
  // Order 0 has no row, hence the order - 1 below. Another item in kByteOrderItems would need a
  // further row in both larger tables.
  if (order < 1 || order >= static_cast<int>(kByteOrderItems.size())) {
    return {};
  }
  switch (bytes) {
    case 2:
      return kFour;
    case 4:
      return kEight[static_cast<std::size_t>(order - 1)];
    case 8:
      return kSixteen[static_cast<std::size_t>(order - 1)];
    default:
      return {};
  }
}

std::u16string RearrangeByteGroups(std::u16string text, int order) {
  // Without this test, five characters would count as two groups and the fifth would be lost.
  if (text.size() % 2 != 0) {
    return text;
  }
  const std::span<const int> groups = ByteGroupOrder(static_cast<int>(text.size() / 2), order);
  if (groups.empty()) {
    return text;
  }
  std::u16string result;
  result.reserve(text.size());
  for (const int group : groups) {
    result.append(text, static_cast<std::size_t>(group) * 2, 2);
  }
  return result;
}

}  // namespace analysis
