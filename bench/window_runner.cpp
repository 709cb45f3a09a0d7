#include "bench/window_runner.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "app/line_box.h"
#include "bench/samples.h"

namespace bench {
namespace {

constexpr int kWordWidth = 5;

void Expect(bool holds, const char* what) {
  if (!holds) {
    qFatal("window benchmark: %s", what);
  }
}

}  // namespace

QPoint PointOf(const QPlainTextEdit& edit, int position) {
  QTextCursor cursor(edit.document());
  cursor.setPosition(position);
  const QRect caret = edit.cursorRect(cursor);
  return {caret.left() + 1, caret.center().y()};
}

WindowRunner::WindowRunner(const Workload& workload)
    : workload_(workload),
      window_(std::make_unique<app::DigitalToolsWindow>()),
      txtData_(Find<QPlainTextEdit>("txtData")),
      btFormat_(Find<QPushButton>("btFormat")),
      btSearch_(Find<QPushButton>("btSearch")),
      txt10_(Find<app::LineBox>("txt10")),
      txtPos_(Find<app::LineBox>("txtPos")),
      txtSelect_(Find<app::LineBox>("txtSelect")),
      txt16Tools_(Find<app::LineBox>("txt16Tools")),
      wordItem_(Find<QRadioButton>("radioTypeItem2")),
      bitItem_(Find<QRadioButton>("radioTypeItem0")) {
  window_->show();
  Expect(QTest::qWaitForWindowExposed(window_.get()), "the window was not exposed");
  Expect(wordItem_->isChecked(), "WORD is not the initial type");
  txt16Tools_->setText(workload_.pattern);
  QObject::connect(txtData_->document(), &QTextDocument::contentsChange, window_.get(), [this] {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    waitCursorSeen_ = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
  });
}

WindowRunner::~WindowRunner() = default;

template <typename Control>
Control* WindowRunner::Find(const char* name) const {
  auto* control = window_->findChild<Control*>(QString::fromLatin1(name));
  Expect(control != nullptr, name);
  return control;
}

void WindowRunner::Choose(QRadioButton* item) const {
  // On the indicator: a wide item's centre can lie beyond its text.
  QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
}

Timing WindowRunner::Paste() {
  txtData_->clear();
  QApplication::clipboard()->setText(workload_.pasted);
  QApplication::processEvents();
  const Timing timing = TimingOf([this] {
    txtData_->paste();
    QApplication::processEvents();
  });
  Expect(txtData_->document()->blockCount() == workload_.lines,
         "the paste did not give one block per line");
  return timing;
}

Timing WindowRunner::Format() {
  waitCursorSeen_ = false;
  const Timing timing = TimingOf([this] {
    QTest::mouseClick(btFormat_, Qt::LeftButton);
    QApplication::processEvents();
  });
  const QTextDocument& document = *txtData_->document();
  Expect(document.blockCount() == 1, "formatting did not give one line");
  Expect(workload_.formatted.isEmpty() || document.firstBlock().text() == workload_.formatted,
         "formatting did not give the byte pairs");
  return timing;
}

void WindowRunner::ScrollToEnd() {
  QScrollBar* bar = txtData_->verticalScrollBar();
  bar->setValue(bar->maximum());
  QApplication::processEvents();
}

Timing WindowRunner::ClickNearEnd() {
  if (!wordItem_->isChecked()) {
    Choose(wordItem_);
  }
  const QPoint point = PointOf(*txtData_, workload_.clickPosition);
  Expect(txtData_->viewport()->rect().contains(point), "the click point is not shown");
  txt10_->setText({});
  txtPos_->setText({});
  const Timing timing = TimingOf([this, point] {
    QTest::mousePress(txtData_->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(txtData_->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
  });
  const int pair = (workload_.clickPosition - 1) / 3;
  const QString shown = txtData_->document()->firstBlock().text();
  Expect(!txt10_->text().isEmpty(), "txt10 shows no value");
  Expect(txtPos_->text() == QString::number(pair), "txtPos is not the clicked pair's");
  Expect(txtSelect_->text() == shown.mid(pair * 3, kWordWidth),
         "the click did not select one WORD");
  return timing;
}

Timing WindowRunner::ChangeType() {
  QRadioButton* item = wordItem_->isChecked() ? bitItem_ : wordItem_;
  const QString before = txt10_->text();
  const Timing timing = TimingOf([this, item] {
    Choose(item);
    QApplication::processEvents();
  });
  Expect(item->isChecked(), "the type was not chosen");
  Expect(txt10_->text() != before, "txt10 did not change with the type");
  return timing;
}

Timing WindowRunner::SearchStep() {
  txtData_->setTextCursor(QTextCursor(txtData_->document()));
  QApplication::processEvents();
  const Timing timing = TimingOf([this] {
    QTest::mouseClick(btSearch_, Qt::LeftButton);
    QApplication::processEvents();
  });
  const QTextCursor found = txtData_->textCursor();
  Expect(found.selectionStart() == workload_.searchPosition &&
             found.selectionEnd() == workload_.searchPosition + workload_.pattern.size(),
         "the search did not select the occurrence near the end");
  return timing;
}

}  // namespace bench
