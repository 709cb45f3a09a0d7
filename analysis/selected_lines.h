#pragma once

// The lines of the data text that a selection chooses: one rule for every
// companion that takes lines as frames (校验, 字段表).

#include <cstddef>
#include <optional>
#include <string_view>

namespace analysis {

// Whole lines of the data text: [begin, end) in code units.
struct LineRange {
  std::size_t begin = 0;
  std::size_t end = static_cast<std::size_t>(-1);

  bool operator==(const LineRange&) const = default;
};

// Whether a line ends after the character at `at`: an LF, or a CR not
// followed by an LF.
inline bool EndsLine(std::u16string_view text, std::size_t at) {
  return text[at] == u'\n' ||
         (text[at] == u'\r' && (at + 1 >= text.size() || text[at + 1] != u'\n'));
}

// The lines that a selection touches, when it touches more than one (a line
// break selected at the end of a line belongs to that line); none otherwise,
// for then every line is a frame.
std::optional<LineRange> SelectedLines(std::u16string_view text, std::size_t selStart,
                                       std::size_t selLength);

}  // namespace analysis
