#include <array>
#include <string_view>

#include "analysis/frm_digital_tools.h"

namespace analysis {
namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;

// First occurrence of pattern at from or later, exact code units. Horspool's
// skip table is keyed by the low byte of a code unit: units that share a low
// byte only shorten the skip, so the search stays exact while a multi-megabyte
// text is crossed in steps of up to the pattern's length.
std::size_t FindFrom(std::u16string_view text, std::u16string_view pattern, std::size_t from) {
  const std::size_t m = pattern.size();
  if (m == 0 || from > text.size() || text.size() - from < m) {
    return kNotFound;
  }
  if (m == 1) {
    return text.find(pattern.front(), from);
  }
  std::array<std::size_t, 256> skip;
  skip.fill(m);
  for (std::size_t i = 0; i + 1 < m; ++i) {
    skip[pattern[i] & 0xFFu] = m - 1 - i;
  }
  const char16_t last = pattern.back();
  for (std::size_t at = from; at + m <= text.size();) {
    const char16_t tail = text[at + m - 1];
    if (tail == last && text.compare(at, m - 1, pattern, 0, m - 1) == 0) {
      return at;
    }
    at += skip[tail & 0xFFu];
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
