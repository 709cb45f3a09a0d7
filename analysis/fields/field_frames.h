#pragma once

// The frames that the fields of 字段表 are read in, whatever they come from:
// their bytes, what the table's rows show of them (a number, a time stamp)
// and where their bytes stand in the data text, so that a chosen cell can be
// selected there.
//
// The lines of the data text are one source (line_frames.h); the responses
// of the Modbus 帧 window are the other (modbus_field_frames.h), which fills
// the same set with addressing kRegister, each frame's firstAddress (the
// register of its first two bytes), and byteChars, where each byte's digits
// stand; nothing that reads fields changes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frames/fields/field.h"

namespace analysis {

// Why reading a line's bytes stopped before its end.
enum class FrameProblem : std::uint8_t {
  kNone,
  kNotHex,    // a character that is neither a hex digit nor a space
  kOddDigit,  // a last digit without its partner
  // A time at the line's start that may as well be bytes (ReadLinePrefix):
  // none of the line is read.
  kAmbiguousTime,
  // A Modbus response whose CRC or LRC is wrong: its values may be corrupted.
  kCheckFailed,
  // The bytes after a socat record's line are not as many as it says: which
  // of them are the record's cannot be told.
  kRecordLength,
};

struct FrameRecord {
  // What the row shows: the line number, from 1; for a Modbus response, its
  // row in the Modbus window.
  std::uint32_t number = 0;
  std::uint32_t firstChar = 0;  // the first digit of the first byte in the data text
  std::uint32_t byteStart = 0;  // into FieldFrames::bytes
  std::uint32_t byteCount = 0;
  std::uint32_t firstAddress = 0;  // frames of registers: the register of the first byte
  std::uint32_t stampStart = 0;    // into FieldFrames::stamps
  std::uint32_t stampLength = 0;
  std::uint32_t problemColumn = 0;  // 1-based, in the line
  FrameProblem problem = FrameProblem::kNone;
  // Milliseconds of the time stamp; stamps without a date that go back by
  // more than half a day have passed midnight, and count on from there.
  double time = NAN;
};

// Characters of the data text: [start, start + length).
struct CharSpan {
  std::uint32_t start = 0;
  std::uint32_t length = 0;

  bool operator==(const CharSpan&) const = default;
};

struct FieldFrames {
  frames::fields::Addressing addressing = frames::fields::Addressing::kByte;
  std::vector<FrameRecord> frames;
  std::vector<std::uint8_t> bytes;
  std::u16string stamps;
  bool stampsHaveDates = false;
  // Where each byte's digits stand, one per byte of `bytes`, for a source
  // that knows; empty for lines, whose digits are found from firstChar.
  std::vector<CharSpan> byteChars;
  // Each byte stands in the data text as the digits of two characters
  // (Modbus ASCII): the main window reads those characters, not the byte.
  bool asciiCharacters = false;
  // Lines without a byte (blank, a heading, a comment) are no frames; of a
  // Modbus decoding, the responses whose values have no register address.
  std::size_t skippedLines = 0;
  std::uint32_t firstSkippedLine = 0;
  // Frames refused for their time (FrameProblem::kAmbiguousTime): how many,
  // and the first one's number and time.
  std::size_t ambiguousFrames = 0;
  std::uint32_t firstAmbiguousFrame = 0;
  std::u16string firstAmbiguousTime;

  std::span<const std::uint8_t> BytesOf(const FrameRecord& frame) const {
    return {bytes.data() + frame.byteStart, frame.byteCount};
  }
  std::u16string_view StampOf(const FrameRecord& frame) const {
    return std::u16string_view(stamps).substr(frame.stampStart, frame.stampLength);
  }
  bool HasStamps() const { return !stamps.empty(); }
};

}  // namespace analysis
