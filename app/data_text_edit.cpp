#include "app/data_text_edit.h"

#include <cmath>
#include <utility>

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

namespace app {

DataTextEdit::DataTextEdit(QWidget* parent) : MemoEdit(parent) {}

void DataTextEdit::SetContextMenuExtension(std::function<void(QMenu&)> extend) {
  extendMenu_ = std::move(extend);
}

void DataTextEdit::mousePressEvent(QMouseEvent* event) {
  MemoEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
  }
}

void DataTextEdit::mouseReleaseEvent(QMouseEvent* event) {
  MemoEdit::mouseReleaseEvent(event);
  bool completesClick = false;
  if (event->button() == Qt::LeftButton && pressed_) {
    pressed_ = false;
    const QPointF at = event->position();
    const QPoint pixel(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    completesClick = viewport()->rect().contains(pixel);
  }
  const QPoint globalPosition = event->globalPosition().toPoint();
  const bool rightButton = event->button() == Qt::RightButton;
  emit mouseReleased(completesClick);
  if (rightButton) {
    OpenContextMenu(globalPosition);
  }
}

void DataTextEdit::contextMenuEvent(QContextMenuEvent* event) {
  // A press would open the menu before the release is analysed (X11 sends
  // this event on the press); the release opens it instead. The menu key's
  // request opens the same menu here.
  event->accept();
  if (event->reason() != QContextMenuEvent::Mouse) {
    OpenContextMenu(event->globalPos());
  }
}

void DataTextEdit::OpenContextMenu(const QPoint& globalPosition) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (extendMenu_) {
    extendMenu_(*menu);
  }
  menu->popup(globalPosition);
}

}  // namespace app
