// Texts that a clipboard can carry but that no hex dump holds: U+0000, lone
// surrogates, emoji (surrogate pairs), in every text box at once, with every
// option, click, drag and button. Nothing may crash or open a box, and the data
// text stays exactly as pasted until "格式化", which either keeps it or writes
// the formatted form of its compact text.

#include <algorithm>
#include <string>

#include <QTest>

#include "tests/app_hardening/hardening_window.h"
#include "tests/support/reference.h"
#include "textview/line_box.h"
#include "textview/memo_view.h"

using hardening::Escaped;
using hardening::HardeningWindow;

namespace {

QString FromU16(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

// U+0000 cannot stand in a literal that QString reads up to its first NUL.
std::u16string Nul() {
  return std::u16string(1, u'\0');
}

// The text as the data box holds it: a pasted LF is a line break, CR LF.
std::u16string WithCrLf(const QString& pasted) {
  std::u16string text;
  for (const char16_t c : pasted.toStdU16String()) {
    text += c == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, c);
  }
  return text;
}

bool IsMessageForm(const QString& panel) {
  return panel.isEmpty() || panel == QStringLiteral("Floating point overflow") ||
         (panel.startsWith(QStringLiteral("''")) &&
          panel.endsWith(QStringLiteral("'' is not a valid integer value"))) ||
         (panel.startsWith(u'\'') &&
          panel.endsWith(QStringLiteral("' is not a valid floating point value")));
}

}  // namespace

class HostileTextTest : public QObject {
  Q_OBJECT

 private slots:
  void everyBoxEveryAction_data();
  void everyBoxEveryAction();
  void controlCharactersOfAStringReadingAreSaved();
};

void HostileTextTest::everyBoxEveryAction_data() {
  QTest::addColumn<QString>("text");
  const std::u16string high(1, u'\xD800');
  const std::u16string low(1, u'\xDC00');
  const std::u16string emoji = u"\U0001F600";
  QTest::newRow("NUL between pairs") << FromU16(u"41 " + Nul() + u" 42 00");
  QTest::newRow("NUL inside a pair") << FromU16(u"4" + Nul() + u"1 42");
  QTest::newRow("lone high surrogate") << FromU16(u"41 " + high + u" 42");
  QTest::newRow("lone low surrogate") << FromU16(u"41 42 " + low);
  QTest::newRow("high surrogate as the odd last character") << FromU16(u"4142" + high);
  QTest::newRow("emoji as a pair") << FromU16(u"41 42 " + emoji);
  // The failing pair ends inside the emoji: the selection's end splits it.
  QTest::newRow("emoji split by the failing pair") << FromU16(u"414 " + emoji + u" 43");
  QTest::newRow("all of them, over two lines")
      << FromU16(u"AA" + Nul() + u"BB" + low + u"\nCC" + emoji + u"DD" + high);
  QTest::newRow("reversed surrogate pair") << FromU16(u"41" + low + high + u"42");
}

void HostileTextTest::everyBoxEveryAction() {
  QFETCH(QString, text);
  HardeningWindow window;
  window.Paste(text);
  window.ReplaceNotes(text);
  for (const QString& name : hardening::kLineEdits) {
    window.Line(name)->setText(text);
  }
  const std::u16string pasted = window.DataText();
  QCOMPARE(Escaped(pasted), Escaped(WithCrLf(text)));

  const auto length = static_cast<int>(pasted.size());
  for (int type = 0; type < 6; ++type) {
    window.Choose(QStringLiteral("radioType"), type);
    for (const int at : {0, 1, length / 2, length - 1, length}) {
      window.ClickData(at);
    }
    window.DragOverAllData();
    window.ToggleSign();
    for (const int order : {1, 2, 3, 0}) {
      window.Choose(QStringLiteral("radioRev"), order);
    }
    for (const QString button : {"btConv10to16", "btConv16to10", "btSearch", "btAdd"}) {
      window.Press(button);
    }
    window.PressEnterInDecimalBox();
    QCOMPARE(Escaped(window.DataText()), Escaped(pasted));
    QVERIFY2(IsMessageForm(window.StatusPanel2()), qPrintable(window.StatusPanel2()));
  }
  QVERIFY2(window.NoteText().starts_with(WithCrLf(text)),
           "the notes keep what was typed into them");

  window.Press(QStringLiteral("btFormat"));
  const support::FormatOutcome expected = support::ReferenceFormat(pasted);
  QCOMPARE(Escaped(window.DataText()), Escaped(expected.formatted.value_or(pasted)));
  if (!expected.formatted) {
    // Selected from the start through the bad pair.
    const textview::engine::Selection selection = window.Data()->Model().Selected();
    QCOMPARE(selection.Start(), 0);
    QCOMPARE(selection.End(), expected.failSelection);
  }
  QCOMPARE(window.ModalsSeen(), QStringList());
}

// A STRING reading of 00 0D 0A puts U+0000, CR and LF into txt10; "保存" then
// saves them into the notes as they stand.
void HostileTextTest::controlCharactersOfAStringReadingAreSaved() {
  HardeningWindow window;
  window.Paste(QStringLiteral("00 0D 0A"));
  window.Choose(QStringLiteral("radioType"), 5);
  window.DragOverAllData();
  const QString value = window.Line(QStringLiteral("txt10"))->text();
  QCOMPARE(Escaped(value.toStdU16String()), Escaped(Nul() + u"\r\n"));

  window.Press(QStringLiteral("btAdd"));
  const std::u16string line =
      u"位置:0 ,取数STRING [00 0D 0A]  计算：" + value.toStdU16String() + u"  说明：\r\n";
  QCOMPARE(Escaped(window.NoteText()), Escaped(line));
  QCOMPARE(Escaped(window.DataText()), Escaped(u"00 0D 0A"));
  QCOMPARE(window.ModalsSeen(), QStringList());
}

QTEST_MAIN(HostileTextTest)
#include "hostile_text_test.moc"
