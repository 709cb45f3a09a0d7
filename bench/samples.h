#pragma once

#include <string>
#include <vector>

namespace bench {

// Wall time is what the user waits; CPU time (every thread of the process,
// page faults included) is the same work without the time that other
// processes take on a shared machine.
enum class Clock { kCpu, kWall };

struct Timing {
  double wallMs = 0;
  double cpuMs = 0;

  double On(Clock clock) const { return clock == Clock::kCpu ? cpuMs : wallMs; }
};

// The times of one operation over several runs.
class Samples {
 public:
  void Add(const Timing& timing) { timings_.push_back(timing); }
  bool Empty() const { return timings_.empty(); }
  double Median(Clock clock) const;
  double Min(Clock clock) const;
  double Max(Clock clock) const;

 private:
  std::vector<double> On(Clock clock) const;

  std::vector<Timing> timings_;
};

// A time in ms as the tables print it, and a median with its min–max.
std::string Milliseconds(double value);
std::string Spread(const Samples& samples, Clock clock);

double WallMs();
double ProcessCpuMs();

template <typename Operation>
Timing TimingOf(Operation&& operation) {
  const double wall = WallMs();
  const double cpu = ProcessCpuMs();
  operation();
  return {WallMs() - wall, ProcessCpuMs() - cpu};
}

}  // namespace bench
