#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "frames/checksum/crc_model.h"

namespace frames::checksum {

using ByteView = std::span<const std::uint8_t>;

// The CRC of bytes by the model's definition, one bit at a time: slow, the
// reference that the fast forms are checked against.
std::uint64_t BitwiseCrc(const CrcModel& model, ByteView bytes);

// A CRC computed a byte at a time through a table built once from the model.
// The register is kept in the direction the model shifts (reflected models
// shift right), so Update needs no reflection per byte; pieces fed to Update
// in turn give the CRC of their concatenation.
class CrcTable {
 public:
  explicit CrcTable(const CrcModel& model);

  const CrcModel& Model() const { return model_; }
  // The register before any byte.
  std::uint64_t Start() const;
  std::uint64_t Update(std::uint64_t state, ByteView bytes) const;
  // The CRC from the register after the last byte.
  std::uint64_t Finish(std::uint64_t state) const;
  std::uint64_t Compute(ByteView bytes) const { return Finish(Update(Start(), bytes)); }

 private:
  CrcModel model_;
  // Non-reflected models of fewer than 8 bits are run as 8-bit registers
  // (the value shifted up), so every table step is a whole byte.
  int shift_ = 0;
  std::array<std::uint64_t, 256> table_{};
};

}  // namespace frames::checksum
