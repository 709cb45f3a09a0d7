/*
 * Runs a wrapped, multi-line editor: the control holds the text, the row index knows where rows
 * start, and a flag tells which of two rows a caret at a wrap belongs to. A change of the text
 * must reach the index through Reindex before Show or CaretRow asks it for a row. User edits go
 * through Replace, undo and redo through ShowHistoryStep, and a handler's writes through
 * TakeLogicChanges, which records them as steps too. Vertical moves share a remembered x that
 * other moves and edits forget.
 */
#include "textview/engine/memo_model.h"

#include <algorithm>
#include <utility>

#include "textview/engine/text_units.h"

namespace textview::engine {
namespace {

int SizeOf(std::u16string_view text) {
  return static_cast<int>(text.size());
}

}  // namespace

MemoModel::MemoModel(analysis::TextControl& text, AdvanceTable& advances, int eagerRows)
    : text_(text), advances_(advances), rows_(eagerRows) {
  // The rows start out at width 0, until SetWidth gives the real one.
  rows_.Rebuild(Text(), advances_, 0);
  selection_ = {text_.SelStart(), text_.SelStart() + text_.SelLength()};
}

std::u16string MemoModel::SelectedText() const {
  return std::u16string(
      Text().substr(static_cast<std::size_t>(selection_.Start()),
                    static_cast<std::size_t>(selection_.End() - selection_.Start())));
}

// The end of a wrapped row and the start of the next are the same position. With rows starting at
// 0 and 10, a caret at 10 is on row 1, or on row 0 when upstream_ is set.
int MemoModel::CaretRow() const {
  const int row = rows_.RowOf(selection_.caret);
  return upstream_ && row > 0 && rows_.Start(row) == selection_.caret ? row - 1 : row;
}

void MemoModel::SetWidth(int width) {
  if (width != rows_.Width()) {
    ++revision_;
    rows_.Rebuild(Text(), advances_, width);
    // The caret stays at the end of the row in front only where a row still
    // wraps at it.
    Show(selection_, upstream_);
  }
}

// For advances that changed while the width did not, a case that SetWidth would skip.
void MemoModel::Rewrap() {
  ++revision_;
  rows_.Rebuild(Text(), advances_, rows_.Width());
}

void MemoModel::Show(Selection selection, bool upstream) {
  const int size = SizeOf(Text());
  selection_ = {std::clamp(selection.anchor, 0, size), std::clamp(selection.caret, 0, size)};
  const int row = rows_.RowOf(selection_.caret);
  // The flag holds only at a true wrap. After a line break the caret belongs to the new row alone,
  // so a request for the row in front is dropped there.
  upstream_ = upstream && row > 0 && rows_.Start(row) == selection_.caret &&
              !rows_.EndsWithLineBreak(Text(), row - 1);
  text_.LoadSelection(selection_.Start(), selection_.End() - selection_.Start());
}

void MemoModel::Select(Selection selection, bool upstream) {
  // Forgets the x of a vertical run, so the next Up or Down starts from where the caret then is.
  goalX_.reset();
  history_.Seal();
  Show(selection, upstream);
}

void MemoModel::SelectAll() {
  Select({0, SizeOf(Text())});
}

void MemoModel::SelectWordAt(int position) {
  const auto [start, end] = WordAt(Text(), position);
  Select({start, end});
}

MemoModel::VerticalTarget MemoModel::FindVerticalTarget(Step step, const RowGeometry& geometry,
                                                        int pageRows) {
  const int row = CaretRow();
  // Taken once per run and kept, so that a caret passing through a short row returns to its old x
  // on a longer one.
  if (!goalX_) {
    goalX_ = geometry.XOf(row, selection_.caret);
  }
  // A page counts as at least one row, so paging moves even in a view too low for a row.
  const int rows = step == Step::kUp || step == Step::kDown ? 1 : std::max(1, pageRows);
  const bool down = step == Step::kDown || step == Step::kPageDown;
  const int target = down ? row + rows : row - rows;
  // Moves past either end go to the edge of the text: from row 3, a page of 5 up gives -2 and so
  // position 0, and a target below the last row gives the end of the text.
  if (target < 0) {
    return {0, false};
  }
  if (!rows_.Has(target)) {
    return {SizeOf(Text()), false};
  }
  const int position = geometry.PositionAt(target, *goalX_);
  // A position at the row's end may also be the next row's start, so the caret is asked to stay on
  // the target row. An empty row, where start and end coincide, needs no flag.
  return {position, position == rows_.End(target) && position != rows_.Start(target)};
}

void MemoModel::Move(Step step, bool extend, const RowGeometry& geometry, int pageRows) {
  const std::u16string_view text = Text();
  const bool collapse = !extend && !selection_.Empty();
  int caret = selection_.caret;
  bool upstream = false;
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
    case Step::kUp:
    case Step::kDown:
    case Step::kPageUp:
    case Step::kPageDown: {
      // Unlike the other steps, these keep the x that the run began at.
      const VerticalTarget target = FindVerticalTarget(step, geometry, pageRows);
      // Does what Select does except for resetting goalX_, which would end the run after one step.
      history_.Seal();
      Show({extend ? selection_.anchor : target.position, target.position}, target.upstream);
      return;
    }
    case Step::kRowStart:
      caret = rows_.Start(CaretRow());
      break;
    case Step::kRowEnd: {
      const int row = CaretRow();
      // A wrapped row has no break to stop in front of, so the caret goes to its very end and
      // needs the upstream flag to be shown there. A row with a break stops before it.
      const bool wraps = !rows_.EndsWithLineBreak(text, row);
      caret = wraps ? rows_.End(row) : rows_.ContentEnd(text, row);
      upstream = wraps;
      break;
    }
    case Step::kTextStart:
      caret = 0;
      break;
    case Step::kTextEnd:
      caret = SizeOf(text);
      break;
  }
  Select({extend ? selection_.anchor : caret, caret}, upstream);
}

