#pragma once

// The time stamp that serial monitors and loggers write at the start of a
// line: a time of day, with or without a date in front and a fraction of a
// second behind, in brackets or not:
//
//   [2024-05-01 12:34:56.789]   (12:34:56,789)   2024/05/01T12:34:56   9:05:01.5
//
// A stamp without brackets must be followed by a space, a tab or the end of
// the line, so that hex written with colons (01:02:03:04) is not taken for
// one.

#include <cstddef>
#include <optional>
#include <string_view>

namespace analysis {

struct TimeStamp {
  std::size_t length = 0;     // characters from the line's start, brackets included
  std::size_t textStart = 0;  // the stamp without brackets
  std::size_t textLength = 0;
  // Milliseconds of the wall-clock time: since 1970-01-01 00:00 for a stamp
  // with a date, since midnight for a time alone.
  double milliseconds = 0;
  bool hasDate = false;
};

inline constexpr double kMillisecondsPerDay = 86'400'000.0;

// The stamp at the start of the line (after spaces and tabs), if any. Fields
// out of range (25:00:00, 2024-02-30) make no stamp.
std::optional<TimeStamp> ReadTimeStamp(std::u16string_view line);

}  // namespace analysis
