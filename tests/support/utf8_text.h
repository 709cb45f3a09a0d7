#pragma once

#include <string>
#include <string_view>

namespace support {

// UTF-16 as UTF-8, written out here rather than with the product's
// conversion, for expectations on the bytes the product writes; a high
// surrogate takes the unit after it as its pair.
std::string Utf8Of(std::u16string_view text);

}  // namespace support
