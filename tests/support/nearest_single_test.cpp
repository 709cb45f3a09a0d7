// The oracle of the single store: ties to even, zeros with their sign, the
// overflow threshold, and the outcomes a parse near a rounding point may give.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/nearest_single.h"

namespace {

using support::StoredSingle;

struct NearestRow {
  const char* name;
  long double value;
  float single;
  bool nearest;
};

TEST(NearestSingle, DecidesByTheMidpoints) {
  const long double threshold = support::SingleOverflowThreshold();
  // At 2^24 singles lie 2 apart, so 16777217 is halfway between 16777216, whose significand is
  // even, and 16777218, whose significand is odd. The subnormal rows repeat this around 2^-149,
  // the smallest single.
  const NearestRow rows[] = {
      {"TieToEvenBelow", 16777217.0L, 16777216.0F, true},
      {"TieNotToOdd", 16777217.0L, 16777218.0F, false},
      {"TieToEvenAbove", 16777219.0L, 16777220.0F, true},
      {"TieNotToOddBelow", 16777219.0L, 16777218.0F, false},
      {"PastTheTie", 16777217.5L, 16777218.0F, true},
      {"SubnormalTieToZero", 0x1p-150L, 0.0F, true},
      {"SubnormalTieNotToOdd", 0x1p-150L, 0x1p-149F, false},
      {"SubnormalTieToEven", 0x3p-150L, 0x1p-148F, true},
      {"NegativeZero", -0x1p-160L, -0.0F, true},
      {"ZeroKeepsTheSign", -0x1p-160L, 0.0F, false},
      {"BelowTheThreshold", threshold - 0x1p64L, FLT_MAX, true},
      {"TheThresholdOverflows", threshold, FLT_MAX, false},
      {"FarFromTheValue", 1.5L, 1.25F, false},
  };
  for (const NearestRow& row : rows) {
    EXPECT_EQ(support::IsNearestSingle(row.value, row.single), row.nearest) << row.name;
  }
  // FLT_MAX is 2^128 - 2^104, so its midpoint with 2^128 is 2^128 - 2^103.
  EXPECT_EQ(threshold, 0x1p128L - 0x1p103L);
}

// The outcomes are in the order StoredSingles gives them, the nearest single or the overflow
// first, because the test compares them index by index.
struct StoredRow {
  const char* text;
  std::vector<StoredSingle> outcomes;
};

TEST(NearestSingle, StoredSinglesOfATextAllowTheOtherSideOfARoundingPoint) {
  // The threshold is about 3.402823567797336616e38. The texts ending in 66 and 662 lie on either
  // side of it within kParseTolerance, so both outcomes appear in opposite order; the one ending
  // in 67 is too far above it to allow FLT_MAX.
  const StoredRow rows[] = {
      {"1.5", {1.5F}},
      {"16777217", {16777216.0F, 16777218.0F}},
      {"-0.", {-0.0F}},
      {"1e39", {std::nullopt}},
      {"3.4028235677973366e38", {FLT_MAX, std::nullopt}},
      {"3.40282356779733662e38", {std::nullopt, FLT_MAX}},
      {"3.4028235677973367e38", {std::nullopt}},
  };
  for (const StoredRow& row : rows) {
    const std::vector<StoredSingle> outcomes = support::StoredSingles({row.text, 0});
    ASSERT_EQ(outcomes.size(), row.outcomes.size()) << row.text;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
      EXPECT_EQ(outcomes[i].has_value(), row.outcomes[i].has_value()) << row.text;
      if (outcomes[i] && row.outcomes[i]) {
        EXPECT_EQ(*outcomes[i], *row.outcomes[i]) << row.text;
        // Negative and positive zero compare equal, so the sign needs its own check for "-0.".
        EXPECT_EQ(std::signbit(*outcomes[i]), std::signbit(*row.outcomes[i])) << row.text;
      }
    }
  }
}

}  // namespace
