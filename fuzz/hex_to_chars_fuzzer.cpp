// HexToChars: never fails, one character of U+0000 to U+00FF per piece, the
// pieces found afresh after every run of characters that are not hex digits.

#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/digital_util.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::u16string text = input.Text(fuzz::kDataAlphabet, 64);
  std::u16string chars;
  try {
    chars = convert::HexToChars(text);
  } catch (...) {
    fuzz::Fail("HexToChars never fails", fuzz::Escape(text));
  }
  fuzz::CheckEqual(support::ReferenceHexToChars(text), chars,
                   "HexToChars of " + fuzz::Escape(text));
  return 0;
}
