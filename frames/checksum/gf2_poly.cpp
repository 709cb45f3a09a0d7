/*
 * Does arithmetic on GF(2) polynomials kept as 64-bit words, lowest terms first, where adding and
 * subtracting are both XOR. Operations that can leave zero words at the top finish with Trim,
 * because Degree, IsZero and equality take the word count as it stands. AddShifted carries the
 * division: Remainder and Divide use it to cancel one leading term at a time, and Gcd and MulMod
 * rest on Remainder.
 */
#include "frames/checksum/gf2_poly.h"

#include <bit>
#include <utility>

namespace frames::checksum {
namespace {

constexpr int kWordBits = 64;

// The carry-less product of two words, as its high and low words.
std::pair<std::uint64_t, std::uint64_t> CarrylessProduct(std::uint64_t a, std::uint64_t b) {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  // b &= b - 1 clears the lowest set bit, so the loop runs once for each term of b.
  for (; b != 0; b &= b - 1) {
    const int bit = std::countr_zero(b);
    low ^= a << bit;
    // At bit 0 nothing crosses into the high word, and a shift by 64 would be undefined.
    if (bit != 0) {
      high ^= a >> (kWordBits - bit);
    }
  }
  return {high, low};
}

// The 32 bits of a half word spread to the even bits of a word: squaring.
std::uint64_t Spread(std::uint32_t half) {
  std::uint64_t x = half;
  // Each step splits the groups in half and opens a gap between the halves: 0b1011 ends as
  // 0b1000101.
  x = (x | x << 16) & 0x0000FFFF0000FFFFull;
  x = (x | x << 8) & 0x00FF00FF00FF00FFull;
  x = (x | x << 4) & 0x0F0F0F0F0F0F0F0Full;
  x = (x | x << 2) & 0x3333333333333333ull;
  x = (x | x << 1) & 0x5555555555555555ull;
  return x;
}

}  // namespace

Gf2Poly Gf2Poly::FromWord(std::uint64_t word) {
  Gf2Poly poly;
  if (word != 0) {
    poly.words_.push_back(word);
  }
  return poly;
}

Gf2Poly Gf2Poly::Monomial(int degree) {
  Gf2Poly poly;
  poly.words_.assign(static_cast<std::size_t>(degree / kWordBits) + 1, 0);
  poly.words_.back() = std::uint64_t{1} << (degree % kWordBits);
  return poly;
}

Gf2Poly Gf2Poly::FromBytes(ByteView bytes, bool reflected) {
  Gf2Poly poly;
  const std::size_t bits = bytes.size() * 8;
  poly.words_.assign((bits + kWordBits - 1) / kWordBits, 0);
  // The last byte holds the lowest terms.
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    // Read from the end backwards: the bytes 01 02, not reflected, give x^8 + x.
    const std::uint8_t byte = bytes[bytes.size() - 1 - index];
    const auto value = static_cast<std::uint64_t>(reflected ? Reflect(byte, 8) : byte);
    const std::size_t at = index * 8;
    poly.words_[at / kWordBits] |= value << (at % kWordBits);
  }
  poly.Trim();
  return poly;
}

int Gf2Poly::Degree() const {
  if (words_.empty()) {
    return -1;
  }
  // A single word 0x13 has 59 leading zeros, so its degree is 0 + 63 - 59 = 4.
  return static_cast<int>(words_.size() - 1) * kWordBits + (kWordBits - 1) -
         std::countl_zero(words_.back());
}

bool Gf2Poly::Coefficient(int power) const {
  const auto word = static_cast<std::size_t>(power / kWordBits);
  // The range tests come first, so a power beyond the stored words reads as 0 and a negative one
  // never reaches the shift.
  return power >= 0 && word < words_.size() && ((words_[word] >> (power % kWordBits)) & 1) != 0;
}

Gf2Poly& Gf2Poly::operator^=(const Gf2Poly& other) {
  if (other.words_.size() > words_.size()) {
    words_.resize(other.words_.size(), 0);
  }
  for (std::size_t index = 0; index < other.words_.size(); ++index) {
    words_[index] ^= other.words_[index];
  }
  Trim();
  return *this;
}

Gf2Poly Gf2Poly::Shifted(int shift) const {
  Gf2Poly shifted;
  shifted.AddShifted(*this, shift);
  return shifted;
}

