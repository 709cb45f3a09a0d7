#include <cstdint>
#include <string_view>

#include "analysis/frm_digital_tools.h"

namespace analysis {
namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;

// Whether pattern occurs at `at`, compared unit by unit.
bool MatchesAt(std::u16string_view text, std::u16string_view pattern, std::size_t at) {
  return text.compare(at, pattern.size(), pattern) == 0;
}

// First occurrence of pattern at from or later, exact code units. Candidate
// starts go in blocks of fixed size through a filter on the pattern's first
// two and last units, a loop the compiler keeps in vector registers; only a
// block that passes is compared unit by unit. On a dump of hex pairs few
// blocks pass, so a multi-megabyte text is crossed at close to memory speed.
std::size_t FindFrom(std::u16string_view text, std::u16string_view pattern, std::size_t from) {
  const std::size_t m = pattern.size();
  if (m == 0 || from > text.size() || text.size() - from < m) {
    return kNotFound;
  }
  if (m == 1) {
    return text.find(pattern.front(), from);
  }
  const std::size_t lastStart = text.size() - m;  // the last start that fits
  const char16_t first = pattern[0];
  const char16_t second = pattern[1];
  const char16_t last = pattern[m - 1];
  constexpr std::size_t kBlock = 64;
  std::size_t at = from;
  for (; at + kBlock <= lastStart + 1; at += kBlock) {
    const char16_t* starts = text.data() + at;
    std::uint16_t candidates = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
      candidates += static_cast<std::uint16_t>((starts[k] == first) & (starts[k + 1] == second) &
                                               (starts[k + m - 1] == last));
    }
    if (candidates == 0) {
      continue;
    }
    for (std::size_t k = 0; k < kBlock; ++k) {
      if (MatchesAt(text, pattern, at + k)) {
        return at + k;
      }
    }
  }
  for (; at <= lastStart; ++at) {
    if (MatchesAt(text, pattern, at)) {
      return at;
    }
  }
  return kNotFound;
}

}  // namespace

// Starts one behind a selected occurrence, so overlapping occurrences follow
// each other; a miss puts the caret back at the start for the next round.
void TFrmDigitalTools::btSearchClick() {
  TextControl& data = state_.txtData;
  const std::u16string_view pattern = state_.txt16Tools.Text();
  const int start = data.SelLength() > 0 ? data.SelStart() + 1 : data.SelStart();
  const std::size_t found = FindFrom(data.Text(), pattern, static_cast<std::size_t>(start));
  if (found == kNotFound) {
    data.SetSelStart(0);
    return;
  }
  data.SetSelStart(static_cast<int>(found));
  data.SetSelLength(static_cast<int>(pattern.size()));
}

}  // namespace analysis
