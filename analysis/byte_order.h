#pragma once

#include <span>
#include <string>

namespace analysis {

// The byte-order rule of the radioRev items on a text of two-character groups:
// order 0 keeps the text; orders 1 to 3 rearrange texts of 4, 8 and 16
// characters by position, without looking at the characters, and keep texts of
// any other length (a kept text is returned as it came, without a copy). An
// order outside 0 to 3 keeps the text too.
std::u16string RearrangeByteGroups(std::u16string text, int order);

// The same rule for a value of `bytes` bytes: for each byte of the result,
// most significant first, the index of the byte it is taken from. Empty where
// the order keeps the bytes (order 0, and values other than 2, 4 or 8 bytes).
std::span<const int> ByteGroupOrder(int bytes, int order);

}  // namespace analysis