void MemoModel::Reindex(TextChange change) {
  ++revision_;
  ++textVersion_;
  // Copied out first, because `change` is moved from on the next line.
  const EditExtent extent = change.extent;
  lastChange_ = std::move(change);
  // The index still has the old text's size here, so this asks whether the edit replaced the whole
  // old text. Nothing of the old rows could be kept then, and they are built anew; an insertion
  // into an empty text takes this way too.
  if (extent.start == 0 && extent.removed == rows_.TextSize()) {
    rows_.Rebuild(Text(), advances_, rows_.Width());
  } else {
    rows_.Update(Text(), advances_, extent.start, extent.removed, extent.inserted);
  }
}

void MemoModel::Replace(Selection range, std::u16string inserted, EditHistory::Kind kind) {
  const Selection before = selection_;
  const int start = range.Start();
  const int removedLength = range.End() - start;
  const int insertedLength = SizeOf(inserted);
  std::u16string removed = text_.Replace(start, removedLength, std::move(inserted));
  // Must come before Show, which looks up the caret's row in the index.
  Reindex({{start, removedLength, insertedLength}, Described(removed)});
  goalX_.reset();
  const int caret = PastJoined(Text(), start + insertedLength);
  Show({caret, caret}, false);
  history_.Record(text_, kind, start, std::move(removed), insertedLength, before, selection_);
}

void MemoModel::Type(std::u16string_view typed) {
  if (typed.empty() && selection_.Empty()) {
    return;
  }
  Replace(selection_, std::u16string(typed), EditHistory::Kind::kTyping);
}

void MemoModel::InsertLineBreak() {
  // Goes in as typing, so a line break joins the run around it and is undone with it.
  Type(u"\r\n");
}

void MemoModel::Paste(std::u16string_view pasted) {
  if (pasted.empty() && selection_.Empty()) {
    return;
  }
  // Replace measures the converted text, so the recorded length is right even where the conversion
  // made it longer than what was pasted.
  Replace(selection_, WithCrLfBreaks(pasted), EditHistory::Kind::kWhole);
}

void MemoModel::Backspace() {
  Remove(DeletionAt(Text(), selection_, true));
}

void MemoModel::Delete() {
  Remove(DeletionAt(Text(), selection_, false));
}

void MemoModel::Remove(const Deletion& deletion) {
  if (!deletion.range.Empty()) {
    Replace(deletion.range, {}, deletion.kind);
  }
}

void MemoModel::DeleteSelection() {
  if (selection_.Empty()) {
    return;
  }
  Replace(selection_, {}, EditHistory::Kind::kWhole);
}

bool MemoModel::Undo() {
  return ShowHistoryStep(history_.Undo(text_));
}

bool MemoModel::Redo() {
  return ShowHistoryStep(history_.Redo(text_));
}

bool MemoModel::ShowHistoryStep(const std::optional<EditHistory::Applied>& applied) {
  if (!applied) {
    return false;
  }
  // The history has already changed the text; the rows catch up here before Show uses them.
  Reindex(applied->change);
  goalX_.reset();
  Show(applied->selection, false);
  return true;
}

MemoModel::LogicChanges MemoModel::TakeLogicChanges() {
  // Kept for the step recorded below, since Show overwrites the selection with the handler's.
  const Selection before = selection_;
  std::optional<analysis::TextSplice> splice = text_.TakeSplice();
  const analysis::TextChanges changes = text_.TakeChanges();
  if (splice) {
    Reindex({{splice->start, static_cast<int>(splice->removed.size()), splice->insertedLength},
             Described(splice->removed)});
  } else if (changes.text) {
    // Changes that cancel out leave no splice, but the text may stand in
    // another buffer now: the rows read it there.
    rows_.Follow(Text());
  }
  if (changes.text || changes.selection) {
    goalX_.reset();
    history_.Seal();
    Show({text_.SelStart(), text_.SelStart() + text_.SelLength()}, false);
  }
  // What the handler replaced becomes a step of its own, so undoing it brings back both the old
  // text and the selection the user had. It comes after Show, so that selection_ is already the
  // one to restore on redo.
  if (splice) {
    history_.Record(text_, EditHistory::Kind::kWhole, splice->start, std::move(splice->removed),
                    splice->insertedLength, before, selection_);
  }
  return {changes.text, changes.text || changes.selection, changes.scrollToSelectionEnd};
}

}  // namespace textview::engine
