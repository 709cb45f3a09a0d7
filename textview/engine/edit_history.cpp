/*
 * Keeps two stacks of steps and moves a step between them by swapping its text with the one in the
 * box. Recording an edit merges it into the newest step or pushes a new one, and empties the redo
 * stack. Steps hold plain positions, so edits must be recorded in the order they were made and
 * undone from the newest. A running count of bytes is adjusted wherever a step changes, since
 * trimming relies on it.
 */
#include "textview/engine/edit_history.h"

#include <algorithm>
#include <utility>

#include "analysis/text_control.h"
#include "textview/engine/text_units.h"

namespace textview::engine {

void EditHistory::Record(const analysis::TextControl& text, Kind kind, int start,
                         std::u16string removed, int inserted, Selection before, Selection after) {
  for (const Step& step : redo_) {
    keptBytes_ -= BytesOf(step);
  }
  redo_.clear();
  if (!Merge(kind, start, removed, inserted, after)) {
    undo_.push_back(Step{kind, start, std::move(removed), inserted, before, after});
    keptBytes_ += BytesOf(undo_.back());
  }
  // A step of a mergeable kind opens a run here, so an edit that follows a seal starts a step and
  // the next one may extend it.
  sealed_ = kind == Kind::kWhole;
  Trim(text.Text().size());
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
  sealed_ = true;
  keptBytes_ = 0;
}

std::size_t EditHistory::BytesOf(const Step& step) {
  return sizeof(Step) + step.other.capacity() * sizeof(char16_t);
}

void EditHistory::Trim(std::size_t textUnits) {
  // With the default floor of 256 MiB, a text of 100 Mi units (200 MiB) may have 400 MiB of steps.
  const std::size_t bound = std::max(floorBytes_, 2 * textUnits * sizeof(char16_t));
  // Only the oldest steps can go: a step in between would be undone on a text
  // it was not made on.
  std::size_t dropped = 0;
  while (keptBytes_ > bound && dropped + 1 < undo_.size()) {
    keptBytes_ -= BytesOf(undo_[dropped]);
    ++dropped;
  }
  undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(dropped));
}

bool EditHistory::Merge(Kind kind, int start, std::u16string& removed, int inserted,
                        Selection after) {
  if (sealed_ || undo_.empty() || undo_.back().kind != kind) {
    return false;
  }
  Step& last = undo_.back();
  const std::size_t bytesBefore = BytesOf(last);
  switch (kind) {
    case Kind::kTyping:
      // Typing must go on where the step's text ends: a step at 5 of length 3 takes an insertion
      // at 8. Typing over a selection starts a new step, which later typing can still extend.
      if (!removed.empty() || start != last.start + last.length) {
        return false;
      }
      last.length += inserted;
      break;
    case Kind::kBackspace:
      // Backspace runs leftwards: after a removal at 7, removing [6, 7) fits as 6 + 1 = 7; its
      // text goes in front and the step then starts at 6.
      if (inserted != 0 || last.length != 0 ||
          start + static_cast<int>(removed.size()) != last.start) {
        return false;
      }
      last.other.insert(0, removed);
      last.start = start;
      break;
    case Kind::kDelete:
      // Delete leaves the caret in place, so each removal of a run has the same start and its text
      // goes behind.
      if (inserted != 0 || last.length != 0 || start != last.start) {
        return false;
      }
      last.other += removed;
      break;
    case Kind::kWhole:
      return false;
  }
  // The step's `before` stays that of its first edit, so undo returns to the selection the run
  // began with.
  last.after = after;
  keptBytes_ = keptBytes_ - bytesBefore + BytesOf(last);
  return true;
}

// Works in both directions. Typing "abc" at 5 left length 3 and an empty `other`; undoing replaces
// [5, 8) with nothing and leaves length 0 and "abc" in `other`, which redoing puts back.
EditHistory::Applied EditHistory::Swap(Step& step, analysis::TextControl& text, Selection shown) {
  // Counted off before the text is moved out, because the count depends on the string's capacity.
  keptBytes_ -= BytesOf(step);
  const int otherLength = static_cast<int>(step.other.size());
  std::u16string taken = text.Replace(step.start, step.length, std::move(step.other));
  const EditExtent extent{step.start, step.length, otherLength};
  step.other = std::move(taken);
  step.length = otherLength;
  keptBytes_ += BytesOf(step);
  return Applied{{extent, Described(step.other)}, shown};
}

std::optional<EditHistory::Applied> EditHistory::Undo(analysis::TextControl& text) {
  sealed_ = true;
  if (undo_.empty()) {
    return std::nullopt;
  }
  Step& step = undo_.back();
  Applied applied = Swap(step, text, step.before);
  redo_.push_back(std::move(step));
  undo_.pop_back();
  return applied;
}

std::optional<EditHistory::Applied> EditHistory::Redo(analysis::TextControl& text) {
  sealed_ = true;
  if (redo_.empty()) {
    return std::nullopt;
  }
  Step& step = redo_.back();
  Applied applied = Swap(step, text, step.after);
  undo_.push_back(std::move(step));
  redo_.pop_back();
  return applied;
}

Deletion DeletionAt(std::u16string_view text, Selection selection, bool backward) {
  if (!selection.Empty()) {
    return {selection, EditHistory::Kind::kWhole};
  }
  const int caret = selection.caret;
  if (backward) {
    return {{PreviousPosition(text, caret), caret}, EditHistory::Kind::kBackspace};
  }
  return {{caret, NextPosition(text, caret)}, EditHistory::Kind::kDelete};
}

}  // namespace textview::engine
