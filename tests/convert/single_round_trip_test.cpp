/*
 * Runs a sample of single bit patterns through the text round trip, by a fixed stride and at the
 * ends of each finite exponent. Both tests ask RoundTrips first and skip what it excludes, so the
 * last test pins that filter on both sides.
 */
#include "single_round_trip.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using convert_test::RoundTripFailure;
using convert_test::RoundTrips;

// Every 4099th pattern (a prime stride, so every digit position varies) and
// the neighbours of each exponent's ends.
TEST(SingleRoundTrip, StrideSampleComesBackUnchanged) {
  int failures = 0;
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFF; bits += 4099) {
    const auto pattern = static_cast<std::uint32_t>(bits);
    if (!RoundTrips(pattern)) {
      continue;
    }
    // The increment sits behind the && and so counts failures only; it goes on past ten, where the
    // messages stop.
    if (const auto failure = RoundTripFailure(pattern, u'.'); failure && ++failures <= 10) {
      ADD_FAILURE() << *failure;
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(SingleRoundTrip, ExponentEdgesWithEitherSeparator) {
  for (std::uint32_t sign = 0; sign < 2; ++sign) {
    // Exponent 255 is left out because it encodes only INF and NaN, so the filter below drops just
    // negative zero.
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
      for (const std::uint32_t fraction : {0u, 1u, 2u, 0x400000u, 0x7FFFFEu, 0x7FFFFFu}) {
        const std::uint32_t pattern = (sign << 31) | (exponent << 23) | fraction;
        if (!RoundTrips(pattern)) {
          continue;
        }
        for (const char16_t separator : {u'.', u','}) {
          const auto failure = RoundTripFailure(pattern, separator);
          EXPECT_FALSE(failure) << *failure;
        }
      }
    }
  }
}

TEST(SingleRoundTrip, SpecialPatternsAreExcluded) {
  EXPECT_FALSE(RoundTrips(0x80000000));  // negative zero displays as 0
  EXPECT_FALSE(RoundTrips(0x7F800000));
  EXPECT_FALSE(RoundTrips(0xFFC00000));
  EXPECT_TRUE(RoundTrips(0x00000000));
  EXPECT_TRUE(RoundTrips(0xFF7FFFFF));
}

}  // namespace
