/*
 * Drives the real application window with synthetic keys, wheel and clicks and sets the times
 * against a floor taken in the same run. RunModbusWindow hands each size to MeasureSize, which
 * pastes generated traffic into one ModbusSide, opens the companion in each run and puts its
 * frames table and a bare table through the same TableSteps. Samples gather over all runs and are
 * printed as rows once a size is done. Open has to come before Frames, because it finds the
 * companion. Expect ends the program when a step had no effect, so such a step never counts as a
 * fast one.
 */
#include "bench/modbus_window_runner.h"

#include <cstdio>
#include <memory>
#include <string>

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "analysis/modbus/modbus_frames.h"
#include "app/digital_tools_window.h"
#include "app/modbus/modbus_window.h"
#include "bench/dump_points.h"
#include "bench/input_steps.h"
#include "tests/support/modbus_frames.h"
#include "textview/memo_view.h"

namespace bench {
namespace {

void Expect(bool holds, const char* what) {
  if (!holds) {
    qFatal("Modbus window benchmark: %s", what);
  }
}

// The bytes as 格式化 writes them: pairs joined by single spaces.
std::u16string PairsText(const support::Bytes& bytes) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  // n bytes take 3n - 1 characters: the bytes 01 and A3 give "01 A3", five long. The text starts
  // as all spaces, so the loop writes digits only and leaves the separators alone. At least one
  // byte is needed, or the unsigned length wraps around.
  std::u16string text(bytes.size() * 3 - 1, u' ');
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    text[3 * index] = kDigits[bytes[index] >> 4];
    text[3 * index + 1] = kDigits[bytes[index] & 0x0F];
  }
  return text;
}

// The floor's model: a number in each cell, nothing to look up or compute.
class TrivialModel : public QAbstractTableModel {
 public:
  explicit TrivialModel(int rows) : rows_(rows) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    // A table has no rows below a cell, so a valid parent gets 0.
    return parent.isValid() ? 0 : rows_;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    // The same column count constant as the decoded frames use, so that the floor is not a
    // narrower table.
    return parent.isValid() ? 0 : analysis::kFrameColumnCount;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
  }

 private:
  int rows_;
};

// The steps on a table that has the focus, each timed until the event loop
// is idle (in our window that includes what choosing a frame does).
Timing PageDown(QTableView& table) {
  const int rows = table.model()->rowCount();
  table.setFocus();
  // Going to the start row is not timed: its events are processed first, so the timing holds only
  // the key press and what follows from it. The start must leave rows below it, or the check at
  // the end fails.
  table.setCurrentIndex(table.model()->index(PageDownStart(rows), 1));
  QApplication::processEvents();
  const int before = table.currentIndex().row();
  const Timing timing = TimingOf([&table] {
    QTest::keyClick(&table, Qt::Key_PageDown);
    QApplication::processEvents();
  });
  Expect(table.currentIndex().row() > before, "Page Down did not move down");
  return timing;
}

Timing CtrlEnd(QTableView& table) {
  table.setFocus();
  // Returning to the first row, untimed, makes each Ctrl+End cross the whole table, wherever the
  // step before left it.
  QTest::keyClick(&table, Qt::Key_Home, Qt::ControlModifier);
  QApplication::processEvents();
  Expect(table.currentIndex().row() == 0, "Ctrl+Home did not go to the first row");
  const Timing timing = TimingOf([&table] {
    QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
  });
  Expect(table.currentIndex().row() == table.model()->rowCount() - 1,
         "Ctrl+End did not go to the last row");
  // The current row alone does not prove that the view scrolled, so the scroll bar is checked as
  // well.
  Expect(table.verticalScrollBar()->value() == table.verticalScrollBar()->maximum(),
         "Ctrl+End did not show the last row");
  return timing;
}

