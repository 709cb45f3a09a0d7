#pragma once

#include <cstdint>

namespace frames::checksum {

// A CRC in the Rocksoft model. Every value has `width` bits (1 to 64); poly
// is written without its top bit, as the catalogue writes it. refin reflects
// each input byte, refout the register before xorout is applied.
struct CrcModel {
  int width = 16;
  std::uint64_t poly = 0;
  std::uint64_t init = 0;
  bool refin = false;
  bool refout = false;
  std::uint64_t xorout = 0;

  bool operator==(const CrcModel&) const = default;
};

// The low `width` bits set.
constexpr std::uint64_t WidthMask(int width) {
  return width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
}

// The low `width` bits of value in the opposite order.
constexpr std::uint64_t Reflect(std::uint64_t value, int width) {
  std::uint64_t reflected = 0;
  for (int bit = 0; bit < width; ++bit) {
    reflected = (reflected << 1) | ((value >> bit) & 1);
  }
  return reflected;
}

}  // namespace frames::checksum
