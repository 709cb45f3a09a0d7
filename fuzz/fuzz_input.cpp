/*
 * Decodes fuzzer bytes into bounded numbers and token texts, front to back. A text is built from
 * the same primitives as the numbers: a bounded count first, then one byte per token, with two
 * more for a raw code unit. Both functions advance the one read position, so the order in which a
 * fuzzer asks for its arguments decides which bytes each one gets. The alphabets' sizes take part
 * in the decoding, so adding or removing a token changes what an existing input means.
 */
#include "fuzz/fuzz_input.h"

#include <array>

namespace fuzz {

// Joins bytes with the first as the highest and takes the remainder. An n of 1 reads nothing, 2 to
// 256 reads one byte and 257 to 65536 reads two; for n = 10 the byte 255 gives 5.
std::size_t FuzzInput::Below(std::size_t n) {
  if (n == 0) {
    return 0;
  }
  std::size_t value = 0;
  // For a very large n the shift pushes range's only set bit out and leaves 0; without the test
  // for 0 the loop would not end.
  for (std::size_t range = 1; range < n && range != 0; range <<= 8) {
    value = (value << 8) | Byte();
  }
  return value % n;
}

// maxTokens bounds the tokens, not the code units, as a token may hold several. The text ends
// early once the input is used up, so missing bytes don't add a tail of first tokens.
std::u16string FuzzInput::Text(Alphabet alphabet, std::size_t maxTokens) {
  std::u16string text;
  const std::size_t count = Below(maxTokens + 1);
  for (std::size_t i = 0; i < count && !Exhausted(); ++i) {
    // The extra remainder stands for a raw code unit: with 52 tokens, the bytes 52, 105, 158 and
    // 211 select it. An alphabet of 256 tokens or more would leave it out of a byte's reach.
    const std::size_t pick = Byte() % (alphabet.size() + 1);
    if (pick < alphabet.size()) {
      text += alphabet[pick];
    } else {
      // The two reads are separate statements because the operands of | have no fixed order of
      // evaluation; the bytes D8 00 must give U+D800.
      const auto high = static_cast<char16_t>(Byte() << 8);
      text += static_cast<char16_t>(high | Byte());
    }
  }
  return text;
}

namespace {

// Digits appear twice (upper-case letters once more) so that most pairs are hex.
constexpr std::array<std::u16string_view, 52> kData = {u"0",
                                                       u"1",
                                                       u"2",
                                                       u"3",
                                                       u"4",
                                                       u"5",
                                                       u"6",
                                                       u"7",
                                                       u"8",
                                                       u"9",
                                                       u"A",
                                                       u"B",
                                                       u"C",
                                                       u"D",
                                                       u"E",
                                                       u"F",
                                                       u"a",
                                                       u"b",
                                                       u"c",
                                                       u"d",
                                                       u"e",
                                                       u"f",
                                                       u"0",
                                                       u"1",
                                                       u"7",
                                                       u"8",
                                                       u"9",
                                                       u"A",
                                                       u"F",
                                                       u"f",
                                                       u"00",
                                                       u"FF",
                                                       u"3F80",
                                                       u"7F",
                                                       u" ",
                                                       u" ",
                                                       u"  ",
                                                       u"\r\n",
                                                       u"\r",
                                                       u"\n",
                                                       u"\t",
                                                       u"\u00A0",
                                                       std::u16string_view(u"\0", 1),
                                                       u"\xD800",
                                                       u"\xDC00",
                                                       u"\U0001F600",
                                                       u"G",
                                                       u"x",
                                                       u"0x",
                                                       u"-",
                                                       u"$",
                                                       u"\u4FDD"};

// Repeated digits are drawn more often. The U+0000 token needs its explicit length, since a view
// made from the bare literal would stop at the terminator and be empty.
constexpr std::array<std::u16string_view, 32> kNumber = {
    u"0", u"1", u"2",   u"3",    u"4",           u"5",  u"6",      u"7",
    u"8", u"9", u"0",   u"1",    u"9",           u"-",  u"+",      u" ",
    u".", u",", u"e",   u"E",    u"$",           u"x",  u"X",      u"0x",
    u"F", u"a", u"E38", u"E-45", u"99999999999", u"\t", u"\u00A0", std::u16string_view(u"\0", 1)};

}  // namespace

// The spans only point at the arrays above, which live as long as the program. The header's extern
// declarations give these constants external linkage, which a const at namespace scope lacks by
// default.
const Alphabet kDataAlphabet{kData};
const Alphabet kNumberAlphabet{kNumber};

}  // namespace fuzz
