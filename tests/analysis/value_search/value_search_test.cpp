/*
 * Checks the search for a typed value in raw bytes against a separate reference implementation and
 * against tables worked out by hand. Search() takes the route parse, build query, scan; Expanded()
 * rewrites the hits in the reference's form so that the two sorted lists can be compared in both
 * directions. Random trials also plant known readings in the bytes, so that there is something to
 * find. Further tests cover rounding limits, merged byte orders, the cap on listed hits,
 * cancelling, values no type can hold, and how a hit is shown and turned into option settings.
 */
#include "analysis/value_search/value_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/window_state.h"
#include "convert/conversion_error.h"
#include "convert/value_text.h"
#include "tests/support/value_reference.h"

namespace analysis::testing {
namespace {

using support::ReferenceFamily;
// The keyword lets GCC and Clang accept the type under pedantic warnings. 128 bits are needed
// because the code works with 2^64 itself and with negative numbers in one type.
__extension__ using Wide = __int128;
using support::ReferenceHit;
using support::ReferenceSign;

// Widens each char by itself, which is right only for ASCII input.
std::u16string U16(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

std::string Ascii(const std::u16string& text) {
  std::string ascii;
  for (const char16_t c : text) {
    ascii += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return ascii;
}

// Reads two hex digits per byte; a single digit left at the end would be dropped.
std::vector<std::uint8_t> BytesOf(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// The cancel flag stays false and no progress callback is passed. A ConversionError from building
// the query goes through to the caller, and ExpectSameAsReference relies on that.
ValueSearchResult Search(std::span<const std::uint8_t> bytes, const std::u16string& text,
                         ValueFamilies families = {}) {
  const ValueQuery query = BuildValueQuery(convert::ParseValueText(text, u'.'), families);
  const std::atomic<bool> cancel{false};
  return SearchValues(bytes, query, cancel, {});
}

// Our hits in the reference's terms: one per order, with the word read in it.
std::vector<ReferenceHit> Expanded(const std::vector<ValueHit>& hits) {
  // A hit carries a mask of orders while the reference has one entry per order, so a hit with the
  // mask 0b1001 becomes two entries.
  std::vector<ReferenceHit> expanded;
  for (const ValueHit& hit : hits) {
    const Interpretation& how = hit.interpretation;
    std::vector<std::uint8_t> bytes;
    for (int rank = 0; rank < how.width; ++rank) {
      // The first byte in memory sits in the highest of the width bytes: with width 3, 0x001234
      // unpacks to 00 12 34.
      bytes.push_back(static_cast<std::uint8_t>(hit.bytes >> (8 * (how.width - 1 - rank))));
    }
    for (int order = 0; order < 4; ++order) {
      // Bit n of the mask stands for order n, with ABCD as bit 0.
      if ((hit.orders >> order & 1) == 0) {
        continue;
      }
      std::uint64_t word = 0;
      for (const std::uint8_t byte : support::Rearranged(bytes, order)) {
        word = word << 8 | byte;
      }
      // The casts need the reference's family and sign enums to number their values as the
      // search's enums do.
      expanded.push_back({hit.first, static_cast<ReferenceFamily>(how.family), how.width,
                          static_cast<ReferenceSign>(how.sign), how.scale, order, word});
    }
  }
  // The binary searches and set differences in the caller work only on sorted lists.
  std::sort(expanded.begin(), expanded.end());
  return expanded;
}

std::string Describe(const ReferenceHit& hit) {
  return "@" + std::to_string(hit.first) + " family " + std::to_string(int(hit.family)) +
         " width " + std::to_string(hit.width) + " sign " + std::to_string(int(hit.sign)) +
         " scale " + std::to_string(hit.scale) + " order " + std::to_string(hit.order) + " word " +
         std::to_string(hit.word);
}

// The hits of the search against the reference's, which every planted value
// must be among.
void ExpectSameAsReference(const std::vector<std::uint8_t>& bytes, const std::u16string& text,
                           ValueFamilies families, const std::vector<ReferenceHit>& planted) {
  SCOPED_TRACE("value " + Ascii(text));  // 从 and 到 show as ?
  const std::optional<support::ReferenceValue> value = support::ReadValueText(text, u'.');
  ASSERT_TRUE(value.has_value());
  const std::vector<ReferenceHit> expected =
      support::ReferenceValueHits(bytes, *value, families.scaled, families.bcd);
  ValueSearchResult result;
  try {
    // Building the query throws when no type can hold the value. That is a correct outcome only if
    // the reference finds nothing either, so the error ends the check instead of failing it.
    result = Search(bytes, text, families);
  } catch (const convert::ConversionError& error) {
    EXPECT_TRUE(expected.empty()) << "no type can hold it, yet the reference finds it";
    return;
  }
  // Only the first kListedHits hits are listed. With more, the rest would show up below as missed.
  ASSERT_LE(result.total, kListedHits) << "keep the fixture small enough to list every hit";
  const std::vector<ReferenceHit> found = Expanded(result.listed);
  for (const ReferenceHit& plant : planted) {
    // The plant is first looked up in the reference's hits, which tells a badly made plant from a
    // hit that the search missed.
    EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), plant))
        << "the plant reads otherwise: " << Describe(plant);
    EXPECT_TRUE(std::binary_search(found.begin(), found.end(), plant))
        << "planted but not found: " << Describe(plant);
  }
  std::vector<ReferenceHit> missing;
  std::vector<ReferenceHit> extra;
  // Both directions are needed: the first difference gives hits the search missed, the second
  // gives hits it should not have made. A hit listed twice would show up in the second.
  std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                      std::back_inserter(missing));
  std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  EXPECT_TRUE(missing.empty()) << "first missed: " << (missing.empty() ? "" : Describe(missing[0]));
  EXPECT_TRUE(extra.empty()) << "first not in the reference: "
                             << (extra.empty() ? "" : Describe(extra[0]));
}

// --- Planted values ----------------------------------------------------------------

// A value text and its exact value, made up at random in the forms users type.
struct Made {
  std::string text;
  support::Decimal value;  // the number (for a range, one inside it)
  // Decimal places as typed; PlantsOf rounds a float reading to this many places before comparing.
  long long decimals = 0;
};

// The first k significant digits of a float's or double's exact value,
// rounded, in exponent form: what a device's panel might show.
std::string ShortText(const support::Decimal& exact, int k) {
  const auto stripped = [](std::string digits) {
    // For all zeros find_first_not_of returns npos, and the min turns that into erasing the whole
    // string.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    return digits;
  };
  // exact = 0.D * 10^lead
  const long long lead = static_cast<long long>(stripped(exact.digits).size()) + exact.exponent;
  // k digits in all means k - lead decimal places. 23.45 has lead 2, so k = 3 keeps one place and
  // gives 23.5, written as 2.35E1. The count goes negative for large numbers, which rounds to
  // tens, hundreds and so on.
  const support::Decimal rounded = support::RoundedTo(exact, k - lead);
  const std::string digits = stripped(rounded.digits);  // k digits, or k + 1 after a carry
  // Worked out from the rounded digits, because a carry can move the first digit up: 9.96 at two
  // digits becomes 10.0, so the text has to end in E1 and not E0.
  const long long exponent =
      static_cast<long long>(digits.size()) - 1 + rounded.exponent;  // of the first digit
  std::string text = exact.negative ? "-" : "";
  text += digits.substr(0, 1);
  if (digits.size() > 1) {
    text += "." + digits.substr(1);
  }
  return text + "E" + std::to_string(exponent);
}

// Draws one of four kinds of text. The default case takes two of the five draws, so float-like
// readings come up twice as often as each other kind.
Made MakeValue(std::mt19937_64& random) {
  Made made;
  const auto below = [&](std::uint64_t n) { return n == 0 ? 0 : random() % n; };
  switch (below(5)) {
    case 0: {  // an integer of some size, either sign
      const auto bits = static_cast<int>(1 + below(63));
      // With 1 to 63 bits the shift stays between 1 and 63; shifting by 64 would be undefined. The
      // varying size also makes small numbers as likely as large ones.
      const std::uint64_t magnitude = random() >> (64 - bits);
      made.text = (below(3) == 0 ? "-" : "") + std::to_string(magnitude);
      break;
    }
    case 1: {  // a pattern typed as hex
      const auto bits = static_cast<int>(1 + below(64));
      // Enough for 0x, sixteen digits and the closing null, 19 characters in all.
      char text[24];
      std::snprintf(text, sizeof text, "0x%llX",
                    static_cast<unsigned long long>(random() >> (64 - bits)));
      made.text = text;
      break;
    }
    case 2: {  // a measurement with a few decimals
      const std::string whole = std::to_string(below(100000));
      std::string fraction = std::to_string(below(1000));
      // Padding to three digits first keeps the leading zeros: 7 becomes 007, and the cut then
      // leaves 0, 00 or 007.
      fraction.insert(0, 3 - fraction.size(), '0');
      fraction.resize(1 + below(3));
      made.text = (below(3) == 0 ? "-" : "") + whole + "." + fraction;
      break;
    }
    default: {  // what a float or a double shows to a few digits
      const bool single = below(2) == 0;
      double reading = 0;
      // Random bits can also spell an infinity, a NaN or zero. Those are drawn again, as ShortText
      // needs a finite number with a first significant digit.
      do {
        reading =
            single ? static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(random())))
                   : std::bit_cast<double>(random());
      } while (!std::isfinite(reading) || reading == 0);
      made.text = ShortText(support::ExactDecimalOf(reading), static_cast<int>(2 + below(8)));
      break;
    }
  }
  // The value is read back from the text and not kept from the random number, because rounding or
  // cutting may have changed it. What counts is the number the user would have typed.
  const auto value = support::ReadValueText(U16(made.text), u'.');
  made.value = value->from.number;
  made.decimals = value->from.decimals;
  return made;
}

