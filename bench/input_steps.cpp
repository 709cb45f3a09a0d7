/*
 * Plays user input into Qt widgets for the benchmarks and builds a plain text edit to measure
 * against. Wheel events are delivered synchronously, and the event loop is then drained, so that a
 * timed step includes the work it posted. A wheel that scrolls nothing, or an edit that never gets
 * exposed, ends the run through qFatal instead of giving a figure.
 */
#include "bench/input_steps.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRect>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "textview/line_box.h"

namespace bench {

int PageDownStart(int length) {
  // Length 5000 gives 4950 and 50 gives 49; the outer max keeps an empty text at 0 instead of -1.
  return std::max(0, length - std::max(1, length / 100));
}

void SendWheel(QWidget& viewport, bool down) {
  const QPointF at(viewport.width() / 2.0, viewport.height() / 2.0);
  // Qt counts 120 angle units as one notch, negative towards the end of the text.
  QWheelEvent wheel(at, viewport.mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&viewport, &wheel);
}

Timing WheelStepOn(QAbstractScrollArea& view, bool down) {
  // From the middle of the text, untimed, so that the wheel can go either way.
  QScrollBar* bar = view.verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  // Drains the work of the jump first, which would otherwise be timed with the wheel.
  QApplication::processEvents();
  const int before = bar->value();
  const Timing timing = TimingOf([&view, down] {
    SendWheel(*view.viewport(), down);
    QApplication::processEvents();
  });
  if (bar->value() == before) {
    qFatal("benchmark: the wheel did not scroll the %s", view.metaObject()->className());
  }
  return timing;
}

QPoint ClickPoint(const QRect& caret) {
  return {caret.left() + 1, caret.center().y()};
}

void ClickItem(QRadioButton& item) {
  QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(8, item.height() / 2));
}

QString FieldText(const QWidget& window, const QString& name) {
  const auto* edit = window.findChild<const textview::LineBox*>(name);
  // An empty result can also mean that no such box was found.
  return edit != nullptr ? edit->text() : QString();
}

std::unique_ptr<QPlainTextEdit> MakeReferenceEdit(const QWidget& likeThis, bool takesFocus) {
  auto edit = std::make_unique<QPlainTextEdit>();
  if (!takesFocus) {
    edit->setFocusPolicy(Qt::NoFocus);
  }
  edit->setFont(likeThis.font());
  // As the data text wraps: after a space, else anywhere.
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->resize(likeThis.size());
  edit->show();
  if (!QTest::qWaitForWindowExposed(edit.get())) {
    qFatal("benchmark: the reference edit was not exposed");
  }
  return edit;
}

}  // namespace bench
