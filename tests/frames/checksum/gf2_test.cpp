// Polynomials over GF(2) and their small factors, against brute force: every
// polynomial of low degree tried as a divisor.

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <vector>

#include "frames/checksum/gf2_factor.h"
#include "frames/checksum/gf2_poly.h"

namespace frames::checksum {
namespace {

Gf2Poly Word(std::uint64_t word) {
  return Gf2Poly::FromWord(word);
}

Gf2Poly RandomPoly(int degree, std::mt19937_64& random) {
  Gf2Poly poly = Gf2Poly::Monomial(degree);
  for (int power = 0; power < degree; ++power) {
    if ((random() & 1) != 0) {
      poly.AddShifted(Word(1), power);
    }
  }
  return poly;
}

bool Divides(const Gf2Poly& divisor, const Gf2Poly& poly) {
  return Remainder(poly, divisor).IsZero();
}

// The irreducible polynomials of degree 1 to `degree`, by trial division.
std::vector<Gf2Poly> Irreducibles(int degree) {
  std::vector<Gf2Poly> found;
  for (std::uint64_t word = 2; word < (std::uint64_t{1} << (degree + 1)); ++word) {
    const Gf2Poly poly = Word(word);
    bool irreducible = true;
    for (const Gf2Poly& smaller : found) {
      if (2 * smaller.Degree() > poly.Degree()) {
        break;
      }
      if (Divides(smaller, poly)) {
        irreducible = false;
        break;
      }
    }
    if (irreducible) {
      found.push_back(poly);
    }
  }
  return found;
}

TEST(Gf2Poly, ArithmeticAcrossWordBoundaries) {
  std::mt19937_64 random(41);
  for (const int degree : {0, 1, 63, 64, 65, 200}) {
    const Gf2Poly a = RandomPoly(degree, random);
    const Gf2Poly b = RandomPoly(degree / 2 + 1, random);
    const Gf2Poly product = Multiply(a, b);
    EXPECT_EQ(product.Degree(), a.Degree() + b.Degree());
    EXPECT_EQ(Square(a), Multiply(a, a));
    const Gf2Division division = Divide(product ^ Word(1), b);
    EXPECT_EQ(division.quotient, a);
    EXPECT_EQ(division.remainder, Remainder(Word(1), b));
    EXPECT_GE(Gcd(product, Multiply(b, RandomPoly(3, random) ^ Word(1))).Degree(), b.Degree());
    Gf2Poly shifted = a.Shifted(70);
    shifted.DropLow(70);
    EXPECT_EQ(shifted, a);
  }
}

// The message of a CRC: the first byte's first bit is the highest term.
TEST(Gf2Poly, BytesAreTheMessageInTheRegistersOrder) {
  const std::uint8_t bytes[] = {0x80, 0x01};
  EXPECT_EQ(Gf2Poly::FromBytes(bytes, false), Gf2Poly::Monomial(15) ^ Word(1));
  // Reflected, each byte is read from its least significant bit.
  EXPECT_EQ(Gf2Poly::FromBytes(bytes, true), Gf2Poly::Monomial(8) ^ Word(0x80));
}

TEST(SmallFactors, FactorsLowDegreePolynomialsCompletely) {
  std::mt19937_64 random(42);
  const std::atomic<bool> cancel{false};
  const std::vector<Gf2Poly> irreducibles = Irreducibles(12);
  for (int trial = 0; trial < 60; ++trial) {
    const Gf2Poly poly = RandomPoly(1 + static_cast<int>(random() % 24), random);
    const std::optional<std::vector<Gf2Factor>> factors = SmallFactors(poly, 24, cancel);
    ASSERT_TRUE(factors.has_value());
    Gf2Poly product = Word(1);
    for (const Gf2Factor& factor : *factors) {
      for (int count = 0; count < factor.multiplicity; ++count) {
        product = Multiply(product, factor.factor);
      }
      // Irreducible: no irreducible of at most half its degree divides it.
      for (const Gf2Poly& smaller : irreducibles) {
        if (2 * smaller.Degree() > factor.factor.Degree()) {
          break;
        }
        EXPECT_FALSE(Divides(smaller, factor.factor));
      }
    }
    EXPECT_EQ(product, poly);
  }
}

// A long polynomial with repeated small factors: exactly those of degree up
// to the bound are found, each with its multiplicity.
TEST(SmallFactors, FindsEverySmallFactorOfALongPolynomial) {
  std::mt19937_64 random(43);
  const std::atomic<bool> cancel{false};
  const std::vector<Gf2Poly> irreducibles = Irreducibles(8);
  for (int trial = 0; trial < 10; ++trial) {
    Gf2Poly poly = RandomPoly(600, random);
    for (int extra = 0; extra < 6; ++extra) {
      const Gf2Poly& factor = irreducibles[random() % irreducibles.size()];
      poly = Multiply(poly, factor);
    }
    const std::optional<std::vector<Gf2Factor>> factors = SmallFactors(poly, 8, cancel);
    ASSERT_TRUE(factors.has_value());
    for (const Gf2Poly& irreducible : irreducibles) {
      int multiplicity = 0;
      for (Gf2Poly rest = poly; Divides(irreducible, rest); ++multiplicity) {
        rest = Divide(rest, irreducible).quotient;
      }
      int found = 0;
      for (const Gf2Factor& factor : *factors) {
        if (factor.factor == irreducible) {
          found = factor.multiplicity;
        }
      }
      EXPECT_EQ(found, multiplicity)
          << "trial " << trial << ", factor of degree " << irreducible.Degree();
    }
    for (const Gf2Factor& factor : *factors) {
      EXPECT_LE(factor.factor.Degree(), 8);
    }
  }
}

}  // namespace
}  // namespace frames::checksum