// A click on a row near the top of what the table shows, one of two in turn.
// Ctrl+End goes to the last column too: the table is shown from its first
// column again first (untimed).
Timing ClickRow(QTableView& table, int column, int step) {
  table.horizontalScrollBar()->setValue(0);
  QApplication::processEvents();
  const int top = table.rowAt(0);
  // With row 10 at the top, even steps click row 12 and odd steps row 14.
  const int row = top + 2 + 2 * (step % 2);
  // Taken after the scrolling above, since the rectangle is in viewport coordinates and moves with
  // the scroll position. The click goes to the viewport for the same reason.
  const QRect cell = table.visualRect(table.model()->index(row, column));
  const Timing timing = TimingOf([&table, &cell] {
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
  });
  Expect(table.currentIndex().row() == row, "the click did not choose its row");
  return timing;
}

// The times of one table, kept over all runs of a size.
struct TableSamples {
  Samples pageDown, ctrlEnd, wheel, click;
};

// The order matters: Page Down and Ctrl+End set their own starting row, while the wheel and the
// click work on the view that Ctrl+End left near the last row. The wheel changes direction with
// each round.
void TableSteps(QTableView& table, int column, int repeat, TableSamples& samples) {
  for (int step = 0; step < repeat; ++step) {
    samples.pageDown.Add(PageDown(table));
    samples.ctrlEnd.Add(CtrlEnd(table));
    samples.wheel.Add(WheelStepOn(table, step % 2 == 0));
    samples.click.Add(ClickRow(table, column, step));
  }
}

// The main window with the capture in its data text, and its companion.
class ModbusSide {
 public:
  explicit ModbusSide(const std::u16string& text)
      : window_(std::make_unique<app::DigitalToolsWindow>()) {
    window_->show();
    Expect(QTest::qWaitForWindowExposed(window_.get()), "the window was not exposed");
    data_ = FindControl<textview::MemoView>(*window_, "txtData");
    // The text takes the user's way in, through the clipboard and Ctrl+V. The clipboard is cleared
    // only after the paste has been processed, so that it does not hold the capture during the
    // measurements.
    QApplication::clipboard()->setText(QString::fromStdU16String(text));
    data_->setFocus();
    QTest::keyClick(data_, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    QApplication::clipboard()->clear();
    Expect(data_->Model().Text().size() == text.size(), "the capture was not pasted");
  }

  // Ctrl+M on the whole text, until the frames table has been painted.
  Timing Open() {
    // From the second run on, the bare table was the active window and choosing frames has left a
    // selection in the data text. Both are undone before the timing starts.
    QApplication::setActiveWindow(window_.get());
    data_->SetSelection(0, 0);
    data_->setFocus();
    QApplication::processEvents();
    const Timing timing = TimingOf([this] {
      QTest::keyClick(data_, Qt::Key_M, Qt::ControlModifier);
      // Looked up inside the timing because the key press is what brings the companion up.
      companion_ = window_->findChild<app::ModbusWindow*>();
      Expect(companion_ != nullptr, "Ctrl+M did not open Modbus 帧");
      // Waiting for events blocks instead of spinning, so the wait itself adds next to nothing to
      // the CPU time. The call after the loop handles what is still queued, such as painting.
      while (companion_->Running()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      }
      QApplication::processEvents();
    });
    Expect(companion_->Decoding() != nullptr, "Modbus 帧 shows no frames");
    return timing;
  }

  // Valid only after Open, which sets companion_.
  QTableView& Frames() const { return *companion_->Frames(); }
  std::size_t SelectedLength() const { return window_->State().txtData.SelLength(); }

 private:
  std::unique_ptr<app::DigitalToolsWindow> window_;
  textview::MemoView* data_ = nullptr;
  app::ModbusWindow* companion_ = nullptr;
};

// Medians of 12 ms and 8 ms give "1.5"; above 1, ours is slower than the floor.
std::string Ratio(const Samples& ours, const Samples& floor, Clock clock) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", ours.Median(clock) / floor.Median(clock));
  return text;
}

