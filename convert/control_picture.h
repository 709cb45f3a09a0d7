#pragma once

namespace convert {

// The visible picture of a control character (U+2400 + code, U+2421 for
// DEL), which would otherwise show as nothing or break a row; other
// characters stay themselves.
constexpr char16_t ControlPicture(char16_t c) {
  if (c < 0x20) {
    return static_cast<char16_t>(0x2400 + c);
  }
  return c == 0x7F ? u'\u2421' : c;
}

}  // namespace convert
