/*
 * Checks how a memo editor's wrap mode follows its text: a run far beyond a line may break
 * anywhere, while short words keep wrapping at word boundaries. The text comes in by the clipboard
 * and a paste, or by a binding that applies a control's text to the editor.
 */
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "analysis/text_control.h"
#include "app/memo_edit.h"
#include "app/plain_text_binding.h"

using app::MemoEdit;

class MemoEditTest : public QObject {
  Q_OBJECT

 private slots:
  void pasteOfALongRunWrapsAnywhere();
  void shortRunsKeepWordWrapping();
  void replacingTheWholeTextWrapsAtWordsAgain();
};

// A hex dump pasted without spaces: one run far beyond a line.
static QString LongRun() {
  return QString(20000, u'A');
}

void MemoEditTest::pasteOfALongRunWrapsAnywhere() {
  MemoEdit edit;
  QApplication::clipboard()->setText(LongRun());
  edit.paste();
  QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAnywhere);
  QCOMPARE(edit.toPlainText(), LongRun());
}

void MemoEditTest::shortRunsKeepWordWrapping() {
  MemoEdit edit;
  QApplication::clipboard()->setText(QStringLiteral("AA BB CC\nDD"));
  edit.paste();
  QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void MemoEditTest::replacingTheWholeTextWrapsAtWordsAgain() {
  MemoEdit edit;
  auto* binding = new app::PlainTextBinding(&edit);
  QApplication::clipboard()->setText(LongRun());
  edit.paste();
  analysis::TextControl control;
  binding->Load(control);
  control.SetText(u"AA BB");
  // The paste left the editor at WrapAnywhere, as the first test shows, so the mode checked below
  // has to come from applying the short text.
  binding->Apply(control);
  QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  QCOMPARE(edit.toPlainText(), QStringLiteral("AA BB"));
}

QTEST_MAIN(MemoEditTest)
#include "memo_edit_test.moc"
