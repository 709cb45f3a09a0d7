// A large dump pasted as raw lines of hex digits, then formatted: it may take
// seconds, but it finishes, the formatted text is exactly the pairs of the dump
// on one line, and the window still clicks, analyses and searches on it. The
// same dump with one bad pair near its end, pasted with bare LF line ends,
// stays as pasted but for those line ends, which become CR LF.
// The dump has 16 MiB; VEXLOR_DUMP_MIB gives another size (the sanitizer run
// takes a smaller one, as its instrumented build is many times slower).

#include <algorithm>
#include <cstddef>
#include <string>

#include <QElapsedTimer>
#include <QTest>

#include "tests/app_hardening/hardening_window.h"
#include "tests/support/hex_dump.h"
#include "textview/line_box.h"
#include "textview/memo_view.h"

using hardening::HardeningWindow;

namespace {

std::size_t DumpBytes() {
  const int mib = qEnvironmentVariableIntValue("VEXLOR_DUMP_MIB");
  return std::size_t{mib > 0 ? static_cast<unsigned>(mib) : 16U} << 20;
}

// Selecting all of a dump sends every character through the result boxes and
// the status panel, which lay out their single line whole: a smaller dump.
std::size_t SelectedDumpBytes() {
  return DumpBytes() / 16;
}

}  // namespace

class LargeDumpTest : public QObject {
  Q_OBJECT

 private slots:
  void pastedDumpFormatsAndStaysUsable();
  void badPairNearTheEndLeavesTheDumpAsPasted();
  void wholeDumpSelectedIsAnalysed();
};

void LargeDumpTest::pastedDumpFormatsAndStaysUsable() {
  const support::HexDump dump = support::MakeHexDump(DumpBytes());
  HardeningWindow window;
  QElapsedTimer timer;
  timer.start();
  window.Paste(QString::fromStdU16String(dump.pasted));
  qInfo() << "pasted in" << timer.restart() << "ms";
  window.Press(QStringLiteral("btFormat"));
  QTest::qWait(50);  // let it paint the formatted text
  qInfo() << "formatted in" << timer.restart() << "ms";
  const std::u16string& formatted = dump.formatted;
  QVERIFY(window.DataText() == formatted);

  window.ClickData(0);
  QCOMPARE(window.Line(QStringLiteral("txtPos"))->text(), QStringLiteral("0"));
  QCOMPARE(window.Line(QStringLiteral("txtSelect"))->text().toStdU16String(),
           formatted.substr(0, 5));

  // The last two bytes, as the search finds them from the caret on.
  const std::u16string pattern = formatted.substr(formatted.size() - 5);
  window.Line(QStringLiteral("txt16Tools"))->setText(QString::fromStdU16String(pattern));
  window.Press(QStringLiteral("btSearch"));
  const auto expected = static_cast<int>(formatted.find(pattern, 1));
  QCOMPARE(window.Data()->Model().Selected().Start(), expected);
  QVERIFY(window.Data()->Model().SelectedText() == pattern);
  QVERIFY(window.DataText() == formatted);
  QCOMPARE(window.ModalsSeen(), QStringList());
}

void LargeDumpTest::badPairNearTheEndLeavesTheDumpAsPasted() {
  std::u16string pasted = support::MakeHexDump(DumpBytes()).pasted;
  const std::size_t bad = pasted.size() - 10;  // a pair boundary on the last line
  pasted.replace(bad, 2, u"GG");
  // Pasted with bare LF line ends, so that the paste converts every one of
  // them; what follows is checked against the CR LF form it should become.
  std::u16string bare_lf;
  bare_lf.reserve(pasted.size());
  for (std::size_t index = 0; index < pasted.size(); ++index) {
    if (pasted[index] != u'\r' || index + 1 == pasted.size() || pasted[index + 1] != u'\n') {
      bare_lf.push_back(pasted[index]);
    }
  }
  QVERIFY(bare_lf.size() < pasted.size());
  HardeningWindow window;
  window.Paste(QString::fromStdU16String(bare_lf));
  QElapsedTimer timer;
  timer.start();
  window.Press(QStringLiteral("btFormat"));
  QTest::qWait(50);
  qInfo() << "failed to format in" << timer.restart() << "ms";
  QVERIFY(window.DataText() == pasted);
  // Selected from the start through the bad pair, in the logic's count, where
  // each CR LF is two characters.
  const textview::engine::Selection selection = window.Data()->Model().Selected();
  QCOMPARE(selection.Start(), 0);
  QCOMPARE(selection.End(), static_cast<int>(bad + 2));
  QCOMPARE(window.ModalsSeen(), QStringList());
}

// Selecting all of a dump: the WORD reading fails with a message that quotes
// every digit, the STRING reading makes a character per byte; both reach their
// boxes whole.
void LargeDumpTest::wholeDumpSelectedIsAnalysed() {
  HardeningWindow window;
  const std::u16string formatted = support::MakeHexDump(SelectedDumpBytes()).formatted;
  window.Paste(QString::fromStdU16String(formatted));
  QElapsedTimer timer;
  timer.start();
  window.SelectAllDataAndRightClick();
  qInfo() << "WORD over everything" << timer.restart() << "ms";
  std::u16string digits;
  for (const char16_t c : formatted) {
    if (c != u' ') {
      digits += c;
    }
  }
  QVERIFY(window.StatusPanel2().toStdU16String() ==
          u"''$" + digits + u"'' is not a valid integer value");
  QVERIFY(window.Line(QStringLiteral("txtSelect"))->text().toStdU16String() == formatted);
  window.Choose(QStringLiteral("radioType"), 5);
  qInfo() << "STRING over everything" << timer.restart() << "ms";
  QCOMPARE(window.Line(QStringLiteral("txt10"))->text().size(),
           static_cast<qsizetype>(SelectedDumpBytes()));
  QVERIFY(window.DataText() == formatted);
  QCOMPARE(window.ModalsSeen(), QStringList());
}

QTEST_MAIN(LargeDumpTest)
#include "large_dump_test.moc"
