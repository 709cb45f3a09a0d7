#pragma once

#include <chrono>
#include <vector>

namespace bench {

// Wall-clock times of one operation over several runs, in milliseconds.
class Samples {
 public:
  void Add(double milliseconds) { values_.push_back(milliseconds); }
  bool Empty() const { return values_.empty(); }
  double Median() const;
  double Min() const;
  double Max() const;

 private:
  std::vector<double> values_;
};

template <typename Operation>
double MillisecondsOf(Operation&& operation) {
  const auto start = std::chrono::steady_clock::now();
  operation();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace bench
