/*
 * Drives the real window through the benchmark's steps with synthetic keys, clicks and resizes,
 * and checks after each timing that the window did what the step expects; a failed check ends the
 * program through qFatal. Caret, focus and fields are set up before the clock starts, and the
 * timed part processes events so that the repaint counts. The steps share one text, so their order
 * matters: the undo needs a format of the pasted lines before it, and the click needs formatted
 * text with the click point in view.
 */
#include "bench/window_runner.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "bench/input_steps.h"
#include "bench/samples.h"
#include "textview/line_box.h"
#include "textview/memo_view.h"

namespace bench {
namespace {

// Two byte pairs and the space between them, as in "3F 80".
constexpr int kWordWidth = 5;

void Expect(bool holds, const char* what) {
  if (!holds) {
    qFatal("window benchmark: %s", what);
  }
}

QString TextOf(const textview::MemoView& memo) {
  return QString::fromStdU16String(std::u16string(memo.Model().Text()));
}

}  // namespace

QPoint PointOf(const textview::MemoView& memo, int position) {
  return ClickPoint(memo.CaretRect(position));
}

// The control pointers are looked up in window_, so window_ has to stay declared before them. The
// pattern typed here stays in txt16Tools for SearchStep.
WindowRunner::WindowRunner(const Workload& workload)
    : workload_(workload),
      window_(std::make_unique<app::DigitalToolsWindow>()),
      txtData_(Find<textview::MemoView>("txtData")),
      btFormat_(Find<QPushButton>("btFormat")),
      btSearch_(Find<QPushButton>("btSearch")),
      wordItem_(Find<QRadioButton>("radioTypeItem2")),
      bitItem_(Find<QRadioButton>("radioTypeItem0")) {
  window_->show();
  Expect(QTest::qWaitForWindowExposed(window_.get()), "the window was not exposed");
  Expect(wordItem_->isChecked(), "WORD is not the initial type");
  QWidget* hexBox = Find<QWidget>("txt16Tools");
  hexBox->setFocus();
  QTest::keyClicks(hexBox, workload_.pattern);
  Expect(Field("txt16Tools") == workload_.pattern, "the pattern was not typed");
  // The wait cursor should be up while the text is replaced.
  QObject::connect(txtData_, &textview::MemoView::textChanged, window_.get(), [this] {
    // Each textChanged overwrites the flag, whatever caused the change, so the answer for a format
    // has to be read before the next edit. The cursor is null when no override is set.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    waitCursorSeen_ = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
  });
}

WindowRunner::~WindowRunner() = default;

template <typename Control>
Control* WindowRunner::Find(const char* name) const {
  return FindControl<Control>(*window_, name);
}

QString WindowRunner::Field(const char* name) const {
  return FieldText(*window_, QString::fromLatin1(name));
}

int WindowRunner::Length() const {
  return static_cast<int>(txtData_->Model().Text().size());
}

Timing WindowRunner::Paste(Pasted which) {
  // The old text goes first, so the timed paste inserts into an empty box instead of replacing a
  // selection.
  txtData_->SelectAll();
  txtData_->DeleteSelection();
  const QString& text = workload_.Text(which);
  QApplication::clipboard()->setText(text);
  txtData_->setFocus();
  QApplication::processEvents();
  const Timing timing = TimingOf([this] {
    QTest::keyClick(txtData_, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
  });
  Expect(Length() == text.size(), "the paste did not give the text");
  return timing;
}

Timing WindowRunner::Format(Pasted from) {
  // An earlier change may have set the flag; without the reset, a format that changed nothing
  // would report that value.
  waitCursorSeen_ = false;
  const Timing timing = TimingOf([this] {
    QTest::mouseClick(btFormat_, Qt::LeftButton);
    QApplication::processEvents();
  });
  // Built after the timing, as it can be as large as the text. It is empty when the workload kept
  // no formatted dump, and then the comparison is skipped.
  const QString formatted = workload_.Formatted(from);
  Expect(formatted.isEmpty() || TextOf(*txtData_) == formatted,
         "formatting did not give the byte pairs");
  return timing;
}

Timing WindowRunner::UndoFormat() {
  txtData_->setFocus();
  const Timing timing = TimingOf([this] {
    QTest::keyClick(txtData_, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
  });
  // Compared with the dump in lines, so this step fits only after Format(Pasted::kLines).
  Expect(Length() == workload_.pasted.size(), "Ctrl+Z did not bring the dump back");
  // The redo leaves the byte pairs in the box again for the steps that count on them.
  QTest::keyClick(txtData_, Qt::Key_Y, Qt::ControlModifier);
  QApplication::processEvents();
  return timing;
}

// Backspace needs a position above 0, since it removes the character before the caret. The text
// stays one character longer or shorter afterwards.
Timing WindowRunner::Keystroke(int position, bool backspace) {
  const int before = Length();
  txtData_->setFocus();
  txtData_->SetSelection(position, position);
  QApplication::processEvents();
  const Timing timing = TimingOf([this, backspace] {
    QTest::keyClick(txtData_, backspace ? Qt::Key_Backspace : Qt::Key_A);
    QApplication::processEvents();
  });
  Expect(Length() == before + (backspace ? -1 : 1), "the key did not edit the text");
  return timing;
}

void WindowRunner::ScrollToEnd() {
  QScrollBar* bar = txtData_->verticalScrollBar();
  bar->setValue(bar->maximum());
  QApplication::processEvents();
}

Timing WindowRunner::ClickNearEnd() {
  // ChangeType may have left BIT chosen, while the checks below expect the selection of a WORD.
  if (!wordItem_->isChecked()) {
    ClickItem(*wordItem_);
  }
  const QPoint point = PointOf(*txtData_, workload_.clickPosition);
  Expect(txtData_->viewport()->rect().contains(point), "the click point is not shown");
  // Every click selects the same pair: emptied, the fields show what this
  // click wrote, not what an earlier one left.
  for (const char* name : {"txt10", "txtPos", "txtSelect"}) {
    Find<textview::LineBox>(name)->setText({});
  }
  QApplication::processEvents();
  const Timing timing = TimingOf([this, point] {
    QTest::mousePress(txtData_->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(txtData_->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
  });
  // In formatted text each pair takes three characters with its space, and the click position is
  // one past the pair's first digit: 31 gives (31 - 1) / 3 = 10, whose text starts at 30.
  const int pair = (workload_.clickPosition - 1) / 3;
  Expect(!Field("txt10").isEmpty(), "txt10 shows no value");
  Expect(Field("txtPos") == QString::number(pair), "txtPos is not the clicked pair's");
  Expect(Field("txtSelect") == TextOf(*txtData_).mid(pair * 3, kWordWidth),
         "the click did not select one WORD");
  return timing;
}

Timing WindowRunner::ChangeType() {
  QRadioButton* item = wordItem_->isChecked() ? bitItem_ : wordItem_;
  // The check needs a selection whose value reads differently under the two types, such as the one
  // ClickNearEnd leaves.
  const QString before = Field("txt10");
  const Timing timing = TimingOf([this, item] {
    ClickItem(*item);
    QApplication::processEvents();
  });
  Expect(item->isChecked(), "the type was not chosen");
  Expect(Field("txt10") != before, "txt10 did not change with the type");
  return timing;
}

Timing WindowRunner::SearchStep() {
  // From the start, the search meets the first occurrence, which the workload has placed at
  // searchPosition; a caret left further on could miss it.
  txtData_->SetSelection(0, 0);
  QApplication::processEvents();
  const Timing timing = TimingOf([this] {
    QTest::mouseClick(btSearch_, Qt::LeftButton);
    QApplication::processEvents();
  });
  const textview::engine::Selection found = txtData_->Model().Selected();
  Expect(found.Start() == workload_.searchPosition &&
             found.End() == workload_.searchPosition + workload_.pattern.size(),
         "the search did not select the occurrence near the end");
  return timing;
}

Timing WindowRunner::PageDown() {
  const int position = PageDownStart(Length());
  txtData_->setFocus();
  txtData_->SetSelection(position, position);
  QApplication::processEvents();
  const Timing timing = TimingOf([this] {
    QTest::keyClick(txtData_, Qt::Key_PageDown);
    QApplication::processEvents();
  });
  Expect(txtData_->Model().Selected().caret > position, "Page Down did not move the caret");
  return timing;
}

// The typed "A" makes the jump to the end follow a fresh edit near the start. With a length of
// 100, the "A" stands at index 1, Ctrl+End must reach 101, and Backspace from caret 2 removes just
// that "A", so the length is 100 again.
Timing WindowRunner::CtrlEnd() {
  const int length = Length();
  txtData_->setFocus();
  txtData_->SetSelection(1, 1);
  QTest::keyClick(txtData_, Qt::Key_A);
  txtData_->SetSelection(0, 0);
  // Shows the start and finishes the edit's repaint, so the timing covers the jump alone.
  QApplication::processEvents();
  const Timing timing = TimingOf([this] {
    QTest::keyClick(txtData_, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
  });
  Expect(txtData_->Model().Selected().caret == length + 1, "Ctrl+End did not go to the end");
  Expect(txtData_->verticalScrollBar()->value() == txtData_->verticalScrollBar()->maximum(),
         "Ctrl+End did not show the end");
  txtData_->SetSelection(2, 2);
  QTest::keyClick(txtData_, Qt::Key_Backspace);
  QApplication::processEvents();
  Expect(Length() == length, "Backspace did not take the A back");
  return timing;
}

Timing WindowRunner::WheelStep(bool down) {
  return WheelStepOn(*txtData_, down);
}

Timing WindowRunner::Resize(bool wider) {
  // The data text itself, as the window's resize does to it: the rest of the
  // window is not the view's cost, and the reference resizes only its edit.
  const int width = txtData_->width();
  // The step is relative to the current width, so a wider and a narrower call cancel out.
  const int step = wider ? kResizeStep : -kResizeStep;
  const Timing timing = TimingOf([this, width, step] {
    txtData_->resize(width + step, txtData_->height());
    QApplication::processEvents();
  });
  Expect(txtData_->width() == width + step, "txtData was not resized");
  return timing;
}

}  // namespace bench
