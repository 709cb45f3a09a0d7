// The decimal separator of float values follows the regional settings. The
// test runs under de_DE.UTF-8 (its ENVIRONMENT in CMakeLists.txt), whose
// separator is a comma, and then changes the application's locale as the
// system announces a change of regional settings.

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QTest>

#include "tests/app/window_driver.h"
#include "textview/line_box.h"

using app::testing::WindowDriver;

namespace {

// The position of FLOAT among the radioType choices, as Choose() takes it.
constexpr int kFloat = 4;

// Replaces the box's text by typing, as a user does.
void Type(const WindowDriver& driver, const QString& box, const QString& text) {
  // Ctrl+A selects the old text, so the first key typed replaces it; without it the new text would
  // be added to the old.
  auto* edit = driver.Find<textview::LineBox>(box);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
}

// The default is set before the event goes out, so whoever handles the event already finds the new
// locale. sendEvent() delivers at once: on return the change has been handled.
void ChangeLocale(const QLocale& locale) {
  QLocale::setDefault(locale);
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(qApp, &change);
}

// Reads the hex under the type chosen in radioType, so kFloat must be chosen first.
QString HexToFloatText(const WindowDriver& driver, const QString& hex) {
  Type(driver, QStringLiteral("txt16Tools"), hex);
  driver.Click(QStringLiteral("btConv16to10"));
  return driver.Text(QStringLiteral("txt10Tools"));
}

}  // namespace

class RegionalSeparatorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void convertersUseTheComma();
  void analysisUsesTheComma();
  void localeChangeSwitchesTheSeparator();
};

void RegionalSeparatorTest::initTestCase() {
  QVERIFY2(QLocale::system().name() == QStringLiteral("de_DE"),
           "run under LC_ALL=de_DE.UTF-8, as ctest does");
}

// Runs after each test, failed ones included, so a locale set by ChangeLocale() does not reach the
// next test.
void RegionalSeparatorTest::cleanup() {
  QLocale::setDefault(QLocale::system());
}

void RegionalSeparatorTest::convertersUseTheComma() {
  const WindowDriver driver;
  driver.Choose(QStringLiteral("radioType"), kFloat);
  // 3FC00000 has the exponent 127, which means 2^0, and the mantissa 1.5.
  QCOMPARE(HexToFloatText(driver, QStringLiteral("3FC00000")), QStringLiteral("1,5"));

  Type(driver, QStringLiteral("txt10Tools"), QStringLiteral("2,5"));
  driver.Click(QStringLiteral("btConv10to16"));
  QCOMPARE(driver.Text(QStringLiteral("txt16Tools")), QStringLiteral("40200000"));

  // In German the point groups digits. It is refused here, not skipped to give 25.
  Type(driver, QStringLiteral("txt10Tools"), QStringLiteral("2.5"));
  driver.Click(QStringLiteral("btConv10to16"));
  QCOMPARE(driver.StatusPanel(2), QStringLiteral("'2.5' is not a valid floating point value"));
}

void RegionalSeparatorTest::analysisUsesTheComma() {
  const WindowDriver driver;
  driver.SetData(QStringLiteral("3F C0 00 00"));
  driver.Choose(QStringLiteral("radioType"), kFloat);
  driver.ClickAt(0);
  QCOMPARE(driver.Text(QStringLiteral("txt10")), QStringLiteral("1,5"));
}

void RegionalSeparatorTest::localeChangeSwitchesTheSeparator() {
  const WindowDriver driver;
  driver.Choose(QStringLiteral("radioType"), kFloat);
  // The window is open before the locale changes, so it has to take up the new separator without
  // being made anew.
  ChangeLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  QCOMPARE(HexToFloatText(driver, QStringLiteral("3FC00000")), QStringLiteral("1.5"));
  // French brings the comma back, which shows that a second change is followed too.
  ChangeLocale(QLocale(QLocale::French, QLocale::France));
  QCOMPARE(HexToFloatText(driver, QStringLiteral("40200000")), QStringLiteral("2,5"));
}

QTEST_MAIN(RegionalSeparatorTest)
#include "regional_separator_test.moc"
