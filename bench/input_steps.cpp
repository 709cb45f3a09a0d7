#include "bench/input_steps.h"

#include <algorithm>

#include <QApplication>
#include <QWheelEvent>

#include "app/line_box.h"

namespace bench {

int PageDownStart(int length) {
  return std::max(0, length - std::max(1, length / 100));
}

void SendWheel(QWidget& viewport, bool down) {
  const QPointF at(viewport.width() / 2.0, viewport.height() / 2.0);
  QWheelEvent wheel(at, viewport.mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&viewport, &wheel);
}

QString FieldText(const QWidget& window, const QString& name) {
  const auto* edit = window.findChild<const app::LineBox*>(name);
  return edit != nullptr ? edit->text() : QString();
}

}  // namespace bench
