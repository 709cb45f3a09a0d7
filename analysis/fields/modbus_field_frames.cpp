/*
 * Walks the capture's entries in order and turns register responses into frames. Read filters an
 * entry, copies its register bytes out of the frame's content, and finds for each byte the digits
 * in the data text it came from. Bytes and their character spans are appended in step, so one
 * index serves both. The position is kept between calls of Continue, and Finish moves the result
 * out at the end.
 */
#include "analysis/fields/modbus_field_frames.h"

#include <optional>

#include "frames/modbus/frame_content.h"

namespace analysis {
namespace {

using frames::modbus::Check;
using frames::modbus::Entry;
using frames::modbus::Role;
using frames::modbus::ValueBlock;
using frames::modbus::ValueForm;

}  // namespace

ModbusFrameReader::ModbusFrameReader(const ModbusDecoding& decoding)
    : decoding_(decoding), walker_(decoding.text) {
  out_.addressing = frames::fields::Addressing::kRegister;
  out_.asciiCharacters = decoding.capture.framing == frames::modbus::Framing::kAscii;
}

void ModbusFrameReader::Continue(std::u16string_view text, std::size_t until) {
  for (until = std::min(until, Total()); entry_ < until; ++entry_) {
    Read(text, entry_);
  }
}

void ModbusFrameReader::Read(std::u16string_view text, std::size_t index) {
  const Entry& entry = decoding_.capture.entries[index];
  if (!entry.IsFrame() || entry.role != Role::kResponse) {
    return;
  }
  const std::optional<ValueBlock> block =
      frames::modbus::ValuesOf(decoding_.text.bytes, decoding_.capture, index);
  // A response without values is passed over silently; skippedLines counts only those that have
  // values but cannot be placed by register address.
  if (!block || block->count == 0) {
    return;
  }
  const auto number = static_cast<std::uint32_t>(index + 1);
  if (block->form != ValueForm::kRegisters || !block->start) {
    if (out_.skippedLines++ == 0) {
      out_.firstSkippedLine = number;
    }
    return;
  }
  FrameRecord frame;
  frame.number = number;
  frame.firstAddress = *block->start;
  frame.byteStart = static_cast<std::uint32_t>(out_.bytes.size());
  // A register is two bytes: a block of 3 registers takes 6.
  frame.byteCount = 2u * block->count;
  // The bytes and their places are still stored, so that the refused frame can be shown in the
  // text.
  if (entry.check == Check::kWrong || entry.check == Check::kLengthMismatch) {
    frame.problem = FrameProblem::kCheckFailed;
  }
  const frames::modbus::FrameContent content =
      frames::modbus::ContentOf(decoding_.text.bytes, decoding_.capture.framing, entry);
  const frames::modbus::ByteView unit = content.Unit();
  for (std::size_t byte = 0; byte < frame.byteCount; ++byte) {
    const std::size_t offset = block->offset + byte;
    out_.bytes.push_back(unit[offset]);
    // A byte of an ASCII frame is two characters of the capture.
    const frames::modbus::CaptureRange range =
        frames::modbus::RangeOf(decoding_.capture.framing, entry, offset, 1);
    const ByteDigits first = walker_.Find(text, range.first);
    const std::size_t start = first.high;
    // The span runs from the first digit to the last, separators between included. If the two
    // characters of an ASCII byte stand in the text as "34 31" from position 100, the last digit
    // is at 104 and the span is 5 long.
    const std::size_t end =
        (range.length == 1 ? first : walker_.Find(text, range.first + range.length - 1)).low + 1;
    out_.byteChars.push_back(
        {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start)});
  }
  // There is at least one byte here, since blocks with a count of 0 have returned above.
  frame.firstChar = out_.byteChars[frame.byteStart].start;
  if (const StampedLine* line = StampOf(decoding_.text, entry.first);
      line != nullptr && line->stampLength > 0) {
    const std::u16string_view stamp = text.substr(line->stampAt, line->stampLength);
    frame.stampStart = static_cast<std::uint32_t>(out_.stamps.size());
    frame.stampLength = static_cast<std::uint32_t>(stamp.size());
    out_.stamps.append(stamp);
    if (const std::optional<StampTime> time = TimeOfStamp(stamp)) {
      frame.time = clock_.TimeOf(*time);
    }
  }
  out_.frames.push_back(frame);
}

FieldFrames ModbusFrameReader::Finish() {
  out_.stampsHaveDates = clock_.HasDates();
  return std::move(out_);
}

FieldFrames ReadModbusFrames(std::u16string_view text, const ModbusDecoding& decoding) {
  ModbusFrameReader reader(decoding);
  reader.Continue(text, reader.Total());
  return reader.Finish();
}

}  // namespace analysis
