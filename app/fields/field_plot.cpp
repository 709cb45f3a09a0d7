/*
 * Draws numeric series and turns mouse and key input into changes of the visible x range. SetRange
 * is the gate for that range: it stores the bounds, Thin picks the points for the pixel columns
 * and fits the vertical axis, and SetTicks writes the x labels. lines_ holds the full data and
 * series_ the chart's line at the same index, so the line and point numbers in signals refer to
 * the full data, not to the thinned points. marker_ shows the hovered point and is also the series
 * through which coordinates are mapped.
 */
#include "app/fields/field_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QCategoryAxis>
#include <QKeyEvent>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScatterSeries>
#include <QScopedValueRollback>
#include <QValueAxis>
#include <QWheelEvent>

#include "textview/qt_text.h"

namespace app {
namespace {

// A press that moves less than this is a click.
constexpr int kDragDistance = 4;
// A point this close to the pointer is the one under it.
constexpr double kPointRadius = 10;
// Pixels per label of the horizontal axis.
constexpr int kPixelsPerTick = 110;
// The factor on the range for one wheel notch: 0.8 one way and 1 / 0.8 = 1.25 the other, so
// opposite notches cancel out unless a limit steps in.
constexpr double kWheelStep = 0.8;

}  // namespace

// With its chart from the start: a chart set later releases the view's own,
// which nothing would delete.
FieldPlot::FieldPlot(QWidget* parent) : QChartView(new QChart(), parent), chart_(chart()) {
  chart_->setAnimationOptions(QChart::NoAnimation);
  chart_->legend()->setAlignment(Qt::AlignTop);
  chart_->setMargins(QMargins(4, 4, 4, 4));
  setRenderHint(QPainter::Antialiasing, true);
  setRubberBand(QChartView::NoRubberBand);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);

  // Qt Charts attaches a series only to axes that its chart already has, and only once the series
  // is in the chart: hence axes first, then addSeries, then attachAxis. The marker stays attached
  // to both axes when there are no lines, so mapping through it works on an empty plot too.
  xAxis_ = new QCategoryAxis(chart_);
  xAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  chart_->addAxis(xAxis_, Qt::AlignBottom);
  yAxis_ = new QValueAxis(chart_);
  // The labels in the user's decimal separator.
  chart_->setLocalizeNumbers(true);
  chart_->addAxis(yAxis_, Qt::AlignLeft);
  marker_ = new QScatterSeries(chart_);
  marker_->setMarkerSize(11);
  marker_->setColor(Qt::white);
  chart_->addSeries(marker_);
  marker_->attachAxis(xAxis_);
  marker_->attachAxis(yAxis_);
  for (QLegendMarker* legend : chart_->legend()->markers(marker_)) {
    legend->setVisible(false);
  }
  // The labels of the vertical axis take their room: thinned again for the
  // plot area's new width, once the layout is done (thinning sets the
  // vertical range, whose labels may change the width again).
  connect(
      chart_, &QChart::plotAreaChanged, this,
      [this] {
        // Comparing with the width of the last thinning ends the cycle: once the labels settle on
        // a width, no further SetRange follows.
        const int width = static_cast<int>(chart_->plotArea().width());
        if (width > 0 && width != thinnedColumns_ && !thinning_) {
          SetRange(xMin_, xMax_);
        }
      },
      Qt::QueuedConnection);
  SetRange(0, 1);
}

