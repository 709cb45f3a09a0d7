// Every one of the 2^32 single patterns through the round trip. Opt-in (CTest
// label full-sweep): it takes minutes, split over the available cores.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "single_round_trip.h"

namespace {

using convert_test::RoundTripFailure;
using convert_test::RoundTrips;

// Holds one worker's share and, after the merge, the total. The count in failed covers every
// failure, while examples keeps at most ten texts per worker.
struct SweepResult {
  std::uint64_t checked = 0;
  std::uint64_t failed = 0;
  std::vector<std::string> examples;
};

// Patterns first, first + step, first + 2 * step, ... below 2^32.
SweepResult Sweep(std::uint64_t first, std::uint64_t step) {
  SweepResult result;
  // The counter is 64 bits wide so that it can pass 0xFFFFFFFF and end the loop; a 32-bit one
  // would wrap to 0 and run forever.
  for (std::uint64_t bits = first; bits <= 0xFFFFFFFF; bits += step) {
    const auto pattern = static_cast<std::uint32_t>(bits);
    if (!RoundTrips(pattern)) {
      continue;
    }
    ++result.checked;
    if (const auto failure = RoundTripFailure(pattern, u'.')) {
      if (++result.failed <= 10) {
        result.examples.push_back(*failure);
      }
    }
  }
  return result;
}

TEST(SingleRoundTripSweep, EveryFinitePatternComesBackUnchanged) {
  const auto start = std::chrono::steady_clock::now();
  // hardware_concurrency may return 0 when the count is unknown; one worker with step 1 then
  // covers everything.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  // Sized before any worker starts, so no element moves and each thread writes only its own,
  // without a lock.
  std::vector<SweepResult> results(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&results, t, threads] { results[t] = Sweep(t, threads); });
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  SweepResult total;
  for (const SweepResult& part : results) {
    total.checked += part.checked;
    total.failed += part.failed;
    total.examples.insert(total.examples.end(), part.examples.begin(), part.examples.end());
  }
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
          .count();
  std::printf("checked %llu patterns on %u threads in %lld s, %llu failed\n",
              static_cast<unsigned long long>(total.checked), threads,
              static_cast<long long>(seconds), static_cast<unsigned long long>(total.failed));
  for (const std::string& example : total.examples) {
    ADD_FAILURE() << example;
  }
  EXPECT_EQ(total.failed, 0u);
  // Exponent 255 holds 2^23 fractions under each sign, so 4294967296 - 16777216 - 1 = 4278190079.
  // A stride that skipped patterns would pass the failure check but miss this count.
  EXPECT_EQ(total.checked, 4278190079u);  // 2^32 - 2 * 2^24 (INF/NaN) - 1 (negative zero)
}

}  // namespace
