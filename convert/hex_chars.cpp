#include <string>
#include <string_view>

#include "convert/digital_util.h"

namespace convert {

std::u16string HexToChars(std::u16string_view text) {
  std::u16string result;
  // At most one character per two units: no regrowth over a long text.
  result.reserve(text.size() / 2 + 1);
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!IsHexDigit(text[pos])) {
      ++pos;
      continue;
    }
    const bool pair = pos + 1 < text.size() && IsHexDigit(text[pos + 1]);
    int value = HexDigitValue(text[pos]);
    if (pair) {
      value = value * 16 + HexDigitValue(text[pos + 1]);
    }
    result += static_cast<char16_t>(value);
    // A lone digit takes the non-hex character after it along.
    pos += 2;
  }
  return result;
}

}  // namespace convert
