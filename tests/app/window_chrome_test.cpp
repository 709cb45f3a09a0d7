// The window as a new user meets it: the keyboard's way into the option
// groups, Qt's own texts in Chinese, the sign box's click area and the
// smallest size the window takes.
#include <stdexcept>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/digital_tools_window.h"
#include "app/qt_translations.h"
#include "tests/app/window_driver.h"

using app::testing::WindowDriver;

namespace {

QString FocusedName() {
  QWidget* focused = QApplication::focusWidget();
  return focused == nullptr ? QString() : focused->objectName();
}

bool HasLatinLetter(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.isLetter() && c.unicode() < 0x100; });
}

}  // namespace

class WindowChromeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void tabEntersEachGroupOnItsChosenItem();
  void qtOwnTextsAreChinese();
  void signBoxTakesTheClickOverItsWholeWidth();
  void smallestWindowKeepsEveryControlUsable();
};

void WindowChromeTest::initTestCase() {
  QVERIFY2(app::InstallQtTranslations(*QApplication::instance()),
           "Qt's Chinese translations are not installed");
}

void WindowChromeTest::tabEntersEachGroupOnItsChosenItem() {
  const WindowDriver driver;
  QApplication::setActiveWindow(&driver.Window());
  QVERIFY(QTest::qWaitForWindowActive(&driver.Window()));
  // From the control before the group in the tab order.
  driver.Find("btAdd")->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(FocusedName(), QStringLiteral("radioTypeItem2"));
  // Space on the chosen item changes nothing.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QVERIFY(driver.Find<QRadioButton>("radioTypeItem2")->isChecked());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(FocusedName(), QStringLiteral("txtTrueSelect"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(FocusedName(), QStringLiteral("radioRevItem0"));

  // Another choice made with the mouse is where Tab arrives next time.
  driver.Choose("radioType", 4);
  driver.Find("btAdd")->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(FocusedName(), QStringLiteral("radioTypeItem4"));
}

void WindowChromeTest::qtOwnTextsAreChinese() {
  const WindowDriver driver;
  QString button;
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    button = box->button(QMessageBox::Ok)->text();
    box->button(QMessageBox::Ok)->click();
  });
  driver.Window().RunHandler([](analysis::TFrmDigitalTools&) {
    throw std::runtime_error("Invalid floating point operation");
  });
  QVERIFY2(!button.isEmpty() && !HasLatinLetter(button), qPrintable(button));

  // The data text's menu, opened by a right-click as the user does.
  QWidget* viewport = driver.Data()->viewport();
  QTest::mouseClick(viewport, Qt::RightButton, {}, viewport->rect().center());
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu != nullptr);
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) {
      // Without the key after the tab and the accelerator in brackets.
      const QString text = action->text().section(u'\t', 0, 0).section(u'(', 0, 0);
      texts << text;
      // Conventional technical names stay as they are ("Modbus 帧…").
      const QString words = QString(text).remove(QStringLiteral("Modbus"));
      QVERIFY2(!text.isEmpty() && !HasLatinLetter(words), qPrintable(action->text()));
    }
  }
  menu->close();
  QVERIFY(texts.size() >= 7);
}

void WindowChromeTest::signBoxTakesTheClickOverItsWholeWidth() {
  const WindowDriver driver;
  auto* sign = driver.Find<QCheckBox>("chkIsSign");
  QCOMPARE(sign->width(), 97);
  // Right of the text, which ends well before 90 pixels.
  QVERIFY(sign->fontMetrics().horizontalAdvance(sign->text()) + 20 < 90);
  QTest::mouseClick(sign, Qt::LeftButton, {}, QPoint(95, sign->height() / 2));
  QVERIFY(sign->isChecked());
  QTest::mouseClick(sign, Qt::LeftButton, {}, QPoint(95, sign->height() / 2));
  QVERIFY(!sign->isChecked());
}

void WindowChromeTest::smallestWindowKeepsEveryControlUsable() {
  const WindowDriver driver;
  driver.Window().resize(500, 400);
  QCOMPARE(driver.Window().size(), driver.Window().minimumSize());
  QVERIFY(driver.Window().width() < 851 && driver.Window().height() < 633);
  for (const char* name : {"txt10Tools", "txt16Tools", "txtSelect", "txt10", "txtTrueSelect"}) {
    QVERIFY2(driver.Find(name)->width() >= 120, name);
  }
  const QStringList names = {"txtData",   "txtNote",      "radioType",    "radioRev",
                             "chkIsSign", "txtPos",       "txtSelect",    "txt10",
                             "btAdd",     "btFormat",     "txt10Tools",   "txt16Tools",
                             "btSearch",  "btConv10to16", "btConv16to10", "txtTrueSelect"};
  for (const QString& name : names) {
    QWidget* control = driver.Find(name);
    QVERIFY2(control->parentWidget()->rect().contains(control->geometry()), qPrintable(name));
    QVERIFY2(control->height() >= 17, qPrintable(name));
  }
  QVERIFY(driver.Find("txtNote")->height() >= 30);
  // The notes keep room when the data text was made tall in a larger window.
  driver.Window().resize(851, 900);
  QWidget* splitter = driver.Find("Splitter1");
  QTest::mousePress(splitter, Qt::LeftButton, {}, {100, 1});
  QTest::mouseMove(splitter, {100, 400});
  QTest::mouseRelease(splitter, Qt::LeftButton, {}, {100, 400});
  driver.Window().resize(500, 400);
  QVERIFY(driver.Find("txtNote")->height() >= 30);
  QVERIFY(driver.Find("Panel5")->rect().contains(driver.Find("txtNote")->geometry()));
}

QTEST_MAIN(WindowChromeTest)
#include "window_chrome_test.moc"
