/*
 * Drives one shown application window with simulated mouse, key and clipboard input and reads its
 * state back for the tests. The constructor starts a 20 ms timer whose handler closes an open
 * popup or modal box and records it, so both depend on an event loop that runs, be it the one
 * inside the box itself. Controls are looked up by object name at each call, and positions in the
 * data text become pixels through PointAt.
 */
#include "tests/app_hardening/hardening_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/status_bar.h"
#include "textview/line_box.h"
#include "textview/memo_view.h"

namespace hardening {

namespace {

// findChild matches the class as well as the name, so a control of another class counts as absent.
// Ending the process here means that callers can use the result without a null check.
template <typename Control>
Control* Find(const QWidget& window, const QString& name) {
  auto* control = window.findChild<Control*>(name);
  if (control == nullptr) {
    qFatal("the window has no control named %s", qPrintable(name));
  }
  return control;
}

}  // namespace

// window_ is declared before modalWatch_ in the class, so it exists when the timer takes it as
// parent; the window then deletes the timer.
HardeningWindow::HardeningWindow()
    : window_(std::make_unique<app::DigitalToolsWindow>()), modalWatch_(new QTimer(window_.get())) {
  QObject::connect(modalWatch_, &QTimer::timeout, [this] { CloseModals(); });
  // Runs before show(), so a box that opens while the window is being shown is closed too.
  modalWatch_->start(20);
  window_->show();
  if (!QTest::qWaitForWindowExposed(window_.get())) {
    qFatal("the window was not exposed");
  }
}

HardeningWindow::~HardeningWindow() = default;

// Closes at most one popup and one modal box per tick; nested ones go on later ticks. A dialog
// that refused to close would be listed again each time.
void HardeningWindow::CloseModals() {
  if (QWidget* popup = QApplication::activePopupWidget()) {
    ++popups_;
    popup->close();
  }
  if (QWidget* modal = QApplication::activeModalWidget()) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    modals_ << (box != nullptr ? box->text()
                               : QString::fromLatin1(modal->metaObject()->className()));
    modal->close();
  }
}

textview::MemoView* HardeningWindow::Data() const {
  return Find<textview::MemoView>(*window_, QStringLiteral("txtData"));
}

textview::MemoView* HardeningWindow::Notes() const {
  return Find<textview::MemoView>(*window_, QStringLiteral("txtNote"));
}

textview::LineBox* HardeningWindow::Line(const QString& name) const {
  return Find<textview::LineBox>(*window_, name);
}

std::u16string HardeningWindow::DataText() const {
  return std::u16string(Data()->Model().Text());
}

std::u16string HardeningWindow::NoteText() const {
  return std::u16string(Notes()->Model().Text());
}

QString HardeningWindow::StatusPanel2() const {
  return Find<app::StatusBar>(*window_, QStringLiteral("StatusBar1"))->PanelText(2);
}

void HardeningWindow::Paste(const QString& text) const {
  QApplication::clipboard()->setText(text);
  Data()->setFocus();
  Data()->Paste();
}

void HardeningWindow::ReplaceNotes(const QString& text) const {
  QApplication::clipboard()->setText(text);
  Notes()->SelectAll();
  Notes()->Paste();
}

void HardeningWindow::Press(const QString& button) const {
  QTest::mouseClick(Find<QWidget>(*window_, button), Qt::LeftButton);
}

void HardeningWindow::PressEnterInDecimalBox() const {
  QTest::keyClick(Line(QStringLiteral("txt10Tools")), Qt::Key_Return);
}

// Group "radioType" with index 2 clicks the button named "radioTypeItem2".
void HardeningWindow::Choose(const QString& group, int index) const {
  auto* item = Find<QRadioButton>(*window_, group + QStringLiteral("Item%1").arg(index));
  // On the indicator: a wide item's centre may lie beyond its text.
  QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
}

void HardeningWindow::ToggleSign() const {
  auto* box = Find<QCheckBox>(*window_, QStringLiteral("chkIsSign"));
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The caret's left edge at mid-height, so that the click falls on the boundary before the
// character. Nothing here scrolls.
QPoint HardeningWindow::PointAt(int position) const {
  const QRect caret = Data()->CaretRect(position);
  return {caret.left(), caret.center().y()};
}

void HardeningWindow::ClickData(int position) const {
  QTest::mouseClick(Data()->viewport(), Qt::LeftButton, {}, PointAt(position));
}

void HardeningWindow::DragOverAllData() const {
  QTest::keyClick(Data(), Qt::Key_Home, Qt::ControlModifier);  // scrolls to the start
  QWidget* viewport = Data()->viewport();
  const QPoint below(viewport->width() / 2, viewport->height() + 20);
  QTest::mousePress(viewport, Qt::LeftButton, {}, PointAt(0));
  QTest::mouseMove(viewport, below);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
}

void HardeningWindow::SelectAllDataAndRightClick() const {
  QTest::keyClick(Data(), Qt::Key_A, Qt::ControlModifier);
  QWidget* viewport = Data()->viewport();
  QTest::mouseClick(viewport, Qt::RightButton, {}, viewport->rect().center());
}

QString Escaped(const std::u16string& text) {
  QString out;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += QChar(c);
    } else {
      out += QStringLiteral("\\u%1").arg(static_cast<unsigned>(c), 4, 16, QChar(u'0'));
    }
  }
  return out;
}

}  // namespace hardening
