/*
 * Turns text into frames with a small state machine that walks the characters once and can pause
 * between any two of them, even inside a byte's digit pair. Continue drives it: StartLine takes
 * the prefix and resets the per-line state, the loop pairs digits into one byte buffer shared by
 * the frames, and EndLine decides whether the line becomes a frame or is only counted. Frames
 * refer to their bytes and stamps by offset into the shared buffers, so these grow in line order.
 * Finish comes last, as it moves the result out.
 */
#include "analysis/fields/line_frames.h"

#include <algorithm>
#include <array>
#include <utility>

#include "analysis/line_prefix.h"
#include "analysis/time_stamp.h"
#include "convert/integer_text.h"

namespace analysis {
namespace {

// A line's time stamp and direction mark are read from at most this many of
// its characters.
constexpr std::size_t kPrefixLookahead = 80;

// 0..15 for a hex digit, kSpace, kBreak, or kOther.
constexpr std::int8_t kSpace = -1;
// The classes that are no digits are negative, so that kind >= 0 alone tells a digit.
constexpr std::int8_t kBreak = -2;
constexpr std::int8_t kOther = -3;

constexpr std::array<std::int8_t, 128> MakeClasses() {
  std::array<std::int8_t, 128> classes{};
  for (char16_t c = 0; c < 128; ++c) {
    classes[c] = convert::IsHexDigit(c)     ? static_cast<std::int8_t>(convert::HexDigitValue(c))
                 : c == u' '                ? kSpace
                 : c == u'\r' || c == u'\n' ? kBreak
                                            : kOther;
  }
  return classes;
}
constexpr std::array<std::int8_t, 128> kClasses = MakeClasses();

// The bound check keeps characters beyond ASCII, such as full-width digits, out of the table; they
// stop the reading like a letter does.
std::int8_t ClassOf(char16_t c) {
  return c < 128 ? kClasses[c] : kOther;
}

}  // namespace

void LineFrameDecoder::Continue(std::u16string_view text, std::size_t until) {
  until = std::min(until, text.size());
  const std::size_t end = std::min(range_.end, text.size());
  for (; at_ < until && at_ < range_.begin; ++at_) {
    line_ += EndsLine(text, at_) ? 1 : 0;
  }
  std::vector<std::uint8_t>& bytes = out_.bytes;
  while (at_ < until && at_ < end) {
    // StartLine may move at_ past the prefix, beyond `until` or to the line's break, so the loop's
    // bounds are tested again before a character is read.
    if (!inLine_) {
      StartLine(text);
      continue;
    }
    const char16_t c = text[at_];
    const std::int8_t kind = ClassOf(c);
    if (kind == kBreak) {
      EndLine();
      // CR LF counts as one break, even if the slice ends between the two; otherwise the line
      // numbers would run ahead.
      at_ += c == u'\r' && at_ + 1 < text.size() && text[at_ + 1] == u'\n' ? 2 : 1;
      ++line_;
      continue;
    }
    if (!stopped_) {
      if (kind >= 0) {
        if (highNibble_ < 0) {
          // Until the line has its first whole byte, firstChar moves from the end of the prefix to
          // the first digit, past leading spaces.
          if (bytes.size() == frame_.byteStart) {
            frame_.firstChar = static_cast<std::uint32_t>(at_);
          }
          highNibble_ = kind;
          highAt_ = at_;
        } else {
          // A space leaves highNibble_ alone, so "1 2" gives 0x12 just as "12" does: 1 << 4 | 2.
          bytes.push_back(static_cast<std::uint8_t>(highNibble_ << 4 | kind));
          highNibble_ = -1;
        }
      } else if (kind == kOther) {
        // The character is why reading stopped, also where a digit before it
        // is left without its partner.
        frame_.problem = FrameProblem::kNotHex;
        // Columns count from 1 at the line's start, prefix included: in "12 3G" the G stands at
        // offset 4, so column 5, and the frame keeps the byte 0x12.
        frame_.problemColumn = static_cast<std::uint32_t>(at_ - lineStart_ + 1);
        stopped_ = true;
      }
    }
    ++at_;
  }
  // The last line of the range may have no break to end it. A slice that merely reaches `until`
  // leaves the line open for the next call.
  if (inLine_ && at_ >= end) {
    EndLine();
  }
}

void LineFrameDecoder::StartLine(std::u16string_view text) {
  inLine_ = true;
  stopped_ = false;
  highNibble_ = -1;
  lineStart_ = at_;
  frame_ = {};
  frame_.number = static_cast<std::uint32_t>(line_);
  frame_.byteStart = static_cast<std::uint32_t>(out_.bytes.size());
  recordLine_ = false;
  recordLength_.reset();
  std::u16string_view head = text.substr(at_, kPrefixLookahead);
  head = head.substr(0, std::min(head.size(), head.find_first_of(u"\r\n")));
  const std::optional<LinePrefix> prefix = ReadLinePrefix(head);
  // The line after a socat record's holds its bytes, under its time.
  const std::optional<Record> record = std::exchange(record_, std::nullopt);
  // The exchange above has emptied record_, so a record serves only the line right after it; if
  // that line has a prefix of its own, the record is dropped.
  if (record && !prefix) {
    TakeStamp(record->stamp);
    recordLength_ = record->length;
  }
  // The time stamp and direction mark as the Modbus window reads them.
  if (prefix) {
    if (prefix->ambiguous) {
      frame_.problem = FrameProblem::kAmbiguousTime;
      frame_.problemColumn = static_cast<std::uint32_t>(prefix->stampAt + 1);
      if (out_.ambiguousFrames++ == 0) {
        out_.firstAmbiguousFrame = frame_.number;
        out_.firstAmbiguousTime = head.substr(prefix->stampAt, prefix->stampLength);
      }
      // at_ stays at the line's start, and Continue then passes over the characters without
      // reading digits, only looking for the break.
      stopped_ = true;
      frame_.firstChar = static_cast<std::uint32_t>(at_ + prefix->stampAt);
      return;
    }
    const std::u16string_view stamp = head.substr(prefix->stampAt, prefix->stampLength);
    if (prefix->recordLength) {
      recordLine_ = true;
      record_ = Record{std::u16string(stamp), *prefix->recordLength};
    } else if (prefix->stampLength > 0) {
      TakeStamp(stamp);
    }
    at_ += prefix->length;
  }
  frame_.firstChar = static_cast<std::uint32_t>(at_);
}

void LineFrameDecoder::TakeStamp(std::u16string_view stamp) {
  frame_.stampStart = static_cast<std::uint32_t>(out_.stamps.size());
  frame_.stampLength = static_cast<std::uint32_t>(stamp.size());
  out_.stamps.append(stamp);
  // A stamp that gives no time still keeps its text; only frame_.time stays unset.
  if (const std::optional<StampTime> time = TimeOfStamp(stamp)) {
    frame_.time = clock_.TimeOf(*time);
  }
}

void LineFrameDecoder::EndLine() {
  inLine_ = false;
  // A digit left over when another character stopped the line is already reported as kNotHex,
  // which must not be overwritten. "12 3" gets kOddDigit at column 4.
  if (highNibble_ >= 0 && !stopped_) {
    frame_.problem = FrameProblem::kOddDigit;
    frame_.problemColumn = static_cast<std::uint32_t>(highAt_ - lineStart_ + 1);
  }
  frame_.byteCount = static_cast<std::uint32_t>(out_.bytes.size() - frame_.byteStart);
  if (recordLine_) {
    return;
  }
  // A length that differs because reading stopped early keeps the earlier problem, which names the
  // cause.
  if (recordLength_ && frame_.byteCount != *recordLength_ &&
      frame_.problem == FrameProblem::kNone) {
    frame_.problem = FrameProblem::kRecordLength;
  }
  // A line refused for its time stays a frame, so that its row says why.
  if (frame_.byteCount == 0 && frame_.problem != FrameProblem::kAmbiguousTime) {
    // The stamp was the last one appended, so cutting back to its start removes it alone and
    // leaves the offsets of earlier frames valid.
    if (frame_.stampLength > 0) {
      out_.stamps.resize(frame_.stampStart);
    }
    if (out_.skippedLines++ == 0) {
      out_.firstSkippedLine = frame_.number;
    }
    return;
  }
  out_.frames.push_back(frame_);
}

bool LineFrameDecoder::Done(std::u16string_view text) const {
  return !inLine_ && at_ >= std::min(range_.end, text.size());
}

FieldFrames LineFrameDecoder::Finish() {
  out_.stampsHaveDates = clock_.HasDates();
  return std::move(out_);
}

FieldFrames DecodeLineFrames(std::u16string_view text, LineRange range) {
  LineFrameDecoder decoder(range);
  decoder.Continue(text, text.size());
  return decoder.Finish();
}

}  // namespace analysis
