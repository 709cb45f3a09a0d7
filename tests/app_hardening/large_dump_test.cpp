// A 16 MiB dump pasted as raw lines of hex digits, then formatted: it may take
// seconds, but it finishes, the formatted text is exactly the pairs of the dump
// on one line, and the window still clicks, analyses and searches on it. The
// same dump with one bad pair near its end stays exactly as pasted.

#include <cstdint>
#include <string>

#include <QElapsedTimer>
#include <QTest>

#include "app/line_box.h"
#include "app/memo_view.h"
#include "tests/app_hardening/hardening_window.h"

using hardening::HardeningWindow;

namespace {

constexpr std::size_t kDumpBytes = std::size_t{16} << 20;
// Selecting all of a dump sends every character through the result boxes and
// the status panel, which lay out their single line whole: a smaller dump.
constexpr std::size_t kSelectedDumpBytes = std::size_t{1} << 20;
constexpr std::size_t kBytesPerLine = 32;
constexpr char16_t kDigits[] = u"0123456789ABCDEF";

// Bytes of a fixed pseudo-random sequence, so that patterns rarely repeat.
std::uint8_t DumpByte(std::size_t index) {
  return static_cast<std::uint8_t>((index * 2654435761U) >> 13);
}

void AppendByte(std::u16string& text, std::uint8_t byte) {
  text += kDigits[byte >> 4];
  text += kDigits[byte & 15];
}

// Lines of 32 bytes as 64 digits each, as a dump tool writes them.
std::u16string PastedDump() {
  std::u16string text;
  text.reserve(kDumpBytes * 2 + kDumpBytes / kBytesPerLine);
  for (std::size_t i = 0; i < kDumpBytes; ++i) {
    if (i > 0 && i % kBytesPerLine == 0) {
      text += u'\n';
    }
    AppendByte(text, DumpByte(i));
  }
  return text;
}

std::u16string FormattedDump(std::size_t bytes = kDumpBytes) {
  std::u16string text;
  text.reserve(bytes * 3);
  for (std::size_t i = 0; i < bytes; ++i) {
    if (i > 0) {
      text += u' ';
    }
    AppendByte(text, DumpByte(i));
  }
  return text;
}

std::u16string WithCrLf(const std::u16string& pasted) {
  std::u16string text;
  text.reserve(pasted.size() + pasted.size() / 64);
  for (const char16_t c : pasted) {
    if (c == u'\n') {
      text += u'\r';
    }
    text += c;
  }
  return text;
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
  HardeningWindow window;
  QElapsedTimer timer;
  timer.start();
  window.Paste(QString::fromStdU16String(PastedDump()));
  qInfo() << "pasted in" << timer.restart() << "ms";
  window.Press(QStringLiteral("btFormat"));
  QTest::qWait(50);  // let it paint the formatted text
  qInfo() << "formatted in" << timer.restart() << "ms";
  const std::u16string formatted = FormattedDump();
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
  std::u16string pasted = PastedDump();
  const std::size_t bad = pasted.size() - 10;  // a pair boundary on the last line
  pasted.replace(bad, 2, u"GG");
  HardeningWindow window;
  window.Paste(QString::fromStdU16String(pasted));
  QElapsedTimer timer;
  timer.start();
  window.Press(QStringLiteral("btFormat"));
  QTest::qWait(50);
  qInfo() << "failed to format in" << timer.restart() << "ms";
  QVERIFY(window.DataText() == WithCrLf(pasted));
  // Selected from the start through the bad pair.
  const app::text::Selection selection = window.Data()->Model().Selected();
  QCOMPARE(selection.Start(), 0);
  QCOMPARE(selection.End(), static_cast<int>(WithCrLf(pasted).find(u"GG") + 2));
  QCOMPARE(window.ModalsSeen(), QStringList());
}

// Selecting all of a dump: the WORD reading fails with a message that quotes
// every digit, the STRING reading makes a character per byte; both reach their
// boxes whole.
void LargeDumpTest::wholeDumpSelectedIsAnalysed() {
  HardeningWindow window;
  const std::u16string formatted = FormattedDump(kSelectedDumpBytes);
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
  QCOMPARE(window.Line(QStringLiteral("txt10"))->text().size(), qsizetype{kSelectedDumpBytes});
  QVERIFY(window.DataText() == formatted);
  QCOMPARE(window.ModalsSeen(), QStringList());
}

QTEST_MAIN(LargeDumpTest)
#include "large_dump_test.moc"
