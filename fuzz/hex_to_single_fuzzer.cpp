// HexToSingle: every text of hex digits and spaces gives the single whose
// fields the digits spell (short texts read as the rules read them), always a
// value a single holds exactly; any other character fails with the integer
// message naming the last such character after "$".

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/digital_util.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/reference.h"

namespace {

// The longer tokens reach special patterns in few picks: "7F", "80", "00", "00" spell an infinity,
// and "3F8" starts the digits of 1.0. The last three tokens bring characters that must be refused.
constexpr std::u16string_view kHexTokens[] = {
    u"0", u"1", u"2", u"3", u"4", u"5",  u"6",  u"7",  u"8",  u"9",   u"A",    u"B",  u"C", u"D",
    u"E", u"F", u"a", u"f", u" ", u"7F", u"80", u"FF", u"00", u"3F8", u"\r\n", u"\t", u"x"};

// NaNs count as equal whatever their bits. Other values are compared by bits, because == would let
// 0 and -0 pass as the same.
bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) ||
         std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Drops spaces and folds case to get the form SingleToHex should write: "3f80 0000" becomes
// "3F800000".
void CheckEightDigits(const std::u16string& text, double value) {
  std::u16string digits;
  for (const char16_t c : text) {
    if (c != u' ') {
      digits += (c >= u'a' && c <= u'f') ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
  }
  // Shorter or longer texts have no eight digits to give back, and converting a NaN between double
  // and single may change its bits.
  if (digits.size() != 8 || std::isnan(value)) {
    return;
  }
  fuzz::CheckEqual(digits, convert::SingleToHex(static_cast<float>(value)),
                   "SingleToHex gives back the eight digits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::u16string text =
      input.Text(input.Bool() ? fuzz::Alphabet(kHexTokens) : fuzz::kDataAlphabet, 24);
  const std::string detail = "text " + fuzz::Escape(text);
  const std::optional<double> expected = support::ReferenceHexToSingle(text);
  double value = 0;
  try {
    value = convert::HexToSingle(text);
  } catch (const convert::ConversionError& error) {
    fuzz::Check(!expected, "HexToSingle fails only on a character that is not hex", detail);
    // The dereference relies on the check above: the reference refused the text, so there is such
    // a character to name.
    const std::u16string parsed = u"$" + std::u16string(1, *support::LastNonHexNonSpace(text));
    fuzz::CheckEqual(support::IntegerMessage(parsed), error.Message(), "HexToSingle's message");
    return 0;
  }
  fuzz::Check(expected.has_value(), "HexToSingle fails on a character that is not hex", detail);
  fuzz::Check(SameValue(*expected, value), "HexToSingle reads the fields", detail);
  // A value survives the trip through float only if a single holds it exactly. NaN is let through
  // first, as it doesn't equal itself.
  fuzz::Check(std::isnan(value) || static_cast<double>(static_cast<float>(value)) == value,
              "the value is a single", detail);
  fuzz::Check(SameValue(convert::StoreSingle(value), value), "storing it changes nothing", detail);
  // Comes after the check that the value is a single, so the narrowing in there loses nothing.
  CheckEightDigits(text, value);
  return 0;
}
