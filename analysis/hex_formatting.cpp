#include <array>
#include <string_view>

#include "analysis/dump_text.h"
#include "analysis/frm_digital_tools.h"
#include "convert/integer_text.h"

namespace analysis {
namespace {

// FindNonHexChar decides what a hex digit is, so the tested function is the
// one that formats.
bool IsHexPair(char16_t first, char16_t second) {
  const char16_t pair[] = {first, second};
  return TFrmDigitalTools::FindNonHexChar(std::u16string_view(pair, 2)) == -1;
}

}  // namespace

int TFrmDigitalTools::FindNonHexChar(std::u16string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (!convert::IsHexDigit(text[k])) {
      return static_cast<int>(k) + 1;
    }
  }
  return -1;
}

// Walks the data text once, pairing up the characters that are not separators,
// so a multi-megabyte text is neither compacted into a copy nor rescanned.
// Each pair goes out with the space behind it through a small buffer that is
// appended whole; two digits in a row, the common case, take one step.
std::optional<std::u16string> TFrmDigitalTools::FormatHexText(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size() + text.size() / 2 + 2);
  std::array<char16_t, 3 * 1024> chunk;
  std::size_t used = 0;
  bool pairOpen = false;
  std::size_t first = 0;  // where the open pair's first character stands
  for (std::size_t index = 0; index < text.size();) {
    if (used + 3 > chunk.size()) {
      result.append(chunk.data(), used);
      used = 0;
    }
    if (!pairOpen && index + 1 < text.size() && IsHexPair(text[index], text[index + 1])) {
      chunk[used] = text[index];
      chunk[used + 1] = text[index + 1];
      chunk[used + 2] = u' ';
      used += 3;
      index += 2;
      continue;
    }
    if (IsDumpSeparator(text[index])) {
      ++index;
      continue;
    }
    if (!pairOpen) {
      pairOpen = true;
      first = index++;
      continue;
    }
    pairOpen = false;
    if (!IsHexPair(text[first], text[index])) {
      // Select through the bad pair as the text stands, so the user sees it
      // even when separators precede it.
      state_.txtData.SetSelStart(0);
      state_.txtData.SetSelLength(static_cast<int>(index) + 1);
      return std::nullopt;
    }
    chunk[used] = text[first];
    chunk[used + 1] = text[index];
    chunk[used + 2] = u' ';
    used += 3;
    ++index;
  }
  result.append(chunk.data(), used);
  if (pairOpen) {
    // The odd last character is taken as it is, untested, after the space.
    result.push_back(text[first]);
  } else if (!result.empty()) {
    result.pop_back();
  }
  return result;
}

void TFrmDigitalTools::btFormatClick() {
  std::optional<std::u16string> formatted = FormatHexText(state_.txtData.Text());
  if (formatted) {
    state_.txtData.SetText(std::move(*formatted));
  }
}

}  // namespace analysis