// Highest byte first, which is how a word stands in memory under the order ABCD.
std::vector<std::uint8_t> BigEndian(std::uint64_t word, int width) {
  std::vector<std::uint8_t> bytes;
  for (int rank = 0; rank < width; ++rank) {
    bytes.push_back(static_cast<std::uint8_t>(word >> (8 * (width - 1 - rank))));
  }
  return bytes;
}

// The integer value, if it is one within 64 bits either sign.
std::optional<Wide> IntegerOf(const support::Decimal& value) {
  std::string digits = value.digits;
  long long exponent = value.exponent;
  // Zeros behind the decimal point do not stop a number from being an integer: 23.00 is stored as
  // 2300 with exponent -2 and becomes 23 with exponent 0.
  while (exponent < 0 && !digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  // Nothing but zeros was there, so the value is 0 and a minus sign in front has no effect.
  if (digits.empty()) {
    return 0;
  }
  // A remaining negative exponent means a true fraction. Twenty digits are enough for 2^64, and
  // the limit also keeps a value such as 1E300 from building a huge string below. Results a little
  // above 64 bits can still pass; AddIntegerPlants sorts them out by width.
  if (exponent < 0 || static_cast<long long>(digits.size()) + exponent > 20) {
    return std::nullopt;
  }
  Wide magnitude = 0;
  for (const char digit : digits + std::string(static_cast<std::size_t>(exponent), '0')) {
    magnitude = magnitude * 10 + (digit - '0');
  }
  return value.negative ? -magnitude : magnitude;
}

// Every reading of `value` that a word can hold, as words to plant.
struct Plant {
  ReferenceFamily family;
  int width;
  ReferenceSign sign;
  int scale;
  std::uint64_t word;
};

// Adds one word for each width that can hold the value, signed or unsigned.
void AddIntegerPlants(std::vector<Plant>& plants, Wide value, ReferenceFamily family, int scale,
                      std::initializer_list<int> widths) {
  for (const int width : widths) {
    const Wide half = static_cast<Wide>(1) << (8 * width - 1);
    // The lower limit is the signed minimum and the upper one the unsigned maximum, so a byte
    // takes -128 to 255.
    if (value < -half || value >= 2 * half) {
      continue;
    }
    // A value that reads the same with and without a sign is marked as either. For one byte, 100
    // is either, 200 is unsigned only and -5 is signed only.
    const ReferenceSign sign = value < 0       ? ReferenceSign::kSigned
                               : value >= half ? ReferenceSign::kUnsigned
                                               : ReferenceSign::kEither;
    // Two's complement in the given width: -5 in one byte is 256 - 5 = 251, or FB.
    const Wide word = value < 0 ? value + 2 * half : value;
    plants.push_back({family, width, sign, scale, static_cast<std::uint64_t>(word)});
  }
}

std::vector<Plant> PlantsOf(const Made& made, ValueFamilies families) {
  std::vector<Plant> plants;
  if (const auto integer = IntegerOf(made.value)) {
    AddIntegerPlants(plants, *integer, ReferenceFamily::kInteger, 0, {1, 2, 4, 8});
    // Packed BCD holds two decimal digits per byte and has no sign here, so four bytes end at
    // 99999999.
    if (families.bcd && *integer >= 0 && *integer < 100000000) {
      std::uint64_t bcd = 0;
      auto rest = static_cast<std::uint64_t>(*integer);
      // Puts the last decimal digit into the lowest four bits and works upwards: 1234 becomes
      // 0x1234. For 0 the loop does not run and the word stays 0.
      for (int shift = 0; rest > 0; shift += 4, rest /= 10) {
        bcd |= (rest % 10) << shift;
      }
      for (int width = 1; width <= 4; ++width) {
        // Shorter numbers also fit wider words with zeros in front, so 1234 is planted with 2, 3
        // and 4 bytes.
        if (bcd >> (8 * width) == 0) {
          plants.push_back({ReferenceFamily::kBcd, width, ReferenceSign::kEither, 0, bcd});
        }
      }
    }
  }
  // The float and the double nearest the text, where they round back to it.
  const support::Decimal& value = made.value;
  // Even the nearest float may miss the typed number when it has many digits, and then no float
  // plant is made. Overflow in strtof gives an infinity, which the first condition rejects.
  const auto roundsBack = [&](double reading) {
    return std::isfinite(reading) &&
           support::Compare(support::RoundedTo(support::ExactDecimalOf(reading), made.decimals),
                            value) == 0;
  };
  const float single = std::strtof(made.text.c_str(), nullptr);
  if (roundsBack(single)) {
    plants.push_back({ReferenceFamily::kFloat, 4, ReferenceSign::kEither, 0,
                      std::bit_cast<std::uint32_t>(single)});
  }
  const double dbl = std::strtod(made.text.c_str(), nullptr);
  if (roundsBack(dbl)) {
    plants.push_back(
        {ReferenceFamily::kFloat, 8, ReferenceSign::kEither, 0, std::bit_cast<std::uint64_t>(dbl)});
  }
  if (families.scaled) {
    for (int scale = 1; scale <= 3; ++scale) {
      support::Decimal scaled = value;
      // Raising the exponent multiplies by a power of ten without rounding: 23.5 at scale 1 is the
      // integer 235, at scale 2 it is 2350. A scale that still leaves a fraction gives no plant.
      scaled.exponent += scale;
      if (const auto integer = IntegerOf(scaled)) {
        AddIntegerPlants(plants, *integer, ReferenceFamily::kScaled, scale, {2, 4});
      }
    }
  }
  return plants;
}

TEST(ValueSearch, EveryPlantedValueIsFoundAndEveryHitIsTheReferences) {
  // Twelve slots start 85 bytes apart. A plant begins at most 15 bytes into its slot and is at
  // most 8 bytes long, so plants cannot overwrite each other or run past the end.
  constexpr std::size_t kBytes = 1024;
  constexpr std::size_t kSlot = 24;  // room for a QWORD anywhere in the first 16
  for (std::uint64_t trial = 0; trial < 48; ++trial) {
    // Each trial has its own seed, so the trial number in the trace is enough to repeat a failure.
    std::mt19937_64 random(0xC0FFEE + trial);
    std::vector<std::uint8_t> bytes(kBytes);
    for (std::uint8_t& byte : bytes) {
      byte = static_cast<std::uint8_t>(random());
    }
    const ValueFamilies families{random() % 2 == 0, random() % 2 == 0};
    const Made made = MakeValue(random);
    std::vector<Plant> plants = PlantsOf(made, families);
    // Shuffled before the cut, so that no kind of plant is dropped every time there are more than
    // twelve.
    std::shuffle(plants.begin(), plants.end(), random);
    plants.resize(std::min<std::size_t>(plants.size(), 12));
    std::vector<ReferenceHit> planted;
    for (std::size_t slot = 0; slot < plants.size(); ++slot) {
      const Plant& plant = plants[slot];
      // Orders that the width does not tell apart are one order, ABCD.
      const int order = plant.width == 1 || plant.width == 3 ? 0 : static_cast<int>(random() % 4);
      const std::size_t first = slot * (kBytes / 12) + random() % (kSlot - 8);
      // Every rearrangement undoes itself: stored so, the word reads in order.
      const std::vector<std::uint8_t> stored =
          support::Rearranged(BigEndian(plant.word, plant.width), order);
      std::copy(stored.begin(), stored.end(), bytes.begin() + static_cast<std::ptrdiff_t>(first));
      // Records what the search must report for this plant: the position, the full interpretation,
      // the order and the word as read in that order.
      planted.push_back(
          {first, plant.family, plant.width, plant.sign, plant.scale, order, plant.word});
    }
    SCOPED_TRACE("trial " + std::to_string(trial));
    ExpectSameAsReference(bytes, U16(made.text), families, planted);
    // Stops at the first failing trial, which keeps the report to a single value.
    if (::testing::Test::HasFailure()) {
      return;
    }
  }
}

TEST(ValueSearch, RangesFindWhatTheReferenceFinds) {
  std::mt19937_64 random(0x5A17);
  std::vector<std::uint8_t> bytes(768);
  for (std::uint8_t& byte : bytes) {
    byte = static_cast<std::uint8_t>(random());
  }
  // Zeros and small numbers, as dumps have them.
  std::fill(bytes.begin() + 100, bytes.begin() + 140, 0);
  // Whatever two bytes follow, 42 28 starts a single from 42 to just under 42.25 in the order
  // ABCD, so the range from 42.0 to 42.5 has at least one hit.
  bytes[200] = 0x42;
  bytes[201] = 0x28;
  // 从 and 到 mean from and to, and the first may be left out. The list mixes hex ends, infinite
  // ends, ranges of a single value, tiny numbers and the special values typed alone.
  const std::vector<std::u16string> values = {u"从 40 到 42",
                                              u"-3 到 3",
                                              u"从 -inf 到 -1e30",
                                              u"从 1e30 到 inf",
                                              u"从 0x7F 到 $81",
                                              u"42.0 到 42.5",
                                              u"-0.5 到 -0.25",
                                              u"从 1e-40 到 1e-38",
                                              u"从 0 到 0",
                                              u"从 inf 到 inf",
                                              u"从 65535 到 70000",
                                              u"从 2.5 到 2.75",
                                              u"从 0.1 到 0.1",
                                              u"从 -23.5 到 -23.5",
                                              u"从 15E2 到 16E2",
                                              u"inf",
                                              u"-inf",
                                              u"nan",
                                              u"-0",
                                              u"0.0"};
  for (const std::u16string& value : values) {
    // Nothing is planted here; the agreement with the reference over the same bytes is the whole
    // check.
    ExpectSameAsReference(bytes, value, {true, true}, {});
  }
}

// --- Where rounding decides ---------------------------------------------------------

struct BoundaryRow {
  const char* name;
  std::u16string value;
  std::string word;  // the bytes as they stand, read in the order ABCD
  ValueFamily family;
  bool found;
};

// Counts only a hit at offset 0 that covers the given width in the order ABCD. The same bytes also
// contain shorter words and other orders, and hits among those must not decide the row.
bool FoundAsWord(const ValueSearchResult& result, ValueFamily family, int width) {
  return std::any_of(result.listed.begin(), result.listed.end(), [&](const ValueHit& hit) {
    return hit.first == 0 && hit.interpretation.family == family &&
           hit.interpretation.width == width && (hit.orders & 1) != 0;
  });
}

// A typed number finds the floats that round to it at the places typed, with halves going away
// from zero. So 23.5 takes magnitudes from 23.45 up to but not including 23.55. The rows use
// neighbouring bit patterns on both sides of such limits, where one unit in the last place changes
// the answer.
TEST(ValueSearch, RoundingBoundaries) {
  // Zero accepts both sides and excludes both halves, since 0.5 would round to 1. For a range the
  // rounding applies at each end, so 23.4 to 23.6 starts at 23.35 and stops before 23.65. Integers
  // are compared with the ends as typed: 19 is outside 2E1 to 3E1, although it would round to 2E1.
  const std::vector<BoundaryRow> rows = {
      // The single nearest 23.45 lies above it, the double nearest below.
      {"SingleNearest2345", u"23.5", "41BB999A", ValueFamily::kFloat, true},
      {"SingleBelow2345", u"23.5", "41BB9999", ValueFamily::kFloat, false},
      {"SingleNearest2355IsBelowIt", u"23.5", "41BC6666", ValueFamily::kFloat, true},
      {"SingleAbove2355", u"23.5", "41BC6667", ValueFamily::kFloat, false},
      {"DoubleNearest2345IsBelowIt", u"23.5", "4037733333333333", ValueFamily::kFloat, false},
      {"DoubleAfterIt", u"23.5", "4037733333333334", ValueFamily::kFloat, true},
      {"DoubleNearest2355IsAboveIt", u"23.5", "40378CCCCCCCCCCD", ValueFamily::kFloat, false},
      {"DoubleBeforeIt", u"23.5", "40378CCCCCCCCCCC", ValueFamily::kFloat, true},
      // Negative values round away from zero too.
      {"NegativeNearEnd", u"-23.5", "C1BB999A", ValueFamily::kFloat, true},
      {"NegativeBeyondNearEnd", u"-23.5", "C1BB9999", ValueFamily::kFloat, false},
      {"NegativeFarEnd", u"-23.5", "C1BC6666", ValueFamily::kFloat, true},
      {"NegativeBeyondFarEnd", u"-23.5", "C1BC6667", ValueFamily::kFloat, false},
      // -0 is 0: both zeros, and whatever rounds to 0 at no decimals.
      {"MinusZeroFindsZero", u"-0", "00000000", ValueFamily::kFloat, true},
      {"MinusZeroFindsMinusZero", u"-0", "80000000", ValueFamily::kFloat, true},
      {"ZeroFindsQuarter", u"-0", "3E800000", ValueFamily::kFloat, true},
      {"ZeroNotHalf", u"0", "3F000000", ValueFamily::kFloat, false},
      {"ZeroNotMinusHalf", u"0", "BF000000", ValueFamily::kFloat, false},
      {"ZeroFindsJustAboveMinusHalf", u"0", "BEFFFFFF", ValueFamily::kFloat, true},
      {"MinusZeroIsAnInteger", u"-0", "0000", ValueFamily::kInteger, true},
      // Subnormals, at the digits typed.
      {"SmallestSubnormal", u"1.4E-45", "00000001", ValueFamily::kFloat, true},
      {"SmallestSubnormalOneDigit", u"1E-45", "00000001", ValueFamily::kFloat, true},
      {"SecondSubnormal", u"2.8E-45", "00000002", ValueFamily::kFloat, true},
      {"SmallestSubnormalNotAtMoreDigits", u"1.5E-45", "00000001", ValueFamily::kFloat, false},
      // The largest singles.
      {"LargestSingle", u"3.4028235E38", "7F7FFFFF", ValueFamily::kFloat, true},
      {"LargestSingleNotOneBelow", u"3.4028234E38", "7F7FFFFF", ValueFamily::kFloat, false},
      {"NextLargestSingle", u"3.4028233E38", "7F7FFFFE", ValueFamily::kFloat, true},
      {"TwoDigitsFindTheLargest", u"3.4E38", "7F7FFFFF", ValueFamily::kFloat, true},
      {"AboveEverySingle", u"3.5E38", "7F7FFFFF", ValueFamily::kFloat, false},
      {"InfinityIsNotANumberTyped", u"3.5E38", "7F800000", ValueFamily::kFloat, false},
      {"Infinity", u"inf", "7F800000", ValueFamily::kFloat, true},
      {"InfinityNotLargest", u"inf", "7F7FFFFF", ValueFamily::kFloat, false},
      {"MinusInfinity", u"-inf", "FF800000", ValueFamily::kFloat, true},
      {"QuietNaN", u"nan", "7FC00000", ValueFamily::kFloat, true},
      {"NegativeNaN", u"nan", "FFC00001", ValueFamily::kFloat, true},
      {"SignallingNaN", u"nan", "7F800001", ValueFamily::kFloat, true},
      {"NaNIsNotInfinity", u"nan", "7F800000", ValueFamily::kFloat, false},
      // A range's ends take in what rounds to them at the places typed.
      {"RangeFindsTheSingleOfItsLowEnd", u"从 23.4 到 23.6", "41BB3333", ValueFamily::kFloat, true},
      {"RangeFindsTheSingleOfItsHighEnd", u"从 23.4 到 23.6", "41BCCCCD", ValueFamily::kFloat,
       true},
      {"RangeLowEndRounds", u"从 23.4 到 23.6", "41BACCCD", ValueFamily::kFloat, true},
      {"RangeBelowWhatRoundsToItsLowEnd", u"从 23.4 到 23.6", "41BACCCC", ValueFamily::kFloat,
       false},
      {"RangeAboveWhatRoundsToItsHighEnd", u"从 23.4 到 23.6", "41BD3334", ValueFamily::kFloat,
       false},
      {"RangeAtTwoPlacesLowEnd", u"从 23.45 到 23.55", "41BB8F5D", ValueFamily::kFloat, true},
      {"RangeAtTwoPlacesBelowIt", u"从 23.45 到 23.55", "41BB8F5C", ValueFamily::kFloat, false},
      {"RangeAtTwoPlacesHighEnd", u"从 23.45 到 23.55", "41BC70A3", ValueFamily::kFloat, true},
      {"RangeAtTwoPlacesAboveIt", u"从 23.45 到 23.55", "41BC70A4", ValueFamily::kFloat, false},
      {"RangeOfOneValueFindsWhatItFinds", u"从 23.5 到 23.5", "41BC0001", ValueFamily::kFloat,
       true},
      {"RangeOfOneTenthFindsTheSingle", u"从 0.1 到 0.1", "3DCCCCCD", ValueFamily::kFloat, true},
      {"RangeOfOneTenthFindsTheDouble", u"从 0.1 到 0.1", "3FB999999999999A", ValueFamily::kFloat,
       true},
      {"RangeIntegersTakeTheEndsExactly", u"从 2E1 到 3E1", "0013", ValueFamily::kInteger, false},
      {"RangeIntegerAtItsEnd", u"从 2E1 到 3E1", "0014", ValueFamily::kInteger, true},
      // Integers equal the value; a fraction finds none.
      {"IntegerEqual", u"23", "0017", ValueFamily::kInteger, true},
      {"FractionFindsNoInteger", u"23.0001", "0017", ValueFamily::kInteger, false},
      {"TypedZerosStillAnInteger", u"23.00", "0017", ValueFamily::kInteger, true},
  };
  for (const BoundaryRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Taking the width from the byte count means a row has to give all digits of its word, leading
    // zeros included.
    const std::vector<std::uint8_t> bytes = BytesOf(row.word);
    const ValueSearchResult result = Search(bytes, row.value);
    EXPECT_EQ(FoundAsWord(result, row.family, static_cast<int>(bytes.size())), row.found);
  }
}

struct ScaledRow {
  const char* name;
  std::u16string value;
  std::string word;
  // The power of ten that divides the stored integer: 1 for tenths, 2 for hundredths, 3 for
  // thousandths.
  int scale;
  ValueSign sign;
  bool found;
};

// Scaled readings round as floats do. 23450 thousandths are 23.450 and round up to 23.5, while
// 23449 give 23.4. At two typed places 2351 hundredths are 23.51 and no longer match 23.50.
TEST(ValueSearch, ScaledIntegersRoundToTheTypedPlaces) {
  const std::vector<ScaledRow> rows = {
      {"TenthsExact", u"23.5", "00EB", 1, ValueSign::kEither, true},         // 235
      {"HundredthsExact", u"23.5", "092E", 2, ValueSign::kEither, true},     // 2350
      {"ThousandthsRound", u"23.5", "5B9A", 3, ValueSign::kEither, true},    // 23450
      {"ThousandthsBelow", u"23.5", "5B99", 3, ValueSign::kEither, false},   // 23449
      {"TenthsAtTwoPlaces", u"23.50", "00EB", 1, ValueSign::kEither, true},  // 23.5 = 23.50
      {"HundredthsMissAtTwoPlaces", u"23.50", "092F", 2, ValueSign::kEither, false},
      {"NegativeTenths", u"-5.5", "FFC9", 1, ValueSign::kSigned, true},        // -55
      {"HighWordUnsigned", u"6548.1", "FFC9", 1, ValueSign::kUnsigned, true},  // 65481
  };
  for (const ScaledRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Scaled readings are turned on and BCD is left off.
    const ValueSearchResult result = Search(BytesOf(row.word), row.value, {true, false});
    const bool found =
        std::any_of(result.listed.begin(), result.listed.end(), [&](const ValueHit& hit) {
          // The sign has to match as well. The word FFC9 is -55 when signed and 65481 when
          // unsigned, so it is reported under the sign that gave the typed value.
          return hit.interpretation == Interpretation{ValueFamily::kScaled, 2, row.sign,
                                                      static_cast<std::uint8_t>(row.scale)} &&
                 (hit.orders & 1) != 0;
        });
    EXPECT_EQ(found, row.found);
  }
}

// Compares pairs of offset and width in the order in which they are listed, so a BCD hit too many
// or out of place fails as well.
TEST(ValueSearch, PackedBcdSpellsTheValue) {
  const std::vector<std::uint8_t> bytes = BytesOf("00123412");
  const ValueSearchResult result = Search(bytes, u"1234", {false, true});
  std::vector<std::pair<std::size_t, int>> found;
  for (const ValueHit& hit : result.listed) {
    if (hit.interpretation.family == ValueFamily::kBcd) {
      found.push_back({hit.first, hit.interpretation.width});
    }
  }
  // 12 34, 00 12 34, 00 00 12 34 in ABCD; 34 12 swapped reads 1234 too.
  const std::vector<std::pair<std::size_t, int>> expected = {{0, 3}, {1, 2}, {2, 2}};
  EXPECT_EQ(found, expected);
  // The digit A has no place in a packed decimal number, so this word must give no hit for 1434.
  EXPECT_TRUE(Search(BytesOf("1A34"), u"1434", {false, true}).listed.empty());
}

// --- Orders, groups, counts ----------------------------------------------------------

TEST(ValueSearch, OrdersThatReadTheSameWordAreOneHit) {
  // 12 12 reads 4626 in every order; 12 34 reads 4660 in ABCD only.
  const ValueSearchResult same = Search(BytesOf("1212"), u"4626");
  // A list of one entry shows that orders with the same result were merged and not listed four
  // times.
  ASSERT_EQ(same.listed.size(), 1u);
  EXPECT_EQ(same.listed[0].orders, kAllOrders);
  const ValueSearchResult swapped = Search(BytesOf("3412"), u"4660");
  ASSERT_EQ(swapped.listed.size(), 1u);
  // Bits 1 to 3 are BADC, DCBA and CDAB. On two bytes each of them is the same swap, so they
  // always appear together.
  EXPECT_EQ(swapped.listed[0].orders, 0b1110);
  // 12 34 12 34: ABCD and CDAB give the same DWORD.
  const ValueSearchResult dword = Search(BytesOf("12341234"), u"0x12341234");
  ASSERT_EQ(dword.listed.size(), 1u);
  // Bits 0 and 3. Swapping the two equal halves of 12 34 12 34 changes nothing, while the other
  // two orders read other words.
  EXPECT_EQ(dword.listed[0].orders, 0b1001);
  // The hit counts in both its groups and once in the total.
  EXPECT_EQ(dword.total, 1u);
  std::uint64_t counted = 0;
  for (const HitGroup& group : dword.groups) {
    counted += group.count;
  }
  // Groups are kept per order class, and on four bytes ABCD and CDAB are separate classes. Adding
  // up the groups can therefore exceed the total.
  EXPECT_EQ(counted, 2u);
}

TEST(ValueSearch, ListsTheFirstHitsAndCountsThemAll) {
  // Far more hits than are listed, so the list must be cut while the counts go on.
  const std::vector<std::uint8_t> zeros(20000, 0);
  const ValueSearchResult result = Search(zeros, u"0");
  // BYTE, WORD, DWORD, FLOAT (either zero), QWORD, DOUBLE at every byte they fit.
  EXPECT_EQ(result.total, 20000u + 19999u + 19997u * 2 + 19993u * 2);
  ASSERT_EQ(result.listed.size(), kListedHits);
  EXPECT_TRUE(std::is_sorted(result.listed.begin(), result.listed.end()));
  EXPECT_EQ(result.listed.front().first, 0u);
  for (const HitGroup& group : result.groups) {
    // The cap applies to the hits each group keeps as well, not just to the overall list.
    EXPECT_LE(group.first.size(), kListedHits);
  }
  const auto byteGroup =
      std::find_if(result.groups.begin(), result.groups.end(), [](const HitGroup& g) {
        return g.interpretation.family == ValueFamily::kInteger && g.interpretation.width == 1;
      });
  ASSERT_NE(byteGroup, result.groups.end());
  // The four orders read a single byte alike, so there is one group for it and it holds the full
  // count, well above the cap.
  EXPECT_EQ(byteGroup->count, 20000u);
}

TEST(ValueSearch, StopsWhenCancelledAndTellsItsProgress) {
  const std::vector<std::uint8_t> bytes(300000, 0x55);
  const ValueQuery query = BuildValueQuery(convert::ParseValueText(u"1", u'.'), {});
  std::atomic<bool> cancel{false};
  std::vector<std::size_t> done;
  const ValueSearchResult all =
      SearchValues(bytes, query, cancel, [&](std::size_t d, std::size_t total) {
        // The progress callback gets the bytes done and the total. The done values may repeat but
        // must not go back, and the last one must equal the total.
        EXPECT_EQ(total, bytes.size());
        done.push_back(d);
      });
  EXPECT_FALSE(all.cancelled);
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done.back(), bytes.size());
  // Set before the second call, so the search has to notice the flag on its own and report that it
  // stopped.
  cancel = true;
  const ValueSearchResult stopped = SearchValues(bytes, query, cancel, {});
  EXPECT_TRUE(stopped.cancelled);
}

