// ParseFloat against glibc's strtold, which rounds correctly.
//
// Where the parse is exact by construction (at most 19 digits, which an
// extended significand holds, and a power of ten up to 10^27, which it holds
// too), one multiplication or division rounds once, so the two must agree bit
// for bit. Elsewhere the parse rounds several times and may land a few units of
// the last extended place away; the two singles after the store then agree
// except where strtold's value lies within that distance of a point where the
// store's rounding changes (the midpoint of two singles, or the overflow
// threshold): the double rounding that this test documents and counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "convert/digital_util.h"
#include "tests/support/nearest_single.h"

namespace {

using support::kParseTolerance;

std::u16string Utf16(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

long double Glibc(const std::string& text) {
  return std::strtold(text.c_str(), nullptr);
}

long double Parse(const std::string& text) {
  return convert::ParseFloat(Utf16(text), u'.');
}

// The stored single, or none when the store overflows.
std::optional<float> Store(long double value) {
  try {
    return convert::StoreSingle(value);
  } catch (const convert::ConversionError&) {
    return std::nullopt;
  }
}

bool SameValue(long double a, long double b) {
  return a == b && std::signbit(a) == std::signbit(b);
}

class Texts {
 public:
  explicit Texts(std::uint64_t seed) : random_(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string Digits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) {
      digits += static_cast<char>('0' + Between(i == 0 ? 1 : 0, 9));
    }
    return digits;
  }

  // sign, the digits with a separator after `whole` of them, and the exponent
  // that makes the power of ten `power`; sometimes a leading zero or an
  // exponent-free form.
  std::string Number(const std::string& digits, int power) {
    const int whole = Between(0, static_cast<int>(digits.size()));
    const int fraction = static_cast<int>(digits.size()) - whole;
    std::string text = Between(0, 3) == 0 ? "-" : "";
    text += whole == 0 && Between(0, 1) == 0 ? "0" : "";
    text += digits.substr(0, whole);
    if (fraction > 0 || Between(0, 1) == 0) {
      text += "." + digits.substr(whole);
    }
    const int exponent = power + fraction;
    if (exponent != 0 || Between(0, 1) == 0) {
      text += (Between(0, 1) == 0 ? "e" : "E") + std::to_string(exponent);
    }
    return text;
  }

 private:
  std::mt19937_64 random_;
};

// Disagreements that a documented double rounding explains, and the others.
struct Tally {
  long agreed = 0;
  long doubleRounded = 0;
  std::vector<std::string> unexplained;
  long double worstError = 0;  // relative, of the parse against strtold

