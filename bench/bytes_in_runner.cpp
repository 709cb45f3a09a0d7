/*
 * Each run first times a floor on the same data, then builds a Window and times RunJob, which
 * starts a reading and spins a local event loop until the window reports its end. The two sets of
 * samples meet in PrintRow, which divides their medians and flushes the row at once. A Window
 * lives for one run, so no text or undo history of an earlier reading stays in its widgets.
 * RunBytesIn owns the temporary folder, which is removed with its files on return.
 */
#include "bench/bytes_in_runner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>

#include "app/digital_tools_window.h"
#include "bench/dump_points.h"
#include "bench/input_steps.h"
#include "tests/support/hex_dump.h"
#include "textview/memo_view.h"

namespace bench {
namespace {

void Expect(bool holds, const char* what) {
  if (!holds) {
    qFatal("bytes-in benchmark: %s", what);
  }
}

// Seeded with the size, so a given size yields the same bytes every time; each byte is the low 8
// bits of one 64-bit number.
std::vector<char> RandomBytes(std::size_t size) {
  std::mt19937_64 random(size);
  std::vector<char> bytes(size);
  std::generate(bytes.begin(), bytes.end(), [&random] { return static_cast<char>(random()); });
  return bytes;
}

// A shown window that waits for its reading of bytes to end.
class Window {
 public:
  Window() : window_(std::make_unique<app::DigitalToolsWindow>()) {
    window_->show();
    Expect(QTest::qWaitForWindowExposed(window_.get()), "the window was not exposed");
    data_ = FindControl<textview::MemoView>(*window_, "txtData");
    data_->setFocus();
    QApplication::processEvents();
  }

  app::DigitalToolsWindow& Get() const { return *window_; }
  std::size_t DataLength() const { return data_->Model().Text().size(); }

  // Starts the reading and returns once the data text has been repainted
  // with what it read.
  template <typename Start>
  void RunJob(Start start) {
    // Connected before start(), so that the end of a quick job is not missed. The signal has to
    // arrive while exec() runs: a quit() before it has no effect, and the loop would keep waiting.
    QEventLoop loop;
    QObject::connect(window_.get(), &app::DigitalToolsWindow::bytesJobEnded, &loop,
                     &QEventLoop::quit);
    start();
    loop.exec();
    QApplication::processEvents();
  }

  void PasteAsHex() {
    RunJob([this] { QTest::keyClick(data_, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier); });
  }

 private:
  std::unique_ptr<app::DigitalToolsWindow> window_;
  // Found among the controls of window_ and not deleted here; valid only as long as that window.
  textview::MemoView* data_ = nullptr;
};

void PrintRow(Clock clock, const std::string& step, const std::string& size, const Samples& ours,
              const Samples& floor, const char* floorName) {
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "%.3g", ours.Median(clock) / floor.Median(clock));
  std::printf("| %s | %s | %s | %s (%s) | %s |\n", step.c_str(), size.c_str(),
              Spread(ours, clock).c_str(), Spread(floor, clock).c_str(), floorName, ratio);
  std::fflush(stdout);
}

void MeasureFile(const QTemporaryDir& folder, std::size_t size, int runs, Clock clock) {
  const std::string path = folder.filePath(QString("bytes-%1.bin").arg(size)).toStdString();
  {
    const std::vector<char> bytes = RandomBytes(size);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything reads it. The block then frees the bytes before the first sample.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
  }
  Samples ours;
  Samples floor;
  for (int run = 0; run < runs; ++run) {
    floor.Add(TimingOf([&] {
      // Allocating and zeroing the buffer counts towards the floor, as does freeing it.
      std::vector<char> read(size);
      std::ifstream(path, std::ios::binary).read(read.data(), static_cast<std::streamsize>(size));
    }));
    Window window;
    ours.Add(TimingOf([&] { window.RunJob([&] { window.Get().OpenFile(path); }); }));
    // Two digits per byte and a space between pairs: 4 bytes give 4 * 3 - 1 = 11 characters. A
    // size of 0 would wrap around, so sizes must be at least 1.
    Expect(window.DataLength() == size * 3 - 1, "the file's pairs are not in the data text");
  }
  PrintRow(clock, "open a file (read, converted, shown)", SizeName(size), ours, floor,
           "reading the file");
}

void MeasurePaste(std::size_t textSize, int runs, Clock clock) {
  const support::XxdText dump = support::MakeXxdText(textSize);
  const QString text = QString::fromStdU16String(dump.text);
  Samples ours;
  Samples floor;
  for (int run = 0; run < runs; ++run) {
    std::size_t lines = 0;
    floor.Add(TimingOf([&] { lines = std::count(dump.text.begin(), dump.text.end(), u'\n'); }));
    // Using the count also keeps the pass from being optimised away. The division rounds down: 160
    // bytes must have 10 line breaks, and 168 bytes 10 as well.
    Expect(lines == dump.bytes.size() / 16, "the text's lines");
    Window window;
    QApplication::clipboard()->setText(text);
    ours.Add(TimingOf([&] { window.PasteAsHex(); }));
    Expect(window.DataLength() == dump.bytes.size() * 3 - 1, "the dump's pairs were not pasted");
  }
  PrintRow(clock, "粘贴为十六进制 of xxd text",
           SizeName(textSize) + " of text, " + std::to_string(dump.bytes.size()) + " bytes", ours,
           floor, "std::count over the text");
}

}  // namespace

void RunBytesIn(const std::vector<std::size_t>& fileSizes, std::size_t xxdTextSize, int runs,
                Clock clock) {
  const QTemporaryDir folder;
  Expect(folder.isValid(), "no temporary folder");
  std::printf("%d runs, a fresh window each; %s time in ms: median (min–max)\n\n", runs,
              clock == Clock::kCpu ? "the process's CPU" : "wall");
  std::printf("| step | size | ours | floor | ours/floor |\n");
  std::printf("|---|---|---|---|---|\n");
  for (const std::size_t size : fileSizes) {
    MeasureFile(folder, size, runs, clock);
  }
  MeasurePaste(xxdTextSize, runs, clock);
}

}  // namespace bench
