/*
 * Computes CRCs of up to 64 bits in two ways from one model: BitwiseCrc shifts left for every
 * model and reflects the input bytes, while CrcTable runs refin models in a right-shifting
 * register. The CrcTable constructor fixes direction and shift_, and Start, Update and Finish
 * follow them. The state passed between those three is in that internal form and becomes a CRC
 * only in Finish.
 */
#include "frames/checksum/crc.h"

#include <algorithm>

namespace frames::checksum {

std::uint64_t BitwiseCrc(const CrcModel& model, ByteView bytes) {
  const std::uint64_t mask = WidthMask(model.width);
  const std::uint64_t top = std::uint64_t{1} << (model.width - 1);
  std::uint64_t crc = model.init & mask;
  for (const std::uint8_t byte : bytes) {
    const std::uint8_t in = model.refin ? static_cast<std::uint8_t>(Reflect(byte, 8)) : byte;
    for (int bit = 7; bit >= 0; --bit) {
      // The input bit meets the register at its top end, so no zero bits need to be appended to
      // the message.
      const bool feedback = ((crc & top) != 0) != (((in >> bit) & 1) != 0);
      crc = (crc << 1) & mask;
      if (feedback) {
        crc ^= model.poly & mask;
      }
    }
  }
  if (model.refout) {
    crc = Reflect(crc, model.width);
  }
  return (crc ^ model.xorout) & mask;
}

CrcTable::CrcTable(const CrcModel& model) : model_(model) {
  const std::uint64_t mask = WidthMask(model.width);
  if (model.refin) {
    const std::uint64_t poly = Reflect(model.poly & mask, model.width);
    for (unsigned byte = 0; byte < 256; ++byte) {
      std::uint64_t crc = byte;
      for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 1) != 0 ? (crc >> 1) ^ poly : crc >> 1;
      }
      table_[byte] = crc;
    }
    return;
  }
  // A 5-bit model gets shift_ 3, so poly 0x05 becomes 0x28 in an 8-bit register; from 8 bits up
  // shift_ is 0.
  shift_ = std::max(0, 8 - model.width);
  const int width = model.width + shift_;
  const std::uint64_t top = std::uint64_t{1} << (width - 1);
  const std::uint64_t poly = (model.poly & mask) << shift_;
  const std::uint64_t wide_mask = WidthMask(width);
  for (unsigned byte = 0; byte < 256; ++byte) {
    std::uint64_t crc = static_cast<std::uint64_t>(byte) << (width - 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & top) != 0 ? ((crc << 1) ^ poly) & wide_mask : (crc << 1) & wide_mask;
    }
    table_[byte] = crc;
  }
}

std::uint64_t CrcTable::Start() const {
  const std::uint64_t init = model_.init & WidthMask(model_.width);
  return model_.refin ? Reflect(init, model_.width) : init << shift_;
}

std::uint64_t CrcTable::Update(std::uint64_t state, ByteView bytes) const {
  if (model_.refin) {
    for (const std::uint8_t byte : bytes) {
      // Below 8 bits, state >> 8 is 0 and the table entry alone is the next register, so this
      // direction needs no shift_.
      state = (state >> 8) ^ table_[(state ^ byte) & 0xFF];
    }
    return state;
  }
  const int width = model_.width + shift_;
  const std::uint64_t mask = WidthMask(width);
  for (const std::uint8_t byte : bytes) {
    // width is at least 8 thanks to shift_, so the shift count can't go negative.
    const auto index = static_cast<std::uint8_t>((state >> (width - 8)) ^ byte);
    state = ((state << 8) ^ table_[index]) & mask;
  }
  return state;
}

std::uint64_t CrcTable::Finish(std::uint64_t state) const {
  const std::uint64_t mask = WidthMask(model_.width);
  std::uint64_t crc = model_.refin ? state : state >> shift_;
  // The register runs reflected exactly when refin is set; refout decides
  // the order in which the value leaves it.
  if (model_.refin != model_.refout) {
    crc = Reflect(crc, model_.width);
  }
  return (crc ^ model_.xorout) & mask;
}

}  // namespace frames::checksum
