// Every button, the Enter key, every option and a click, with every box empty,
// under every data type: nothing opens, nothing is written but the one note
// line per "保存", and the status panel stays empty.

#include <QTest>

#include "tests/app_hardening/hardening_window.h"
#include "textview/line_box.h"

using hardening::Escaped;
using hardening::HardeningWindow;

class EmptyBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  void everyActionOnEmptyBoxes_data();
  void everyActionOnEmptyBoxes();
};

void EmptyBoxesTest::everyActionOnEmptyBoxes_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("item");
  const QStringList items = {"BIT", "BYTE", "WORD", "DWORD", "FLOAT", "STRING"};
  for (int type = 0; type < 6; ++type) {
    QTest::newRow(qPrintable(items[type])) << type << items[type];
  }
}

void EmptyBoxesTest::everyActionOnEmptyBoxes() {
  QFETCH(int, type);
  QFETCH(QString, item);
  HardeningWindow window;
  if (type != 2) {  // WORD is chosen from the start: choosing it again fires nothing
    window.Choose(QStringLiteral("radioType"), type);
  }
  window.ClickData(0);
  window.DragOverAllData();
  window.ToggleSign();
  window.Choose(QStringLiteral("radioRev"), 2);
  for (const QString& button : hardening::kButtons) {
    window.Press(button);
  }
  window.PressEnterInDecimalBox();

  QCOMPARE(Escaped(window.DataText()), Escaped(u""));
  for (const QString& name : hardening::kLineEdits) {
    QCOMPARE(window.Line(name)->text(), QString());
  }
  const QString line = QStringLiteral("位置: ,取数%1 []  反转计算：  说明：\r\n").arg(item);
  QCOMPARE(Escaped(window.NoteText()), Escaped(line.toStdU16String()));
  QCOMPARE(window.StatusPanel2(), QString());
  QCOMPARE(window.ModalsSeen(), QStringList());
}

QTEST_MAIN(EmptyBoxesTest)
#include "empty_boxes_test.moc"
