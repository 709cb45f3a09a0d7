/*
 * Turns a failed check into a message on stderr and an abort; CheckEqual escapes both texts first,
 * so unprintable characters show as codes.
 */
#include "fuzz/check.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

std::string Escape(std::u16string_view text) {
  std::string out = "\"";
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'"') {
      out += static_cast<char>(c);
    } else {
      // Six characters and the terminating zero, as a code unit has at most four hex digits.
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out + "\"";
}

void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) {
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
  }
  // abort() need not flush streams, so the message goes out first.
  std::fflush(stderr);
  std::abort();
}

void CheckEqual(std::u16string_view expected, std::u16string_view actual, std::string_view what) {
  if (expected != actual) {
    Fail(what, "expected " + Escape(expected) + ", got " + Escape(actual));
  }
}

}  // namespace fuzz
