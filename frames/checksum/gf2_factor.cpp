#include "frames/checksum/gf2_factor.h"

#include <algorithm>
#include <random>
#include <utility>

namespace frames::checksum {
namespace {

const Gf2Poly& X() {
  static const Gf2Poly x = Gf2Poly::FromWord(2);
  return x;
}

// A polynomial of degree below `degree` with random terms.
Gf2Poly RandomBelow(int degree, std::mt19937_64& random) {
  Gf2Poly poly;
  for (int power = 0; power < degree; power += 64) {
    std::uint64_t word = random();
    if (degree - power < 64) {
      word &= (std::uint64_t{1} << (degree - power)) - 1;
    }
    poly.AddShifted(Gf2Poly::FromWord(word), power);
  }
  return poly;
}

// Splits a product of distinct irreducibles, each of degree d, into them.
void SplitEqualDegree(const Gf2Poly& product, int d, std::mt19937_64& random,
                      std::vector<Gf2Poly>& out) {
  const int degree = product.Degree();
  if (degree == d) {
    out.push_back(product);
    return;
  }
  for (;;) {
    // The trace a + a^2 + ... + a^(2^(d-1)) is 0 or 1 modulo each factor, at
    // random: its gcd with the product takes about half of them.
    const Gf2Poly a = RandomBelow(degree, random);
    Gf2Poly power = a;
    Gf2Poly trace = a;
    for (int step = 1; step < d; ++step) {
      power = Remainder(Square(power), product);
      trace ^= power;
    }
    Gf2Poly divisor = Gcd(product, trace);
    const int found = divisor.Degree();
    if (found > 0 && found < degree) {
      const Gf2Poly rest = Divide(product, divisor).quotient;
      SplitEqualDegree(divisor, d, random, out);
      SplitEqualDegree(rest, d, random, out);
      return;
    }
  }
}

// How many times the factor divides the polynomial, which it divides by that.
int DivideOut(Gf2Poly& poly, const Gf2Poly& factor) {
  int count = 0;
  for (;;) {
    Gf2Division division = Divide(poly, factor);
    if (!division.remainder.IsZero()) {
      return count;
    }
    poly = std::move(division.quotient);
    ++count;
  }
}

}  // namespace

std::optional<std::vector<Gf2Factor>> SmallFactors(const Gf2Poly& poly, int maxDegree,
                                                   const std::atomic<bool>& cancel) {
  std::vector<Gf2Factor> factors;
  std::mt19937_64 random(0x6F2A);
  Gf2Poly rest = poly;
  auto keep = [&](const Gf2Poly& factor) { factors.push_back({factor, DivideOut(rest, factor)}); };
  Gf2Poly power = X();  // x^(2^d) modulo what is left
  for (int d = 1; d <= maxDegree; ++d) {
    if (cancel.load(std::memory_order_relaxed)) {
      return std::nullopt;
    }
    const int left = rest.Degree();
    if (left < d) {
      break;
    }
    // Every factor left has degree d or more: below 2d the rest is one.
    if (left < 2 * d) {
      if (left <= maxDegree) {
        keep(Gf2Poly(rest));
      }
      break;
    }
    power = Remainder(Square(power), rest);
    const Gf2Poly product = Gcd(rest, power ^ X());
    if (product.Degree() <= 0) {
      continue;
    }
    std::vector<Gf2Poly> found;
    SplitEqualDegree(product, d, random, found);
    for (const Gf2Poly& factor : found) {
      keep(factor);
    }
    power = Remainder(std::move(power), rest);
  }
  std::sort(factors.begin(), factors.end(), [](const Gf2Factor& a, const Gf2Factor& b) {
    return a.factor.Degree() < b.factor.Degree();
  });
  return factors;
}

}  // namespace frames::checksum
