#include "tests/app/window_driver.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>

#include "app/digital_tools_window.h"
#include "app/line_box.h"
#include "app/status_bar.h"

namespace app::testing {

QString Marked(const QPlainTextEdit& edit) {
  const QTextDocument& document = *edit.document();
  QString text;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) {
      text += u'⏎';
    }
    text += block.text();
  }
  const QTextCursor cursor = edit.textCursor();
  if (!cursor.hasSelection()) {
    return text.insert(cursor.position(), u'|');
  }
  return text.insert(cursor.selectionEnd(), u']').insert(cursor.selectionStart(), u'[');
}

QString Marked(const QString& text, int start, int end) {
  QString marked = start == end ? QString(text).insert(start, u'|')
                                : QString(text).insert(end, u']').insert(start, u'[');
  return marked.replace(QStringLiteral("\r\n"), QStringLiteral("⏎"));
}

WindowDriver::WindowDriver() : window_(std::make_unique<DigitalToolsWindow>()) {
  window_->show();
  if (!QTest::qWaitForWindowExposed(window_.get())) {
    qFatal("the window was not exposed");
  }
}

WindowDriver::~WindowDriver() = default;

void WindowDriver::Missing(const QString& name) {
  qFatal("the window has no control named %s", qPrintable(name));
}

QPlainTextEdit* WindowDriver::Data() const {
  return Find<QPlainTextEdit>(QStringLiteral("txtData"));
}

QWidget* WindowDriver::Viewport() const {
  return Data()->viewport();
}

void WindowDriver::SetData(const QString& text) const {
  Data()->setPlainText(text);
}

QPoint WindowDriver::PointAt(int shownPosition) const {
  QTextCursor cursor(Data()->document());
  cursor.setPosition(shownPosition);
  const QRect caret = Data()->cursorRect(cursor);
  return {caret.left(), caret.center().y()};
}

void WindowDriver::ClickAt(int shownPosition) const {
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, PointAt(shownPosition));
}

void WindowDriver::PressAt(int shownPosition) const {
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, PointAt(shownPosition));
}

void WindowDriver::MoveTo(const QPoint& viewportPoint) const {
  QTest::mouseMove(Viewport(), viewportPoint);
}

void WindowDriver::ReleaseAt(const QPoint& viewportPoint) const {
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, viewportPoint);
}

void WindowDriver::DoubleClickAt(int shownPosition) const {
  QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, PointAt(shownPosition));
}

void WindowDriver::RightClickAt(int shownPosition) const {
  QTest::mouseClick(Viewport(), Qt::RightButton, {}, PointAt(shownPosition));
}

void WindowDriver::SelectWithKeyboard(int start, int end) const {
  QTextCursor cursor(Data()->document());
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  Data()->setTextCursor(cursor);
}

void WindowDriver::Choose(const QString& groupName, int index) const {
  // On the indicator: the centre of a wide item can lie beyond its text,
  // where a press does not hit the button.
  auto* item = Find<QRadioButton>(groupName + QStringLiteral("Item%1").arg(index));
  QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
}

void WindowDriver::Click(const QString& controlName) const {
  QTest::mouseClick(Find(controlName), Qt::LeftButton);
}

QString WindowDriver::Text(const QString& lineBoxName) const {
  return Find<LineBox>(lineBoxName)->text();
}

void WindowDriver::SetText(const QString& lineBoxName, const QString& text) const {
  Find<LineBox>(lineBoxName)->setText(text);
}

QString WindowDriver::StatusPanel(int index) const {
  return Find<StatusBar>(QStringLiteral("StatusBar1"))->PanelText(index);
}

}  // namespace app::testing
