#pragma once

// How the checksum tests print values: in hex, the high word only when set.

#include <cstdio>
#include <ostream>

#include "frames/checksum/wide_value.h"

namespace frames::checksum {

inline void PrintTo(const WideValue& value, std::ostream* out) {
  char text[48];
  if (value.high != 0) {
    std::snprintf(text, sizeof text, "0x%llx%016llx", static_cast<unsigned long long>(value.high),
                  static_cast<unsigned long long>(value.low));
  } else {
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value.low));
  }
  *out << text;
}

}  // namespace frames::checksum
