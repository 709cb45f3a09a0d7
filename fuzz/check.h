#pragma once

// Failure reporting for the fuzz targets: a broken invariant prints what broke
// and the input that broke it, then aborts, so that libFuzzer saves the input
// and the replayer test fails. Assertions would vanish in release builds.

#include <string>
#include <string_view>

namespace fuzz {

// Printable ASCII as is, every other code unit as \uXXXX, in double quotes.
std::string Escape(std::u16string_view text);

[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

inline void Check(bool ok, std::string_view what, std::string_view detail = {}) {
  if (!ok) {
    Fail(what, detail);
  }
}

// "what: expected <e>, got <a>" when the texts differ.
void CheckEqual(std::u16string_view expected, std::u16string_view actual, std::string_view what);

}  // namespace fuzz
