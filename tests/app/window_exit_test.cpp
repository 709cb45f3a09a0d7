#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/digital_tools_window.h"
#include "textview/memo_view.h"

class WindowExitTest : public QObject {
  Q_OBJECT

 private slots:
  void closingEndsTheLoopWithZeroAndNoQuestion();
};

void WindowExitTest::closingEndsTheLoopWithZeroAndNoQuestion() {
  app::DigitalToolsWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Unsaved text in both memos asks nothing either.
  for (const char* name : {"txtData", "txtNote"}) {
    auto* memo = window.findChild<textview::MemoView*>(name);
    memo->setFocus();
    QTest::keyClicks(memo, "AA BB");
  }

  // As the close button does: the window system asks the window to close.
  QTimer::singleShot(0, &window, [&window] { window.windowHandle()->close(); });
  // A question box would hold the loop; end it with a code that fails.
  QTimer::singleShot(10000, qApp, [] { QApplication::exit(3); });
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!window.isVisible());
}

QTEST_MAIN(WindowExitTest)
#include "window_exit_test.moc"
