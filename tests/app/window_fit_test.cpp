// Every text fits its control and every radio item lies inside its group's
// frame. Registered twice: at the design scale and at a device pixel ratio of
// 2 (QT_SCALE_FACTOR=2), where rounding in the style's metrics shows first.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include "app/digital_tools_window.h"
#include "tests/app/window_driver.h"

using app::testing::WindowDriver;

// Qt Test calls each private slot as a separate test. Each one builds its own WindowDriver, so a
// change made in one slot, such as the larger group font, is not carried into another through the
// driver.
class WindowFitTest : public QObject {
  Q_OBJECT

 private slots:
  void runsAtTheRequestedScale();
  void labelTextsFit();
  void buttonTextsFit();
  void optionTextsFit();
  void radioItemsStayInsideTheirFrames();
  void radioItemsFollowTheirFrameAfterAFontChange();
};

namespace {

// Compares item geometry, which is in the parent's coordinates, with the group's own contentsRect,
// so the result means something only for radio buttons that are direct children of the group. It
// stops at the first item outside, and a group without radio buttons counts as fitting.
bool ItemsInside(const QGroupBox& group) {
  for (const QRadioButton* item : group.findChildren<QRadioButton*>()) {
    if (!group.contentsRect().contains(item->geometry())) {
      qWarning("%s lies outside its frame", qPrintable(item->objectName()));
      return false;
    }
  }
  return true;
}

}  // namespace

void WindowFitTest::runsAtTheRequestedScale() {
  const WindowDriver driver;
  // An unset variable means a ratio of exactly 1 is expected; with QT_SCALE_FACTOR=2 the window
  // must report 2. This shows that the run really has the scale it was registered for.
  const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                           ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                           : 1.0;
  QCOMPARE(driver.Window().devicePixelRatio(), scale);
}

void WindowFitTest::labelTextsFit() {
  const WindowDriver driver;
  for (const char* box : {"txtPos", "txtSelect", "txt10", "txt10Tools", "txt16Tools"}) {
    // The label is looked up by its box's name plus a suffix, so "txtPos" leads to "txtPosLabel".
    auto* label = driver.Find<QLabel>(QString::fromLatin1(box) + QStringLiteral("Label"));
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    QVERIFY2(needed <= label->contentsRect().width(),
             qPrintable(QStringLiteral("%1 needs %2").arg(box).arg(needed)));
  }
}

void WindowFitTest::buttonTextsFit() {
  const WindowDriver driver;
  for (const char* name : {"btFormat", "btAdd", "btSearch", "btConv10to16", "btConv16to10"}) {
    auto* button = driver.Find<QPushButton>(name);
    // The margin lies on both sides of the text, hence twice in each direction: with a margin of
    // 6, a button 75 wide leaves 63 for its caption.
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    QVERIFY2(
        button->fontMetrics().horizontalAdvance(button->text()) + 2 * margin <= button->width(),
        name);
    QVERIFY2(button->fontMetrics().height() + 2 * margin <= button->height(), name);
  }
}

void WindowFitTest::optionTextsFit() {
  const WindowDriver driver;
  QStringList names = {"chkIsSign"};
  for (int index = 0; index < 6; ++index) {
    names << QStringLiteral("radioTypeItem%1").arg(index);
  }
  for (int index = 0; index < 4; ++index) {
    names << QStringLiteral("radioRevItem%1").arg(index);
  }
  for (const QString& name : names) {
    // QAbstractButton is the common base of the check box and the radio buttons, so one loop
    // serves all eleven.
    auto* option = driver.Find<QAbstractButton>(name);
    // The style's hint adds a focus margin around the text that a one-line
    // box of the design height does not need; the text itself must fit.
    const QSize needed(option->sizeHint().width(), option->fontMetrics().height());
    QVERIFY2(needed.width() <= option->width() && needed.height() <= option->height(),
             qPrintable(QStringLiteral("%1 needs %2x%3, has %4x%5")
                            .arg(name)
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(option->width())
                            .arg(option->height())));
  }
}

void WindowFitTest::radioItemsStayInsideTheirFrames() {
  const WindowDriver driver;
  for (const char* name : {"radioType", "radioRev"}) {
    QVERIFY2(ItemsInside(*driver.Find<QGroupBox>(name)), name);
  }
}

void WindowFitTest::radioItemsFollowTheirFrameAfterAFontChange() {
  const WindowDriver driver;
  auto* group = driver.Find<QGroupBox>("radioRev");
  const int frameTop = group->contentsRect().top();
  QFont font = group->font();
  font.setPixelSize(20);
  group->setFont(font);
  // Proves that the larger title font moved the frame's top down; otherwise the next check could
  // pass with items that never moved. No event loop runs in between, so the items must already be
  // in place when setFont returns.
  QVERIFY(group->contentsRect().top() > frameTop);
  QVERIFY(ItemsInside(*group));
}

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
