#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/text_control.h"
#include "textview/engine/advance_table.h"
#include "textview/engine/edit_history.h"
#include "textview/engine/text_change.h"

namespace textview::engine {

// A single-line text box without the widget: the text is the logic's own
// TextControl, edited in place and never copied, with the selection, the edit
// history and the horizontal scroll origin. Nothing wraps: line breaks and
// other control characters are characters like the rest.
//
// The view shows the text from the origin, the first visible position, on.
// Keeping the caret in view walks advances from the caret or from the origin,
// never from the start of the text, so that a text of many megabytes costs
// no more to show than a short one.
class LineModel {
 public:
  LineModel(analysis::TextControl& text, AdvanceTable& advances);

  std::u16string_view Text() const { return text_.Text(); }
  int Size() const { return static_cast<int>(text_.Text().size()); }
  Selection Selected() const { return selection_; }
  std::u16string SelectedText() const;
  // Counts every change of the text or the advances, for caches of the
  // laid-out part.
  std::uint64_t Revision() const { return revision_; }
  // Counts every change of the text.
  std::uint64_t TextVersion() const { return textVersion_; }
  // The last change of the text, for screen readers.
  const TextChange& LastChange() const { return lastChange_; }

  // The advances to measure with, after the view's font changed.
  void SetAdvances(AdvanceTable& advances);

  // The first visible position and the width shown, in 1/64 pixel.
  int Origin() const { return origin_; }
  int ViewWidth() const { return viewWidth_; }
  // A new width keeps the caret in view.
  void SetViewWidth(int width);
  // The end of what a view of ViewWidth() shows from the origin: past the
  // last character that starts inside it, at most maxUnits code units on.
  // Keeping the caret in view walks at most 2048 code units, so a view that
  // lays out that many or more always shows the caret.
  int VisibleEnd(int maxUnits) const;
  // Moves the origin so that the position is in view, as little as needed.
  void ScrollTo(int position);

  // Selects exactly the given positions (clamped to the text, off the middle
  // of a surrogate pair) and keeps the caret in view.
  void Select(Selection selection);
  void SelectAll();
  // The word under a double-click.
  void SelectWordAt(int position);

  enum class Step { kLeft, kRight, kWordLeft, kWordRight, kHome, kEnd };
  // Moves the caret, or with `extend` the selection's caret end.
  void Move(Step step, bool extend);

  // The user's edits. Each replaces the selection and leaves the caret after
  // what it inserted; the text goes in exactly as given, line breaks and all.
  // Typing merges into one undo step, so do runs of Backspace or of Delete.
  void Type(std::u16string_view typed);
  void Paste(std::u16string_view pasted);
  void Backspace();
  void Delete();
  void DeleteSelection();
  // Replaces [start, end) as one undo step, as an assistive tool's edit
  // does; the caret ends after what went in.
  void ReplaceRange(int start, int end, std::u16string_view inserted);
  bool Undo();
  bool Redo();
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }

  // Replaces the whole text as a program does: the history is cleared, the
  // caret goes to the end, the view to the start of what it can show there.
  void SetText(std::u16string text);

  // Takes what a handler of the logic wrote: a replaced text clears the
  // history and shows the text from its start; the selection follows the
  // logic's.
  struct LogicChanges {
    bool text = false;
    bool selection = false;
  };
  LogicChanges TakeLogicChanges();

 private:
  int Snapped(int position) const;
  void Show(Selection selection);
  void Replace(Selection range, std::u16string inserted, EditHistory::Kind kind);
  void Remove(const Deletion& deletion);
  void AfterHistoryStep(const EditHistory::Applied& applied);
  void TextChanged(TextChange change);

  analysis::TextControl& text_;
  AdvanceTable* advances_;
  EditHistory history_;
  Selection selection_;
  int origin_ = 0;
  int viewWidth_ = 0;
  std::uint64_t revision_ = 0;
  std::uint64_t textVersion_ = 0;
  TextChange lastChange_;
};

}  // namespace textview::engine