struct NothingRow {
  const char* name;
  std::u16string value;
};

// The largest double is about 1.8E308 and the smallest above zero about 4.9E-324, so these values
// lie outside both ends. Scaled and BCD readings are turned on to show that they do not help.
TEST(ValueSearch, AValueNoTypeCanHoldIsAnError) {
  const std::vector<NothingRow> rows = {
      {"BeyondEveryDouble", u"1e400"},
      {"BelowEverySubnormal", u"1.5E-400"},
      {"RangeBeyondEveryDouble", u"从 1e400 到 1e500"},
  };
  for (const NothingRow& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      BuildValueQuery(convert::ParseValueText(row.value, u'.'), {true, true});
      // Reached only when building the query did not throw.
      ADD_FAILURE() << "no error";
    } catch (const convert::ConversionError& error) {
      // The message says that no type can represent the value and ends with the value as it was
      // typed.
      EXPECT_EQ(error.Message(), u"没有哪种类型能表示 " + row.value);
    }
  }
}

// Each inner mask is a set of orders that always read the same word at that width, and together
// the masks cover the four orders once. One and three bytes are not rearranged, two bytes have a
// plain and a swapped form, and four or eight bytes tell all four orders apart.
TEST(ValueSearch, OrderClassesFollowTheWindowsRule) {
  EXPECT_EQ(OrderClasses(1), std::vector<OrderMask>{kAllOrders});
  EXPECT_EQ(OrderClasses(2), (std::vector<OrderMask>{0b0001, 0b1110}));
  EXPECT_EQ(OrderClasses(3), std::vector<OrderMask>{kAllOrders});
  EXPECT_EQ(OrderClasses(4), (std::vector<OrderMask>{0b0001, 0b0010, 0b0100, 0b1000}));
  EXPECT_EQ(OrderClasses(8), (std::vector<OrderMask>{0b0001, 0b0010, 0b0100, 0b1000}));
}

