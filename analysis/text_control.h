#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace analysis {

// What a handler did to one text control, for the view to apply.
struct TextChanges {
  bool text = false;                  // the whole text was replaced
  bool selection = false;             // start or length was written
  bool scrollToSelectionEnd = false;  // a length write asks to show the selection's end

  bool operator==(const TextChanges&) const = default;
};

// How the logic changed a text, for a view that keeps an index of the text and
// an undo history: the code units [start, start + removed.size()) of the old
// text became [start, start + insertedLength) of the new one.
struct TextSplice {
  int start = 0;
  std::u16string removed;
  int insertedLength = 0;
};

// A text box as the logic sees it: UTF-16 text, positions in code units (a line
// break in a memo is CR LF and counts two), SelStart the lower end.
class TextControl {
 public:
  TextControl() = default;
  explicit TextControl(std::u16string text) : text_(std::move(text)) {}

  const std::u16string& Text() const { return text_; }
  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  std::u16string SelText() const;
  // Counts the changes of the text, by the logic and by the view, so that
  // work that took a part of it can tell whether it is still there.
  std::uint64_t Edits() const { return edits_; }

  // Replaces the text unless it is equal; a replaced text has the caret at 0.
  void SetText(std::u16string text);
  // Caret at the index (clamped to the text), nothing selected, no scrolling.
  void SetSelStart(int start);
  // Keeps the start; an end beyond the text stands for the end of the text.
  // Asks for the end of the selection to be scrolled into view.
  void SetSelLength(int length);
  // Replaces the selected text (or inserts at the caret) with the text; the
  // caret ends after it, nothing selected.
  void ReplaceSelection(std::u16string inserted);
  // Appends the line as the text's new last line: the line then CR LF into an
  // empty text or after a final CR LF, otherwise CR LF then the line. Only CR
  // LF ends a line, as a memo stores its breaks. The caret ends after the
  // insertion.
  void AddLine(std::u16string_view line);

  // The view's side: loads what the widget holds without recording a change.
  // The selection is clamped to the text.
  void Load(std::u16string text, int selStart = 0, int selLength = 0);
  void LoadSelection(int selStart, int selLength);
  // The view's side: the user's edit of [start, start + length), which the
  // view has clamped to the text, replaced by the inserted text. Records no
  // change and leaves the selection to the view; returns the removed text.
  // Replacing the whole text swaps it, copying nothing.
  std::u16string Replace(int start, int length, std::u16string inserted);
  // Returns what the logic changed since the last call and forgets it.
  TextChanges TakeChanges();
  // Returns how the logic changed the text since the last call, if it did,
  // and forgets it; the removed text moves out with it.
  std::optional<TextSplice> TakeSplice();

 private:
  void RecordSplice(int start, std::u16string removed, int insertedLength);
  // Puts the text in place of [start, start + length) and returns what it removed.
  std::u16string Splice(int start, int length, std::u16string inserted);

  std::u16string text_;
  int selStart_ = 0;
  int selLength_ = 0;
  std::uint64_t edits_ = 0;
  TextChanges changes_;
  std::optional<TextSplice> splice_;
};

}  // namespace analysis
