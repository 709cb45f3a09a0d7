#pragma once

// The bytes of a capture in the data text: the selection, or the whole text
// when nothing is selected, read as 全部读数 reads a selection (hex digits in
// pairs, spaces and line breaks skipped, up to the first other character),
// except that a line may begin with a serial monitor's time stamp and
// direction mark, which are kept for the line's bytes; a line whose time may
// as well be bytes stops the reading, as does a socat record whose bytes are
// not as many as its line says. Where each byte stood
// is kept only every kCheckpointBytes bytes and at each line with a prefix,
// and found again from the text near it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/dump_bytes.h"
#include "analysis/line_prefix.h"

namespace analysis {

// A line that began with a time stamp or a direction mark.
struct StampedLine {
  std::size_t firstByte = 0;  // the first byte that begins in it
  std::size_t stampAt = 0;    // characters of the data text
  std::size_t stampLength = 0;
  std::size_t markAt = 0;
  std::size_t markLength = 0;
  Direction direction = Direction::kNone;

  bool operator==(const StampedLine&) const = default;
};

struct CaptureCheckpoint {
  std::size_t byte = 0;
  std::size_t charIndex = 0;     // of the byte's first digit
  std::size_t spacesBefore = 0;  // in the whole text before it

  bool operator==(const CaptureCheckpoint&) const = default;
};

struct CaptureText {
  std::size_t begin = 0;  // the characters read
  std::size_t end = 0;
  std::vector<std::uint8_t> bytes;
  // The first byte of each line that holds one, in order.
  std::vector<std::size_t> lineStarts;
  std::vector<StampedLine> stamped;            // by firstByte
  std::vector<CaptureCheckpoint> checkpoints;  // by byte
  // The first character that is neither a hex digit nor a separator nor in
  // a line's prefix: reading stopped there.
  std::optional<std::size_t> stopAt;
  // Where the stop is a time at a line's start that may as well be bytes
  // (AmbiguousTimeMessage), its length; else 0.
  std::size_t ambiguousTimeLength = 0;
  // Where the stop is the line of a socat record (LinePrefix::recordLength)
  // that does not hold as many bytes as it says: how many it says and holds.
  struct RecordMismatch {
    std::uint64_t said = 0;
    std::size_t found = 0;

    bool operator==(const RecordMismatch&) const = default;
  };
  std::optional<RecordMismatch> recordMismatch;
  // A digit without a partner, before the end, the stop or a line's prefix: left out.
  std::optional<std::size_t> oddDigitAt;
};

// Reads the characters from `begin` to `end` of a text in slices, so that
// the caller can yield between them; every call must see the same text.
class CaptureReader {
 public:
  CaptureReader(std::size_t begin, std::size_t end);

  // Reads on up to the character `until` (the end at most), or to the stop.
  void Continue(std::u16string_view text, std::size_t until);
  bool Done() const { return stopped_ || at_ >= out_.end; }
  // The character it has read (or counted spaces) up to.
  std::size_t Position() const { return counted_ < out_.begin ? counted_ : at_; }
  // 0 to 1: how much of the characters has been read (counting the spaces
  // before `begin`, which positions need, as part of it).
  double Progress() const;
  CaptureText Finish();

 private:
  void CountSpacesBefore(std::u16string_view text, std::size_t until);
  void Read(std::u16string_view text, std::size_t until);
  bool TakePrefix(std::u16string_view text);
  // Ends the socat record being read, if any; false where its bytes are not
  // as many as its line says, which stops the reading at that line.
  bool CloseRecord();

  CaptureText out_;
  std::size_t counted_ = 0;  // spaces are counted before `begin` up to here
  std::size_t at_ = 0;
  std::size_t spaces_ = 0;
  int highNibble_ = -1;
  std::size_t highAt_ = 0;
  bool lineStart_ = true;
  bool newLine_ = true;  // the next byte is the first of its line
  bool checkpointNext_ = false;
  bool stopped_ = false;
  struct OpenRecord {
    std::size_t lineAt = 0;
    std::size_t firstByte = 0;
    std::uint64_t length = 0;
  };
  std::optional<OpenRecord> record_;
  bool wholeEnd_ = false;  // what is read ends where the text does
};

CaptureText ReadCapture(std::u16string_view text, std::size_t begin, std::size_t end);

// The characters of `count` bytes from byte `first`: from the first digit
// through the last, and the 位置 the window shows for a selection starting
// there (the characters before it without spaces, halved).
ByteSpan LocateCaptureBytes(std::u16string_view text, const CaptureText& capture, std::size_t first,
                            std::size_t count);

// Where the two digits of a byte stand in the text.
struct ByteDigits {
  std::size_t high = 0;
  std::size_t low = 0;
};

// The digits of a capture's bytes, asked for in increasing order: each is
// found by walking on from the last one, or from the checkpoint before it
// where a line's prefix lies between, so that a pass over all of them reads
// the text once (LocateCaptureBytes starts from a checkpoint every time).
class CaptureByteWalker {
 public:
  explicit CaptureByteWalker(const CaptureText& capture) : capture_(capture) {}

  // `byte` must not be below the last one asked for; the text is the one read.
  ByteDigits Find(std::u16string_view text, std::size_t byte);

 private:
  const CaptureText& capture_;
  std::size_t nextCheckpoint_ = 0;
  bool started_ = false;
  std::size_t byte_ = 0;  // the byte whose high digit stands at at_
  std::size_t at_ = 0;
};

// The line of a byte that began with a stamp or mark, if it did.
const StampedLine* StampOf(const CaptureText& capture, std::size_t byte);

}  // namespace analysis
