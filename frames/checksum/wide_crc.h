#pragma once

#include <array>

#include "frames/checksum/crc.h"
#include "frames/checksum/wide_value.h"

namespace frames::checksum {

// A CRC of the Rocksoft model of any width from 1 to 128 bits: the catalogue's
// models are read into this form, and those wider than 64 bits (CRC-82/DARC)
// are computed in it.
struct WideCrcModel {
  int width = 16;
  WideValue poly;
  WideValue init;
  bool refin = false;
  bool refout = false;
  WideValue xorout;

  bool operator==(const WideCrcModel&) const = default;
};

// The model in 64 bits; its width must be 64 or less.
CrcModel NarrowModel(const WideCrcModel& model);
WideCrcModel WidenModel(const CrcModel& model);

// The definition, a bit at a time: the reference for the wide table.
WideValue WideBitwiseCrc(const WideCrcModel& model, ByteView bytes);

// A byte at a time through one table, the register in the direction the
// model shifts (a non-reflected register kept at the top of 128 bits).
class WideCrcTable {
 public:
  explicit WideCrcTable(const WideCrcModel& model);

  const WideCrcModel& Model() const { return model_; }
  WideValue Start() const;
  WideValue Update(WideValue state, ByteView bytes) const;
  WideValue Finish(WideValue state) const;
  WideValue Compute(ByteView bytes) const { return Finish(Update(Start(), bytes)); }

 private:
  WideCrcModel model_;
  std::array<WideValue, 256> table_{};
};

}  // namespace frames::checksum