  void Report(const char* name) const {
    std::printf(
        "[ figures  ] %s: %ld agree, %ld differ by a documented double rounding, "
        "%zu unexplained; largest parse error %.3Lg relative (2^%.1Lf)\n",
        name, agreed, doubleRounded, unexplained.size(), worstError,
        worstError > 0 ? std::log2(worstError) : -INFINITY);
  }
};

// Where the store's rounding of a value changes between the two outcomes.
std::optional<long double> RoundingPoint(std::optional<float> a, std::optional<float> b) {
  if (!a || !b) {
    return (2 - 0x1p-24L) * 0x1p127L;  // halfway from FLT_MAX to 2^128
  }
  if (std::nextafter(*a, *b) != *b) {
    return std::nullopt;  // not neighbours: no single rounding explains it
  }
  return (static_cast<long double>(*a) + *b) / 2;
}

void Compare(const std::string& text, Tally& tally) {
  const long double glibc = Glibc(text);
  const long double parsed = Parse(text);
  if (std::isnormal(glibc)) {
    tally.worstError = std::max(tally.worstError, std::fabs((parsed - glibc) / glibc));
  }
  const std::optional<float> ours = Store(parsed);
  const std::optional<float> theirs = Store(glibc);
  if (ours.has_value() == theirs.has_value() &&
      (!ours || std::bit_cast<std::uint32_t>(*ours) == std::bit_cast<std::uint32_t>(*theirs))) {
    ++tally.agreed;
    return;
  }
  const std::optional<long double> point = RoundingPoint(ours, theirs);
  if (point && std::fabs(glibc - *point) <= std::fabs(*point) * kParseTolerance) {
    ++tally.doubleRounded;
    return;
  }
  tally.unexplained.push_back(text);
}

void ExpectNoneUnexplained(const Tally& tally) {
  for (std::size_t i = 0; i < tally.unexplained.size() && i < 10; ++i) {
    ADD_FAILURE() << "singles differ without a double rounding: " << tally.unexplained[i];
  }
}

TEST(FloatParseVersusStrtold, ExactInputsAgreeBitForBit) {
  Texts texts(20240601);
  std::vector<std::string> inputs = {"9999999999999999999",
                                     "1e27",
                                     "1e-27",
                                     "9999999999999999999e27",
                                     "9999999999999999999e-27",
                                     "0.0000000000000000000000000001",
                                     "1234567890123456789e-27",
                                     "-0",
                                     "5e-1",
                                     "1.5"};
  for (int i = 0; i < 200000; ++i) {
    inputs.push_back(texts.Number(texts.Digits(texts.Between(1, 19)), texts.Between(-27, 27)));
  }
  long agreed = 0;
  for (const std::string& text : inputs) {
    const long double parsed = Parse(text);
    const long double glibc = Glibc(text);
    if (SameValue(parsed, glibc)) {
      ++agreed;
    } else {
      ADD_FAILURE() << text << ": parsed " << static_cast<double>(parsed) << ", strtold "
                    << static_cast<double>(glibc) << " (differ by "
                    << static_cast<double>((parsed - glibc) / glibc) << " relative)";
    }
  }
  std::printf("[ figures  ] exact inputs: %ld of %zu agree bit for bit\n", agreed, inputs.size());
}

TEST(FloatParseVersusStrtold, LongOrFarInputsGiveTheSameSingle) {
  Texts texts(19700101);
  Tally tally;
  for (int i = 0; i < 200000; ++i) {
    const int count = texts.Between(1, 45);
    // Mostly values around the singles' range, the subnormals and the top.
    const int magnitude = texts.Between(-50, 40);
    Compare(texts.Number(texts.Digits(count), magnitude - count), tally);
  }
  tally.Report("long or far inputs");
  ExpectNoneUnexplained(tally);
}

// Texts at and next to the midpoint of two neighbouring singles, written out in
// full (a midpoint is a dyadic fraction, so its decimal text ends): the hardest
// inputs for a parse that rounds twice.
std::string ExactDecimal(long double value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.160Lf", value);  // 2^-150 needs 150 places
  std::string text = buffer;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') {
    text.pop_back();
  }
  return text;
}

// The exact text with its last digit lowered by one and nines after it: just
// below the value. The last digit of a text with a fraction is never 0.
std::string JustBelow(std::string exact) {
  if (exact.find('.') == std::string::npos) {
    return ExactDecimal(Glibc(exact) - 1) + ".9999999";
  }
  exact.back() = static_cast<char>(exact.back() - 1);
  return exact + "9999999";
}

TEST(FloatParseVersusStrtold, MidpointsOfSinglesGiveTheSameSingle) {
  Texts texts(314159);
  Tally tally;
  for (int i = 0; i < 20000; ++i) {
    // Any positive finite single below the top binade, subnormals included.
    const auto pattern = (static_cast<std::uint32_t>(texts.Between(0, 253)) << 23) |
                         static_cast<std::uint32_t>(texts.Between(0, (1 << 23) - 1));
    const float low = std::bit_cast<float>(pattern);
    const long double midpoint =
        (static_cast<long double>(low) + std::nextafter(low, INFINITY)) / 2;
    const std::string exact = ExactDecimal(midpoint);
    Compare(exact, tally);
    Compare(exact + "000000000000000000001", tally);
    Compare(JustBelow(exact), tally);
  }
  tally.Report("single midpoints");
  ExpectNoneUnexplained(tally);
}

TEST(FloatParseVersusStrtold, OverflowThresholdGivesTheSameOutcome) {
  Tally tally;
  for (const char* text :
       {"3.4028235677973366e38", "3.40282356779733661637539395458142568448e38",
        "3.4028235677973366163753939545814256844e38",
        "3.402823567797336616375393954581425684481e38", "3.4028234663852886e38", "3.4028235e38",
        "3.4028236e38", "340282356779733661637539395458142568448",
        "340282356779733661637539395458142568447.99999"}) {
    Compare(text, tally);
  }
  tally.Report("overflow threshold");
  ExpectNoneUnexplained(tally);
}

}  // namespace
