#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textview/engine/text_change.h"

namespace analysis {
class TextControl;
}

namespace textview::engine {

// A selection as an editor keeps it: the anchor stays where it began, the
// caret moves. Positions are code units.
struct Selection {
  int anchor = 0;
  int caret = 0;

  int Start() const { return anchor < caret ? anchor : caret; }
  int End() const { return anchor < caret ? caret : anchor; }
  bool Empty() const { return anchor == caret; }
  bool operator==(const Selection&) const = default;
};

// The memory a history keeps at least before it drops steps.
constexpr std::size_t kHistoryFloorBytes = std::size_t{256} << 20;

// The edits of one text box, undone and redone one step at a time. A step
// keeps only the text that is not in the box: undoing it swaps that text back
// in and keeps what it takes out for redoing, so replacing a text of many
// megabytes costs no copy of either version.
//
// Each edit recorded bounds what the steps keep by the larger of the floor and
// twice the box's text (as bytes): past that, the oldest steps go first; the
// step just recorded always stays, however large. Undo and redo only swap
// texts between the box and the history, which grows nothing: they drop
// nothing either.
class EditHistory {
 public:
  explicit EditHistory(std::size_t floorBytes = kHistoryFloorBytes) : floorBytes_(floorBytes) {}

  // How a step may merge with the step before it: typing extends typing,
  // Backspace and Delete extend runs of their own kind; the rest stand alone.
  enum class Kind { kTyping, kBackspace, kDelete, kWhole };

  // Records an edit already made to the text: [start, start + inserted) now
  // stands where `removed` stood. Clears what could be redone.
  void Record(const analysis::TextControl& text, Kind kind, int start, std::u16string removed,
              int inserted, Selection before, Selection after);
  // The next edit starts a step of its own, whatever its kind: the caret moved
  // or the text was changed in another way in between.
  void Seal() { sealed_ = true; }
  void Clear();

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // Undoes or redoes the last step on the text; the change (with the text it
  // took out, when short) and the selection to show, or none when there is
  // nothing to do.
  struct Applied {
    TextChange change;
    Selection selection;
  };
  std::optional<Applied> Undo(analysis::TextControl& text);
  std::optional<Applied> Redo(analysis::TextControl& text);

 private:
  struct Step {
    Kind kind;
    int start;
    std::u16string other;  // the text the step's other side holds
    int length;            // of the step's text that the box holds now
    Selection before;
    Selection after;
  };

  bool Merge(Kind kind, int start, std::u16string& removed, int inserted, Selection after);
  Applied Swap(Step& step, analysis::TextControl& text, Selection shown);
  static std::size_t BytesOf(const Step& step);
  // Drops the oldest steps while the history keeps more than its bound; the
  // newest step stays.
  void Trim(std::size_t textUnits);

  std::vector<Step> undo_;
  std::vector<Step> redo_;
  bool sealed_ = true;
  std::size_t floorBytes_;
  std::size_t keptBytes_ = 0;  // the steps' texts and records
};

// What a key that deletes removes: the selection when there is one, as a
// step of its own; else the character before the caret (Backspace) or after it
// (Delete), a surrogate pair or a CR LF whole, as a step that runs of the same
// key merge into; nothing at the edge of the text.
struct Deletion {
  Selection range;
  EditHistory::Kind kind;
};
Deletion DeletionAt(std::u16string_view text, Selection selection, bool backward);

}  // namespace textview::engine
