/*
 * Checks the numbers behind a plot of field values: building a series from frames, thinning it to
 * the points worth drawing, finding the point under the pointer, and choosing round axis ranges
 * and tick labels. Thinning is tested against a long random series, by working out each pixel
 * column's extremes again from the full data. The other tests use small series and ranges whose
 * results can be worked out by hand.
 */
#include "analysis/fields/field_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "analysis/fields/line_frames.h"
#include "convert/conversion_error.h"

namespace analysis {
namespace {

std::string Utf8(std::u16string_view text) {
  return convert::ToUtf8(text);
}

// The x values never go down, as the searches by x below need, and advance by 1 on average, so
// 100'000 points reach to about x = 100'000. The seed makes the series repeatable.
PlotSeries RandomSeries(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> step(0.0, 2.0);
  std::normal_distribution<double> noise(0.0, 1.0);
  PlotSeries series;
  double x = 0;
  for (std::size_t index = 0; index < count; ++index) {
    x += step(random);
    series.x.push_back(x);
    // A slow wave with noise and a rare spike, the peaks a plot must keep.
    series.y.push_back(std::sin(x / 500) * 10 + noise(random) + (random() % 5000 == 0 ? 80 : 0));
    series.frame.push_back(static_cast<std::uint32_t>(index));
  }
  return series;
}

TEST(ColumnPoints, KeepEveryColumnsExtremesAndNothingElse) {
  const PlotSeries series = RandomSeries(100'000, 7);
  struct Range {
    double from;
    double to;
    int columns;
  };
  // From dense to sparse: the whole series has about 125 points a column, while 500 units over
  // 1000 columns leave many columns empty. The last two ranges reach beyond the first and the last
  // point.
  const Range ranges[] = {{0, series.x.back(), 800},
                          {1000, 5000, 640},
                          {30'000, 30'500, 1000},
                          {-50, 200, 3},
                          {series.x.back() - 10, series.x.back() + 10, 100}};
  for (const Range& range : ranges) {
    const std::vector<PlotPoint> points = ColumnPoints(series, range.from, range.to, range.columns);
    // Every point drawn is a point of the series, in the order of x.
    for (std::size_t k = 0; k < points.size(); ++k) {
      // Finds the series point with this x; the equal y then shows that the point was not averaged
      // or made up.
      const auto at = std::lower_bound(series.x.begin(), series.x.end(), points[k].x);
      ASSERT_NE(at, series.x.end());
      EXPECT_EQ(series.y[static_cast<std::size_t>(at - series.x.begin())], points[k].y);
      if (k > 0) {
        // Strictly less, so a point that is both lowest and first of its column may not be drawn
        // twice.
        EXPECT_LT(points[k - 1].x, points[k].x);
      }
    }
    // Each pixel column's lowest and highest point of the full series is drawn.
    const double width = (range.to - range.from) / range.columns;
    // Infinity marks a column that holds no point; such columns are skipped in the check below.
    std::vector<double> lowest(static_cast<std::size_t>(range.columns), INFINITY);
    std::vector<double> highest(static_cast<std::size_t>(range.columns), -INFINITY);
    std::size_t inside = 0;
    for (std::size_t index = 0; index < series.x.size(); ++index) {
      if (series.x[index] < range.from || series.x[index] > range.to) {
        continue;
      }
      ++inside;
      // A point exactly at the range's end would fall into column 800 of 800; the minimum puts it
      // into the last one, 799.
      const auto column = static_cast<std::size_t>(
          std::min(range.columns - 1, static_cast<int>((series.x[index] - range.from) / width)));
      lowest[column] = std::min(lowest[column], series.y[index]);
      highest[column] = std::max(highest[column], series.y[index]);
    }
    for (std::size_t column = 0; column < lowest.size(); ++column) {
      if (std::isinf(lowest[column])) {
        continue;
      }
      // Accepts the value up to one column to either side, so that rounding at a column's edge
      // does not fail the test.
      const auto drawn = [&](double y) {
        return std::any_of(points.begin(), points.end(), [&](const PlotPoint& p) {
          return p.y == y && p.x >= range.from + column * width - width &&
                 p.x <= range.from + (column + 1) * width + width;
        });
      };
      EXPECT_TRUE(drawn(lowest[column])) << column;
      EXPECT_TRUE(drawn(highest[column])) << column;
    }
    // At most four a column, and the neighbours outside the range.
    EXPECT_LE(points.size(), std::min(inside, 4 * static_cast<std::size_t>(range.columns)) + 2);
  }
}

TEST(ColumnPoints, GiveFewPointsAsTheyAre) {
  PlotSeries series;
  series.x = {1, 2, 3, 4, 5};
  series.y = {5, 4, 3, 2, 1};
  series.frame = {0, 1, 2, 3, 4};
  // The range holds 2, 3 and 4. The points at 1 and 5 come along so that the line runs on to both
  // edges of the plot.
  EXPECT_EQ(ColumnPoints(series, 2, 4, 100),
            (std::vector<PlotPoint>{{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 1}}));
  // A range of no width with no point in it still gives the neighbour on each side.
  EXPECT_EQ(ColumnPoints(series, 2.5, 2.5, 100), (std::vector<PlotPoint>{{2, 4}, {3, 3}}));
  EXPECT_TRUE(ColumnPoints(PlotSeries{}, 0, 1, 10).empty());
}

TEST(NearestPoint, IsTheClosestOnScreen) {
  PlotSeries series;
  series.x = {0, 10, 11, 30};
  series.y = {0, 100, 0, 0};
  series.frame = {0, 1, 2, 3};
  // One pixel per unit of x, a tenth of a pixel per unit of y.
  EXPECT_EQ(NearestPoint(series, 10.4, 0, 1, 0.1, 12), 2u);
  // Distances are in pixels: from y = 95 the point (10, 100) is 0.5 away vertically, while (11, 0)
  // is 9.5 away.
  EXPECT_EQ(NearestPoint(series, 10.4, 95, 1, 0.1, 12), 1u);
  // The nearest point, at x = 11, is 9 pixels away and the limit is 5, so there is none.
  EXPECT_EQ(NearestPoint(series, 20, 0, 1, 0.1, 5), std::nullopt);
}

TEST(SeriesOf, SkipsFramesWithoutAValueAndSortsByTime) {
  const FieldFrames frames =
      DecodeLineFrames(u"[10:00:02] 01\r\n[10:00:01] 02\r\n03\r\n[10:00:03] 04");
  // One number per frame, in the order of the frames; NAN marks a frame without a value.
  const std::vector<double> numbers = {1, NAN, 3, 4};
  const PlotSeries byNumber = SeriesOf(frames, numbers, PlotAxis::kFrameNumber);
  // Frame numbers on the axis count from 1, while the frame member holds the index from 0.
  EXPECT_EQ(byNumber.x, (std::vector<double>{1, 3, 4}));
  EXPECT_EQ(byNumber.frame, (std::vector<std::uint32_t>{0, 2, 3}));
  const PlotSeries byTime = SeriesOf(frames, std::vector<double>{1, 2, 3, 4}, PlotAxis::kTime);
  // The third frame has no time and is left out. The first two change places, as 10:00:01 comes
  // before 10:00:02.
  EXPECT_EQ(byTime.y, (std::vector<double>{2, 1, 4}));
  EXPECT_EQ(byTime.frame, (std::vector<std::uint32_t>{1, 0, 3}));
}

std::vector<std::string> Labels(const std::vector<AxisTick>& ticks) {
  std::vector<std::string> labels;
  for (const AxisTick& tick : ticks) {
    labels.push_back(Utf8(tick.label));
  }
  return labels;
}

TEST(RoundRangeOf, WidensToRoundTicksNearThePoints) {
  struct Case {
    double low, high;
    RoundRange range;
  };
  // Each range is given as min, max, step, ticks and decimals. For 10.3 to 32.6 a step of 5 gives
  // 10, 15 and so on up to 35, six ticks. The 6 asked for is not a strict limit: 1999 to 3021 gets
  // seven. Ends already on a tick, as in 0.1 to 0.6, are not widened.
  const Case cases[] = {
      {10.3, 32.6, {10, 35, 5, 6, 0}},
      // 0.1 would take eight ticks: 0.2 is the next round step.
      {-0.42, 0.13, {-0.6, 0.2, 0.2, 5, 1}},
      {1999, 3021, {1750, 3250, 250, 7, 0}},
      {0.1, 0.6, {0.1, 0.6, 0.1, 6, 1}},
      {0.02, 0.11, {0.02, 0.12, 0.02, 6, 2}},
      {0.03, 0.38, {0, 0.4, 0.1, 5, 1}},
  };
  for (const Case& c : cases) {
    const RoundRange range = RoundRangeOf(c.low, c.high, 6);
    // The ends are computed from steps such as 0.1, which have no exact binary form, so they are
    // compared with a tolerance.
    EXPECT_NEAR(range.min, c.range.min, 1e-12) << c.low;
    EXPECT_NEAR(range.max, c.range.max, 1e-12) << c.low;
    EXPECT_NEAR(range.step, c.range.step, 1e-12) << c.low;
    EXPECT_EQ(range.ticks, c.range.ticks) << c.low;
    EXPECT_EQ(range.decimals, c.range.decimals) << c.low;
  }
  // Equal ends leave no span to divide, and the result is the default range.
  EXPECT_EQ(RoundRangeOf(5, 5, 6), RoundRange{});
}

TEST(AxisTicks, FallOnRoundSteps) {
  // Ticks stay inside the range, so the first is 20000 and not 0.
  EXPECT_EQ(Labels(NumberTicks(1, 100'000, 6, true, u'.')),
            (std::vector<std::string>{"20000", "40000", "60000", "80000", "100000"}));
  // Ten ticks are asked for, but the step does not go below 1 here.
  EXPECT_EQ(Labels(NumberTicks(1, 5, 10, true, u'.')),
            (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  // The separator is the one passed in, and the tick at zero must not read "-0,0".
  EXPECT_EQ(Labels(NumberTicks(-0.3, 0.25, 5, false, u',')),
            (std::vector<std::string>{"-0,2", "0,0", "0,2"}));
  // Times are in milliseconds, so this is one hour.
  const double hour = 3'600'000;
  EXPECT_EQ(Labels(TimeTicks(10 * hour + 100, 10 * hour + 2'900, 6, false)),
            (std::vector<std::string>{"10:00:00.500", "10:00:01.000", "10:00:01.500",
                                      "10:00:02.000", "10:00:02.500"}));
  // Without a date the days count from 1, so hour 26 is 02:00 on day 2.
  EXPECT_EQ(Labels(TimeTicks(22 * hour, 26 * hour, 2, false)),
            (std::vector<std::string>{"第1天 22:00:00", "第2天 00:00:00", "第2天 02:00:00"}));
  // Midnight of 2024-05-01, as 19844 days of 86'400'000 ms since 1970-01-01.
  const double may1 = 19844 * 86'400'000.0;
  EXPECT_EQ(Labels(TimeTicks(may1 + 23 * hour, may1 + 25 * hour, 2, true)),
            (std::vector<std::string>{"05-01 23:00:00", "05-02 00:00:00", "05-02 01:00:00"}));
  // 12.5 hours give 12:30, and of the 7.25 ms just the whole 7 are shown.
  EXPECT_EQ(Utf8(TimeText(may1 + 12.5 * hour + 7.25, true, true)), "2024-05-01 12:30:00.007");
}

}  // namespace
}  // namespace analysis
