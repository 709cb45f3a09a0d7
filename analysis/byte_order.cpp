#include "analysis/byte_order.h"

#include <array>
#include <span>

#include "analysis/window_state.h"

namespace analysis {
namespace {

// Source group of every target group, per text length and byte order 1..3.
constexpr std::array<int, 2> kFour = {1, 0};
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

std::span<const int> GroupOrder(std::size_t length, int order) {
  switch (length) {
    case 4:
      return kFour;
    case 8:
      return kEight[static_cast<std::size_t>(order - 1)];
    case 16:
      return kSixteen[static_cast<std::size_t>(order - 1)];
    default:
      return {};
  }
}

}  // namespace

std::u16string RearrangeByteGroups(std::u16string text, int order) {
  if (order < 1 || order >= static_cast<int>(kByteOrderItems.size())) {
    return text;
  }
  const std::span<const int> groups = GroupOrder(text.size(), order);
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
