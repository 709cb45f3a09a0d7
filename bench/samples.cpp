#include "bench/samples.h"

#include <algorithm>

namespace bench {

double Samples::Median() const {
  std::vector<double> sorted = values_;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t middle = sorted.size() / 2;
  return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Samples::Min() const {
  return *std::min_element(values_.begin(), values_.end());
}

double Samples::Max() const {
  return *std::max_element(values_.begin(), values_.end());
}

}  // namespace bench
