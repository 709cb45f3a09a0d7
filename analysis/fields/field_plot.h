#pragma once

// What the plot of 字段表 draws, computed without a widget: a numeric
// field's points against the frame number or the time stamp, thinned to the
// pixel columns on screen without losing a peak, the point under the
// pointer, and the labels of the horizontal axis.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/fields/field_frames.h"

namespace analysis {

enum class PlotAxis { kFrameNumber, kTime };

// One field's points, by x; frames without a value (or without a time
// stamp, against time) have none.
struct PlotSeries {
  std::vector<double> x;
  std::vector<double> y;
  std::vector<std::uint32_t> frame;  // the frame of each point
};

PlotSeries SeriesOf(const FieldFrames& frames, std::span<const double> numbers, PlotAxis axis);

struct PlotPoint {
  double x = 0;
  double y = 0;

  bool operator==(const PlotPoint&) const = default;
};

// The points of [xMin, xMax] for a plot `columns` pixels wide: where a column
// holds more than four, its first, lowest, highest and last (in that order
// of x), so that the line drawn through them reaches every extreme the full
// line reaches in that column; where the range holds few points, all of
// them. The nearest point outside each end comes too, so that the line runs
// to the edges.
std::vector<PlotPoint> ColumnPoints(const PlotSeries& series, double xMin, double xMax,
                                    int columns);

// The point nearest to (x, y) within `radius` pixels, given how many pixels a
// unit of x and of y takes; its index in the series.
std::optional<std::size_t> NearestPoint(const PlotSeries& series, double x, double y,
                                        double pixelsPerX, double pixelsPerY, double radius);

struct AxisTick {
  double value = 0;
  std::u16string label;

  bool operator==(const AxisTick&) const = default;
};

// At most `most` ticks at round steps (1, 2 or 5 times a power of ten; whole
// numbers for frame numbers), each label distinct.
std::vector<AxisTick> NumberTicks(double min, double max, int most, bool integers,
                                  char16_t decimalSeparator);
// The range from `low` to `high` widened to round ticks, at most `most` + 1
// of them: where the vertical axis starts and ends, its step and the
// decimals its labels need.
struct RoundRange {
  double min = 0;
  double max = 1;
  double step = 1;
  int ticks = 2;
  int decimals = 0;

  bool operator==(const RoundRange&) const = default;
};
RoundRange RoundRangeOf(double low, double high, int most);

// At most `most` ticks at round steps of time (1 ms to days): labels
// HH:MM:SS, with milliseconds where the step is shorter than a second, with
// the date (or the day since the first, for stamps without one) where the
// range passes midnight.
std::vector<AxisTick> TimeTicks(double minMs, double maxMs, int most, bool withDate);

// A stamp's milliseconds as the axis writes them: "12:34:56.789",
// "2024-05-01 12:34:56.789".
std::u16string TimeText(double ms, bool withDate, bool milliseconds);

}  // namespace analysis
