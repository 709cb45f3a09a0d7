// HexToBin: four bit characters per hex digit in the text's order, or the
// integer message naming the last character that is not a hex digit.

#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/digital_util.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/reference.h"

namespace {

// Scans from the end with i one past the character, so the unsigned index doesn't wrap. An empty
// result means that none was found, and a found U+0000 still gives a text of length 1.
std::u16string LastNonHex(std::u16string_view text) {
  for (std::size_t i = text.size(); i > 0; --i) {
    if (!support::IsHex(text[i - 1])) {
      return std::u16string(1, text[i - 1]);
    }
  }
  return {};
}

// Takes the highest bit of a digit first, so "A" gives "1010". It is used only after the text was
// found to hold nothing but hex digits.
std::u16string Bits(std::u16string_view text) {
  std::u16string bits;
  for (const char16_t c : text) {
    for (int b = 3; b >= 0; --b) {
      bits += ((support::HexValue(c) >> b) & 1) != 0 ? u'1' : u'0';
    }
  }
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::u16string text = input.Text(fuzz::kDataAlphabet, 32);
  const std::u16string bad = LastNonHex(text);
  try {
    const std::u16string bits = convert::HexToBin(text);
    fuzz::Check(bad.empty(), "HexToBin fails on a character that is not hex", fuzz::Escape(text));
    fuzz::CheckEqual(Bits(text), bits, "HexToBin's bits");
  } catch (const convert::ConversionError& error) {
    fuzz::Check(!bad.empty(), "HexToBin fails only on a character that is not hex",
                fuzz::Escape(text));
    // Only one code unit follows the "$": "1G2x" is reported as "$x", and a surrogate pair at the
    // end by its low half.
    fuzz::CheckEqual(support::IntegerMessage(u"$" + bad), error.Message(), "HexToBin's message");
  }
  return 0;
}
