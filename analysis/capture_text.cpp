/*
 * Reads bytes from captured text whose lines may start with a prefix, and finds the characters of
 * a byte again afterwards. CaptureReader works in slices: Continue first counts the spaces before
 * the range, then Read collects digits and calls TakePrefix at the start of a line, and Finish
 * checks the last record and trims the indexes. Along the way it notes checkpoints, line starts
 * and stamps, all in rising byte order, which LocateCaptureBytes, CaptureByteWalker and StampOf
 * rely on for their searches.
 */
#include "analysis/capture_text.h"

#include <algorithm>

#include "analysis/dump_text.h"
#include "convert/integer_text.h"

namespace analysis {
namespace {

// A line's prefix is short: this many characters are enough to read one.
constexpr std::size_t kPrefixWindow = 96;

bool IsLineBreak(char16_t c) {
  return c == u'\r' || c == u'\n';
}

}  // namespace

CaptureReader::CaptureReader(std::size_t begin, std::size_t end) {
  out_.begin = begin;
  out_.end = end;
  at_ = begin;
}

// Both phases count towards the end of the range: for a range from 600 to 1000 with the spaces
// counted and at_ at 800, this is (600 + 200) / 1000 = 0.8.
double CaptureReader::Progress() const {
  const double total = static_cast<double>(out_.end);
  if (total == 0) {
    return 1.0;
  }
  return static_cast<double>(std::min(counted_, out_.begin) + (at_ - out_.begin)) / total;
}

void CaptureReader::Continue(std::u16string_view text, std::size_t until) {
  until = std::min(until, out_.end);
  wholeEnd_ = out_.end >= text.size();
  // Checkpoints hold the number of spaces from the start of the text, so everything before the
  // range is counted first. That may take several calls, and until must not go back between them.
  if (counted_ < out_.begin) {
    const std::size_t counting = std::min(until, out_.begin);
    CountSpacesBefore(text, counting);
    if (counted_ < out_.begin) {
      return;
    }
  }
  // A byte takes at least two characters, so half the range is enough room for all of them.
  if (out_.bytes.empty() && at_ == out_.begin) {
    out_.bytes.reserve((out_.end - out_.begin) / 2);
  }
  Read(text, until);
}

void CaptureReader::CountSpacesBefore(std::u16string_view text, std::size_t until) {
  spaces_ +=
      static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted_),
                                          text.begin() + static_cast<std::ptrdiff_t>(until), u' '));
  counted_ = until;
}

// False means that the line has no prefix and Read should take the character as data. True covers
// a prefix passed over and also a stop, which Read's loop sees from stopped_.
bool CaptureReader::TakePrefix(std::u16string_view text) {
  // Bounded by the end of the range and not by the slice, so a prefix is read alike wherever the
  // slices fall. at_ may therefore end up beyond until.
  const std::size_t room = std::min(kPrefixWindow, out_.end - at_);
  const std::optional<LinePrefix> prefix = ReadLinePrefix(text.substr(at_, room));
  if (!prefix) {
    return false;
  }
  if (highNibble_ >= 0) {
    // A digit left over from the line before: the prefix cannot complete it.
    out_.oddDigitAt = highAt_;
    out_.stopAt = at_;
    stopped_ = true;
    return true;
  }
  // The record before is settled before this line opens its own, since a mismatch drops that
  // record's bytes and ends the reading.
  if (!CloseRecord()) {
    return true;
  }
  if (prefix->ambiguous) {
    // Neither its time nor its bytes can be read with certainty.
    out_.stopAt = at_ + prefix->stampAt;
    out_.ambiguousTimeLength = prefix->stampLength;
    stopped_ = true;
    return true;
  }
  if (prefix->recordLength) {
    record_ = OpenRecord{at_, out_.bytes.size(), *prefix->recordLength};
  }
  StampedLine line;
  line.firstByte = out_.bytes.size();
  line.stampAt = at_ + prefix->stampAt;
  line.stampLength = prefix->stampLength;
  line.markAt = at_ + prefix->markAt;
  line.markLength = prefix->markLength;
  line.direction = prefix->direction;
  // A prefix on a line without bytes stands for nothing.
  if (!out_.stamped.empty() && out_.stamped.back().firstByte == line.firstByte) {
    out_.stamped.back() = line;
  } else {
    out_.stamped.push_back(line);
  }
  // The jump below passes over the prefix's spaces, so they are added here; otherwise later
  // checkpoints would hold too few.
  spaces_ += static_cast<std::size_t>(
      std::count(text.begin() + static_cast<std::ptrdiff_t>(at_),
                 text.begin() + static_cast<std::ptrdiff_t>(at_ + prefix->length), u' '));
  at_ += prefix->length;
  // Digits in the prefix would be counted as data by a search from an earlier checkpoint, so the
  // next byte gets one of its own.
  checkpointNext_ = true;
  return true;
}

