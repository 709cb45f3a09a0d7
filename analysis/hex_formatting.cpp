#include <array>
#include <string_view>

#include "analysis/frm_digital_tools.h"
#include "convert/integer_text.h"

namespace analysis {
namespace {

// Spaces and line breaks only separate; every other character is data.
bool IsSeparator(char16_t c) {
  return c == u' ' || c == u'\n' || c == u'\r';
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
std::optional<std::u16string> TFrmDigitalTools::FormatHexText(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size() + text.size() / 2 + 2);
  std::array<char16_t, 2> pair{};
  std::size_t filled = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (IsSeparator(text[index])) {
      continue;
    }
    pair[filled++] = text[index];
    if (filled < pair.size()) {
      continue;
    }
    filled = 0;
    if (FindNonHexChar(std::u16string_view(pair.data(), pair.size())) != -1) {
      // Select through the bad pair as the text stands, so the user sees it
      // even when separators precede it.
      state_.txtData.SetSelStart(0);
      state_.txtData.SetSelLength(static_cast<int>(index) + 1);
      return std::nullopt;
    }
    if (!result.empty()) {
      result.push_back(u' ');
    }
    result.append(pair.data(), pair.size());
  }
  if (filled == 1) {
    // The odd last character is taken as it is, untested.
    if (!result.empty()) {
      result.push_back(u' ');
    }
    result.push_back(pair[0]);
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