void FieldPlot::SetLines(std::vector<PlotLine> lines, analysis::PlotAxis axis, bool withDate,
                         char16_t decimalSeparator) {
  for (QLineSeries* series : series_) {
    // removeSeries hands ownership back to the caller, so the series has to be deleted here.
    chart_->removeSeries(series);
    delete series;
  }
  series_.clear();
  // Compared before axis_ is overwritten below. A range of frame numbers means nothing on a time
  // axis.
  const bool sameAxis = axis == axis_;
  lines_ = std::move(lines);
  axis_ = axis;
  withDate_ = withDate;
  separator_ = decimalSeparator;
  // Opposite infinities let the first point set both ends. If no line has points, dataMax_ stays
  // below dataMin_ and the range 0 to 1 takes over.
  dataMin_ = std::numeric_limits<double>::infinity();
  dataMax_ = -std::numeric_limits<double>::infinity();
  for (const PlotLine& line : lines_) {
    auto* series = new QLineSeries(chart_);
    series->setName(line.name);
    chart_->addSeries(series);
    series->attachAxis(xAxis_);
    series->attachAxis(yAxis_);
    series_.push_back(series);
    // Relies on x ascending within a series, since just the first and the last value are looked
    // at.
    if (!line.series.x.empty()) {
      dataMin_ = std::min(dataMin_, line.series.x.front());
      dataMax_ = std::max(dataMax_, line.series.x.back());
    }
  }
  // The marker may still stand on a point of the old lines.
  marker_->clear();
  if (!(dataMax_ >= dataMin_)) {
    dataMin_ = 0;
    dataMax_ = 1;
  }
  // Overlap is enough to keep the range: a view of 50 to 80 survives new data of 0 to 60, while
  // data of 0 to 40 shows everything.
  if (sameAxis && xMin_ < dataMax_ && xMax_ > dataMin_ && !lines_.empty()) {
    SetRange(xMin_, xMax_);
  } else {
    ShowAll();
  }
}

void FieldPlot::ShowAll() {
  SetRange(dataMin_, dataMax_);
}

void FieldPlot::SetRange(double xMin, double xMax) {
  // A single frame gives two equal ends, and the mapping to pixels divides by the width: 5 to 5
  // becomes 4.5 to 5.5.
  if (!(xMax > xMin)) {
    xMin -= 0.5;
    xMax += 0.5;
  }
  xMin_ = xMin;
  xMax_ = xMax;
  Thin();
  SetTicks();
}

void FieldPlot::ZoomBy(double factor, std::optional<double> around) {
  // Both distances from the centre scale alike, so the value under the pointer stays where it is:
  // 0 to 100 around 20 by 0.5 gives 10 to 60, and 20 is still a fifth of the way in.
  const double centre = around.value_or((xMin_ + xMax_) / 2);
  double xMin = centre - (centre - xMin_) * factor;
  double xMax = centre + (xMax_ - centre) * factor;
  // Never narrower than the data allows to tell apart, never wider than it.
  const double dataWidth = std::max(dataMax_ - dataMin_, 1.0);
  // The least width is 1 on the time axis and 2 on the frame axis. The test against the data's
  // width comes second and wins: frames that span just 1 are shown whole, not widened to 2.
  const double least = axis_ == analysis::PlotAxis::kTime ? 1.0 : 2.0;
  if (xMax - xMin < least) {
    xMin = centre - least / 2;
    xMax = centre + least / 2;
  }
  if (xMax - xMin > dataWidth) {
    ShowAll();
    return;
  }
  SetRange(xMin, xMax);
}

void FieldPlot::PanBy(double fraction) {
  const double width = xMax_ - xMin_;
  // For data from 0 to 100 and a view 20 wide, the left edge is held between -10 and 90, so the
  // data reach at least the middle. std::clamp requires an upper bound not below the lower one,
  // which the inner max ensures.
  double xMin = xMin_ + width * fraction;
  // The view keeps some of the data in it.
  xMin =
      std::clamp(xMin, dataMin_ - width / 2, std::max(dataMin_ - width / 2, dataMax_ - width / 2));
  SetRange(xMin, xMin + width);
}

void FieldPlot::Thin() {
  const QScopedValueRollback<bool> busy(thinning_, true);
  // The plot area can have no width before the first layout, and one column is the least to ask
  // for.
  const int columns = std::max(1, static_cast<int>(chart_->plotArea().width()));
  thinnedColumns_ = columns;
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  std::vector<QList<QPointF>> shown(lines_.size());
  for (std::size_t index = 0; index < lines_.size(); ++index) {
    const std::vector<analysis::PlotPoint> points =
        analysis::ColumnPoints(lines_[index].series, xMin_, xMax_, columns);
    shown[index].reserve(static_cast<qsizetype>(points.size()));
    for (const analysis::PlotPoint& point : points) {
      shown[index].append(QPointF(point.x, point.y));
      // A point outside the range still goes to the series, but it does not stretch the vertical
      // axis.
      if (point.x >= xMin_ && point.x <= xMax_) {
        low = std::min(low, point.y);
        high = std::max(high, point.y);
      }
    }
  }
  if (!(high >= low)) {
    low = 0;
    high = 1;
  }
  // Every change of an axis lays out the lines again: the axes change while
  // the lines are empty, and the lines get their points once.
  for (QLineSeries* series : series_) {
    series->clear();
  }
  xAxis_->setRange(xMin_, xMax_);
  // Five percent of room on each side: values 10 to 30 give 9 to 31. A flat line gets a twentieth
  // of its value and at least 0.5, so 100 gives 95 to 105 and 0 gives -0.5 to 0.5.
  const double margin = high > low ? (high - low) * 0.05 : std::max(std::abs(high) * 0.05, 0.5);
  // Round labels: the range widens to the nearest round ticks.
  const analysis::RoundRange range = analysis::RoundRangeOf(low - margin, high + margin, 6);
  yAxis_->setRange(range.min, range.max);
  yAxis_->setTickCount(range.ticks);
  yAxis_->setLabelFormat(QStringLiteral("%.") + QString::number(range.decimals) + u'f');
  // Kept for PointNear, which turns vertical distances into pixels with them.
  yMin_ = range.min;
  yMax_ = range.max;
  for (std::size_t index = 0; index < series_.size(); ++index) {
    series_[index]->replace(shown[index]);
  }
}

