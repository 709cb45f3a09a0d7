#include "bench/select_all_runner.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "app/digital_tools_window.h"
#include "app/status_bar.h"
#include "app/window_fonts.h"
#include "bench/dump_points.h"
#include "bench/input_steps.h"
#include "textview/line_box.h"

namespace bench {
namespace {

constexpr int kWord = 2;
constexpr int kString = 5;
constexpr double kSmallTargetMs = 100;
constexpr double kLargeTargetMs = 1000;
constexpr std::size_t kOneMiB = std::size_t{1} << 20;
constexpr std::size_t kSixteenMiB = std::size_t{16} << 20;
// The error message around the quoted digits.
constexpr std::size_t kMessageFrame =
    std::u16string_view(u"''$'' is not a valid integer value").size();

void Expect(bool holds, const char* what) {
  if (!holds) {
    qFatal("select-all benchmark: %s", what);
  }
}

void CloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    QApplication::processEvents();
  }
}

// The texts of one size: the data as formatted, and what the analysis of all
// of it writes.
struct Texts {
  QString formatted;
  QString digits;
  QString characters;
};

Texts MakeTexts(std::size_t bytes) {
  const HexDump dump = MakeHexDump(bytes);
  Texts texts;
  texts.formatted = QString::fromStdU16String(dump.formatted);
  texts.digits = QString(texts.formatted).remove(u' ');
  texts.characters.reserve(static_cast<qsizetype>(bytes));
  for (qsizetype index = 0; index + 1 < texts.digits.size(); index += 2) {
    texts.characters += QChar(texts.digits.mid(index, 2).toUShort(nullptr, 16));
  }
  return texts;
}

