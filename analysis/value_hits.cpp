// How the hits of 查找数值 read, and what choosing one stands for.

#include <array>
#include <bit>
#include <charconv>
#include <string>

#include "analysis/byte_order.h"
#include "analysis/value_search.h"
#include "analysis/window_state.h"

namespace analysis {
namespace {

// The index is the order's number and also its bit in an OrderMask, so the sequence must not
// change.
constexpr std::array<std::u16string_view, 4> kOrderNames = {u"ABCD", u"BADC", u"DCBA", u"CDAB"};
constexpr std::u16string_view kHexDigits = u"0123456789ABCDEF";

// Every width other than 1, 2 and 4 is named as eight bytes.
std::u16string IntegerTypeName(int width) {
  switch (width) {
    case 1:
      return u"BYTE";
    case 2:
      return u"WORD";
    case 4:
      return u"DWORD";
    default:
      return u"QWORD";
  }
}

// The hex digits of the hit's bytes in its first order.
std::u16string OrderedDigits(const ValueHit& hit) {
  // The lowest bit set in the mask chooses the order: orders 0b0100 gives order 2. The mask must
  // have a bit set, as counting the trailing zeros of 0 yields no order number.
  std::u16string digits;
  for (int rank = 0; rank < hit.interpretation.width; ++rank) {
    // The shift brings the wanted byte to the bottom but leaves higher bytes above it, which the
    // masks below drop. For 0x1234 in two bytes, rank 0 gives "12" and rank 1 gives "34".
    const auto byte =
        static_cast<unsigned>(hit.bytes >> (8 * (hit.interpretation.width - 1 - rank)));
    digits += kHexDigits[byte >> 4 & 0xF];
    digits += kHexDigits[byte & 0xF];
  }
  return RearrangeByteGroups(std::move(digits), std::countr_zero(hit.orders));
}

// Expects upper-case digits from kHexDigits, at most 16 of them; the first becomes the most
// significant. A character outside that set would make find return npos and fill the word with
// ones.
std::uint64_t WordOf(std::u16string_view digits) {
  std::uint64_t word = 0;
  for (const char16_t digit : digits) {
    word = word << 4 | static_cast<std::uint64_t>(kHexDigits.find(digit));
  }
  return word;
}

// Callers pass isSigned only for kSigned, so a hit that reads the same either way uses the
// unsigned row.
ReadingRow IntegerRow(int width, bool isSigned) {
  switch (width) {
    case 1:
      return isSigned ? ReadingRow::kByteSigned : ReadingRow::kByteUnsigned;
    case 2:
      return isSigned ? ReadingRow::kWordSigned : ReadingRow::kWordUnsigned;
    case 4:
      return isSigned ? ReadingRow::kDwordSigned : ReadingRow::kDwordUnsigned;
    default:
      return isSigned ? ReadingRow::kQwordSigned : ReadingRow::kQwordUnsigned;
  }
}

// The integer with `scale` decimals: 235 and 1 give 23.5, -5 and 2 give -0.05.
std::u16string ScaledText(std::uint64_t word, const Interpretation& interpretation,
                          char16_t separator) {
  const int bits = interpretation.width * 8;
  bool negative = false;
  std::uint64_t magnitude = word;
  // A set top bit means a negative two's complement value, and its magnitude is the distance to
  // 2^bits: 0xFFFB in 16 bits gives 65536 - 65531 = 5. The shift needs a width below 8; the search
  // builds scaled ranges for 2 and 4 bytes.
  if (interpretation.sign == ValueSign::kSigned && (word >> (bits - 1)) != 0) {
    negative = true;
    magnitude = (std::uint64_t{1} << bits) - word;
  }
  // The largest 64-bit number has 20 digits, so the conversion cannot run out of room.
  std::array<char, 24> buffer{};
  char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude).ptr;
  std::u16string digits(buffer.data(), end);
  const std::size_t scale = interpretation.scale;
  // Zeros are added until one digit stands before the separator: "5" with scale 2 becomes "005",
  // then "0.05".
  if (digits.size() <= scale) {
    digits.insert(0, scale + 1 - digits.size(), u'0');
  }
  digits.insert(digits.size() - scale, 1, separator);
  return negative ? u"-" + digits : digits;
}

}  // namespace

