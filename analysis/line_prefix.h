#pragma once

// What serial monitors write before the bytes of a line: a time stamp
// ("[12:00:01.123]", "2024-05-01 12:00:01,5") and a mark of the direction
// ("TX", "RX", "发送", "接收", "→", "←", "<", ">", "发→◇", "收←◆"), either
// first, each with the brackets and colons monitors put around them.
//
// A time of day (H:MM:SS or HH:MM:SS, a fraction after '.', ',' or ':') is
// a time stamp only where the line shows it is no bytes: it stands in
// brackets, a date stands before it, its fraction follows a '.', a group of
// its digits is not a pair (9:05:01, 10:00:02:700), or a direction mark
// follows it. Else its digits read as bytes parted by ':' as well
// ("10:00:02", "01:02:03:04"), and
//   - where it is no time of day (25:00:00) or the bytes go on behind it
//     without a space (01:02:03:04:05:06), the line starts with its bytes;
//   - otherwise which it is cannot be told: the prefix is marked ambiguous,
//     and the line is refused with AmbiguousTimeMessage, never read as one
//     or the other. A mark before the time does not tell ("TX 10:00:02").
//
// socat -x writes a line of its own before each block of bytes, its mark and
// time then "length=8 from=0 to=7"; the bytes follow on the next line. That
// line is all prefix, and its mark and time are the next line's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace analysis {

enum class Direction : std::uint8_t { kNone, kSent, kReceived };

struct LinePrefix {
  std::size_t length = 0;   // characters up to the first byte
  std::size_t stampAt = 0;  // the time stamp, within the prefix
  std::size_t stampLength = 0;
  std::size_t markAt = 0;  // the direction mark as written
  std::size_t markLength = 0;
  Direction direction = Direction::kNone;
  // The time at stampAt may as well be bytes: nothing of the line can be
  // read with certainty; `length` is where the time begins.
  bool ambiguous = false;
  // A socat record's line (`length` is the whole line): how many bytes the
  // record says follow it.
  std::optional<std::uint64_t> recordLength;

  bool operator==(const LinePrefix&) const = default;
};

// The prefix at the start of `line` (which may run on past the line), if it
// has a time stamp or a direction mark, or a time that may be bytes; none for
// a line that starts with its bytes.
std::optional<LinePrefix> ReadLinePrefix(std::u16string_view line);

// Why a line whose prefix is ambiguous is not read, naming its time.
std::u16string AmbiguousTimeMessage(std::u16string_view time);

// "发送", "接收", or empty.
std::u16string_view DirectionName(Direction direction);

}  // namespace analysis
