#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/text_control.h"
#include "textview/engine/advance_table.h"
#include "textview/engine/edit_history.h"
#include "textview/engine/row_geometry.h"
#include "textview/engine/row_index.h"
#include "textview/engine/text_change.h"

namespace textview::engine {

// A multi-line text box without the widget: the text is the logic's own
// TextControl, edited in place, with its rows at the view's width, the
// selection and the edit history. The widget turns input into these calls and
// paints the rows it shows; the logic reads the text and the selection from
// the TextControl, which the model keeps current after every call.
class MemoModel {
 public:
  // An edit wraps `eagerRows` rows past itself at once, the rest as they are
  // asked for (see RowIndex).
  MemoModel(analysis::TextControl& text, AdvanceTable& advances,
            int eagerRows = RowIndex::kEagerRows);

  std::u16string_view Text() const { return text_.Text(); }
  const RowIndex& Rows() const { return rows_; }
  Selection Selected() const { return selection_; }
  std::u16string SelectedText() const;
  // Where a row wraps, its end and the next row's start are one position:
  // true when the caret is shown at the end of the row in front.
  bool CaretUpstream() const { return upstream_; }
  // The row the caret is shown on.
  int CaretRow() const;
  // Counts every change of the rows (of the text or the width), for caches of
  // laid-out rows.
  std::uint64_t Revision() const { return revision_; }
  // Counts every change of the text.
  std::uint64_t TextVersion() const { return textVersion_; }
  // The last change of the text, for screen readers.
  const TextChange& LastChange() const { return lastChange_; }

  // The wrap width in 1/64 pixel; the rows are wrapped again when it changes.
  void SetWidth(int width);
  // Wraps the rows again, as after a change of the advances.
  void Rewrap();

  // Selects exactly the given positions (clamped to the text), as the mouse
  // or the logic does.
  void Select(Selection selection, bool upstream = false);
  void SelectAll();
  // The word under a double-click.
  void SelectWordAt(int position);

  enum class Step {
    kLeft,
    kRight,
    kWordLeft,
    kWordRight,
    kUp,
    kDown,
    kPageUp,
    kPageDown,
    kRowStart,
    kRowEnd,
    kTextStart,
    kTextEnd,
  };
  // Moves the caret, or with `extend` the selection's caret end. Vertical
  // steps keep the x at which they began; a page is pageRows rows.
  void Move(Step step, bool extend, const RowGeometry& geometry, int pageRows);

  // The user's edits; each replaces the selection and leaves the caret after
  // what it inserted. Typing merges into one undo step, so do runs of
  // Backspace or Delete; a paste, a cut and Enter-less deletes stand alone.
  void Type(std::u16string_view typed);
  void InsertLineBreak();
  // Line breaks written as LF, CR or CR LF become CR LF.
  void Paste(std::u16string_view pasted);
  void Backspace();
  void Delete();
  void DeleteSelection();
  bool Undo();
  bool Redo();
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }

  // Takes what a handler of the logic changed: a replaced text is wrapped
  // again and becomes one undo step; the selection follows the logic's.
  struct LogicChanges {
    bool text = false;
    bool selection = false;
    bool scrollToSelectionEnd = false;
  };
  LogicChanges TakeLogicChanges();

 private:
  void Replace(Selection range, std::u16string inserted, EditHistory::Kind kind);
  void Remove(const Deletion& deletion);
  // Indexes the rows again after a change of the text and keeps the change
  // for screen readers.
  void Reindex(TextChange change);
  // Shows what an undo or a redo did; false when there was nothing to do.
  bool ShowHistoryStep(const std::optional<EditHistory::Applied>& applied);
  void Show(Selection selection, bool upstream);
  struct VerticalTarget {
    int position;
    bool upstream;
  };
  VerticalTarget FindVerticalTarget(Step step, const RowGeometry& geometry, int pageRows);

  analysis::TextControl& text_;
  AdvanceTable& advances_;
  RowIndex rows_;
  EditHistory history_;
  Selection selection_;
  bool upstream_ = false;
  std::optional<int> goalX_;  // where a run of vertical steps began
  std::uint64_t revision_ = 0;
  std::uint64_t textVersion_ = 0;
  TextChange lastChange_;
};

}  // namespace textview::engine
