#pragma once

#include <compare>
#include <cstdint>

namespace frames::checksum {

// A value of up to 128 bits, for the few CRCs wider than 64 (CRC-82/DARC) and
// for the table of every algorithm, whose values are of any width.
struct WideValue {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  constexpr WideValue() = default;
  // Implicit: a narrow value is a wide one with no high bits.
  constexpr WideValue(std::uint64_t value) : low(value) {}
  constexpr WideValue(std::uint64_t highBits, std::uint64_t lowBits)
      : high(highBits), low(lowBits) {}

  friend constexpr WideValue operator^(WideValue a, WideValue b) {
    return {a.high ^ b.high, a.low ^ b.low};
  }
  friend constexpr WideValue operator&(WideValue a, WideValue b) {
    return {a.high & b.high, a.low & b.low};
  }
  friend constexpr WideValue operator|(WideValue a, WideValue b) {
    return {a.high | b.high, a.low | b.low};
  }
  // Shifts by 0 to 127 bits.
  friend constexpr WideValue operator<<(WideValue a, int shift) {
    if (shift == 0) {
      return a;
    }
    if (shift >= 64) {
      return {a.low << (shift - 64), 0};
    }
    return {a.high << shift | a.low >> (64 - shift), a.low << shift};
  }
  friend constexpr WideValue operator>>(WideValue a, int shift) {
    if (shift == 0) {
      return a;
    }
    if (shift >= 64) {
      return {0, a.high >> (shift - 64)};
    }
    return {a.high >> shift, a.low >> shift | a.high << (64 - shift)};
  }
  constexpr bool Bit(int index) const {
    // The word first, then one shift: g++ 12 -O1 and above miscompiled a
    // choice between two shifts inside the bitwise CRC's loop.
    const std::uint64_t word = index >= 64 ? high : low;
    return ((word >> (index & 63)) & 1) != 0;
  }
  constexpr bool IsZero() const { return high == 0 && low == 0; }

  friend constexpr auto operator<=>(const WideValue&, const WideValue&) = default;
};

// The low `width` bits set, 0 to 128.
constexpr WideValue WideMask(int width) {
  if (width >= 128) {
    return {~std::uint64_t{0}, ~std::uint64_t{0}};
  }
  if (width >= 64) {
    return {width == 64 ? 0 : (std::uint64_t{1} << (width - 64)) - 1, ~std::uint64_t{0}};
  }
  return {0, width == 0 ? 0 : (std::uint64_t{1} << width) - 1};
}

// The low `width` bits of value in the opposite order.
constexpr WideValue ReflectWide(WideValue value, int width) {
  WideValue reflected;
  for (int bit = 0; bit < width; ++bit) {
    reflected = reflected << 1 | WideValue(value.Bit(bit) ? 1 : 0);
  }
  return reflected;
}

// How many whole bytes a value of `width` bits takes in a frame.
constexpr int ValueBytes(int width) {
  return (width + 7) / 8;
}

// Byte `index` of the value, 0 the least significant.
constexpr std::uint8_t ByteOf(WideValue value, int index) {
  return static_cast<std::uint8_t>((value >> (8 * index)).low);
}

}  // namespace frames::checksum
