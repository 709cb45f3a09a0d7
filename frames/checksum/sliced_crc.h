#pragma once

#include <array>
#include <cstdint>

#include "frames/checksum/crc.h"

namespace frames::checksum {

// A CRC of up to 64 bits for large inputs: eight bytes a step through eight
// tables (slicing by 8), each table the one before it followed by a zero
// byte. The register is kept as the model shifts it: reflected models in the
// low bits, the others at the top of 64 bits, so that every width, also below
// 8, takes whole bytes. Pieces fed to Update in turn give the CRC of their
// concatenation.
class SlicedCrc {
 public:
  explicit SlicedCrc(const CrcModel& model);

  const CrcModel& Model() const { return model_; }
  std::uint64_t Start() const;
  std::uint64_t Update(std::uint64_t state, ByteView bytes) const;
  std::uint64_t Finish(std::uint64_t state) const;
  std::uint64_t Compute(ByteView bytes) const { return Finish(Update(Start(), bytes)); }

  // The register after `zeroBytes` bytes of zeros from a register of the
  // model without init: the register is linear in what it held, so this is
  // what a difference of two registers becomes. Computed as a product with
  // x^(8 zeroBytes) modulo the polynomial, in time that grows with the
  // number's digits, not its size.
  std::uint64_t AdvanceZeros(std::uint64_t state, std::uint64_t zeroBytes) const;

 private:
  // The register as the polynomial's remainder (the non-reflected register,
  // in the low bits) and back.
  std::uint64_t ToRemainder(std::uint64_t state) const;
  std::uint64_t FromRemainder(std::uint64_t remainder) const;

  CrcModel model_;
  int shift_ = 0;  // how far a non-reflected register stands above bit 0
  std::array<std::array<std::uint64_t, 256>, 8> tables_{};
};

// Remainders modulo x^width + poly, for polynomials of up to 64 bits (width
// 1 to 64): a * b mod P and x^exponent mod P.
std::uint64_t MulModPoly(std::uint64_t a, std::uint64_t b, int width, std::uint64_t poly);
std::uint64_t XPowModPoly(std::uint64_t exponent, int width, std::uint64_t poly);

}  // namespace frames::checksum