// A sign is named only where it matters; kEither adds nothing, because both readings give the same
// number.
std::u16string InterpretationName(const Interpretation& interpretation) {
  switch (interpretation.family) {
    case ValueFamily::kFloat:
      return interpretation.width == 4 ? u"FLOAT" : u"DOUBLE";
    case ValueFamily::kBcd:
      return u"BCD";
    case ValueFamily::kInteger:
    case ValueFamily::kScaled:
      break;
  }
  std::u16string name = IntegerTypeName(interpretation.width);
  if (interpretation.sign == ValueSign::kUnsigned) {
    name += u" 无符号";
  } else if (interpretation.sign == ValueSign::kSigned) {
    name += u" 有符号";
  }
  if (interpretation.family == ValueFamily::kScaled) {
    name += u" ×0.";
    // A scale of 2 appends one zero and then the 1, giving ×0.01. The scale must be at least 1, or
    // the count would wrap to a huge size.
    name.append(static_cast<std::size_t>(interpretation.scale - 1), u'0');
    name += u'1';
  }
  return name;
}

// Bit n of the mask stands for entry n, so 0b0101 gives "ABCD、DCBA"; an empty mask gives an empty
// text.
std::u16string OrderNames(OrderMask orders) {
  std::u16string names;
  for (std::size_t order = 0; order < kOrderNames.size(); ++order) {
    if ((orders >> order & 1) != 0) {
      names += names.empty() ? u"" : u"、";
      names += kOrderNames[order];
    }
  }
  return names;
}

// Selects by the same bits as OrderNames, but puts each item on a line of its own.
std::u16string OrderItems(OrderMask orders) {
  std::u16string items;
  for (std::size_t order = 0; order < kByteOrderItems.size(); ++order) {
    if ((orders >> order & 1) != 0) {
      items += items.empty() ? u"" : u"\n";
      items += kByteOrderItems[order];
    }
  }
  return items;
}

// Shows the bytes in their stored sequence, without the rearrangement that OrderedDigits applies
// for a reading.
std::u16string HitHex(const ValueHit& hit) {
  std::u16string hex;
  for (int rank = 0; rank < hit.interpretation.width; ++rank) {
    const auto byte =
        static_cast<unsigned>(hit.bytes >> (8 * (hit.interpretation.width - 1 - rank)));
    hex += rank == 0 ? u"" : u" ";
    hex += kHexDigits[byte >> 4 & 0xF];
    hex += kHexDigits[byte & 0xF];
  }
  return hex;
}

std::u16string HitReading(const ValueHit& hit, char16_t decimalSeparator) {
  const Interpretation& interpretation = hit.interpretation;
  const std::u16string digits = OrderedDigits(hit);
  switch (interpretation.family) {
    case ValueFamily::kInteger:
      return ReadingText(
          IntegerRow(interpretation.width, interpretation.sign == ValueSign::kSigned), digits,
          decimalSeparator);
    case ValueFamily::kFloat:
      return ReadingText(interpretation.width == 4 ? ReadingRow::kFloat : ReadingRow::kDouble,
                         digits, decimalSeparator);
    case ValueFamily::kScaled:
      return ScaledText(WordOf(digits), interpretation, decimalSeparator);
    case ValueFamily::kBcd:
      break;
  }
  // Packed BCD holds one decimal digit in each hex digit, so the digits already are the number
  // once leading zeros go: "0050" reads "50", and all zeros read "0".
  const std::size_t first = digits.find_first_not_of(u'0');
  return first == std::u16string::npos ? u"0" : digits.substr(first);
}

std::optional<ReadingChoice> ChoiceForHit(const ValueHit& hit, int radioRev) {
  const Interpretation& interpretation = hit.interpretation;
  // Eight-byte values, scaled integers and BCD give no choice.
  const bool readable =
      (interpretation.family == ValueFamily::kInteger && interpretation.width <= 4) ||
      (interpretation.family == ValueFamily::kFloat && interpretation.width == 4);
  if (!readable || hit.orders == 0) {
    return std::nullopt;
  }
  // The current order is kept if the hit also reads in it, so choosing a hit changes no more than
  // it must. With orders 0b0101, radioRev 2 stays 2, while radioRev 1 falls to order 0. The range
  // check comes first because it guards the shift.
  const bool keepsOrder = radioRev >= 0 && radioRev < 4 && (hit.orders >> radioRev & 1) != 0;
  const int order = interpretation.width == 1 ? 0
                    : keepsOrder              ? radioRev
                                              : std::countr_zero(hit.orders);
  const ReadingRow row =
      interpretation.family == ValueFamily::kFloat
          ? ReadingRow::kFloat
          : IntegerRow(interpretation.width, interpretation.sign == ValueSign::kSigned);
  std::optional<ReadingChoice> choice = ChoiceForCell({row, order});
  // A reading that is the same signed and unsigned keeps the window's box.
  if (choice && interpretation.family == ValueFamily::kInteger &&
      interpretation.sign == ValueSign::kEither) {
    // An empty chkIsSign carries no sign setting, in place of the unsigned one that the row chosen
    // above would imply.
    choice->chkIsSign = std::nullopt;
  }
  return choice;
}

}  // namespace analysis