// The real window with the formatted text pasted into txtData.
class WindowSide {
 public:
  explicit WindowSide(const Texts& texts) : window_(std::make_unique<app::DigitalToolsWindow>()) {
    window_->show();
    Expect(QTest::qWaitForWindowExposed(window_.get()), "the window was not exposed");
    data_ = Find<QWidget>("txtData");
    // The text view's viewport takes the mouse, where it has one.
    target_ = data_->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
    if (target_ == nullptr) {
      target_ = data_;
    }
    QApplication::clipboard()->setText(texts.formatted);
    data_->setFocus();
    QTest::keyClick(data_, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    QApplication::clipboard()->clear();
    // The window reads a changed text once, on the first event after it.
    Choose(kString);
    Choose(kWord);
  }

  QWidget* DataText() const { return data_; }

  void Activate() const {
    QApplication::setActiveWindow(window_.get());
    data_->setFocus();
    QApplication::processEvents();
  }

  Timing SelectAllAndRightClick(int type, std::size_t expectedSize) {
    // Untimed: a click on the first pair under WORD analyses one value, so
    // that the result boxes hold short texts, as before a user's first
    // select-all; then the type to measure.
    QTest::keyClick(data_, Qt::Key_Home, Qt::ControlModifier);
    Choose(kWord);
    QTest::mouseClick(target_, Qt::LeftButton, {}, QPoint(4, 8));
    Expect(Find<textview::LineBox>("txtSelect")->Model().Size() == 5,
           "the click did not select a WORD");
    Choose(type);
    Find<textview::LineBox>("txt10")->setText({});
    QApplication::processEvents();
    const Timing timing = TimingOf([this] {
      QTest::keyClick(data_, Qt::Key_A, Qt::ControlModifier);
      QTest::mouseClick(target_, Qt::RightButton, {}, target_->rect().center());
      QApplication::processEvents();
    });
    CloseMenus();
    if (type == kWord) {
      const auto* bar = Find<app::StatusBar>("StatusBar1");
      Expect(static_cast<std::size_t>(bar->PanelText(2).size()) == expectedSize,
             "the error panel does not quote every digit");
    } else {
      Expect(static_cast<std::size_t>(Find<textview::LineBox>("txt10")->Model().Size()) ==
                 expectedSize,
             "txt10 does not hold a character per byte");
    }
    return timing;
  }

 private:
  void Choose(int type) const {
    auto* item = Find<QRadioButton>(QStringLiteral("radioTypeItem%1").arg(type).toLatin1());
    if (!item->isChecked()) {
      ClickItem(*item);
    }
    Expect(item->isChecked(), "the type was not chosen");
  }

  template <typename Control>
  Control* Find(const char* name) const {
    return FindControl<Control>(*window_, name);
  }

  std::unique_ptr<app::DigitalToolsWindow> window_;
  QWidget* data_ = nullptr;
  QWidget* target_ = nullptr;
};

// A bare edit set up as the data text was, with the same text.
std::unique_ptr<QPlainTextEdit> BareEdit(const QWidget& likeThis, const QString& text) {
  // Without the focus it has no blinking caret, whose repaints would fall
  // into the window's timings.
  auto edit = MakeReferenceEdit(likeThis, /*takesFocus=*/false);
  edit->setPlainText(text);
  // Before the layout, which the repaint does: the one long block keeps its
  // shaped layout between paints, as the data text's does.
  edit->document()->firstBlock().layout()->setCacheEnabled(true);
  QApplication::processEvents();
  return edit;
}

Timing BareSelectAll(QPlainTextEdit& edit) {
  edit.setTextCursor(QTextCursor(edit.document()));
  QApplication::processEvents();
  return TimingOf([&edit] {
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
  });
}

// Today's result boxes: three line edits that get the texts and paint them.
Timing LineEditsGet(const std::vector<QLineEdit*>& edits,
                    const std::vector<const QString*>& texts) {
  for (QLineEdit* edit : edits) {
    edit->clear();
  }
  QApplication::processEvents();
  return TimingOf([&] {
    for (std::size_t index = 0; index < edits.size(); ++index) {
      edits[index]->setText(*texts[index]);
    }
    QApplication::processEvents();
  });
}

std::string Target(std::size_t bytes, const Samples& ours, Clock clock) {
  const double limit = bytes <= kOneMiB       ? kSmallTargetMs
                       : bytes >= kSixteenMiB ? kLargeTargetMs
                                              : 0;
  if (limit == 0 || ours.Empty()) {
    return "-";
  }
  const bool met = ours.Median(clock) <= limit;
  return "≤ " + Milliseconds(limit) + " ms: " + (met ? "met" : "**not met**");
}

void MeasureSize(std::size_t bytes, int runs, Clock clock, bool today) {
  const Texts texts = MakeTexts(bytes);
  WindowSide window(texts);
  const std::unique_ptr<QPlainTextEdit> bare = BareEdit(*window.DataText(), texts.formatted);
  window.Activate();
  std::vector<std::unique_ptr<QLineEdit>> lineEdits;
  if (today) {
    for (const int pixelSize : {15, 15, 16}) {
      auto edit = std::make_unique<QLineEdit>();
      edit->setFont(app::TahomaFont(pixelSize));
      edit->setMaxLength(std::numeric_limits<int>::max());
      edit->resize(400, 27);
      edit->show();
      lineEdits.push_back(std::move(edit));
    }
  }
  const std::size_t messageSize = static_cast<std::size_t>(texts.digits.size()) + kMessageFrame;
  Samples word, string, bareSamples, todayString;
  for (int run = 0; run < runs; ++run) {
    word.Add(window.SelectAllAndRightClick(kWord, messageSize));
    string.Add(window.SelectAllAndRightClick(kString, bytes));
    bareSamples.Add(BareSelectAll(*bare));
    if (today && run == 0) {
      // Once: seconds to minutes from 1 MiB on.
      const std::vector<QLineEdit*> edits = {lineEdits[0].get(), lineEdits[1].get(),
                                             lineEdits[2].get()};
      todayString.Add(LineEditsGet(edits, {&texts.formatted, &texts.digits, &texts.characters}));
    }
  }
  const std::string size = SizeName(bytes);
  std::printf("| WORD | %s | %s | %s | - | %s |\n", size.c_str(), Spread(word, clock).c_str(),
              Spread(bareSamples, clock).c_str(), Target(bytes, word, clock).c_str());
  std::printf("| STRING | %s | %s | %s | %s | %s |\n", size.c_str(), Spread(string, clock).c_str(),
              Spread(bareSamples, clock).c_str(), Spread(todayString, clock).c_str(),
              Target(bytes, string, clock).c_str());
  std::fflush(stdout);
}

}  // namespace

void RunSelectAll(const std::vector<std::size_t>& sizes, int runs, Clock clock, bool today) {
  std::printf(
      "Select-all, then a right-button release in txtData, until the window is idle; %d runs, "
      "%s time in ms: median (min–max)\n\n",
      runs, clock == Clock::kCpu ? "the process's CPU" : "wall");
  std::printf(
      "| type | size | ours | bare QPlainTextEdit: select-all | QLineEdit × 3 get STRING's texts "
      "(1 run) | target |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const std::size_t bytes : sizes) {
    MeasureSize(bytes, runs, clock, today);
  }
}

}  // namespace bench
