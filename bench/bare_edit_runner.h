#pragma once

#include <memory>

#include "bench/samples.h"
#include "bench/workload.h"

class QPlainTextEdit;

namespace bench {

// The toolkit's floor: a bare QPlainTextEdit, set up as txtData is (size,
// font, wrapping, scroll bars), doing the raw work of each step and nothing
// else. Each step returns its time up to the end of the repaint.
class BareEditRunner {
 public:
  // With the cache, the formatted text's block keeps its shaped layout between
  // paints, as txtData's does; without it, every paint shapes the whole line.
  enum class LayoutCache { kOn, kOff };

  BareEditRunner(const Workload& workload, const QPlainTextEdit& likeThis, LayoutCache cache);
  ~BareEditRunner();

  // Empties the edit and puts the dump on the clipboard, untimed; then pastes.
  Timing Paste();
  // With the pasted dump in place: the whole text replaced by the formatted
  // text as one undoable edit, the caret placed at the start and shown.
  Timing ReplaceByFormatted();
  // The fastest way to show a text, without undo: setPlainText.
  Timing SetPlainTextPasted();
  Timing SetPlainTextFormatted();
  void ScrollToEnd();
  // The same press and release as the window's click, at the same point.
  Timing ClickNearEnd();
  // Selects what the window's click selects, and shows it.
  Timing SelectClickedWord();
  // Selects the pattern's occurrence from a caret at the start (untimed), and
  // shows it.
  Timing SelectOccurrence();

 private:
  Timing Select(int start, int length);
  void CacheFirstBlock() const;

  const Workload& workload_;
  LayoutCache cache_;
  std::unique_ptr<QPlainTextEdit> edit_;
};

}  // namespace bench
