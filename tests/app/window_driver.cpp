/*
 * Turns requests such as a click at character 4 into QTest events on a real, shown
 * DigitalToolsWindow, and reads the outcome back from its widgets. Controls are looked up by
 * objectName on each call, so a renamed control stops the run instead of failing quietly. Calls
 * that take a text position go through PointAt, which asks the memo where that character is drawn
 * now, so the data text has to be set first.
 */
#include "tests/app/window_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QRadioButton>
#include <QTest>

#include "app/digital_tools_window.h"
#include "app/status_bar.h"
#include "textview/line_box.h"
#include "textview/memo_view.h"

namespace app::testing {

WindowDriver::WindowDriver() : window_(std::make_unique<DigitalToolsWindow>()) {
  window_->show();
  if (!QTest::qWaitForWindowExposed(window_.get())) {
    qFatal("the window was not exposed");
  }
}

WindowDriver::~WindowDriver() = default;

// qFatal ends the process, so Find can return its pointer unchecked and callers can use it without
// a null test.
void WindowDriver::Missing(const QString& name) {
  qFatal("the window has no control named %s", qPrintable(name));
}

textview::MemoView* WindowDriver::Data() const {
  return Find<textview::MemoView>(QStringLiteral("txtData"));
}

QString WindowDriver::DataText() const {
  return QString::fromStdU16String(std::u16string(Data()->Model().Text()));
}

QWidget* WindowDriver::Viewport() const {
  return Data()->viewport();
}

// Goes through the system clipboard and overwrites it. Selecting everything first makes the paste
// replace the old text, and the undo test counts on this being a single step. No mouse event is
// sent, so no analysis runs.
void WindowDriver::SetData(const QString& text) const {
  QGuiApplication::clipboard()->setText(text);
  Data()->SelectAll();
  Data()->Paste();
  Data()->SetSelection(0, 0);
}

// The left edge of the caret rectangle is the boundary before the character, so in "AA BB"
// position 1 lies between the two letters A.
QPoint WindowDriver::PointAt(int position) const {
  const QRect caret = Data()->CaretRect(position);
  return {caret.left(), caret.center().y()};
}

void WindowDriver::ClickAt(int position) const {
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, PointAt(position));
}

void WindowDriver::PressAt(int position) const {
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, PointAt(position));
}

void WindowDriver::MoveTo(const QPoint& viewportPoint) const {
  QTest::mouseMove(Viewport(), viewportPoint);
}

void WindowDriver::ReleaseAt(const QPoint& viewportPoint) const {
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, viewportPoint);
}

void WindowDriver::DoubleClickAt(int position) const {
  QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, PointAt(position));
}

void WindowDriver::RightClickAt(int position) const {
  QTest::mouseClick(Viewport(), Qt::RightButton, {}, PointAt(position));
}

void WindowDriver::SelectWithKeyboard(int start, int end) const {
  Data()->SetSelection(start, end);
}

// QCOMPARE finds this overload by the argument's namespace and prints its text on a mismatch; the
// caller owns the returned buffer.
char* toString(const ShownOptions& options) {
  return QTest::toString(QStringLiteral("type %1, order %2, %3")
                             .arg(options.type)
                             .arg(options.order)
                             .arg(options.isSigned ? "signed" : "unsigned"));
}

ShownOptions WindowDriver::Options() const {
  const auto checked = [this](const QString& itemName, int count) {
    for (int index = 0; index < count; ++index) {
      if (Find<QRadioButton>(itemName + QString::number(index))->isChecked()) {
        return index;
      }
    }
    // No item of the group is checked.
    return -1;
  };
  return {checked("radioTypeItem", 6), checked("radioRevItem", 4),
          Find<QCheckBox>("chkIsSign")->isChecked()};
}

void WindowDriver::SetOptions(const ShownOptions& options) const {
  Choose("radioType", options.type);
  Choose("radioRev", options.order);
  // A click toggles the box, so it is sent only when the state differs; the radio items can be
  // clicked regardless.
  if (Find<QCheckBox>("chkIsSign")->isChecked() != options.isSigned) {
    Click("chkIsSign");
  }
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
  return Find<textview::LineBox>(lineBoxName)->text();
}

void WindowDriver::SetText(const QString& lineBoxName, const QString& text) const {
  Find<textview::LineBox>(lineBoxName)->setText(text);
}

QString WindowDriver::StatusPanel(int index) const {
  return Find<StatusBar>(QStringLiteral("StatusBar1"))->PanelText(index);
}

}  // namespace app::testing
