/*
 * Turns a field's numbers into plot points and axis labels, with no state kept between calls.
 * SeriesOf comes first: it drops frames without a value and leaves x ascending, an order that the
 * binary searches of ColumnPoints and NearestPoint depend on. RoundRangeOf and NumberTicks share
 * one choice of round step and decimals. TimeTicks instead picks its step from a table and writes
 * labels through TimeText.
 */
#include "analysis/fields/field_plot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>

#include "analysis/time_stamp.h"

namespace analysis {
namespace {

// Round steps of time, in ms.
constexpr std::array<double, 27> kTimeSteps = {
    1,         2,         5,          10,         20,         50,         100,
    200,       500,       1'000,      2'000,      5'000,      10'000,     15'000,
    30'000,    60'000,    120'000,    300'000,    600'000,    900'000,    1'800'000,
    3'600'000, 7'200'000, 10'800'000, 21'600'000, 43'200'000, 86'400'000,
};

// Keeps the last two digits, so 7 gives "07". The value must not be negative: its remainders would
// give characters below '0'.
std::u16string TwoDigits(long long value) {
  return {static_cast<char16_t>(u'0' + value / 10 % 10), static_cast<char16_t>(u'0' + value % 10)};
}

std::u16string Ascii(std::string_view text) {
  return {text.begin(), text.end()};
}

std::u16string Decimal(long long value) {
  return Ascii(std::to_string(value));
}

// The civil date of a day since 1970-01-01 (proleptic Gregorian).
struct CivilDate {
  long long year;
  int month;
  int day;
};

// Counts from 0000-03-01, so that the leap day ends the shifted year and January and February
// belong to the year before. Day 0 becomes 719468: era 4, day 135080 of the era, year 369, day 306
// of the year, month index 10. That is January 1 of 369 + 1600 + 1 = 1970.
CivilDate CivilFromDays(long long days) {
  days += 719468;
  // Division truncates towards zero, so negative days are moved first to round down; dayOfEra then
  // stays within 0 to 146096.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long monthIndex = (5 * dayOfYear + 2) / 153;
  const auto day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const auto month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Rounds down, not towards zero: a time just before the epoch belongs to day -1.
long long DayOf(double ms) {
  return static_cast<long long>(std::floor(ms / kMillisecondsPerDay));
}

std::u16string DateText(long long day, bool year) {
  const CivilDate date = CivilFromDays(day);
  std::u16string text = year ? Decimal(date.year) + u"-" : u"";
  return text + TwoDigits(date.month) + u"-" + TwoDigits(date.day);
}

// The year is written only at steps of a day or more. Without a date, days count from 1, so day 0
// reads 第1天.
std::u16string TimeLabel(double value, double step, bool crossesDay, bool withDate) {
  const long long day = DayOf(value);
  const std::u16string dayText =
      withDate ? DateText(day, step >= kMillisecondsPerDay) : u"第" + Decimal(day + 1) + u"天";
  if (step >= kMillisecondsPerDay) {
    return dayText;
  }
  const std::u16string time = TimeText(value, false, step < 1000);
  return crossesDay ? dayText + u" " + time : time;
}

}  // namespace

// Pairs numbers[i] with frame i and stops at the shorter of the two. Since frames can be left out,
// the frame's own index is stored with its point.
PlotSeries SeriesOf(const FieldFrames& frames, std::span<const double> numbers, PlotAxis axis) {
  PlotSeries series;
  for (std::size_t index = 0; index < frames.frames.size() && index < numbers.size(); ++index) {
    const FrameRecord& frame = frames.frames[index];
    const double x = axis == PlotAxis::kTime ? frame.time : static_cast<double>(frame.number);
    // A NaN left in x would also break the ordering that the sort and the later binary searches
    // need.
    if (std::isnan(x) || std::isnan(numbers[index])) {
      continue;
    }
    series.x.push_back(x);
    series.y.push_back(numbers[index]);
    series.frame.push_back(static_cast<std::uint32_t>(index));
  }
  if (std::is_sorted(series.x.begin(), series.x.end())) {
    return series;
  }
  // Stamps out of order: the points by time, frames of one time as they came.
  std::vector<std::size_t> order(series.x.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorting indices lets the three parallel vectors be rearranged alike: x of 5, 3, 5 gives the
  // order 1, 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [&series](std::size_t a, std::size_t b) { return series.x[a] < series.x[b]; });
  PlotSeries sorted;
  for (const std::size_t index : order) {
    sorted.x.push_back(series.x[index]);
    sorted.y.push_back(series.y[index]);
    sorted.frame.push_back(series.frame[index]);
  }
  return sorted;
}

std::vector<PlotPoint> ColumnPoints(const PlotSeries& series, double xMin, double xMax,
                                    int columns) {
  const std::vector<double>& xs = series.x;
  const std::vector<double>& ys = series.y;
  const auto lo =
      static_cast<std::size_t>(std::lower_bound(xs.begin(), xs.end(), xMin) - xs.begin());
  const auto hi =
      static_cast<std::size_t>(std::upper_bound(xs.begin(), xs.end(), xMax) - xs.begin());
  columns = std::max(columns, 1);
  std::vector<PlotPoint> points;
  const auto add = [&](std::size_t index) { points.push_back({xs[index], ys[index]}); };
  if (lo > 0) {
    add(lo - 1);
  }
  // Up to four points a column, thinning would save nothing. The second test keeps a zero width
  // out of the division below.
  if (hi - lo <= 4 * static_cast<std::size_t>(columns) || !(xMax > xMin)) {
    for (std::size_t index = lo; index < hi; ++index) {
      add(index);
    }
  } else {
    const double width = (xMax - xMin) / columns;
    std::size_t first = lo;
    while (first < hi) {
      // A point exactly at xMax would fall one past the end: over 0 to 10 in 5 columns, x = 10
      // gives 5, which is cut to 4.
      const int column = std::min(columns - 1, static_cast<int>((xs[first] - xMin) / width));
      std::size_t last = first;
      std::size_t lowest = first;
      std::size_t highest = first;
      while (last + 1 < hi &&
             std::min(columns - 1, static_cast<int>((xs[last + 1] - xMin) / width)) == column) {
        ++last;
        lowest = ys[last] < ys[lowest] ? last : lowest;
        highest = ys[last] > ys[highest] ? last : highest;
      }
      // Sorting the indices restores the order of x and puts repeats side by side: 7, 7, 12, 9
      // becomes 7, 9, 12.
      std::array<std::size_t, 4> kept = {first, lowest, highest, last};
      std::sort(kept.begin(), kept.end());
      for (std::size_t k = 0; k < kept.size(); ++k) {
        if (k == 0 || kept[k] != kept[k - 1]) {
          add(kept[k]);
        }
      }
      first = last + 1;
    }
  }
  if (hi < xs.size()) {
    add(hi);
  }
  return points;
}

std::optional<std::size_t> NearestPoint(const PlotSeries& series, double x, double y,
                                        double pixelsPerX, double pixelsPerY, double radius) {
  // Written as negated comparisons so that a NaN scale is turned away too.
  if (!(pixelsPerX > 0) || !(pixelsPerY > 0)) {
    return std::nullopt;
  }
  const std::vector<double>& xs = series.x;
  // The search by x only narrows the candidates to a strip; the loop then measures the distance in
  // pixels, in both directions.
  const auto from = std::lower_bound(xs.begin(), xs.end(), x - radius / pixelsPerX) - xs.begin();
  const auto to = std::upper_bound(xs.begin(), xs.end(), x + radius / pixelsPerX) - xs.begin();
  std::optional<std::size_t> nearest;
  double best = radius * radius;
  for (auto index = static_cast<std::size_t>(from); index < static_cast<std::size_t>(to); ++index) {
    const double dx = (xs[index] - x) * pixelsPerX;
    const double dy = (series.y[index] - y) * pixelsPerY;
    const double distance = dx * dx + dy * dy;
    // A point exactly on the radius counts, and of equally near points the later one wins.
    if (distance <= best) {
      best = distance;
      nearest = index;
    }
  }
  return nearest;
}

namespace {

// The round step (1, 2, 2.5 or 5 times a power of ten; a whole number for
// integers) that cuts the range into at most `most` parts.
double RoundStep(double min, double max, int most, bool integers) {
  // The smallest step that would do. Its lower bound keeps the logarithm finite when the range is
  // zero.
  const double raw = std::max((max - min) / most, integers ? 1.0 : 1e-300);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  // For 0 to 37 in 5 parts raw is 7.4 and power is 1: the factors up to 5 fall short and 10 is
  // taken. For integers 2.5 is passed over, but 25 is allowed.
  for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    step = factor * power;
    if (integers && step != std::round(step)) {
      continue;
    }
    // The tolerance accepts a step that equals raw but for rounding error.
    if (step >= raw * (1 - 1e-12)) {
      break;
    }
  }
  return integers ? std::max(1.0, std::round(step)) : step;
}

// The decimals that write every multiple of the step: 0.25 needs two.
int DecimalsOf(double step) {
  for (int decimals = 0; decimals < 17; ++decimals) {
    const double scaled = step * std::pow(10.0, decimals);
    if (std::abs(scaled - std::round(scaled)) <= 1e-9 * scaled) {
      return decimals;
    }
  }
  return 17;
}

}  // namespace

// An empty, reversed or non-finite range gets the default axis from 0 to 1.
RoundRange RoundRangeOf(double low, double high, int most) {
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low) || most < 1) {
    return {};
  }
  // Where the range fits in fewer ticks than asked at a step, the step may be
  // too large once widened: the largest that keeps within `most`.
  for (int parts = most; parts >= 1; --parts) {
    // For 0.5 to 10.2 with `most` 5, five parts give step 2 and the range 0 to 12, which has 7
    // ticks, one too many. Four parts give step 2.5 and 0 to 12.5, with 6 ticks.
    const double step = RoundStep(low, high, parts, false);
    const double min = std::floor(low / step) * step;
    const double max = std::ceil(high / step) * step;
    const int ticks = static_cast<int>(std::lround((max - min) / step)) + 1;
    if (ticks <= most + 1) {
      return {min, max, step, ticks, DecimalsOf(step)};
    }
  }
  return {};
}