void FieldPlot::SetTicks() {
  // QCategoryAxis takes a label only once, so the old ones are removed before the new ticks are
  // appended.
  for (const QString& label : xAxis_->categoriesLabels()) {
    xAxis_->remove(label);
  }
  // A plot area 660 pixels wide allows 6 labels; a narrow one still asks for 2.
  const int most = std::max(2, static_cast<int>(chart_->plotArea().width()) / kPixelsPerTick);
  const std::vector<analysis::AxisTick> ticks =
      axis_ == analysis::PlotAxis::kTime
          ? analysis::TimeTicks(xMin_, xMax_, most, withDate_)
          : analysis::NumberTicks(xMin_, xMax_, most, true, separator_);
  // A category runs from the end of the one before to its own value, where its label stands.
  // Starting slightly below the range leaves some width for a tick exactly on xMin_: for 0 to 1000
  // the start is -0.000001.
  xAxis_->setStartValue(xMin_ - (xMax_ - xMin_) * 1e-9);
  for (const analysis::AxisTick& tick : ticks) {
    xAxis_->append(textview::FromView(tick.label), tick.value);
  }
}

int FieldPlot::DrawnPoints(std::size_t line) const {
  return line < series_.size() ? static_cast<int>(series_[line]->count()) : 0;
}

double FieldPlot::ValueAt(const QPoint& viewportPoint) const {
  return chart_->mapToValue(mapToScene(viewportPoint), marker_).x();
}

double FieldPlot::PixelsPerX() const {
  return chart_->plotArea().width() / (xMax_ - xMin_);
}

QPoint FieldPlot::PointPosition(std::size_t line, std::size_t point) const {
  // The indices are not checked: both must belong to the current lines.
  const analysis::PlotSeries& series = lines_[line].series;
  const QPointF scene = chart_->mapToPosition(QPointF(series.x[point], series.y[point]), marker_);
  return mapFromScene(scene);
}

std::optional<std::pair<std::size_t, std::size_t>> FieldPlot::PointNear(
    const QPoint& viewportPoint) const {
  const QPointF value = chart_->mapToValue(mapToScene(viewportPoint), marker_);
  // Distances are compared in pixels, because x and y have unrelated units.
  const double pixelsPerY = chart_->plotArea().height() / (yMax_ - yMin_);
  std::optional<std::pair<std::size_t, std::size_t>> nearest;
  double best = kPointRadius * kPointRadius;
  for (std::size_t line = 0; line < lines_.size(); ++line) {
    const analysis::PlotSeries& series = lines_[line].series;
    const std::optional<std::size_t> point = analysis::NearestPoint(
        series, value.x(), value.y(), PixelsPerX(), pixelsPerY, kPointRadius);
    if (!point) {
      continue;
    }
    const double dx = (series.x[*point] - value.x()) * PixelsPerX();
    const double dy = (series.y[*point] - value.y()) * pixelsPerY;
    // Squared distances spare the root: 6 pixels across and 8 down give 100, just within the
    // radius of 10. On a tie the later line wins.
    if (dx * dx + dy * dy <= best) {
      best = dx * dx + dy * dy;
      nearest = {line, *point};
    }
  }
  return nearest;
}

