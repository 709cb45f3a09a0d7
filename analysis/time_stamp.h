#pragma once

// The wall-clock time of a time stamp that a serial monitor wrote at the
// start of a line (ReadLinePrefix finds it): a time of day, with or without
// a date in front and a fraction of a second behind.
//
//   2024-05-01 12:34:56.789   12:34:56,789   2024/05/01T12:34:56   9:05:01:5

#include <cmath>
#include <optional>
#include <string_view>

namespace analysis {

struct StampTime {
  // Milliseconds of the wall-clock time: since 1970-01-01 00:00 for a stamp
  // with a date, since midnight for a time alone.
  double milliseconds = 0;
  bool hasDate = false;
};

inline constexpr double kMillisecondsPerDay = 86'400'000.0;

// The whole text must be the stamp, without its brackets. Fields out of
// range (25:00:00, 2024-02-30) give none: the stamp shows, but stands for
// no time.
std::optional<StampTime> TimeOfStamp(std::u16string_view stamp);

// The stamps of a log, in order, on one time line: stamps without a date
// that go back by more than half a day have passed midnight, and count on
// from there.
class StampClock {
 public:
  // Milliseconds on the time line.
  double TimeOf(const StampTime& time);
  bool HasDates() const { return hasDates_; }

 private:
  double lastTimeOfDay_ = NAN;
  double daysAdded_ = 0;
  bool hasDates_ = false;
};

}  // namespace analysis