void Gf2Poly::AddShifted(const Gf2Poly& other, int shift) {
  if (other.IsZero()) {
    return;
  }
  const auto offset = static_cast<std::size_t>(shift / kWordBits);
  const int bit = shift % kWordBits;
  // The extra word takes the bits that cross the last word boundary; when none do, Trim removes it
  // again. other must be a different object if shift is not 0, as its words are read while these
  // are written.
  const std::size_t needed = offset + other.words_.size() + (bit != 0 ? 1 : 0);
  if (words_.size() < needed) {
    words_.resize(needed, 0);
  }
  if (bit == 0) {
    for (std::size_t index = 0; index < other.words_.size(); ++index) {
      words_[offset + index] ^= other.words_[index];
    }
  } else {
    for (std::size_t index = 0; index < other.words_.size(); ++index) {
      words_[offset + index] ^= other.words_[index] << bit;
      words_[offset + index + 1] ^= other.words_[index] >> (kWordBits - bit);
    }
  }
  Trim();
}

void Gf2Poly::DropLow(int count) {
  const auto words = static_cast<std::size_t>(count / kWordBits);
  const int bit = count % kWordBits;
  if (words >= words_.size()) {
    words_.clear();
    return;
  }
  words_.erase(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(words));
  if (bit != 0) {
    for (std::size_t index = 0; index < words_.size(); ++index) {
      const std::uint64_t next = index + 1 < words_.size() ? words_[index + 1] : 0;
      // Going upwards, the next word is still unshifted when its low bits fill the top of this
      // one.
      words_[index] = words_[index] >> bit | next << (kWordBits - bit);
    }
  }
  Trim();
}

void Gf2Poly::Trim() {
  while (!words_.empty() && words_.back() == 0) {
    words_.pop_back();
  }
}

Gf2Poly Multiply(const Gf2Poly& a, const Gf2Poly& b) {
  Gf2Poly product;
  if (a.IsZero() || b.IsZero()) {
    return product;
  }
  // Gives the high half of the topmost word product a place; it may stay zero until Trim.
  product.words_.assign(a.words_.size() + b.words_.size(), 0);
  for (std::size_t i = 0; i < a.words_.size(); ++i) {
    for (std::size_t j = 0; j < b.words_.size(); ++j) {
      const auto [high, low] = CarrylessProduct(a.words_[i], b.words_[j]);
      product.words_[i + j] ^= low;
      product.words_[i + j + 1] ^= high;
    }
  }
  product.Trim();
  return product;
}

Gf2Poly Square(const Gf2Poly& a) {
  // Squaring over GF(2) spreads the terms: (sum a_k x^k)^2 = sum a_k x^2k.
  Gf2Poly square;
  square.words_.resize(2 * a.words_.size(), 0);
  for (std::size_t index = 0; index < a.words_.size(); ++index) {
    // The 32 terms of a half word fill a whole word: x + 1 (0b11) becomes x^2 + 1 (0b101).
    square.words_[2 * index] = Spread(static_cast<std::uint32_t>(a.words_[index]));
    square.words_[2 * index + 1] = Spread(static_cast<std::uint32_t>(a.words_[index] >> 32));
  }
  square.Trim();
  return square;
}

Gf2Poly Remainder(Gf2Poly a, const Gf2Poly& m) {
  const int modulusDegree = m.Degree();
  // Each pass cancels the leading term of a, so the degree falls until it is below that of m. For
  // x^3 + x modulo x^2 + 1, adding m times x leaves 0, whose degree of -1 ends the loop.
  for (int degree = a.Degree(); degree >= modulusDegree; degree = a.Degree()) {
    a.AddShifted(m, degree - modulusDegree);
  }
  return a;
}

Gf2Division Divide(Gf2Poly a, const Gf2Poly& m) {
  Gf2Division division;
  const int modulusDegree = m.Degree();
  for (int degree = a.Degree(); degree >= modulusDegree; degree = a.Degree()) {
    // The shifts fall from pass to pass, so no quotient term is added twice: x^3 + 1 by x + 1
    // gives x^2, x and 1.
    division.quotient.AddShifted(Gf2Poly::FromWord(1), degree - modulusDegree);
    a.AddShifted(m, degree - modulusDegree);
  }
  division.remainder = std::move(a);
  return division;
}

Gf2Poly Gcd(Gf2Poly a, Gf2Poly b) {
  // Euclid's algorithm: the remainder becomes the new b, of lower degree than the old. If a starts
  // with the lower degree, the first pass only swaps the two.
  while (!b.IsZero()) {
    a = Remainder(std::move(a), b);
    std::swap(a, b);
  }
  return a;
}

Gf2Poly MulMod(const Gf2Poly& a, const Gf2Poly& b, const Gf2Poly& m) {
  return Remainder(Multiply(a, b), m);
}

}  // namespace frames::checksum