void FieldPlot::Hover(const QPoint& viewportPoint) {
  const auto nearest = PointNear(viewportPoint);
  if (!nearest) {
    // A marker with a point means that hovering is under way, so hoverLeft goes out once, on the
    // move that loses the point. pointHovered, by contrast, repeats with each move near a point.
    if (marker_->count() > 0) {
      marker_->clear();
      emit hoverLeft();
    }
    return;
  }
  const analysis::PlotSeries& series = lines_[nearest->first].series;
  marker_->replace(QList<QPointF>{QPointF(series.x[nearest->second], series.y[nearest->second])});
  marker_->setBorderColor(series_[nearest->first]->color());
  emit pointHovered(nearest->first, nearest->second);
}

void FieldPlot::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  SetRange(xMin_, xMax_);
}

void FieldPlot::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 units for a notch of a common wheel. Finer devices give parts of a step: 60
  // units make 0.5 and a factor of about 0.89.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps != 0) {
    ZoomBy(std::pow(kWheelStep, steps), ValueAt(event->position().toPoint()));
  }
  event->accept();
}

void FieldPlot::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  drag_ = Drag::kPending;
  dragButton_ = event->button();
  dragModifiers_ = event->modifiers();
  pressAt_ = event->position().toPoint();
  // Panning is measured from the range at the press, so it is saved along with the position.
  pressXMin_ = xMin_;
  pressXMax_ = xMax_;
  event->accept();
}

void FieldPlot::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (drag_ == Drag::kNone) {
    Hover(at);
    return;
  }
  if (drag_ == Drag::kPending && (at - pressAt_).manhattanLength() >= kDragDistance) {
    const bool pans = dragButton_ != Qt::LeftButton || (dragModifiers_ & Qt::ShiftModifier);
    drag_ = pans ? Drag::kPan : Drag::kZoom;
    if (!pans) {
      if (band_ == nullptr) {
        // Made at the first zoom drag and then reused; the viewport owns it.
        band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
      }
      band_->show();
    }
  }
  if (drag_ == Drag::kZoom) {
    const QRect area = mapFromScene(chart_->plotArea()).boundingRect();
    band_->setGeometry(QRect(QPoint(std::min(at.x(), pressAt_.x()), area.top()),
                             QPoint(std::max(at.x(), pressAt_.x()), area.bottom())));
  } else if (drag_ == Drag::kPan) {
    // With 500 pixels for a range of 100, moving 50 pixels to the right shifts the range by -10.
    // Starting from the pressed range each time keeps rounding errors from adding up over many
    // moves.
    const double pixels = chart_->plotArea().width() / (pressXMax_ - pressXMin_);
    const double shift = -(at.x() - pressAt_.x()) / pixels;
    SetRange(pressXMin_ + shift, pressXMax_ + shift);
  }
  event->accept();
}

void FieldPlot::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (drag_ == Drag::kZoom) {
    band_->hide();
    // The ends are sorted, so a drag to the left zooms like one to the right.
    const double from = ValueAt(QPoint(std::min(at.x(), pressAt_.x()), at.y()));
    const double to = ValueAt(QPoint(std::max(at.x(), pressAt_.x()), at.y()));
    SetRange(from, to);
  } else if (drag_ == Drag::kPending && dragButton_ == Qt::LeftButton) {
    if (const auto nearest = PointNear(at)) {
      emit pointChosen(nearest->first, nearest->second);
    }
  }
  drag_ = Drag::kNone;
  event->accept();
}

// Qt sends this event in place of the second press, so drag_ stays kNone and the release that
// follows chooses no point.
void FieldPlot::mouseDoubleClickEvent(QMouseEvent* event) {
  ShowAll();
  event->accept();
}

void FieldPlot::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Plus:
    // Plus shares a key with the equals sign on many keyboards, so zooming in works without Shift.
    case Qt::Key_Equal:
      ZoomBy(0.5);
      break;
    case Qt::Key_Minus:
      ZoomBy(2);
      break;
    case Qt::Key_Left:
      PanBy(-0.1);
      break;
    case Qt::Key_Right:
      PanBy(0.1);
      break;
    case Qt::Key_Home:
      ShowAll();
      break;
    default:
      QChartView::keyPressEvent(event);
      return;
  }
  event->accept();
}

void FieldPlot::leaveEvent(QEvent* event) {
  if (marker_->count() > 0) {
    marker_->clear();
    emit hoverLeft();
  }
  QChartView::leaveEvent(event);
}

}  // namespace app
