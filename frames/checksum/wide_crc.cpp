/*
 * Computes CRCs of up to 128 bits in two ways: bit by bit straight from the model, and byte by
 * byte through a table of 256 entries. The table path runs Start, then Update over any number of
 * consecutive pieces, then Finish. The state in between is kept in the table's own alignment and
 * bit order, so only Finish turns it into a CRC.
 */
#include "frames/checksum/wide_crc.h"

namespace frames::checksum {
namespace {

constexpr int kRegisterBits = 128;

}  // namespace

CrcModel NarrowModel(const WideCrcModel& model) {
  return {model.width, model.poly.low, model.init.low, model.refin, model.refout, model.xorout.low};
}

WideCrcModel WidenModel(const CrcModel& model) {
  return {model.width, model.poly, model.init, model.refin, model.refout, model.xorout};
}

WideValue WideBitwiseCrc(const WideCrcModel& model, ByteView bytes) {
  const WideValue mask = WideMask(model.width);
  const int top = model.width - 1;
  WideValue crc = model.init & mask;
  for (const std::uint8_t byte : bytes) {
    const std::uint8_t in = model.refin ? static_cast<std::uint8_t>(Reflect(byte, 8)) : byte;
    for (int bit = 7; bit >= 0; --bit) {
      // The message bit is compared with the register's top bit rather than shifted in, so no
      // zeros need to follow the message, and widths below 8 work too.
      const bool feedback = crc.Bit(top) != (((in >> bit) & 1) != 0);
      crc = (crc << 1) & mask;
      if (feedback) {
        crc = crc ^ (model.poly & mask);
      }
    }
  }
  if (model.refout) {
    crc = ReflectWide(crc, model.width);
  }
  return (crc ^ model.xorout) & mask;
}

WideCrcTable::WideCrcTable(const WideCrcModel& model) : model_(model) {
  const WideValue mask = WideMask(model.width);
  if (model.refin) {
    const WideValue poly = ReflectWide(model.poly & mask, model.width);
    for (unsigned byte = 0; byte < 256; ++byte) {
      WideValue crc(byte);
      for (int bit = 0; bit < 8; ++bit) {
        crc = crc.Bit(0) ? (crc >> 1) ^ poly : crc >> 1;
      }
      table_[byte] = crc;
    }
    return;
  }
  // The polynomial sits against bit 127, so the top byte indexes the table whatever the width:
  // width 16 shifts by 112, width 82 by 46.
  const int shift = kRegisterBits - model.width;
  const WideValue poly = (model.poly & mask) << shift;
  for (unsigned byte = 0; byte < 256; ++byte) {
    WideValue crc = WideValue(byte) << (kRegisterBits - 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = crc.Bit(kRegisterBits - 1) ? (crc << 1) ^ poly : crc << 1;
    }
    table_[byte] = crc;
  }
}

WideValue WideCrcTable::Start() const {
  const WideValue init = model_.init & WideMask(model_.width);
  return model_.refin ? ReflectWide(init, model_.width) : init << (kRegisterBits - model_.width);
}

WideValue WideCrcTable::Update(WideValue state, ByteView bytes) const {
  if (model_.refin) {
    for (const std::uint8_t byte : bytes) {
      state = (state >> 8) ^ table_[(state.low ^ byte) & 0xFF];
    }
    return state;
  }
  for (const std::uint8_t byte : bytes) {
    state = (state << 8) ^ table_[((state.high >> 56) ^ byte) & 0xFF];
  }
  return state;
}

WideValue WideCrcTable::Finish(WideValue state) const {
  WideValue crc = model_.refin ? state : state >> (kRegisterBits - model_.width);
  // A reflected register already holds the CRC reversed, so another reversal is due only when the
  // input and output directions differ.
  if (model_.refin != model_.refout) {
    crc = ReflectWide(crc, model_.width);
  }
  return (crc ^ model_.xorout) & WideMask(model_.width);
}

}  // namespace frames::checksum
