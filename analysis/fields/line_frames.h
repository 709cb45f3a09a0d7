#pragma once

// The lines of the data text as frames: each line's bytes read as 全部读数
// reads a selection (hex digits in pairs, spaces skipped, up to the first
// other character), after the time stamp and direction mark that a serial
// monitor writes at a line's start (ReadLinePrefix, as the Modbus window
// reads them). A line whose time may as well be bytes is a frame without
// bytes, refused (FrameProblem::kAmbiguousTime). A socat record's line is no
// frame: its time is the next line's, whose bytes must be as many as it says
// (else FrameProblem::kRecordLength).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/fields/field_frames.h"
#include "analysis/selected_lines.h"
#include "analysis/time_stamp.h"

namespace analysis {

// Reads the lines of the range in slices, so that the caller can yield
// between them; every call must see the same text. Lines before the range
// are only counted, for the line numbers.
class LineFrameDecoder {
 public:
  explicit LineFrameDecoder(LineRange range = {}) : range_(range) {}

  // Reads on from where the last call ended up to the character `until` (a
  // line's time stamp is read whole).
  void Continue(std::u16string_view text, std::size_t until);
  std::size_t Position() const { return at_; }
  bool Done(std::u16string_view text) const;
  // The frames read; call once, when done.
  FieldFrames Finish();

 private:
  void StartLine(std::u16string_view text);
  void EndLine();
  void TakeStamp(std::u16string_view stamp);

  LineRange range_;
  FieldFrames out_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t lineStart_ = 0;
  bool inLine_ = false;
  bool stopped_ = false;  // the rest of the line is not read
  int highNibble_ = -1;
  std::size_t highAt_ = 0;
  FrameRecord frame_;
  bool recordLine_ = false;  // the line being read is a socat record's
  // The socat record's line before the line being read, or before the next.
  struct Record {
    std::u16string stamp;
    std::uint64_t length = 0;
  };
  std::optional<Record> record_;
  std::optional<std::uint64_t> recordLength_;  // of the line being read
  StampClock clock_;
};

FieldFrames DecodeLineFrames(std::u16string_view text, LineRange range = {});

}  // namespace analysis
