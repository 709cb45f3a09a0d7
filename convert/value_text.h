#pragma once

// The value text of 查找数值: one number, or a range of numbers, as the user
// types what a device shows (23.5, -12, 0x1F40, $1F40, 1.5E-3, inf, nan,
// 从 20 到 30). The number is kept exactly, with the decimal places it was
// typed with, since a reading matches when it rounds to the typed value.

#include <optional>
#include <string>
#include <string_view>

namespace convert {

// (-1)^negative * digits * 10^exponent, exactly. `digits` holds ASCII digits
// without leading or trailing zeros and is empty for zero; a typed "-0" keeps
// its sign, which changes nothing about its value.
struct ExactDecimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;

  bool IsZero() const { return digits.empty(); }
  bool operator==(const ExactDecimal&) const = default;
};

// digits * 10^exponent with its zeros taken off both ends of `digits`.
ExactDecimal Normalized(bool negative, std::string digits, int exponent);

// -1, 0 or 1 as a is below, equal to or above b (zeros of either sign are equal).
int CompareDecimals(const ExactDecimal& a, const ExactDecimal& b);

enum class ValueForm { kNumber, kInfinity, kNaN };

struct TypedValue {
  ValueForm form = ValueForm::kNumber;
  // The number; for an infinity only its sign counts.
  ExactDecimal number;
  // The decimal places the text gives: the digits after the separator minus
  // the exponent (23.5 gives 1, 1.5E-3 gives 4, 15E2 gives -2); 0 for hex.
  int decimals = 0;
  // Typed as 0x... or $...: a bit pattern more than a measurement.
  bool hex = false;
  // The characters that typed it, for messages.
  std::u16string text;

  bool operator==(const TypedValue&) const = default;
};

// A value, or a range from `value` to `rangeEnd`, both ends included.
struct ValueText {
  TypedValue value;
  std::optional<TypedValue> rangeEnd;

  bool operator==(const ValueText&) const = default;
};

// Hex values (0x or $ before the digits) hold at most this many significant
// digits: a pattern of up to 64 bits.
inline constexpr int kMaxHexDigits = 16;
// Exponents beyond this change nothing a search can find; they are held here.
inline constexpr int kExponentLimit = 100000;

// Spaces around the text and around 到 are allowed. A number is an optional
// sign, then "inf" or "nan" (any case), "0x"/"0X"/"$" and hex digits, or
// decimal digits with at most one separator ("." or `separator`) and an
// optional exponent (E or e, a sign, digits). A range is an optional 从, a
// number, 到 and a number, the first not above the second, neither nan.
// Throws ConversionError with the message to show: the reason, and for a
// character that does not belong its 1-based position and the character.
ValueText ParseValueText(std::u16string_view text, char16_t separator);

// A character as a message names it: control characters as their visible
// marks, a space as 空格, a surrogate pair whole.
std::u16string CharacterName(std::u16string_view text, std::size_t index);

}  // namespace convert
