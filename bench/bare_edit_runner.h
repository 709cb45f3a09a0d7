#pragma once

#include <memory>

#include "bench/step_runner.h"
#include "bench/workload.h"

class QPlainTextEdit;
class QWidget;

namespace bench {

// The reference: a bare QPlainTextEdit with txtData's size, font and
// wrapping, doing the raw work of each step and nothing else.
class BareEditRunner : public StepRunner {
 public:
  BareEditRunner(const Workload& workload, const QWidget& likeThis);
  ~BareEditRunner() override;

  // A text in one paragraph has its layout cache turned on, as Format does.
  Timing Paste(Pasted which) override;
  // The whole text replaced by the formatted text as one undoable edit, the
  // layout cache on for its one long paragraph, the caret at the start.
  Timing Format(Pasted from) override;
  Timing UndoFormat() override;
  Timing Keystroke(int position, bool backspace) override;
  void ScrollToEnd() override;
  Timing ClickNearEnd() override;
  // Selects what the window's click selects, and shows it.
  Timing ChangeType() override;
  // Selects the occurrence from a caret at the start (untimed), and shows it.
  Timing SearchStep() override;
  Timing PageDown() override;
  Timing CtrlEnd() override;
  Timing WheelStep(bool down) override;
  Timing Resize(bool wider) override;
  int Length() const override;

 private:
  Timing Select(int start, int length);
  void PlaceCaret(int position);

  const Workload& workload_;
  std::unique_ptr<QPlainTextEdit> edit_;
};

}  // namespace bench
