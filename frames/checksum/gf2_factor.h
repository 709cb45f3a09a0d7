#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include "frames/checksum/gf2_poly.h"

namespace frames::checksum {

struct Gf2Factor {
  Gf2Poly factor;        // irreducible
  int multiplicity = 1;  // how many times it divides the polynomial

  bool operator==(const Gf2Factor&) const = default;
};

// The irreducible factors of degree 1 to maxDegree of a nonzero polynomial,
// each with its multiplicity, by degree: distinct-degree factorisation (the
// product of the factors of degree d is gcd(x^(2^d) - x, f) once those of
// lower degree are divided out), then each product split by Cantor and
// Zassenhaus's method (the trace map gives a random divisor). The split's
// random choices change only how long it takes, never the factors. None when
// `cancel` was set before the end.
std::optional<std::vector<Gf2Factor>> SmallFactors(const Gf2Poly& poly, int maxDegree,
                                                   const std::atomic<bool>& cancel);

}  // namespace frames::checksum
