#pragma once

#include <memory>

#include "bench/workload.h"

class QPlainTextEdit;

namespace bench {

// The toolkit's floor: a bare QPlainTextEdit, set up as txtData is (size,
// font, wrapping, scroll bars), doing the raw work of each step and nothing
// else. Each step returns its wall time in milliseconds, up to the end of the
// repaint.
class BareEditRunner {
 public:
  BareEditRunner(const Workload& workload, const QPlainTextEdit& likeThis);
  ~BareEditRunner();

  // Empties the edit and puts the dump on the clipboard, untimed; then pastes.
  double Paste();
  // With the pasted dump in place: the whole text replaced by the formatted
  // text as one undoable edit, the caret placed at the start and shown.
  double ReplaceByFormatted();
  // The fastest way to show a text, without undo: setPlainText.
  double SetPlainTextPasted();
  double SetPlainTextFormatted();
  void ScrollToEnd();
  // The same press and release as the window's click, at the same point.
  double ClickNearEnd();
  // Selects what the window's click selects, and shows it.
  double SelectClickedWord();
  // Selects the pattern's occurrence from a caret at the start (untimed), and
  // shows it.
  double SelectOccurrence();

 private:
  double Select(int start, int length);

  const Workload& workload_;
  std::unique_ptr<QPlainTextEdit> edit_;
};

}  // namespace bench
