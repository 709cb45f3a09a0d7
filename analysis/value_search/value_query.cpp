// From a value text to the ranges of words that read as it.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "analysis/byte_order.h"
#include "analysis/value_search/value_search.h"
#include "convert/conversion_error.h"
#include "convert/exact_decimal.h"

namespace analysis {
namespace {

using convert::ExactDecimal;
using convert::Normalized;
using convert::TypedValue;
using convert::ValueForm;

// Integers well beyond 64 bits, where every bound of a search is clamped.
__extension__ using Wide = __int128;
constexpr Wide kWideLimit = static_cast<Wide>(1) << 100;
constexpr int kWideDigits = 30;  // 10^30 < 2^100

// One end of an interval of the extended reals.
struct Bound {
  enum Kind { kNegativeInfinity, kFinite, kPositiveInfinity };
  Kind kind = kFinite;
  ExactDecimal value;
  bool closed = true;
};

struct Interval {
  Bound low;
  Bound high;
};

// What a value text asks of each kind of reading.
struct Wanted {
  std::optional<Interval> real;                   // floats and scaled integers
  std::optional<std::pair<Wide, Wide>> integers;  // integers and BCD, both ends included
  bool nan = false;
};

Bound Negated(Bound bound) {
  if (bound.kind == Bound::kFinite) {
    bound.value.negative = !bound.value.negative;
  } else {
    bound.kind = bound.kind == Bound::kPositiveInfinity ? Bound::kNegativeInfinity
                                                        : Bound::kPositiveInfinity;
  }
  return bound;
}

Interval Negated(const Interval& interval) {
  return {Negated(interval.high), Negated(interval.low)};
}

// The bound times 10^power.
Bound Scaled(Bound bound, int power) {
  if (bound.kind == Bound::kFinite && !bound.value.IsZero()) {
    bound.value.exponent += power;
  }
  return bound;
}

Bound FromTyped(const TypedValue& typed) {
  if (typed.form == ValueForm::kInfinity) {
    return {typed.number.negative ? Bound::kNegativeInfinity : Bound::kPositiveInfinity, {}, true};
  }
  return {Bound::kFinite, typed.number, true};
}

// -1, 0 or 1 as the bound's value is below, equal to or above zero.
int SignOf(const Bound& bound) {
  switch (bound.kind) {
    case Bound::kNegativeInfinity:
      return -1;
    case Bound::kPositiveInfinity:
      return 1;
    case Bound::kFinite:
      break;
  }
  if (bound.value.IsZero()) {
    return 0;
  }
  return bound.value.negative ? -1 : 1;
}

// The readings that round to the value at its decimal places d, half away from
// zero: v - 5 * 10^-(d+1) to v + 5 * 10^-(d+1), the end away from zero open.
Interval RoundingInterval(const TypedValue& typed) {
  const ExactDecimal& v = typed.number;
  const int exponent = -typed.decimals - 1;
  if (v.IsZero()) {
    const ExactDecimal half{false, "5", exponent};
    return {{Bound::kFinite, {true, "5", exponent}, false}, {Bound::kFinite, half, false}};
  }
  // |v| * 10^(d+1): the digits with at least one zero behind them, since a
  // value has no more decimals than it was typed with.
  std::string digits = v.digits;
  digits.append(static_cast<std::size_t>(v.exponent - exponent), '0');
  std::string up = digits;
  up.back() = '5';
  std::string down = digits;
  down.back() = '5';
  for (std::size_t i = down.size() - 1; i-- > 0;) {
    if (down[i] != '0') {
      --down[i];
      break;
    }
    down[i] = '9';
  }
  const ExactDecimal nearer = Normalized(v.negative, down, exponent);
  const ExactDecimal farther = Normalized(v.negative, up, exponent);
  if (v.negative) {
    return {{Bound::kFinite, farther, false}, {Bound::kFinite, nearer, true}};
  }
  return {{Bound::kFinite, nearer, true}, {Bound::kFinite, farther, false}};
}

// What an end of a range stands for: a number, what rounds to it; an
// infinity, itself.
Interval RoundedEnd(const TypedValue& typed) {
  if (typed.form == ValueForm::kInfinity) {
    return {FromTyped(typed), FromTyped(typed)};
  }
  return RoundingInterval(typed);
}

// floor and ceil of a finite value, and whether it is an integer; clamped
// far beyond 64 bits.
struct Rounded {
  Wide floor = 0;
  Wide ceil = 0;
  bool integer = true;
};

Rounded RoundedToIntegers(const ExactDecimal& value) {
  if (value.IsZero()) {
    return {};
  }
  const long long lead = static_cast<long long>(value.digits.size()) + value.exponent;
  Wide magnitude = 0;
  bool fraction = value.exponent < 0;
  if (lead > kWideDigits) {
    magnitude = kWideLimit;
  } else {
    const std::size_t whole = lead > 0 ? static_cast<std::size_t>(lead) : 0;
    for (std::size_t i = 0; i < whole; ++i) {
      magnitude = magnitude * 10 + (i < value.digits.size() ? value.digits[i] - '0' : 0);
    }
  }
  const Wide signedMagnitude = value.negative ? -magnitude : magnitude;
  if (!fraction) {
    return {signedMagnitude, signedMagnitude, true};
  }
  return value.negative ? Rounded{signedMagnitude - 1, signedMagnitude, false}
                        : Rounded{signedMagnitude, signedMagnitude + 1, false};
}

// The least integer the lower bound lets in, and the greatest the upper one does.
Wide LowestInteger(const Bound& low) {
  if (low.kind != Bound::kFinite) {
    return low.kind == Bound::kNegativeInfinity ? -kWideLimit : kWideLimit + 1;
  }
  const Rounded r = RoundedToIntegers(low.value);
  return r.integer && !low.closed ? r.ceil + 1 : r.ceil;
}

Wide HighestInteger(const Bound& high) {
  if (high.kind != Bound::kFinite) {
    return high.kind == Bound::kPositiveInfinity ? kWideLimit : -kWideLimit - 1;
  }
  const Rounded r = RoundedToIntegers(high.value);
  return r.integer && !high.closed ? r.floor - 1 : r.floor;
}

Wanted WantedOf(const convert::ValueText& text) {
  Wanted wanted;
  if (text.rangeEnd) {
    // Each end takes in what rounds to it at the places it was typed with, as
    // the value alone does, so 从 v 到 v finds what v finds; integers match the
    // ends exactly, as they match a value.
    wanted.real = Interval{RoundedEnd(text.value).low, RoundedEnd(*text.rangeEnd).high};
    wanted.integers =
        std::pair{LowestInteger(FromTyped(text.value)), HighestInteger(FromTyped(*text.rangeEnd))};
    return wanted;
  }
  const TypedValue& typed = text.value;
  switch (typed.form) {
    case ValueForm::kNaN:
      wanted.nan = true;
      break;
    case ValueForm::kInfinity:
      wanted.real = Interval{FromTyped(typed), FromTyped(typed)};
      break;
    case ValueForm::kNumber: {
      wanted.real = RoundingInterval(typed);
      const Rounded r = RoundedToIntegers(typed.number);
      if (r.integer) {
        wanted.integers = std::pair{r.floor, r.floor};
      }
      break;
    }
  }
  return wanted;
}

// --- Integers -----------------------------------------------------------------

void AddRanges(std::vector<WordRange>& out, const Interpretation& interpretation, Wide low,
               Wide high) {
  if (low > high) {
    return;
  }
  for (const OrderMask orders : OrderClasses(interpretation.width)) {
    out.push_back({interpretation, orders, static_cast<std::uint64_t>(low),
                   static_cast<std::uint64_t>(high)});
  }
}

// The words of `width` bytes whose reading lies in [low, high], split by how
// the sign reads them.
void AddIntegerRanges(std::vector<WordRange>& out, Interpretation interpretation, Wide low,
                      Wide high) {
  const int bits = interpretation.width * 8;
  const Wide half = static_cast<Wide>(1) << (bits - 1);
  const Wide whole = half * 2;
  interpretation.sign = ValueSign::kEither;
  AddRanges(out, interpretation, std::max<Wide>(low, 0), std::min(high, half - 1));
  interpretation.sign = ValueSign::kUnsigned;
  AddRanges(out, interpretation, std::max(low, half), std::min(high, whole - 1));
  interpretation.sign = ValueSign::kSigned;
  AddRanges(out, interpretation, whole + std::max(low, -half), whole + std::min<Wide>(high, -1));
}

// --- Floats -------------------------------------------------------------------

struct FloatFormat {
  int width;
  int fractionBits;
  int bias;

