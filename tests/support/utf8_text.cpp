/*
 * Encodes UTF-16 by hand, joining a surrogate pair into one code point and then choosing one to
 * four bytes by its size. D83D DE00 becomes 0x1F600 and is written F0 9F 98 80.
 */
#include "tests/support/utf8_text.h"

#include <cstdint>

namespace support {

std::string Utf8Of(std::u16string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::uint32_t c = text[at];
    // A high surrogate at the very end has no unit after it and is written as three bytes.
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++at] - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace support
