// The integer text parse, HexToInt and the two integer texts: every text is
// either read as the rules read it or rejected with the message naming it
// whole; the two forms of the parse agree; the texts that the converter writes
// read back to their value.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "convert/digital_util.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/reference.h"

namespace {

// Parses with the raising form; the message when it raises.
struct Parsed {
  // Empty when the call raised; the message is then the error's, and otherwise it stays empty.
  std::optional<std::int32_t> value;
  std::u16string message;
};

// Turns a raising call into a result that can be compared. Only ConversionError is caught, so an
// exception of another type still ends the run.
template <typename Parse>
Parsed Raising(Parse parse) {
  try {
    return {parse(), {}};
  } catch (const convert::ConversionError& error) {
    return {std::nullopt, error.Message()};
  }
}

// Comparing the optionals settles acceptance and value at once: both must be empty, or both must
// hold the same number.
void CheckParse(const std::u16string& text) {
  const auto expected = support::ReferenceParseInteger(text);
  const Parsed parsed = Raising([&] { return convert::ParseInteger(text); });
  const std::string detail = "text " + fuzz::Escape(text);
  fuzz::Check(parsed.value == expected, "ParseInteger reads the text by the rules", detail);
  if (!expected) {
    fuzz::CheckEqual(support::IntegerMessage(text), parsed.message, "ParseInteger's message");
  }
  fuzz::Check(convert::TryParseInteger(text) == expected, "TryParseInteger agrees", detail);
}

// The "$" belongs to the text the message names, so a refused "12G" must be reported as "$12G",
// whole.
void CheckHexToInt(const std::u16string& text) {
  const std::u16string parsedText = u"$" + text;
  const auto expected = support::ReferenceParseInteger(parsedText);
  const Parsed parsed = Raising([&] { return convert::HexToInt(text); });
  fuzz::Check(parsed.value == expected, "HexToInt reads \"$\" + text", fuzz::Escape(text));
  if (!expected) {
    fuzz::CheckEqual(support::IntegerMessage(parsedText), parsed.message, "HexToInt's message");
  }
}

void CheckTextsReadBack(std::int32_t value, int minDigits) {
  const std::u16string decimal = convert::IntegerToDecimalText(value);
  fuzz::CheckEqual(support::DecimalText(value), decimal, "IntegerToDecimalText");
  const std::u16string hex = convert::IntegerToHexText(value, minDigits);
  // Negative values pass through their 32-bit pattern: -1 is written as "FFFFFFFF" and "$FFFFFFFF"
  // must read as -1.
  fuzz::Check(support::ReferenceParseInteger(u"$" + hex) == value, "hex text reads back",
              fuzz::Escape(hex));
  // Counts the hex digits, at least one for 0: 258 is 0x102 and needs 3. The shift is done
  // unsigned because a negative number shifted as signed would stay negative and the loop would
  // not end.
  std::size_t needed = 1;
  for (auto rest = static_cast<std::uint32_t>(value) >> 4; rest != 0; rest >>= 4) {
    ++needed;
  }
  // With 258, a minDigits of 5 asks for 5 characters and a minDigits of 2 still for 3.
  const std::size_t expectedLength = std::max<std::size_t>(needed, minDigits < 0 ? 0 : minDigits);
  fuzz::Check(hex.size() == expectedLength, "hex text is padded and never cut", fuzz::Escape(hex));
  for (const char16_t c : hex) {
    fuzz::Check(support::IsHex(c) && !(c >= u'a' && c <= u'f'), "hex text is upper case",
                fuzz::Escape(hex));
  }
}

}  // namespace

// The text is read first, so one that uses up the input leaves value 0 and minDigits 0, for which
// the hex text must be "0".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::u16string text =
      input.Text(input.Bool() ? fuzz::kNumberAlphabet : fuzz::kDataAlphabet, 40);
  CheckParse(text);
  CheckHexToInt(text);
  std::uint32_t pattern = 0;
  for (int i = 0; i < 4; ++i) {
    pattern = (pattern << 8) | input.Byte();
  }
  // Below(10) goes up to 9, one more than the digits of any 32-bit value, so padding is tried on
  // full-length numbers too.
  CheckTextsReadBack(static_cast<std::int32_t>(pattern), static_cast<int>(input.Below(10)));
  return 0;
}
