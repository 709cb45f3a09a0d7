#pragma once

#include <memory>

#include <QPoint>

#include "app/digital_tools_window.h"
#include "bench/samples.h"
#include "bench/workload.h"

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace app {
class LineBox;
}

namespace bench {

// Drives the real window through the workload the way a user does. Each step
// returns its time up to the end of the repaint, and stops the program when
// the window did not do what the step expects.
class WindowRunner {
 public:
  explicit WindowRunner(const Workload& workload);
  ~WindowRunner();

  const QPlainTextEdit& DataText() const { return *txtData_; }

  // Empties txtData and puts the dump on the clipboard, untimed; then pastes.
  Timing Paste();
  // A real click on "格式化" with the pasted dump in place.
  Timing Format();
  // Whether the wait cursor was up while the text was replaced.
  bool WaitCursorDuringFormat() const { return waitCursorSeen_; }
  // Shows the end of the formatted text, untimed, so the click can land there.
  void ScrollToEnd();
  // A left press and release between the digits of a pair near the end,
  // timed until txt10 shows the value of the snapped selection.
  Timing ClickNearEnd();
  // Chooses the other one of WORD and BIT, which re-analyses the selection.
  Timing ChangeType();
  // With the caret at the start, untimed, a click on "查找" that steps to the
  // first occurrence of the pattern, near the end.
  Timing SearchStep();

 private:
  template <typename Control>
  Control* Find(const char* name) const;
  void Choose(QRadioButton* item) const;

  const Workload& workload_;
  std::unique_ptr<app::DigitalToolsWindow> window_;
  QPlainTextEdit* txtData_;
  QPushButton* btFormat_;
  QPushButton* btSearch_;
  app::LineBox* txt10_;
  app::LineBox* txtPos_;
  app::LineBox* txtSelect_;
  app::LineBox* txt16Tools_;
  QRadioButton* wordItem_;
  QRadioButton* bitItem_;
  bool waitCursorSeen_ = false;
};

// Where the caret stands before the character at a position, in the
// viewport's coordinates: the point a user clicks on.
QPoint PointOf(const QPlainTextEdit& edit, int position);

}  // namespace bench
