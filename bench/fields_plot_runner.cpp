/*
 * Shows three widgets of one size, the plot, an empty QWidget and a chart view holding every
 * point, and repaints them in turn within each run, so that a change in machine load falls on all
 * three. Wheel steps on the plot follow in the same run. Samples gather over all runs, and only
 * then do their medians and spreads become the verdict and the table rows.
 */
#include "bench/fields_plot_runner.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <QWheelEvent>

#include "app/fields/field_plot.h"

namespace bench {
namespace {

constexpr int kPoints = 100'000;
constexpr QSize kPlotSize(1000, 600);
constexpr double kTargetMs = 16;

// A slow wave with noise and spikes: every pixel column has its own extremes.
analysis::PlotSeries Wave() {
  // A fixed seed makes every call return the same wave, which matters because the plot and the
  // chart each get their own copy. The unsigned product wraps by definition. The noise adds 0 to
  // 99 from the higher bits, as the low bits of such a generator repeat quickly; spikes of 800
  // fall on points 0, 9973, 19946 and so on, 11 in all.
  analysis::PlotSeries series;
  unsigned noise = 12345;
  for (int point = 0; point < kPoints; ++point) {
    noise = noise * 1103515245u + 12345u;
    series.x.push_back(point + 1);
    series.y.push_back(2000 + 1000 * std::sin(point / 3000.0) + (noise >> 16) % 100 +
                       (point % 9973 == 0 ? 800 : 0));
    series.frame.push_back(static_cast<std::uint32_t>(point));
  }
  return series;
}

template <typename Widget>
void Show(Widget& widget) {
  widget.resize(kPlotSize);
  widget.show();
  // Lets the first layout and paint happen here, before any sample.
  QApplication::processEvents();
}

// repaint() paints before it returns, where update() would only queue it, so no event loop is
// needed. The widget must be visible, or nothing is painted.
Timing Repaint(QWidget& widget) {
  return TimingOf([&] { widget.repaint(); });
}

void PrintRow(const char* step, const Samples& samples, const Samples& floor, Clock clock,
              const std::string& target) {
  std::printf("| %s | %s | %s | %s |\n", step, Spread(samples, clock).c_str(),
              Spread(floor, clock).c_str(), target.c_str());
}

}  // namespace

void RunFieldsPlot(int runs, Clock clock) {
  app::FieldPlot plot(nullptr);
  plot.SetLines({{QStringLiteral("压力"), Wave()}}, analysis::PlotAxis::kFrameNumber, false, u'.');
  Show(plot);
  plot.ShowAll();

  QWidget bare;
  Show(bare);

  // All the points in one Qt Charts line, as it draws them itself.
  auto* chart = new QChart();
  // The view takes ownership of the chart, and the chart owns the line, so neither is deleted
  // here.
  QChartView whole(chart);
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* line = new QLineSeries(chart);
  const analysis::PlotSeries wave = Wave();
  QList<QPointF> points;
  for (int point = 0; point < kPoints; ++point) {
    points.append(QPointF(wave.x[point], wave.y[point]));
  }
  // Replaces all points with one signal instead of one per point. The default axes are built from
  // the series already in the chart, so they come last.
  line->replace(points);
  chart->addSeries(line);
  chart->createDefaultAxes();
  whole.setRenderHint(QPainter::Antialiasing, true);
  Show(whole);

  Samples ours;
  Samples floor;
  Samples unthinned;
  Samples zoom;
  for (int run = 0; run < runs; ++run) {
    // A scroll area draws its content on the viewport, so that is the widget to repaint.
    ours.Add(Repaint(*plot.viewport()));
    floor.Add(Repaint(bare));
    unthinned.Add(Repaint(*whole.viewport()));
    // A wheel step in and one out, each with the repaint it asks for.
    for (const int delta : {120, -120}) {
      zoom.Add(TimingOf([&] {
        const QPoint middle = plot.viewport()->rect().center();
        QWheelEvent wheel(middle, plot.viewport()->mapToGlobal(middle), {}, {0, delta},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the wheel event directly, so the zoom has been handled before the
        // repaint. Each run adds two samples.
        QApplication::sendEvent(plot.viewport(), &wheel);
        plot.viewport()->repaint();
      }));
    }
  }
  char target[64];
  // The median on the chosen clock decides: 15.9 prints "<= 16 ms met", 16.3 "<= 16 ms NOT met".
  std::snprintf(target, sizeof target, "<= %.0f ms %s", kTargetMs,
                ours.Median(clock) <= kTargetMs ? "met" : "NOT met");
  std::printf("字段表's plot, %d points, %dx%d px, %d runs; %s time in ms: median (min–max)\n\n",
              kPoints, kPlotSize.width(), kPlotSize.height(), runs,
              clock == Clock::kCpu ? "the process's CPU" : "wall");
  std::printf("| step | ours | bare QWidget | target |\n|---|---|---|---|\n");
  const std::string thinned =
      "repaint of the plot (thinned to " + std::to_string(plot.DrawnPoints(0)) + " points)";
  PrintRow(thinned.c_str(), ours, floor, clock, target);
  PrintRow("repaint of one QLineSeries of all 100,000 points", unthinned, floor, clock, "-");
  PrintRow("wheel zoom step with its repaint", zoom, floor, clock, "-");
  std::fflush(stdout);
}

}  // namespace bench