  std::uint64_t Infinity() const {
    return ((std::uint64_t{1} << (width * 8 - 1 - fractionBits)) - 1) << fractionBits;
  }
  std::uint64_t SignBit() const { return std::uint64_t{1} << (width * 8 - 1); }
};

constexpr FloatFormat kSingle{4, 23, 127};
constexpr FloatFormat kDouble{8, 52, 1023};

// The magnitude of a pattern from 0 to infinity against a bound: -1, 0 or 1.
int CompareMagnitude(const FloatFormat& format, std::uint64_t pattern, const Bound& bound) {
  if (bound.kind == Bound::kNegativeInfinity) {
    return 1;
  }
  const bool infinite = pattern == format.Infinity();
  if (bound.kind == Bound::kPositiveInfinity) {
    return infinite ? 0 : -1;
  }
  if (SignOf(bound) <= 0) {
    return pattern == 0 && SignOf(bound) == 0 ? 0 : 1;
  }
  if (infinite) {
    return 1;
  }
  const std::uint64_t fraction = pattern & ((std::uint64_t{1} << format.fractionBits) - 1);
  const auto field = static_cast<int>(pattern >> format.fractionBits);
  const std::uint64_t significand =
      field == 0 ? fraction : fraction | std::uint64_t{1} << format.fractionBits;
  const int exponent = (field == 0 ? 1 : field) - format.bias - format.fractionBits;
  return convert::CompareWithDecimal(significand, exponent, bound.value.digits,
                                     bound.value.exponent);
}

// The least pattern from 0 to infinity for which `holds` is true (it turns
// true once and stays so as the magnitude grows); infinity + 1 for none.
template <typename Holds>
std::uint64_t LeastPattern(const FloatFormat& format, Holds holds) {
  std::uint64_t low = 0;
  std::uint64_t high = format.Infinity() + 1;
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (holds(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// The magnitude patterns (0 to infinity) whose values lie in the interval.
std::optional<std::pair<std::uint64_t, std::uint64_t>> MagnitudeRange(const FloatFormat& format,
                                                                      Interval interval) {
  if (SignOf(interval.low) < 0) {
    interval.low = {Bound::kFinite, {}, true};
  }
  const std::uint64_t first = LeastPattern(format, [&](std::uint64_t pattern) {
    const int order = CompareMagnitude(format, pattern, interval.low);
    return order > 0 || (order == 0 && interval.low.closed);
  });
  const std::uint64_t beyond = LeastPattern(format, [&](std::uint64_t pattern) {
    const int order = CompareMagnitude(format, pattern, interval.high);
    return order > 0 || (order == 0 && !interval.high.closed);
  });
  if (beyond == 0 || first > beyond - 1) {
    return std::nullopt;
  }
  return std::pair{first, beyond - 1};
}

void AddFloatRanges(std::vector<WordRange>& out, const FloatFormat& format, const Wanted& wanted) {
  const Interpretation interpretation{ValueFamily::kFloat, static_cast<std::uint8_t>(format.width),
                                      ValueSign::kEither, 0};
  const auto add = [&](std::uint64_t low, std::uint64_t high) {
    for (const OrderMask orders : OrderClasses(format.width)) {
      out.push_back({interpretation, orders, low, high});
    }
  };
  if (wanted.real) {
    if (const auto positive = MagnitudeRange(format, *wanted.real)) {
      add(positive->first, positive->second);
    }
    if (const auto negative = MagnitudeRange(format, Negated(*wanted.real))) {
      add(format.SignBit() | negative->first, format.SignBit() | negative->second);
    }
  }
  if (wanted.nan) {
    add(format.Infinity() + 1, format.SignBit() - 1);
    add(format.SignBit() | (format.Infinity() + 1), format.SignBit() | (format.SignBit() - 1));
  }
}

// --- Scaled integers and BCD --------------------------------------------------

void AddScaledRanges(std::vector<WordRange>& out, const Interval& real) {
  for (const std::uint8_t width : {2, 4}) {
    for (std::uint8_t scale = 1; scale <= 3; ++scale) {
      const Wide low = LowestInteger(Scaled(real.low, scale));
      const Wide high = HighestInteger(Scaled(real.high, scale));
      AddIntegerRanges(out, {ValueFamily::kScaled, width, ValueSign::kEither, scale}, low, high);
    }
  }
}

// The packed BCD word of a number below 10^(2 * width).
std::uint64_t PackedBcd(Wide value) {
  std::uint64_t word = 0;
  for (int shift = 0; value > 0; shift += 4, value /= 10) {
    word |= static_cast<std::uint64_t>(value % 10) << shift;
  }
  return word;
}

void AddBcdRanges(std::vector<WordRange>& out, std::pair<Wide, Wide> integers) {
  Wide largest = 1;
  for (std::uint8_t width = 1; width <= 4; ++width) {
    largest *= 100;
    const Wide low = std::max<Wide>(integers.first, 0);
    const Wide high = std::min(integers.second, largest - 1);
    if (low <= high) {
      AddRanges(out, {ValueFamily::kBcd, width, ValueSign::kEither, 0}, PackedBcd(low),
                PackedBcd(high));
    }
  }
}

}  // namespace

std::vector<OrderMask> OrderClasses(int width) {
  std::vector<OrderMask> classes;
  std::vector<std::span<const int>> rules;
  for (int order = 0; order < 4; ++order) {
    const std::span<const int> rule = ByteGroupOrder(width, order);
    std::size_t same = 0;
    while (same < rules.size() && !std::ranges::equal(rules[same], rule)) {
      ++same;
    }
    if (same == rules.size()) {
      rules.push_back(rule);
      classes.push_back(0);
    }
    classes[same] |= static_cast<OrderMask>(1u << order);
  }
  return classes;
}

ValueQuery BuildValueQuery(const convert::ValueText& value, ValueFamilies families) {
  const Wanted wanted = WantedOf(value);
  ValueQuery query;
  if (wanted.integers) {
    for (const std::uint8_t width : {1, 2, 4, 8}) {
      AddIntegerRanges(query.ranges, {ValueFamily::kInteger, width, ValueSign::kEither, 0},
                       wanted.integers->first, wanted.integers->second);
    }
  }
  AddFloatRanges(query.ranges, kSingle, wanted);
  AddFloatRanges(query.ranges, kDouble, wanted);
  if (families.scaled && wanted.real) {
    AddScaledRanges(query.ranges, *wanted.real);
  }
  if (families.bcd && wanted.integers) {
    AddBcdRanges(query.ranges, *wanted.integers);
  }
  if (query.ranges.empty()) {
    std::u16string typed = value.value.text;
    if (value.rangeEnd) {
      typed = u"从 " + typed + u" 到 " + value.rangeEnd->text;
    }
    throw convert::ConversionError(u"没有哪种类型能表示 " + typed);
  }
  return query;
}

}  // namespace analysis
