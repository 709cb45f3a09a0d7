#pragma once

#include <cstdint>
#include <vector>

#include "frames/checksum/crc.h"

namespace frames::checksum {

// A polynomial over GF(2): bit k of the words is the coefficient of x^k. The
// parameter search builds polynomials of a few thousand terms from frames
// and takes their greatest common divisors and factors.
class Gf2Poly {
 public:
  Gf2Poly() = default;
  static Gf2Poly FromWord(std::uint64_t word);
  static Gf2Poly Monomial(int degree);  // x^degree
  // The message of a CRC: the bytes' bits in the order the register takes
  // them, the first the highest term; each byte from its most significant
  // bit, or from its least when reflected.
  static Gf2Poly FromBytes(ByteView bytes, bool reflected);

  int Degree() const;  // -1 for the zero polynomial
  bool IsZero() const { return words_.empty(); }
  bool IsOne() const { return words_.size() == 1 && words_[0] == 1; }
  bool Coefficient(int power) const;
  // The terms below x^64.
  std::uint64_t LowWord() const { return words_.empty() ? 0 : words_[0]; }

  Gf2Poly& operator^=(const Gf2Poly& other);
  friend Gf2Poly operator^(Gf2Poly a, const Gf2Poly& b) { return a ^= b; }
  // The polynomial times x^shift.
  Gf2Poly Shifted(int shift) const;
  // Adds other times x^shift.
  void AddShifted(const Gf2Poly& other, int shift);
  // Divides by x^count, dropping the terms below it.
  void DropLow(int count);

  bool operator==(const Gf2Poly&) const = default;

  friend Gf2Poly Multiply(const Gf2Poly& a, const Gf2Poly& b);
  friend Gf2Poly Square(const Gf2Poly& a);

 private:
  void Trim();

  std::vector<std::uint64_t> words_;  // no zero word at the top
};

Gf2Poly Multiply(const Gf2Poly& a, const Gf2Poly& b);
Gf2Poly Square(const Gf2Poly& a);
// a modulo m; m must not be zero.
Gf2Poly Remainder(Gf2Poly a, const Gf2Poly& m);
struct Gf2Division {
  Gf2Poly quotient;
  Gf2Poly remainder;
};
Gf2Division Divide(Gf2Poly a, const Gf2Poly& m);
// The greatest common divisor; 0 only when both are 0.
Gf2Poly Gcd(Gf2Poly a, Gf2Poly b);
Gf2Poly MulMod(const Gf2Poly& a, const Gf2Poly& b, const Gf2Poly& m);

}  // namespace frames::checksum
