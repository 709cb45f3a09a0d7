#include <array>
#include <cstdint>
#include <string_view>

#include "analysis/frm_digital_tools.h"
#include "convert/integer_text.h"

namespace analysis {
namespace {

// What formatting sees in a code unit: a separator (space, LF, CR), a hex
// digit, or any other data.
enum class Kind : std::uint8_t { kData, kHexDigit, kSeparator };

constexpr std::array<Kind, 128> kAsciiKinds = [] {
  std::array<Kind, 128> kinds{};
  for (char16_t c = 0; c < kinds.size(); ++c) {
    kinds[c] = convert::IsHexDigit(c) ? Kind::kHexDigit : Kind::kData;
  }
  kinds[u' '] = kinds[u'\n'] = kinds[u'\r'] = Kind::kSeparator;
  return kinds;
}();

Kind KindOf(char16_t c) {
  return c < kAsciiKinds.size() ? kAsciiKinds[c] : Kind::kData;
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
// so a multi-megabyte text is neither compacted into a copy nor rescanned. The
// pairs go through a small buffer that is appended whole, so that per
// character the loop only reads, looks up and stores.
std::optional<std::u16string> TFrmDigitalTools::FormatHexText(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size() + text.size() / 2 + 2);
  std::array<char16_t, 3 * 1024> chunk;
  std::size_t used = 0;
  bool pairOpen = false;
  char16_t first = 0;
  bool firstIsHex = false;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char16_t c = text[index];
    const Kind kind = KindOf(c);
    if (kind == Kind::kSeparator) {
      continue;
    }
    if (!pairOpen) {
      pairOpen = true;
      first = c;
      firstIsHex = kind == Kind::kHexDigit;
      continue;
    }
    pairOpen = false;
    if (!firstIsHex || kind != Kind::kHexDigit) {
      // Select through the bad pair as the text stands, so the user sees it
      // even when separators precede it.
      state_.txtData.SetSelStart(0);
      state_.txtData.SetSelLength(static_cast<int>(index) + 1);
      return std::nullopt;
    }
    if (used + 3 > chunk.size()) {
      result.append(chunk.data(), used);
      used = 0;
    }
    if (used > 0 || !result.empty()) {
      chunk[used++] = u' ';
    }
    chunk[used++] = first;
    chunk[used++] = c;
  }
  result.append(chunk.data(), used);
  if (pairOpen) {
    // The odd last character is taken as it is, untested.
    if (!result.empty()) {
      result.push_back(u' ');
    }
    result.push_back(first);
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
