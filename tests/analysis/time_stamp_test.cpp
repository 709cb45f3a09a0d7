/*
 * Checks that TimeOfStamp turns a written time stamp, with or without a date, into milliseconds
 * and gives no result when a field is out of range or the form is not accepted.
 */
#include "analysis/time_stamp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "convert/conversion_error.h"

namespace analysis {
namespace {

std::string Utf8(std::u16string_view text) {
  return convert::ToUtf8(text);
}

constexpr double kHour = 3'600'000;

struct Stamp {
  std::u16string text;
  double milliseconds;  // negative: no time
  bool hasDate = false;
};

TEST(TimeOfStamp, IsTheWallClockTimeOfTheStamp) {
  // 19844 is the number of days from 1970-01-01; a stamp without a date counts from midnight
  // instead.
  const double may1 = 19844 * 86'400'000.0;  // 2024-05-01
  // The digits after the last separator are a decimal fraction of a second, so :25 is 250 ms.
  // Second 60 is accepted, but hour 24 and minute 60 are not.
  const Stamp cases[] = {
      {u"2024-05-01 12:34:56.789", may1 + 12 * kHour + 34 * 60'000 + 56'789, true},
      {u"12:34:56.789", 12 * kHour + 34 * 60'000 + 56'789},
      {u"12:34:56,5", 12 * kHour + 34 * 60'000 + 56'500},
      {u"12:34:56:25", 12 * kHour + 34 * 60'000 + 56'250},
      {u"2024/05/01T00:00:00", may1, true},
      {u"9:05:01", 9 * kHour + 5 * 60'000 + 1000},
      {u"23:59:60.123456789", 23 * kHour + 59 * 60'000 + 60'000 + 123.456789},
      {u"2000-02-29 01:00:00", 11016 * 86'400'000.0 + kHour, true},
      // Fields out of range stand for no time.
      {u"24:00:00", -1},
      {u"12:60:00", -1},
      {u"2023-02-29 12:00:00", -1},
      {u"2024-13-01 12:00:00", -1},
      {u"12:34", -1},
      {u"12:34:56 ", -1},
  };
  for (const Stamp& c : cases) {
    const std::optional<StampTime> time = TimeOfStamp(c.text);
    if (c.milliseconds < 0) {
      EXPECT_FALSE(time) << Utf8(c.text);
      continue;
    }
    ASSERT_TRUE(time) << Utf8(c.text);
    // Doubles near 1.7e12 lie about 0.0002 apart, so for the dated stamps of 2024 this tolerance
    // amounts to equality.
    EXPECT_NEAR(time->milliseconds, c.milliseconds, 1e-6) << Utf8(c.text);
    EXPECT_EQ(time->hasDate, c.hasDate) << Utf8(c.text);
  }
}

}  // namespace
}  // namespace analysis
