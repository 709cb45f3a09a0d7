#include "tests/support/nearest_single.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace support {

namespace {

// The last bit of the pattern is the last bit of the significand, for
// subnormals too.
bool Even(float single) {
  return (std::bit_cast<std::uint32_t>(single) & 1) == 0;
}

// The neighbour of a finite single towards `direction`, with 2^128 standing
// in for the infinity past the largest single.
long double Neighbour(float single, float direction) {
  const float next = std::nextafter(single, direction);
  if (std::isinf(next)) {
    return std::copysign(0x1p128L, next);
  }
  return next;
}

// Whether a value within kParseTolerance of `value` may lie on the other side
// of `point`.
bool Near(long double value, long double point) {
  return std::fabs(value - point) <= std::fabs(point) * kParseTolerance;
}

}  // namespace

long double SingleOverflowThreshold() {
  return (static_cast<long double>(FLT_MAX) + 0x1p128L) / 2;
}

bool IsNearestSingle(long double value, float single) {
  if (!std::isfinite(single) || std::signbit(single) != std::signbit(value)) {
    return false;
  }
  const long double below = (single + Neighbour(single, -INFINITY)) / 2;
  const long double above = (single + Neighbour(single, INFINITY)) / 2;
  if (value < below || value > above) {
    return false;
  }
  return (value != below && value != above) || Even(single);
}

std::vector<StoredSingle> StoredSingles(const FloatSyntax& syntax) {
  const float nearest = std::strtof(syntax.ascii.c_str(), nullptr);
  // Within one unit of the last place of an extended significand.
  const long double value = std::strtold(syntax.ascii.c_str(), nullptr);
  const long double threshold = std::copysign(SingleOverflowThreshold(), value);
  if (std::isinf(nearest)) {
    std::vector<StoredSingle> outcomes = {std::nullopt};
    if (Near(value, threshold)) {
      outcomes.emplace_back(std::signbit(value) ? -FLT_MAX : FLT_MAX);
    }
    return outcomes;
  }
  std::vector<StoredSingle> outcomes = {nearest};
  for (const float direction : {-INFINITY, INFINITY}) {
    const long double neighbour = Neighbour(nearest, direction);
    if (Near(value, (nearest + neighbour) / 2)) {
      outcomes.push_back(std::fabs(neighbour) == 0x1p128L
                             ? StoredSingle()
                             : StoredSingle(static_cast<float>(neighbour)));
    }
  }
  return outcomes;
}

}  // namespace support
