#pragma once

#include "bench/samples.h"
#include "bench/workload.h"

namespace bench {

// The steps of the window benchmark, done by our window or by the reference,
// a bare QPlainTextEdit set up as txtData is. Each timed step returns its
// time up to the end of the repaint, and stops the program when the widget
// did not do what the step expects.
class StepRunner {
 public:
  virtual ~StepRunner() = default;

  // Empties the box and puts the text on the clipboard, untimed; then pastes.
  virtual Timing Paste(Pasted which) = 0;
  // The pasted dump replaced by its byte pairs as one undoable step.
  virtual Timing Format(Pasted from) = 0;
  // Ctrl+Z of that step, then (untimed) its redo.
  virtual Timing UndoFormat() = 0;
  // The caret placed before the character at the position (untimed), then
  // one key: a typed "A" or Backspace.
  virtual Timing Keystroke(int position, bool backspace) = 0;
  // Shows the end of the text, untimed.
  virtual void ScrollToEnd() = 0;
  // A left press and release between the digits of a pair near the end.
  virtual Timing ClickNearEnd() = 0;
  // What another data type does to the box: the reference sets the same
  // selection again.
  virtual Timing ChangeType() = 0;
  // A search step from the start to the occurrence near the end.
  virtual Timing SearchStep() = 0;
  // Page Down with the caret a few pages before the end (placed untimed).
  virtual Timing PageDown() = 0;
  // After an "A" typed near the start and the caret put at the start, shown
  // at the top (untimed), Ctrl+End; then (untimed) Backspace after the "A".
  virtual Timing CtrlEnd() = 0;
  // One notch of the mouse wheel, down or up.
  virtual Timing WheelStep(bool down) = 0;
  // The box made wider or narrower by 100 pixels, as the window's resize
  // does to it.
  virtual Timing Resize(bool wider) = 0;
  // The length of the text in the box, as the box counts it.
  virtual int Length() const = 0;
};

}  // namespace bench
