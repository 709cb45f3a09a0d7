#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include "app/memo_edit.h"

// A memo and a stock QPlainTextEdit side by side, with the same text, font and
// size: the memo's remembered rectangle of a long paragraph must always be the
// one that the stock layout computes afresh.
struct SideBySide {
  SideBySide() {
    for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&memo), &stock}) {
      edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      edit->resize(300, 200);
      edit->show();
    }
  }

  void SetText(const QString& text) {
    memo.setPlainText(text);
    stock.setPlainText(text);
  }

  static QRectF FirstBlockRect(const QPlainTextEdit& edit) {
    const QTextDocument& document = *edit.document();
    return document.documentLayout()->blockBoundingRect(document.firstBlock());
  }

  app::MemoEdit memo;
  QPlainTextEdit stock;
};

// Equal words break every line alike, so that a small change of width can
// keep every line break and change only the lines' width.
static QString LongParagraph(int pairs) {
  return QStringLiteral("AB ").repeated(pairs);
}

class PlainTextLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void longParagraphRectFollowsEveryChange();
};

void PlainTextLayoutTest::longParagraphRectFollowsEveryChange() {
  SideBySide edits;
  edits.SetText(LongParagraph(5000));
  QCOMPARE(SideBySide::FirstBlockRect(edits.memo), SideBySide::FirstBlockRect(edits.stock));
  // Asked again, as Qt does many times per event.
  QCOMPARE(SideBySide::FirstBlockRect(edits.memo), SideBySide::FirstBlockRect(edits.stock));

  // A few pixels narrower keeps the lines as they were broken, but not the width.
  for (const int width : {290, 286, 200}) {
    for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&edits.memo), &edits.stock}) {
      edit->resize(width, 200);
    }
    QCOMPARE(SideBySide::FirstBlockRect(edits.memo), SideBySide::FirstBlockRect(edits.stock));
  }

  for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&edits.memo), &edits.stock}) {
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(LongParagraph(300));
  }
  QCOMPARE(SideBySide::FirstBlockRect(edits.memo), SideBySide::FirstBlockRect(edits.stock));

  for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&edits.memo), &edits.stock}) {
    QFont font = edit->font();
    font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 5 : 20);
    edit->setFont(font);
  }
  QCOMPARE(SideBySide::FirstBlockRect(edits.memo), SideBySide::FirstBlockRect(edits.stock));

  for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&edits.memo), &edits.stock}) {
    edit->setWordWrapMode(QTextOption::WrapAnywhere);
    edit->document()->setDocumentMargin(10);
  }
  QCOMPARE(SideBySide::FirstBlockRect(edits.memo), SideBySide::FirstBlockRect(edits.stock));
}

QTEST_MAIN(PlainTextLayoutTest)
#include "plain_text_layout_test.moc"
