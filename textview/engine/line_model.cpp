/*
 * Runs a one-line editor on a text held by the control. The edits meet in one Replace, which
 * changes the text, counts the change, shows the new caret and records the step, in that order.
 * Undo and redo need only the counting and showing, since the history changes the text itself.
 * After construction, each new selection passes through Show, which writes it back to the control
 * and scrolls to the caret; a change of the text must be followed by it, or the selection and
 * origin could lie past the end.
 */
#include "textview/engine/line_model.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "textview/engine/text_units.h"

namespace textview::engine {
namespace {

// Zero-width characters take no room, so a walk that only counted pixels
// could cross a whole text of them: no walk goes further than this.
constexpr int kMaxWalkUnits = 2048;

int StepOf(std::u16string_view text, int position) {
  return IsSurrogatePairAt(text, position) ? 2 : 1;
}

// The advance of the characters in [from, to), x being where they start.
int AdvanceOf(std::u16string_view text, AdvanceTable& advances, int from, int to, int x) {
  // A tab's advance depends on its x, so each character is measured at x plus the width so far.
  int width = 0;
  for (int position = from; position < to; position += StepOf(text, position)) {
    width += advances.At(text, position, x + width);
  }
  return width;
}

}  // namespace

LineModel::LineModel(analysis::TextControl& text, AdvanceTable& advances)
    : text_(text), advances_(&advances) {
  selection_ = {text_.SelStart(), text_.SelStart() + text_.SelLength()};
}

std::u16string LineModel::SelectedText() const {
  return std::u16string(
      Text().substr(static_cast<std::size_t>(selection_.Start()),
                    static_cast<std::size_t>(selection_.End() - selection_.Start())));
}

// Only the pointer is kept, so the table must outlive its use here. The origin is checked again
// because the same text now has other widths.
void LineModel::SetAdvances(AdvanceTable& advances) {
  advances_ = &advances;
  ++revision_;
  ScrollTo(selection_.caret);
}

void LineModel::SetViewWidth(int width) {
  viewWidth_ = std::max(0, width);
  ScrollTo(selection_.caret);
}

int LineModel::VisibleEnd(int maxUnits) const {
  const std::u16string_view text = Text();
  const int limit = std::min(Size(), origin_ + std::max(0, maxUnits));
  int position = origin_;
  int x = 0;
  // A character that starts inside the view counts even if the edge cuts it: with a width of 640
  // and advances of 150, the fifth starts at 600 and is included, the sixth would start at 750 and
  // is not.
  while (position < limit && x < viewWidth_) {
    x += advances_->At(text, position, x);
    position += StepOf(text, position);
  }
  return position;
}

void LineModel::ScrollTo(int position) {
  const std::u16string_view text = Text();
  // After an edit the old origin may lie past the end or inside a surrogate pair, so it is put
  // right before any walk starts from it.
  origin_ = Snapped(std::min(origin_, Size()));
  position = Snapped(position);
  if (position < origin_) {
    origin_ = position;
  } else {
    // Walks from the origin no further than the view is wide.
    int x = 0;
    int at = origin_;
    while (at < position && x <= viewWidth_ && at - origin_ < kMaxWalkUnits) {
      x += advances_->At(text, at, x);
      at += StepOf(text, at);
    }
    // The second test catches a walk that stopped at kMaxWalkUnits without filling the width; the
    // position then counts as out of view too.
    if (x > viewWidth_ || at < position) {
      // Out of view to the right: the position becomes the right edge.
      // Tabs measure a whole stop here, where their x is not known.
      int width = 0;
      int start = position;
      // Takes characters in front of the position while they fit. With a width of 640, advances of
      // 128 and position 20, five fit exactly and the origin becomes 15.
      while (start > 0 && position - start < kMaxWalkUnits) {
        const int previous = PreviousPosition(text, start);
        const int advance = AdvanceOf(text, *advances_, previous, start, 0);
        if (width + advance > viewWidth_) {
          break;
        }
        width += advance;
        start = previous;
      }
      origin_ = start;
      return;
    }
  }
  // What the view has room for beyond the end shows more of the text in
  // front instead, as after a deletion at the end.
  int end = origin_;
  int x = 0;
  // Measures what follows the origin, to learn whether the text ends with room to spare.
  while (end < Size() && x <= viewWidth_ && end - origin_ < kMaxWalkUnits) {
    x += advances_->At(text, end, x);
    end += StepOf(text, end);
  }
  const int filledFrom = origin_;
  // With a width of 640 and eight characters of 128, an origin of 6 leaves 256 used; three more
  // fit in front, so the origin becomes 3. If the walk above did not reach the end, the origin
  // stays.
  while (end == Size() && origin_ > 0 && filledFrom - origin_ < kMaxWalkUnits) {
    const int previous = PreviousPosition(text, origin_);
    const int advance = AdvanceOf(text, *advances_, previous, origin_, 0);
    if (x + advance > viewWidth_) {
      break;
    }
    x += advance;
    origin_ = previous;
  }
}

// For a pair at 4 and 5, position 5 becomes 4. A position between CR and LF is left as it is.
int LineModel::Snapped(int position) const {
  position = std::clamp(position, 0, Size());
  return position > 0 && IsSurrogatePairAt(Text(), position - 1) ? position - 1 : position;
}

// Does not seal the history, so that Replace can use it without breaking up a run of typing; moves
// by the user go through Select. The control gets only a start and a length: which end is the
// caret is known here alone.
void LineModel::Show(Selection selection) {
  selection_ = {Snapped(selection.anchor), Snapped(selection.caret)};
  text_.LoadSelection(selection_.Start(), selection_.End() - selection_.Start());
  ScrollTo(selection_.caret);
}

void LineModel::Select(Selection selection) {
  history_.Seal();
  Show(selection);
}

void LineModel::SelectAll() {
  Select({0, Size()});
}

void LineModel::SelectWordAt(int position) {
  const auto [start, end] = WordAt(Text(), position);
  Select({start, end});
}

void LineModel::Move(Step step, bool extend) {
  const std::u16string_view text = Text();
  // Left or Right without extending only drops a selection, putting the caret at its near edge:
  // with [3, 8) selected, Left goes to 3, not 2. The other steps start from the caret.
  const bool collapse = !extend && !selection_.Empty();
  int caret = selection_.caret;
  switch (step) {
    case Step::kLeft:
      caret = collapse ? selection_.Start() : PreviousPosition(text, caret);
      break;
    case Step::kRight:
      caret = collapse ? selection_.End() : NextPosition(text, caret);
      break;
    case Step::kWordLeft:
      caret = PreviousWordStart(text, caret);
      break;
    case Step::kWordRight:
      caret = NextWordStart(text, caret);
      break;
    case Step::kHome:
      caret = 0;
      break;
    case Step::kEnd:
      caret = Size();
      break;
  }
  Select({extend ? selection_.anchor : caret, caret});
}

void LineModel::Replace(Selection range, std::u16string inserted, EditHistory::Kind kind) {
  const Selection before = selection_;
  const int start = range.Start();
  const int removedLength = range.End() - start;
  const int insertedLength = static_cast<int>(inserted.size());
  std::u16string removed = text_.Replace(start, removedLength, std::move(inserted));
  // Described reads the removed text, so this comes before that text is moved into the history.
  TextChanged({{start, removedLength, insertedLength}, Described(removed)});
  const int caret = PastJoined(Text(), start + insertedLength);
  Show({caret, caret});
  // Recorded last: the step needs the selection that Show settled on, and the history's bound uses
  // the size of the new text.
  history_.Record(text_, kind, start, std::move(removed), insertedLength, before, selection_);
}

void LineModel::Type(std::u16string_view typed) {
  // Without this, an edit that changes nothing would still record a step and clear what could be
  // redone. Empty text over a selection goes on and deletes it.
  if (typed.empty() && selection_.Empty()) {
    return;
  }
  Replace(selection_, std::u16string(typed), EditHistory::Kind::kTyping);
}

void LineModel::Paste(std::u16string_view pasted) {
  if (pasted.empty() && selection_.Empty()) {
    return;
  }
  Replace(selection_, std::u16string(pasted), EditHistory::Kind::kWhole);
}

void LineModel::Backspace() {
  Remove(DeletionAt(Text(), selection_, true));
}

void LineModel::Delete() {
  Remove(DeletionAt(Text(), selection_, false));
}

void LineModel::Remove(const Deletion& deletion) {
  // At the edge of the text there is nothing to remove, and the redo steps stay.
  if (!deletion.range.Empty()) {
    Replace(deletion.range, {}, deletion.kind);
  }
}

void LineModel::DeleteSelection() {
  if (!selection_.Empty()) {
    Replace(selection_, {}, EditHistory::Kind::kWhole);
  }
}

// The ends may come in either order, since Replace reads the range through Start() and End().
void LineModel::ReplaceRange(int start, int end, std::u16string_view inserted) {
  start = Snapped(start);
  end = Snapped(end);
  if (start == end && inserted.empty()) {
    return;
  }
  Replace({start, end}, std::u16string(inserted), EditHistory::Kind::kWhole);
}

void LineModel::AfterHistoryStep(const EditHistory::Applied& applied) {
  TextChanged(applied.change);
  Show(applied.selection);
}

void LineModel::TextChanged(TextChange change) {
  ++revision_;
  ++textVersion_;
  lastChange_ = std::move(change);
}

bool LineModel::Undo() {
  const std::optional<EditHistory::Applied> applied = history_.Undo(text_);
  if (applied) {
    AfterHistoryStep(*applied);
  }
  return applied.has_value();
}

bool LineModel::Redo() {
  const std::optional<EditHistory::Applied> applied = history_.Redo(text_);
  if (applied) {
    AfterHistoryStep(*applied);
  }
  return applied.has_value();
}

void LineModel::SetText(std::u16string text) {
  const int removedLength = Size();
  const int insertedLength = static_cast<int>(text.size());
  const std::u16string removed = text_.Replace(0, removedLength, std::move(text));
  TextChanged({{0, removedLength, insertedLength}, Described(removed)});
  // The steps hold positions in the old text and would swap their texts into the wrong places of
  // the new one.
  history_.Clear();
  // Set before Show, which then scrolls only as far as the caret at the end needs: a text that
  // fits the view stays at its start.
  origin_ = 0;
  Show({Size(), Size()});
}

LineModel::LogicChanges LineModel::TakeLogicChanges() {
  // The text the logic replaced goes with its splice: nothing undoes it.
  std::optional<analysis::TextSplice> splice = text_.TakeSplice();
  const analysis::TextChanges changes = text_.TakeChanges();
  const bool text = changes.text || splice.has_value();
  if (splice) {
    TextChanged({{splice->start, static_cast<int>(splice->removed.size()), splice->insertedLength},
                 Described(splice->removed)});
  }
  if (text) {
    history_.Clear();
    ++revision_;
    origin_ = 0;
  }
  if (text || changes.selection) {
    // A handler that only moved the selection keeps the history, but typing after it must not join
    // the step before.
    history_.Seal();
    // The control's selection has no direction, so the caret goes to its end.
    Show({text_.SelStart(), text_.SelStart() + text_.SelLength()});
  }
  return {text, text || changes.selection};
}

}  // namespace textview::engine
