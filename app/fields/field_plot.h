#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QChartView>
#include <QPoint>

#include "analysis/fields/field_plot.h"

class QCategoryAxis;
class QLineSeries;
class QRubberBand;
class QScatterSeries;
class QValueAxis;

namespace app {

// One field's line in the plot.
struct PlotLine {
  QString name;
  analysis::PlotSeries series;
};

// The plot of 字段表 (Qt Charts, drawn without OpenGL): numeric fields
// against the frame number or the time stamp. Each line holds only the
// points of its pixel columns on screen (analysis::ColumnPoints), thinned
// again whenever the range or the size changes, so a hundred thousand
// frames paint as fast as a few thousand and no peak is lost.
//
// Mouse: the wheel zooms around the pointer, a drag zooms to the dragged
// range, a drag with Shift or the middle or right button pans, a double
// click shows everything, a click chooses the point under the pointer.
// Keys: + and - zoom, ← and → pan, Home shows everything. The vertical axis
// fits the points in view.
class FieldPlot : public QChartView {
  Q_OBJECT

 public:
  explicit FieldPlot(QWidget* parent);

  // Replaces the lines; the range stays where it was when the axis is the
  // same and the range still holds points, else shows everything.
  void SetLines(std::vector<PlotLine> lines, analysis::PlotAxis axis, bool withDate,
                char16_t decimalSeparator);
  void ShowAll();
  // factor < 1 zooms in; around the value of x, or the middle.
  void ZoomBy(double factor, std::optional<double> around = std::nullopt);
  // By a fraction of the range shown; positive moves to larger x.
  void PanBy(double fraction);
  double XMin() const { return xMin_; }
  double XMax() const { return xMax_; }
  std::size_t LineCount() const { return lines_.size(); }
  // The points a line draws now.
  int DrawnPoints(std::size_t line) const;
  // Where a point of a line is in the viewport, for a click.
  QPoint PointPosition(std::size_t line, std::size_t point) const;

 signals:
  void pointChosen(std::size_t line, std::size_t point);
  void pointHovered(std::size_t line, std::size_t point);
  void hoverLeft();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  enum class Drag { kNone, kPending, kZoom, kPan };

  void SetRange(double xMin, double xMax);
  void Thin();
  void SetTicks();
  double ValueAt(const QPoint& viewportPoint) const;
  double PixelsPerX() const;
  // The line and point nearest the viewport point, within a few pixels.
  std::optional<std::pair<std::size_t, std::size_t>> PointNear(const QPoint& viewportPoint) const;
  void Hover(const QPoint& viewportPoint);

  QChart* chart_ = nullptr;
  QCategoryAxis* xAxis_ = nullptr;
  QValueAxis* yAxis_ = nullptr;
  QScatterSeries* marker_ = nullptr;
  std::vector<PlotLine> lines_;
  std::vector<QLineSeries*> series_;
  analysis::PlotAxis axis_ = analysis::PlotAxis::kFrameNumber;
  bool withDate_ = false;
  char16_t separator_ = u'.';
  double xMin_ = 0;
  double xMax_ = 1;
  double yMin_ = 0;
  double yMax_ = 1;
  // The full range of the lines' x.
  double dataMin_ = 0;
  double dataMax_ = 1;
  int thinnedColumns_ = 0;  // the plot area's width when the lines were last thinned
  bool thinning_ = false;

  Drag drag_ = Drag::kNone;
  Qt::MouseButton dragButton_ = Qt::NoButton;
  Qt::KeyboardModifiers dragModifiers_;
  QPoint pressAt_;
  double pressXMin_ = 0;
  double pressXMax_ = 1;
  QRubberBand* band_ = nullptr;
};

}  // namespace app
