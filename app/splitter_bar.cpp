/*
 * Reports a left-button drag as a rounded distance from its press point and moves nothing itself.
 */
#include "app/splitter_bar.h"

#include <cmath>

#include <QMouseEvent>

namespace app {

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::SplitVCursor);
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  dragging_ = true;
  // Global, because the bar may move under the pointer: from 300 to 312.4 gives 12.
  startY_ = event->globalPosition().y();
  emit dragStarted();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    emit dragged(static_cast<int>(std::lround(event->globalPosition().y() - startY_)));
  }
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = false;
  }
}

}  // namespace app