// Ours is shown in both clocks, but the floor and the ratio use only the chosen one. Flushing
// shows each row at once, even when the output goes to a pipe.
void PrintRow(Clock clock, const char* step, const std::string& size, const Samples& ours,
              const Samples& floor, const char* floorName) {
  std::printf("| %s | %s | %s | %s | %s (%s) | %s |\n", step, size.c_str(),
              Spread(ours, Clock::kCpu).c_str(), Spread(ours, Clock::kWall).c_str(),
              Spread(floor, clock).c_str(), floorName, Ratio(ours, floor, clock).c_str());
  std::fflush(stdout);
}

void MeasureSize(std::size_t bytes, int runs, int repeat, Clock clock) {
  const support::ModbusTraffic traffic = support::MakeRtuTraffic(bytes);
  const std::u16string text = PairsText(traffic.bytes);
  const auto rows = static_cast<int>(traffic.frames.size());
  ModbusSide ours(text);
  // Declared before the view, so it is destroyed after it.
  TrivialModel model(rows);
  QTableView bare;
  bare.setModel(&model);
  Samples open, logic;
  TableSamples ourSteps, bareSteps;
  for (int run = 0; run < runs; ++run) {
    // The row count from the generated traffic is the reference for both the logic and the window,
    // so the two are known to have split the capture alike.
    logic.Add(TimingOf([&text, rows] {
      const analysis::ModbusDecoding decoding = analysis::DecodeModbus(text, 0, text.size());
      Expect(decoding.capture.entries.size() == static_cast<std::size_t>(rows),
             "the logic split the capture otherwise");
    }));
    open.Add(ours.Open());
    Expect(ours.Frames().model()->rowCount() == rows, "the frames table has other rows");
    // The frames table has its size only after the first Open. The bare table takes that size, so
    // both show a similar area.
    if (run == 0) {
      bare.resize(ours.Frames().size());
      bare.show();
      Expect(QTest::qWaitForWindowExposed(&bare), "the bare table was not exposed");
    }
    TableSteps(ours.Frames(), static_cast<int>(analysis::FrameColumn::kRole), repeat, ourSteps);
    // Shows that the table steps reached the data text, so their times include that work.
    Expect(ours.SelectedLength() > 0, "choosing a frame selected nothing in the data text");
    QApplication::setActiveWindow(&bare);
    TableSteps(bare, 1, repeat, bareSteps);
  }
  // The shift rounds down: 196,607 characters print as "191 Ki", and from 1,048,576 on the unit is
  // Mi.
  const std::string characters = text.size() >= (std::size_t{1} << 20)
                                     ? std::to_string(text.size() >> 20) + " Mi"
                                     : std::to_string(text.size() >> 10) + " Ki";
  const std::string size =
      SizeName(bytes) + " (" + std::to_string(rows) + " frames, " + characters + " characters)";
  PrintRow(clock, "Ctrl+M until the frames are shown", size, open, logic,
           "read and split on one thread");
  PrintRow(clock, "Page Down (chooses the frame)", size, ourSteps.pageDown, bareSteps.pageDown,
           "bare QTableView");
  PrintRow(clock, "Ctrl+End (chooses the last frame)", size, ourSteps.ctrlEnd, bareSteps.ctrlEnd,
           "bare QTableView");
  PrintRow(clock, "wheel step", size, ourSteps.wheel, bareSteps.wheel, "bare QTableView");
  PrintRow(clock, "a click on a row (chooses the frame)", size, ourSteps.click, bareSteps.click,
           "bare QTableView");
}

}  // namespace

// The clock affects only the floor and the ratio. The head's six columns must match those PrintRow
// writes.
void RunModbusWindow(const std::vector<std::size_t>& sizes, int runs, int repeat, Clock clock) {
  std::printf(
      "Modbus 帧 on a continuous RTU capture; %d runs, %d of each table step per run; time in "
      "ms: median (min–max), the floor in %s time\n\n",
      runs, repeat, clock == Clock::kCpu ? "the process's CPU" : "wall");
  std::printf("| step | size | ours (CPU) | ours (wall) | floor | ours/floor |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const std::size_t bytes : sizes) {
    MeasureSize(bytes, runs, repeat, clock);
  }
}

}  // namespace bench
