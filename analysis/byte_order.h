#pragma once

#include <string>

namespace analysis {

// The byte-order rule of the radioRev items on a text of two-character groups:
// order 0 keeps the text; orders 1 to 3 rearrange texts of 4, 8 and 16
// characters by position, without looking at the characters, and keep texts of
// any other length (a kept text is returned as it came, without a copy). An
// order outside 0 to 3 keeps the text too.
std::u16string RearrangeByteGroups(std::u16string text, int order);

}  // namespace analysis
