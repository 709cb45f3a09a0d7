/*
 * Reduces the wall and CPU times of repeated runs to the median and range that the tables print,
 * and reads the two clocks whose differences make up those times.
 */
#include "bench/samples.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace bench {

std::vector<double> Samples::On(Clock clock) const {
  std::vector<double> values;
  values.reserve(timings_.size());
  for (const Timing& timing : timings_) {
    values.push_back(timing.On(clock));
  }
  std::sort(values.begin(), values.end());
  return values;
}

double Samples::Median(Clock clock) const {
  const std::vector<double> sorted = On(clock);
  const std::size_t middle = sorted.size() / 2;
  // An even count averages the two middle times: 1, 2, 4, 9 gives (2 + 4) / 2 = 3. Needs at least
  // one timing, which Spread checks before it gets here.
  return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Samples::Min(Clock clock) const {
  return On(clock).front();
}

double Samples::Max(Clock clock) const {
  return On(clock).back();
}

std::string Milliseconds(double value) {
  char text[32];
  // The value is compared before rounding, so 9.996 prints as 10.00 but 10 as 10.0.
  std::snprintf(text, sizeof text, value < 10 ? "%.2f" : "%.1f", value);
  return text;
}

std::string Spread(const Samples& samples, Clock clock) {
  if (samples.Empty()) {
    return "-";
  }
  return Milliseconds(samples.Median(clock)) + " (" + Milliseconds(samples.Min(clock)) + "–" +
         Milliseconds(samples.Max(clock)) + ")";
}

double WallMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double, std::milli>(now).count();
}

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace bench
