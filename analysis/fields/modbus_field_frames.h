#pragma once

// 字段表's frames from what the Modbus 帧 window read: one frame per
// response that carries registers with their addresses (holding or input
// registers, the address from the frame or its request), its bytes the
// registers' values, high byte first, its firstAddress the address of the
// first of them, and where each byte's digits stand in the data text. A
// frame is numbered by its row in the Modbus window; its time stamp is that
// of the line it begins in. A response whose CRC or LRC is wrong is a frame
// that is refused (FrameProblem::kCheckFailed); one whose values have no
// address (no request, a FIFO queue) or are bits (coils, discrete inputs) is
// no frame, only counted.

#include <cstddef>
#include <string_view>

#include "analysis/capture_text.h"
#include "analysis/fields/field_frames.h"
#include "analysis/modbus/modbus_frames.h"
#include "analysis/time_stamp.h"

namespace analysis {

// Reads the responses in slices, so that the caller can yield between them;
// every call must see the text that the decoding was read from, and the
// decoding must outlive the reader.
class ModbusFrameReader {
 public:
  explicit ModbusFrameReader(const ModbusDecoding& decoding);

  // Reads on up to the entry `until` of the capture.
  void Continue(std::u16string_view text, std::size_t until);
  std::size_t Position() const { return entry_; }
  std::size_t Total() const { return decoding_.capture.entries.size(); }
  bool Done() const { return entry_ >= Total(); }
  // The frames read; call once, when done.
  FieldFrames Finish();

 private:
  void Read(std::u16string_view text, std::size_t entry);

  const ModbusDecoding& decoding_;
  CaptureByteWalker walker_;
  StampClock clock_;
  FieldFrames out_;
  std::size_t entry_ = 0;
};

FieldFrames ReadModbusFrames(std::u16string_view text, const ModbusDecoding& decoding);

}  // namespace analysis
