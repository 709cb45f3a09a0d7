// The float text parse followed by the store into a single: a text is read
// exactly when its syntax is right and its value fits; the read value lies
// within the parse's tolerance of glibc's correctly rounded one; the store
// gives the single nearest to the value, ties to even, as exact comparisons
// decide it, or raises the overflow error; the display text of every stored
// single reads back to that single.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "convert/digital_util.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/float_syntax.h"
#include "tests/support/nearest_single.h"
#include "tests/support/reference.h"

namespace {

// Separators a regional setting may name; none of them clashes with the
// syntax of a number.
constexpr char16_t kSeparators[] = {u'.', u',', u'\u066B', u'\u00B7'};

std::optional<long double> Parse(const std::u16string& text, char16_t separator) {
  try {
    return convert::ParseFloat(text, separator);
  } catch (const convert::ConversionError& error) {
    fuzz::CheckEqual(support::FloatMessage(text), error.Message(), "ParseFloat's message");
    return std::nullopt;
  }
}

std::optional<float> Store(long double value) {
  try {
    return convert::StoreSingle(value);
  } catch (const convert::ConversionError& error) {
    fuzz::CheckEqual(support::kOverflowMessage, error.Message(), "StoreSingle's message");
    return std::nullopt;
  }
}

void CheckValue(const std::u16string& text, const support::FloatSyntax& syntax,
                std::optional<long double> value) {
  const long double glibc = std::strtold(syntax.ascii.c_str(), nullptr);
  const std::string detail = "text " + fuzz::Escape(text) + " read as " + syntax.ascii;
  if (std::isinf(glibc)) {
    fuzz::Check(!value, "a value beyond the extended range fails", detail);
    return;
  }
  if (std::fabs(glibc) > 1e4900L) {
    return;  // close to the top of the range: a rounding may go either way
  }
  fuzz::Check(value.has_value(), "a value within the extended range is read", detail);
  if (std::abs(syntax.powerOfTen) <= 4900 && std::fabs(glibc) >= LDBL_MIN) {
    const long double error = std::fabs((*value - glibc) / glibc);
    fuzz::Check(error <= support::kParseTolerance, "the value is close to strtold's", detail);
  }
  fuzz::Check(std::signbit(*value) == std::signbit(glibc), "the sign is kept, zeros included",
              detail);
}

std::string Describe(long double value, std::optional<float> stored) {
  char text[96];
  if (stored) {
    std::snprintf(text, sizeof text, "value %La stored as %a", value, static_cast<double>(*stored));
  } else {
    std::snprintf(text, sizeof text, "value %La overflowed", value);
  }
  return text;
}

void CheckStore(long double value, char16_t separator) {
  const std::optional<float> stored = Store(value);
  const std::string detail = Describe(value, stored);
  if (std::fabs(value) >= support::SingleOverflowThreshold()) {
    fuzz::Check(!stored, "a value rounding beyond the largest single overflows", detail);
    return;
  }
  fuzz::Check(stored && support::IsNearestSingle(value, *stored),
              "the store gives the nearest single, ties to even", detail);
  const std::u16string display = convert::FloatToDisplayText(*stored, separator);
  const std::optional<long double> again = Parse(display, separator);
  fuzz::Check(again.has_value(), "the display text reads back", fuzz::Escape(display));
  const std::optional<float> storedAgain = Store(*again);
  fuzz::Check(storedAgain && (*storedAgain == *stored), "the display text reads back the single",
              fuzz::Escape(display));
}

// The display text of any extended value, not only of singles, is that value
// to 15 significant digits: it reads back within half a unit of the 15th digit
// (and a little more for the rounding to 18 digits first). The ends of the
// range are left out, where the text may round past the largest value or the
// value has fewer digits than 15.
void CheckDisplay(long double value, char16_t separator) {
  const std::u16string display = convert::FloatToDisplayText(value, separator);
  const long double magnitude = std::fabs(value);
  if (!std::isfinite(value) || magnitude < 1e-4900L || magnitude > 1e4900L) {
    return;
  }
  const std::optional<long double> again = Parse(display, separator);
  fuzz::Check(again.has_value(), "the display text of an extended value reads back",
              fuzz::Escape(display));
  fuzz::Check(std::fabs((*again - value) / value) <= 5.1e-15L,
              "the display text keeps 15 significant digits", fuzz::Escape(display));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const char16_t separator = kSeparators[input.Below(std::size(kSeparators))];
  const std::u16string text = input.Text(fuzz::kNumberAlphabet, 48);
  const std::optional<long double> value = Parse(text, separator);
  const std::optional<support::FloatSyntax> syntax = support::ReadFloatSyntax(text, separator);
  if (!syntax) {
    fuzz::Check(!value, "a text outside the syntax fails", fuzz::Escape(text));
    return 0;
  }
  CheckValue(text, *syntax, value);
  if (value) {
    CheckDisplay(*value, separator);
    CheckStore(*value, separator);
  }
  return 0;
}