// --- How hits read, and what choosing one does ----------------------------------------

struct HitRow {
  const char* name;
  ValueHit hit;
  // The order selected in the window when the hit is chosen; ChoiceForHit takes it into account.
  int radioRev;
  std::u16string type;
  std::u16string orders;
  std::u16string hex;
  std::u16string reading;
  // Empty when the window has no setting that would show this reading.
  std::optional<ReadingChoice> choice;
};

// Checks the texts shown for a hit and the option settings that choosing it would make.
TEST(ValueHits, ReadAndChooseAsTheWindowDoes) {
  using F = ValueFamily;
  using S = ValueSign;
  // Hex shows the bytes as stored, while the reading applies the order first: FE 80 swapped is
  // 80FE, or 33022. An empty order or sign in the choice leaves the window's setting alone. If the
  // mask contains the window's order, that order is kept, as 2 is in 0b1110; otherwise the lowest
  // one in the mask is taken, which is 1. QWORD, DOUBLE, scaled and BCD hits offer no choice.
  const std::vector<HitRow> rows = {
      {"ByteEitherSignKeepsTheBox",
       {0, {F::kInteger, 1, S::kEither, 0}, kAllOrders, 0x7F},
       2,
       u"BYTE",
       u"ABCD、BADC、DCBA、CDAB",
       u"7F",
       u"127",
       ReadingChoice{kByte, std::nullopt, std::nullopt}},
      {"WordSigned",
       {0, {F::kInteger, 2, S::kSigned, 0}, 0b0001, 0xFFFE},
       0,
       u"WORD 有符号",
       u"ABCD",
       u"FF FE",
       u"-2",
       ReadingChoice{kWord, 0, true}},
      {"WordSwappedKeepsTheWindowsOrder",
       {0, {F::kInteger, 2, S::kUnsigned, 0}, 0b1110, 0xFE80},
       2,
       u"WORD 无符号",
       u"BADC、DCBA、CDAB",
       u"FE 80",
       u"33022",
       ReadingChoice{kWord, 2, false}},
      {"WordSwappedFromABCDTakesTheFirst",
       {0, {F::kInteger, 2, S::kEither, 0}, 0b1110, 0x3412},
       0,
       u"WORD",
       u"BADC、DCBA、CDAB",
       u"34 12",
       u"4660",
       ReadingChoice{kWord, 1, std::nullopt}},
      {"DwordUnsigned",
       {0, {F::kInteger, 4, S::kUnsigned, 0}, 0b0100, 0x00000080},
       0,
       u"DWORD 无符号",
       u"DCBA",
       u"00 00 00 80",
       u"2147483648",
       ReadingChoice{kDword, 2, false}},
      {"Float",
       {0, {F::kFloat, 4, S::kEither, 0}, 0b1000, 0x000041BC},
       0,
       u"FLOAT",
       u"CDAB",
       u"00 00 41 BC",
       u"23.5",
       ReadingChoice{kFloat, 3, std::nullopt}},
      {"DoubleTheWindowCannotRead",
       {0, {F::kFloat, 8, S::kEither, 0}, 0b0001, 0x4037800000000000},
       0,
       u"DOUBLE",
       u"ABCD",
       u"40 37 80 00 00 00 00 00",
       u"23.5",
       std::nullopt},
      {"Qword",
       {0, {F::kInteger, 8, S::kSigned, 0}, 0b0100, 0xFFFFFFFFFFFFFFFF},
       0,
       u"QWORD 有符号",
       u"DCBA",
       u"FF FF FF FF FF FF FF FF",
       u"-1",
       std::nullopt},
      {"ScaledTenths",
       {0, {F::kScaled, 2, S::kEither, 1}, 0b0001, 0x00EB},
       0,
       u"WORD ×0.1",
       u"ABCD",
       u"00 EB",
       u"23.5",
       std::nullopt},
      {"ScaledSignedHundredths",
       {0, {F::kScaled, 2, S::kSigned, 2}, 0b0001, 0xFFFB},
       0,
       u"WORD 有符号 ×0.01",
       u"ABCD",
       u"FF FB",
       u"-0.05",
       std::nullopt},
      {"ScaledDwordThousandths",
       {0, {F::kScaled, 4, S::kUnsigned, 3}, 0b0001, 0xFFFFFFFF},
       0,
       u"DWORD 无符号 ×0.001",
       u"ABCD",
       u"FF FF FF FF",
       u"4294967.295",
       std::nullopt},
      {"Bcd",
       {0, {F::kBcd, 3, S::kEither, 0}, kAllOrders, 0x001234},
       0,
       u"BCD",
       u"ABCD、BADC、DCBA、CDAB",
       u"00 12 34",
       u"1234",
       std::nullopt},
      {"BcdSwapped",
       {0, {F::kBcd, 2, S::kEither, 0}, 0b1110, 0x3412},
       0,
       u"BCD",
       u"BADC、DCBA、CDAB",
       u"34 12",
       u"1234",
       std::nullopt},
  };
  for (const HitRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(InterpretationName(row.hit.interpretation), row.type);
    EXPECT_EQ(OrderNames(row.hit.orders), row.orders);
    EXPECT_EQ(HitHex(row.hit), row.hex);
    EXPECT_EQ(HitReading(row.hit, u'.'), row.reading);
    EXPECT_EQ(ChoiceForHit(row.hit, row.radioRev), row.choice);
  }
  // The typed separator is used in the reading, and 235 tenths become 23,5.
  const ValueHit comma{0, {F::kScaled, 2, S::kEither, 1}, 1, 0x00EB};
  EXPECT_EQ(HitReading(comma, u','), u"23,5");
  // Bits 0 and 2 pick the window's own captions for those orders, joined by a line break.
  EXPECT_EQ(OrderItems(0b0101), u"原始AABBCCDD\n反成DDCCBBAA");
}

}  // namespace
}  // namespace analysis::testing
