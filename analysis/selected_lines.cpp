/*
 * Widens a selection to the whole lines it touches, scanning outwards from its first and last
 * characters.
 */
#include "analysis/selected_lines.h"

#include <algorithm>

namespace analysis {
namespace {

std::size_t LineStartOf(std::u16string_view text, std::size_t at) {
  while (at > 0 && !EndsLine(text, at - 1)) {
    --at;
  }
  return at;
}

std::size_t LineEndOf(std::u16string_view text, std::size_t at) {
  for (; at < text.size(); ++at) {
    if (EndsLine(text, at)) {
      return at + 1;
    }
  }
  return text.size();
}

}  // namespace

std::optional<LineRange> SelectedLines(std::u16string_view text, std::size_t selStart,
                                       std::size_t selLength) {
  if (selLength == 0 || selStart >= text.size()) {
    return std::nullopt;
  }
  // Index of the last selected character, not the one behind it. With "ab", LF, "cd", selecting 3
  // units gives 2, the LF, whose line starts at 0 like the first, so no range results.
  const std::size_t last = std::min(selStart + selLength, text.size()) - 1;
  const std::size_t first = LineStartOf(text, selStart);
  if (first == LineStartOf(text, last)) {
    return std::nullopt;
  }
  return LineRange{first, LineEndOf(text, last)};
}

}  // namespace analysis
