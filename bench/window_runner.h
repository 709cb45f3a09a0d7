#pragma once

#include <memory>

#include <QPoint>

#include "app/digital_tools_window.h"
#include "bench/step_runner.h"
#include "bench/workload.h"

class QPushButton;
class QRadioButton;

namespace textview {
class MemoView;
}  // namespace textview

namespace bench {

// Drives the real window through the workload the way a user does.
class WindowRunner : public StepRunner {
 public:
  explicit WindowRunner(const Workload& workload);
  ~WindowRunner() override;

  const textview::MemoView& DataText() const { return *txtData_; }
  // Whether the wait cursor was up while formatting replaced the text.
  bool WaitCursorDuringFormat() const { return waitCursorSeen_; }

  Timing Paste(Pasted which) override;
  Timing Format(Pasted from) override;
  Timing UndoFormat() override;
  Timing Keystroke(int position, bool backspace) override;
  void ScrollToEnd() override;
  // Timed until txt10 shows the value of the snapped selection.
  Timing ClickNearEnd() override;
  // Chooses the other one of WORD and BIT, which analyses the selection again.
  Timing ChangeType() override;
  // With the caret at the start, untimed, a click on "查找".
  Timing SearchStep() override;
  Timing PageDown() override;
  Timing CtrlEnd() override;
  Timing WheelStep(bool down) override;
  Timing Resize(bool wider) override;
  int Length() const override;

 private:
  template <typename Control>
  Control* Find(const char* name) const;
  QString Field(const char* name) const;

  const Workload& workload_;
  std::unique_ptr<app::DigitalToolsWindow> window_;
  textview::MemoView* txtData_;
  QPushButton* btFormat_;
  QPushButton* btSearch_;
  QRadioButton* wordItem_;
  QRadioButton* bitItem_;
  bool waitCursorSeen_ = false;
};

// Where the caret stands before the character at a position, in the
// viewport's coordinates: the point a user clicks on.
QPoint PointOf(const textview::MemoView& memo, int position);

}  // namespace bench
