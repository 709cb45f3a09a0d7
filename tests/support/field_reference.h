#pragma once

// A field of a frame read the slow, obvious way, for the tests of 字段表:
// its bytes rearranged as ABCD, BADC, DCBA and CDAB define them, the integer
// written out digit by digit, BCD digit by digit, the bits named one by one,
// and value × k + b worked out on digit strings (for floats, in extended
// precision through the reference display text). It shares no code with the
// product.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace support {

struct ReferenceField {
  enum Kind { kInteger, kBcd, kFloat };
  Kind kind = kInteger;
  std::size_t at = 0;
  std::size_t length = 2;  // FLOAT 4, DOUBLE 8
  int order = 0;
  bool isSigned = false;
  std::string scale = "1";  // as typed: "0.1", "-2.5", "1000"
  std::string offset = "0";
  std::vector<std::u16string> bits;  // bit 0 first; "" unnamed
};

// The cell's text: the scaled value with the decimals of the scale or the
// offset (the more of the two), the names of the set bits ("、" between, a
// set bit without a name as 位N, none set as 无), or 不是 BCD 码. The frame
// must hold the field.
std::u16string ReferenceFieldText(std::span<const std::uint8_t> frame, const ReferenceField& field,
                                  char16_t separator);

}  // namespace support