std::vector<AxisTick> NumberTicks(double min, double max, int most, bool integers,
                                  char16_t decimalSeparator) {
  std::vector<AxisTick> ticks;
  if (!(max >= min) || !std::isfinite(min) || !std::isfinite(max) || most < 1) {
    return ticks;
  }
  const double step = RoundStep(min, max, most, integers);
  const int decimals = DecimalsOf(step);
  // Multiplying a whole counter by the step keeps rounding errors from adding up from tick to
  // tick.
  for (double k = std::ceil(min / step); k * step <= max * (1 + 1e-12) + 1e-300; k += 1) {
    const double value = k * step;
    std::array<char, 64> buffer{};
    // A range that starts just below zero can give k = -0.0, which would be written "-0".
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value == 0 ? 0.0 : value,
                      std::chars_format::fixed, decimals);
    std::u16string label = Ascii(std::string_view(buffer.data(), written.ptr));
    std::replace(label.begin(), label.end(), u'.', decimalSeparator);
    ticks.push_back({value, std::move(label)});
    // Ends the loop even where k is so large that adding 1 no longer changes it.
    if (ticks.size() > static_cast<std::size_t>(most) + 1) {
      break;
    }
  }
  return ticks;
}

std::vector<AxisTick> TimeTicks(double minMs, double maxMs, int most, bool withDate) {
  std::vector<AxisTick> ticks;
  if (!(maxMs >= minMs) || !std::isfinite(minMs) || !std::isfinite(maxMs) || most < 1) {
    return ticks;
  }
  const double range = maxMs - minMs;
  double step = kMillisecondsPerDay;
  // The first step that fits wins, so the table must stay ascending: 90 s with `most` 6 takes 15
  // s.
  for (const double candidate : kTimeSteps) {
    if (range / candidate <= most) {
      step = candidate;
      break;
    }
  }
  // Past the table the day is doubled: 30 days with `most` 6 take steps of 8 days.
  while (range / step > most) {
    step *= 2;
  }
  // Decided once for the range, so that its labels all have the same form.
  const bool crossesDay = DayOf(minMs) != DayOf(maxMs);
  for (double k = std::ceil(minMs / step); k * step <= maxMs; k += 1) {
    ticks.push_back({k * step, TimeLabel(k * step, step, crossesDay, withDate)});
  }
  return ticks;
}

// Rounds to whole milliseconds before splitting, so 999.6 carries into the next second. The day
// rounds down: -1 ms is day -1 at 23:59:59.999.
std::u16string TimeText(double ms, bool withDate, bool milliseconds) {
  const auto whole = static_cast<long long>(std::llround(ms));
  const long long dayLength = static_cast<long long>(kMillisecondsPerDay);
  const long long day = whole >= 0 ? whole / dayLength : -((-whole + dayLength - 1) / dayLength);
  const long long inDay = whole - day * dayLength;
  std::u16string text = withDate ? DateText(day, true) + u" " : u"";
  text += TwoDigits(inDay / 3'600'000) + u":" + TwoDigits(inDay / 60'000 % 60) + u":" +
          TwoDigits(inDay / 1000 % 60);
  if (milliseconds) {
    const long long part = inDay % 1000;
    text += u"." + std::u16string{static_cast<char16_t>(u'0' + part / 100),
                                  static_cast<char16_t>(u'0' + part / 10 % 10),
                                  static_cast<char16_t>(u'0' + part % 10)};
  }
  return text;
}

}  // namespace analysis
