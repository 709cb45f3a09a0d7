// Timings of the data text with a large dump: a paste without spaces, its
// formatting and a click in the formatted text (the first click after the
// formatting also rebuilds the model's copy). Not part of the test run:
//   QT_QPA_PLATFORM=offscreen build/tests/app/large_text_benchmark
// VEXLOR_DUMP_BYTES sets the size of the dump (1 MiB unless given).

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include "tests/app/window_driver.h"

using app::testing::WindowDriver;

class LargeTextBenchmark : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void pasteUnspacedDump();
  void formatDump();
  void clickInFormattedDump();

 private:
  std::unique_ptr<WindowDriver> driver_;
  QString dump_;
};

void LargeTextBenchmark::initTestCase() {
  const int bytes = qEnvironmentVariableIntValue("VEXLOR_DUMP_BYTES");
  const int count = bytes > 0 ? bytes : 1 << 20;
  dump_.reserve(2 * count);
  for (int index = 0; index < count; ++index) {
    dump_ += QStringLiteral("%1").arg(index & 0xff, 2, 16, QLatin1Char('0')).toUpper();
  }
  driver_ = std::make_unique<WindowDriver>();
}

void LargeTextBenchmark::pasteUnspacedDump() {
  QApplication::clipboard()->setText(dump_);
  driver_->Data()->setFocus();
  QElapsedTimer timer;
  timer.start();
  driver_->Data()->paste();
  QApplication::processEvents();
  qInfo("paste of %lld characters: %lld ms", static_cast<long long>(dump_.size()), timer.elapsed());
  QCOMPARE(driver_->Data()->document()->characterCount(), dump_.size() + 1);
}

void LargeTextBenchmark::formatDump() {
  QElapsedTimer timer;
  timer.start();
  driver_->Click(QStringLiteral("btFormat"));
  QApplication::processEvents();
  qInfo("formatting: %lld ms", timer.elapsed());
  QCOMPARE(driver_->Data()->document()->characterCount(), dump_.size() / 2 * 3);
}

void LargeTextBenchmark::clickInFormattedDump() {
  int round = 0;
  QBENCHMARK {
    driver_->ClickAt(30 + 3 * (round++ % 8));
    driver_->Data()->viewport()->repaint();
  }
  QVERIFY(!driver_->Text(QStringLiteral("txt10")).isEmpty());
}

QTEST_MAIN(LargeTextBenchmark)
#include "large_text_benchmark.moc"
