#pragma once

// Small helpers shared by the conversion tests: exact error capture and
// comparison of floating values by their bits.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "convert/conversion_error.h"

namespace convert_test {

// The message of the ConversionError that `action` throws, or nothing.
template <typename Action>
std::optional<std::u16string> ErrorOf(Action action) {
  try {
    action();
  } catch (const convert::ConversionError& error) {
    return error.Message();
  }
  return std::nullopt;
}

inline std::string Hex(std::uint64_t bits, int digits) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(bits));
  return buffer;
}

inline std::string Describe(float value) {
  return Hex(std::bit_cast<std::uint32_t>(value), 8) + " (" + std::to_string(value) + ")";
}

inline std::string Describe(double value) {
  return Hex(std::bit_cast<std::uint64_t>(value), 16) + " (" + std::to_string(value) + ")";
}

// Equal bits; any NaN matches any NaN of the same sign.
inline testing::AssertionResult SameBits(double expected, double actual) {
  const bool same =
      std::isnan(expected)
          ? std::isnan(actual) && std::signbit(expected) == std::signbit(actual)
          : std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual);
  if (same) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "expected " << Describe(expected) << ", got " << Describe(actual);
}

inline testing::AssertionResult SameBits(float expected, float actual) {
  if (std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(actual)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "expected " << Describe(expected) << ", got " << Describe(actual);
}

// The 80 bits of a long double (sign, exponent, 64-bit significand) and its value.
inline std::string Describe(long double value) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value, sizeof value);
  std::string text;
  for (int i = 9; i >= 0; --i) {
    text += Hex(bytes[i], 2);
  }
  char decimal[48];
  std::snprintf(decimal, sizeof decimal, " (%.21Lg)", value);
  return text + decimal;
}

inline testing::AssertionResult SameBits(long double expected, long double actual) {
  if (Describe(expected) == Describe(actual)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "expected " << Describe(expected) << ", got " << Describe(actual);
}

inline float SingleFromBits(std::uint32_t bits) {
  return std::bit_cast<float>(bits);
}

}  // namespace convert_test