void CaptureReader::Read(std::u16string_view text, std::size_t until) {
  std::vector<std::uint8_t>& bytes = out_.bytes;
  while (at_ < until && !stopped_) {
    const char16_t c = text[at_];
    // Leading spaces and blank lines leave lineStart_ set, so a prefix is looked for once per
    // line, at its first other character.
    if (lineStart_ && c != u' ' && !IsLineBreak(c)) {
      lineStart_ = false;
      if (TakePrefix(text)) {
        continue;
      }
    }
    if (convert::IsHexDigit(c)) {
      // Positions are noted at a byte's first digit, when bytes.size() is the index the byte will
      // get. highNibble_ outlives the call, so spaces, a line break or the end of a slice may part
      // the two digits.
      if (highNibble_ < 0) {
        if (bytes.size() % kCheckpointBytes == 0 || checkpointNext_) {
          out_.checkpoints.push_back({bytes.size(), at_, spaces_});
          checkpointNext_ = false;
        }
        if (newLine_) {
          out_.lineStarts.push_back(bytes.size());
          newLine_ = false;
        }
        highNibble_ = convert::HexDigitValue(c);
        highAt_ = at_;
      } else {
        bytes.push_back(static_cast<std::uint8_t>(highNibble_ << 4 | convert::HexDigitValue(c)));
        highNibble_ = -1;
      }
    } else if (IsDumpSeparator(c)) {
      if (c == u' ') {
        ++spaces_;
      } else {
        lineStart_ = true;
        newLine_ = true;
      }
    } else {
      stopped_ = true;
      out_.stopAt = at_;
      break;
    }
    ++at_;
  }
}

// Compares the bytes found since the record's line with the length it states. With 4 stated and 3
// found, all three are dropped, the mismatch {4, 3} is kept and the reading stops at the record's
// line.
bool CaptureReader::CloseRecord() {
  if (!record_) {
    return true;
  }
  const OpenRecord record = *record_;
  record_.reset();
  const std::size_t found = out_.bytes.size() - record.firstByte;
  if (found == record.length) {
    return true;
  }
  // None of the record's bytes is certain: which of them does it not say?
  out_.bytes.resize(record.firstByte);
  out_.recordMismatch = CaptureText::RecordMismatch{record.length, found};
  out_.stopAt = record.lineAt;
  // A lone digit after the record's line goes with the dropped bytes; one before it still counts.
  if (out_.oddDigitAt && *out_.oddDigitAt > record.lineAt) {
    out_.oddDigitAt.reset();
  }
  highNibble_ = -1;
  stopped_ = true;
  return false;
}

CaptureText CaptureReader::Finish() {
  // Noted before CloseRecord runs, which may have to take it back.
  if (highNibble_ >= 0 && !out_.oddDigitAt) {
    out_.oddDigitAt = highAt_;
  }
  // The last record is checked where the text ends with it; a selection
  // that ends within it takes the bytes selected.
  if (!stopped_ && at_ >= out_.end && wholeEnd_) {
    CloseRecord();
  }
  // A checkpoint or line start taken for a lone last digit stands for no byte.
  while (!out_.checkpoints.empty() && out_.checkpoints.back().byte >= out_.bytes.size()) {
    out_.checkpoints.pop_back();
  }
  while (!out_.lineStarts.empty() && out_.lineStarts.back() >= out_.bytes.size()) {
    out_.lineStarts.pop_back();
  }
  while (!out_.stamped.empty() && out_.stamped.back().firstByte >= out_.bytes.size()) {
    out_.stamped.pop_back();
  }
  return std::move(out_);
}

