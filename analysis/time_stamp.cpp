/*
 * Turns the text of a time stamp into milliseconds and places successive stamps on one time line.
 * TimeOfStamp passes a single Cursor through ReadDate and then ReadTime, so the time is read where
 * the date stopped. A failed date puts the cursor back, and the same characters are then tried as
 * a time alone. StampClock carries state from call to call and needs the times in log order, since
 * it notices midnight by comparing an undated time with the undated one before it.
 */
#include "analysis/time_stamp.h"

#include <cstdint>

namespace analysis {
namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// A walk over the line that reads fixed runs of digits.
class Cursor {
 public:
  explicit Cursor(std::u16string_view line) : line_(line) {}

  std::size_t At() const { return at_; }
  void Reset(std::size_t at) { at_ = at; }
  bool Take(char16_t c) {
    // The position moves only on a match, so a failed Take leaves the character for the next
    // attempt.
    if (at_ < line_.size() && line_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // A separator of those given; none when the next character is not one.
  char16_t TakeAny(std::u16string_view of) {
    if (at_ < line_.size() && of.find(line_[at_]) != std::u16string_view::npos) {
      return line_[at_++];
    }
    return 0;
  }
  // Between `least` and `most` digits; -1 when fewer stand here.
  std::int64_t Digits(int least, int most, int* count = nullptr) {
    // Stops at `most` even if more digits follow, leaving them for the next check to refuse.
    // Digits taken before a -1 stay consumed; a caller that wants to retry must Reset.
    std::int64_t value = 0;
    int taken = 0;
    while (taken < most && at_ < line_.size() && IsDigit(line_[at_])) {
      value = value * 10 + (line_[at_++] - u'0');
      ++taken;
    }
    if (count != nullptr) {
      *count = taken;
    }
    return taken >= least ? value : -1;
  }
  bool AtEnd() const { return at_ >= line_.size(); }
  char16_t Peek() const { return line_[at_]; }

 private:
  std::u16string_view line_;
  std::size_t at_ = 0;
};

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Years are counted from March, which puts the leap day at the end; January and February belong
  // to the year before.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // The term (153 * m + 2) / 5 gives the days before month m, counted from March as 0: May is 2
  // and gives 61, which is 31 + 30.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

int DaysInMonth(std::int64_t year, std::int64_t month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// YYYY-MM-DD or YYYY/MM/DD, then one space or T; days since 1970.
std::optional<std::int64_t> ReadDate(Cursor& cursor) {
  const std::size_t start = cursor.At();
  const std::int64_t year = cursor.Digits(4, 4);
  const char16_t separator = year >= 0 ? cursor.TakeAny(u"-/") : 0;
  const std::int64_t month = separator != 0 ? cursor.Digits(1, 2) : -1;
  // The same separator must come twice, so 2024-05/01 is no date.
  const std::int64_t day = month >= 0 && cursor.Take(separator) ? cursor.Digits(1, 2) : -1;
  // The month is checked before DaysInMonth runs, because that function indexes its table with it.
  if (day < 0 || cursor.TakeAny(u" T") == 0 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    cursor.Reset(start);
    return std::nullopt;
  }
  return DaysFromCivil(year, month, day);
}

// H:MM:SS or HH:MM:SS with an optional fraction after ".", "," or ":"; ms.
std::optional<double> ReadTime(Cursor& cursor) {
  const std::int64_t hours = cursor.Digits(1, 2);
  const std::int64_t minutes = hours >= 0 && cursor.Take(u':') ? cursor.Digits(2, 2) : -1;
  const std::int64_t seconds = minutes >= 0 && cursor.Take(u':') ? cursor.Digits(2, 2) : -1;
  // 60 is a leap second.
  if (seconds < 0 || hours > 23 || minutes > 59 || seconds > 60) {
    return std::nullopt;
  }
  double milliseconds = static_cast<double>((hours * 60 + minutes) * 60 + seconds) * 1000.0;
  const std::size_t beforeFraction = cursor.At();
  if (cursor.TakeAny(u".,:") != 0) {
    int count = 0;
    const std::int64_t fraction = cursor.Digits(1, 9, &count);
    if (fraction < 0) {
      // A separator without digits is given back, so TimeOfStamp finds text left over and refuses
      // "12:34:56.".
      cursor.Reset(beforeFraction);
    } else {
      // The scale depends on the digits typed: ".5" is 5 * 100 = 500 ms, ".789" is 789 * 1.
      double scale = 1000.0;
      for (int k = 0; k < count; ++k) {
        scale /= 10.0;
      }
      milliseconds += static_cast<double>(fraction) * scale;
    }
  }
  return milliseconds;
}

}  // namespace

std::optional<StampTime> TimeOfStamp(std::u16string_view stamp) {
  Cursor cursor(stamp);
  const std::optional<std::int64_t> days = ReadDate(cursor);
  const std::optional<double> time = ReadTime(cursor);
  if (!time || !cursor.AtEnd()) {
    return std::nullopt;
  }
  return StampTime{*time + (days ? static_cast<double>(*days) * kMillisecondsPerDay : 0.0),
                   days.has_value()};
}

double StampClock::TimeOf(const StampTime& time) {
  if (time.hasDate) {
    hasDates_ = true;
    return time.milliseconds;
  }
  // After 23:59:59, a time of 00:00:01 adds a day; a step back of a few seconds does not. NAN
  // marks that no undated time came yet.
  if (!std::isnan(lastTimeOfDay_) && time.milliseconds < lastTimeOfDay_ - kMillisecondsPerDay / 2) {
    daysAdded_ += kMillisecondsPerDay;
  }
  lastTimeOfDay_ = time.milliseconds;
  return time.milliseconds + daysAdded_;
}

}  // namespace analysis
