// How the hits of 查找数值 read, and what choosing one stands for.

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "analysis/byte_order.h"
#include "analysis/value_search/value_search.h"
#include "analysis/window_state.h"
#include "convert/byte_text.h"

namespace analysis {
namespace {

// The default case serves the eight-byte width, and would also take a width that no other case
// lists.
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

// The hit's bytes, most significant first, as they stand in the data.
struct HitBytes {
  // Only the first `width` entries are filled; the rest stay zero and are left out of View.
  std::array<std::uint8_t, 8> bytes{};
  int width = 0;

  // Passes on the address of this object's own array, so the object must outlive the use of the
  // view. The callers here use it within the expression that creates the temporary.
  convert::ByteView View() const { return {bytes.data(), static_cast<std::size_t>(width)}; }
};

HitBytes BytesOf(const ValueHit& hit) {
  HitBytes result;
  result.width = hit.interpretation.width;
  for (int rank = 0; rank < result.width; ++rank) {
    // Rank 0 takes the highest byte of the width, and the cast drops everything above the wanted
    // one: 0x1234 in two bytes is stored as 0x12, 0x34.
    result.bytes[static_cast<std::size_t>(rank)] =
        static_cast<std::uint8_t>(hit.bytes >> (8 * (result.width - 1 - rank)));
  }
  return result;
}

// The hex digits of the hit's bytes in its first order.
std::u16string OrderedDigits(const ValueHit& hit) {
  // A hit can read the same in several orders; the lowest bit set in the mask stands for them all,
  // as with 0b1010, which gives order 1. At least one bit must be set for the count to be an
  // order.
  return RearrangeByteGroups(convert::CompactHexText(BytesOf(hit).View()),
                             std::countr_zero(hit.orders));
}

// The row of 全部读数 that reads the integer interpretation.
ReadingRow IntegerRow(const Interpretation& interpretation) {
  // kEither counts as unsigned here, which is harmless to the number since both signs read it
  // alike.
  const bool isSigned = interpretation.sign == ValueSign::kSigned;
  switch (interpretation.width) {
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

// The integer's text with `scale` decimals: 235 and 1 give 23.5, -5 and 2
// give -0.05.
std::u16string ScaledText(std::u16string integer, std::size_t scale, char16_t separator) {
  // The minus is set aside so that padding and placing the separator count digits only; otherwise
  // "-5" would count as two digits.
  const bool negative = integer.starts_with(u'-');
  if (negative) {
    integer.erase(0, 1);
  }
  // Padding leaves a digit in front of the separator: "5" with scale 2 grows to "005" and ends as
  // "0.05", while "235" with scale 1 needs none.
  if (integer.size() <= scale) {
    integer.insert(0, scale + 1 - integer.size(), u'0');
  }
  integer.insert(integer.size() - scale, 1, separator);
  return negative ? u"-" + integer : integer;
}

// The texts of the orders in the mask, joined by the separator.
std::u16string JoinedOrders(const std::array<std::u16string_view, 4>& texts, OrderMask orders,
                            std::u16string_view separator) {
  // Position n in the texts belongs to bit n of the mask, and the texts come out in ascending
  // order number. No bit set gives an empty text.
  std::u16string joined;
  for (std::size_t order = 0; order < texts.size(); ++order) {
    if ((orders >> order & 1) != 0) {
      // The separator goes before each text but the first, so none is left at the end.
      joined += joined.empty() ? u"" : separator;
      joined += texts[order];
    }
  }
  return joined;
}

}  // namespace

// Float and BCD names return early because they carry neither a sign nor a scale; the two integer
// families share the rest.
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
    // Writes the factor 10^-scale: scale 3 gives two zeros and the 1, ×0.001. A scale of 0 would
    // make the count wrap, so kScaled needs at least 1.
    name.append(static_cast<std::size_t>(interpretation.scale - 1), u'0');
    name += u'1';
  }
  return name;
}

std::u16string OrderNames(OrderMask orders) {
  return JoinedOrders(kByteOrderNames, orders, u"、");
}

std::u16string OrderItems(OrderMask orders) {
  return JoinedOrders(kByteOrderItems, orders, u"\n");
}

std::u16string HitHex(const ValueHit& hit) {
  // Uses the bytes as stored, so the text can differ from the digits that HitReading works on.
  return convert::SpacedHexText(BytesOf(hit).View());
}

std::u16string HitReading(const ValueHit& hit, char16_t decimalSeparator) {
  const Interpretation& interpretation = hit.interpretation;
  const std::u16string digits = OrderedDigits(hit);
  switch (interpretation.family) {
    case ValueFamily::kInteger:
      return ReadingText(IntegerRow(interpretation), digits, decimalSeparator);
    case ValueFamily::kFloat:
      return ReadingText(interpretation.width == 4 ? ReadingRow::kFloat : ReadingRow::kDouble,
                         digits, decimalSeparator);
    case ValueFamily::kScaled:
      // The integer row settles byte order and sign first; ScaledText then only places the
      // separator in the finished text.
      return ScaledText(ReadingText(IntegerRow(interpretation), digits, decimalSeparator),
                        static_cast<std::size_t>(interpretation.scale), decimalSeparator);
    case ValueFamily::kBcd:
      break;
  }
  // Each hex digit of packed BCD is a decimal digit, so no conversion is needed. "0120" becomes
  // "120"; a text of zeros alone has no first digit to find and becomes "0".
  const std::size_t first = digits.find_first_not_of(u'0');
  return first == std::u16string::npos ? u"0" : digits.substr(first);
}

std::optional<ReadingChoice> ChoiceForHit(const ValueHit& hit, int radioRev) {
  const Interpretation& interpretation = hit.interpretation;
  // Limits the choice to integers of up to four bytes and the four-byte float; other hits return
  // nothing.
  const bool readable =
      (interpretation.family == ValueFamily::kInteger && interpretation.width <= 4) ||
      (interpretation.family == ValueFamily::kFloat && interpretation.width == 4);
  if (!readable || hit.orders == 0) {
    return std::nullopt;
  }
  // Bounds are tested before the shift, so a radioRev outside 0 to 3 simply counts as not kept.
  const bool keepsOrder = radioRev >= 0 && radioRev < 4 && (hit.orders >> radioRev & 1) != 0;
  // One byte has nothing to reorder and takes order 0. Otherwise the window's order wins if the
  // hit has it, and the lowest one of the hit is used if not: orders 0b1100 keep 3, but turn 0
  // into 2.
  const int order = interpretation.width == 1 ? 0
                    : keepsOrder              ? radioRev
                                              : std::countr_zero(hit.orders);
  const ReadingRow row = interpretation.family == ValueFamily::kFloat ? ReadingRow::kFloat
                                                                      : IntegerRow(interpretation);
  std::optional<ReadingChoice> choice = ChoiceForCell({row, order});
  // A reading that is the same signed and unsigned keeps the window's box.
  if (choice && interpretation.family == ValueFamily::kInteger &&
      interpretation.sign == ValueSign::kEither) {
    choice->chkIsSign = std::nullopt;
  }
  return choice;
}

}  // namespace analysis