CaptureText ReadCapture(std::u16string_view text, std::size_t begin, std::size_t end) {
  CaptureReader reader(begin, end);
  reader.Continue(text, end);
  return reader.Finish();
}

// The bytes asked for must exist and count must be at least 1, because the search for a digit has
// no end of its own. In "01 03 1F", first 1 and count 1 give start 3, length 2 and (3 - 1) / 2 =
// 1.
ByteSpan LocateCaptureBytes(std::u16string_view text, const CaptureText& capture, std::size_t first,
                            std::size_t count) {
  // Where a digit stands: from the checkpoint before its byte, counting
  // digits and spaces; no prefix lies between a checkpoint and its bytes.
  const auto find = [&](std::size_t byte, std::size_t digit) {
    const auto after = std::upper_bound(
        capture.checkpoints.begin(), capture.checkpoints.end(), byte,
        [](std::size_t value, const CaptureCheckpoint& point) { return value < point.byte; });
    // There is a checkpoint at or before each byte, as the first byte read always gets one.
    const CaptureCheckpoint& point = *(after - 1);
    std::size_t at = point.charIndex;
    std::size_t spaces = point.spacesBefore;
    std::size_t digits = 0;
    const std::size_t wanted = 2 * (byte - point.byte) + digit;
    for (;; ++at) {
      const char16_t c = text[at];
      if (convert::IsHexDigit(c)) {
        if (digits == wanted) {
          break;
        }
        ++digits;
      } else if (c == u' ') {
        ++spaces;
      }
    }
    return std::pair{at, spaces};
  };
  const auto [start, spaces] = find(first, 0);
  const std::size_t last = find(first + count - 1, 1).first;
  return {start, last - start + 1, (start - spaces) / 2};
}

// Bytes must be asked for in rising order, though the same one may be repeated: neither
// nextCheckpoint_ nor byte_ goes back. A checkpoint ahead of the current byte is jumped to, which
// saves walking the digits between.
ByteDigits CaptureByteWalker::Find(std::u16string_view text, std::size_t byte) {
  const std::vector<CaptureCheckpoint>& points = capture_.checkpoints;
  while (nextCheckpoint_ < points.size() && points[nextCheckpoint_].byte <= byte) {
    ++nextCheckpoint_;
  }
  // Between a checkpoint and the next one only spaces and line breaks part
  // the digits.
  const CaptureCheckpoint& point = points[nextCheckpoint_ - 1];
  if (!started_ || point.byte > byte_) {
    started_ = true;
    byte_ = point.byte;
    at_ = point.charIndex;
  }
  const auto nextDigit = [&text](std::size_t at) {
    while (!convert::IsHexDigit(text[at])) {
      ++at;
    }
    return at;
  };
  for (; byte_ < byte; ++byte_) {
    // From a byte's first digit to its second, then to the first of the next byte: in "01 03",
    // from 0 over 1 to 3.
    at_ = nextDigit(nextDigit(at_ + 1) + 1);
  }
  return {at_, nextDigit(at_ + 1)};
}

// Finds the line the byte is on, then a stamp that starts at exactly that line's first byte. With
// line starts 0 and 4 and a stamp only at 0, byte 3 gets that stamp and byte 5 gets null.
const StampedLine* StampOf(const CaptureText& capture, std::size_t byte) {
  const auto line = std::upper_bound(capture.lineStarts.begin(), capture.lineStarts.end(), byte);
  if (line == capture.lineStarts.begin()) {
    return nullptr;
  }
  const std::size_t lineStart = *(line - 1);
  const auto stamped = std::lower_bound(
      capture.stamped.begin(), capture.stamped.end(), lineStart,
      [](const StampedLine& stamp, std::size_t value) { return stamp.firstByte < value; });
  return stamped != capture.stamped.end() && stamped->firstByte == lineStart ? &*stamped : nullptr;
}

}  // namespace analysis
