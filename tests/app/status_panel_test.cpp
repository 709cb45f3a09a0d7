// The message panel: control characters drawn as pictures on one line, a
// long message cut with "…", the exact message kept where the logic wrote it
// and given to screen readers.
#include <string>

#include <QAccessible>
#include <QTest>

#include "app/status_panel.h"
#include "app/window_fonts.h"
#include "tests/app/window_driver.h"

using app::StatusPanel;
using app::testing::WindowDriver;

namespace {

QString FromU16(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

// Built by count and character: a string made from the literal u"\0" would end at that NUL and be
// empty.
std::u16string Nul() {
  return std::u16string(1, u'\0');
}

}  // namespace

class StatusPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void drawsOneReadableLine_data();
  void drawsOneReadableLine();
  void longMessageIsCutButKept();
  void screenReaderGetsTheMessageOrItsStart();
  void windowKeepsTheMessageExact();
};

void StatusPanelTest::drawsOneReadableLine_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");

  QTest::newRow("plain") << "Floating point overflow"
                         << "Floating point overflow";
  QTest::newRow("CR LF") << "''$AA\r\nBB'' is"
                         << "''$AA␍␊BB'' is";
  // Of the control characters in these rows, only the tab is drawn as it is.
  QTest::newRow("lone LF and tab") << "a\nb\tc"
                                   << "a␊b\tc";
  QTest::newRow("NUL and escape") << FromU16(u"x" + Nul() + u"\x1B") << "x␀␛";
  // 0xDC00 is the second half of a surrogate pair. With no first half before it, it is no
  // character, and U+FFFD is drawn for it.
  QTest::newRow("lone surrogate") << FromU16(u"a" + std::u16string(1, char16_t{0xDC00}))
                                  << "a\uFFFD";
  QTest::newRow("empty") << ""
                         << "";
}

void StatusPanelTest::drawsOneReadableLine() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  // Declared before the panel, so it is destroyed after it.
  std::u16string text = message.toStdU16String();
  StatusPanel panel(text);
  // Wide enough that the rows are expected whole, without "…".
  panel.resize(600, 19);
  panel.show();
  panel.MessageChanged();
  QCOMPARE(panel.Shown(), shown);
}

void StatusPanelTest::longMessageIsCutButKept() {
  std::u16string text = u"''$";
  // Index 0 gives a CR, 1 to 6 give A and 7 gives a CR again, so the drawn line must start with
  // ''$␍AAAAAA␍.
  for (int index = 0; index < 2'000'000; ++index) {
    text += index % 7 == 0 ? u'\r' : u'A';
  }
  text += u"'' is not a valid integer value";
  const std::u16string original = text;
  StatusPanel panel(text);
  panel.resize(300, 19);
  panel.show();
  panel.MessageChanged();
  const QString shown = panel.Shown();
  QVERIFY(shown.endsWith(u'…'));
  QVERIFY(shown.startsWith(QStringLiteral("''$␍AAAAAA␍")));
  // The width is measured with the "…" included: the cut has to leave room for it.
  QVERIFY(panel.fontMetrics().horizontalAdvance(shown) <= 300);
  QVERIFY(panel.Message() == original);
  // Wider, it shows more of the same line.
  panel.resize(600, 19);
  // No MessageChanged() comes after the second resize; the panel has to cut anew from the size
  // alone.
  QVERIFY(panel.Shown().size() > shown.size());
  // chopped(1) drops the "…", which the wider line replaces with more of the message.
  QVERIFY(panel.Shown().startsWith(shown.chopped(1)));
}

void StatusPanelTest::screenReaderGetsTheMessageOrItsStart() {
  const std::u16string shortMessage = u"a\r\nb";
  QCOMPARE(app::MessageDescription(shortMessage), FromU16(shortMessage));
  // 65536 units are the longest message given whole. One more, and the description is the first
  // 65536 followed by a note.
  const std::u16string exactly(65536, u'x');
  QCOMPARE(app::MessageDescription(exactly), FromU16(exactly));
  const std::u16string longer(65537, u'y');
  const QString described = app::MessageDescription(longer);
  QCOMPARE(described.left(65536), FromU16(longer.substr(0, 65536)));
  const QString note = described.mid(65536);
  QVERIFY(!note.isEmpty());
  // 0x4E00 begins the common Chinese characters, so this checks that the note is written in
  // Chinese without fixing its words.
  QVERIFY2(std::any_of(note.begin(), note.end(), [](QChar c) { return c.unicode() >= 0x4E00; }),
           qPrintable(note));
  // The unit that was cut off must not turn up after the note begins.
  QVERIFY(!note.contains(u'y'));
}

// Through the window: a WORD reading of a hex text with a line break fails;
// the panel draws the break and the logic reads the message back exactly.
void StatusPanelTest::windowKeepsTheMessageExact() {
  const WindowDriver driver;
  driver.SetText(QStringLiteral("txt16Tools"), QStringLiteral("AA\r\nBB"));
  driver.Click(QStringLiteral("btConv16to10"));
  const QString message = QStringLiteral("''$AA\r\nBB'' is not a valid integer value");
  QCOMPARE(driver.StatusPanel(2), message);
  auto* panel = driver.Find<StatusPanel>(QStringLiteral("StatusBar1Panel2"));
  // The same message twice: Shown() has the pictures, while StatusPanel(2) above and the
  // description below keep the real CR LF.
  QCOMPARE(panel->Shown(), QStringLiteral("''$AA␍␊BB'' is not a valid integer value"));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(panel);
  QCOMPARE(accessible->text(QAccessible::Description), message);
  // The name stays a fixed label; the message itself goes into the description.
  QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("报警信息"));
}

QTEST_MAIN(StatusPanelTest)
#include "status_panel_test.moc"
