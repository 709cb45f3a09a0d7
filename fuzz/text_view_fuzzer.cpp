// Random sessions on a memo's model over the logic's text control: the user
// types, pastes, deletes, selects, moves the caret by every step, undoes and
// redoes, and resizes the view; the logic replaces the text, adds lines and
// writes the selection, as handlers do, and the view takes those writes. After
// every step the rows equal a full recompute, the text is what a plain
// restatement of the step gives and what the logic reads, the logic reads the
// model's selection, and the caret stands inside no surrogate pair that the
// user's step left. An Undo right after a paste or a deletion of a selection
// gives back the text before it. At the end, undoing everything gives back
// the first text and redoing everything again the last.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/text_control.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/reference.h"
#include "tests/textview/engine/support/fake_advances.h"
#include "tests/textview/engine/support/reference_rows.h"
#include "textview/engine/memo_model.h"

namespace {

using textview::engine::AdvanceGeometry;
using textview::engine::AdvanceTable;
using textview::engine::MemoModel;
using textview::engine::Selection;
using textview::engine::testing::Pixels;

constexpr std::u16string_view kTokens[] = {u"0",
                                           u"7",
                                           u"A",
                                           u"f",
                                           u"FF",
                                           u"3F80",
                                           u" ",
                                           u" ",
                                           u"  ",
                                           u"\r\n",
                                           u"\r",
                                           u"\n",
                                           u"\t",
                                           u"\u00A0",
                                           std::u16string_view(u"\0", 1),
                                           u"\xD83D",
                                           u"\xDE00",
                                           u"\U0001F600",
                                           u"中",
                                           u"中文",
                                           u"\u0301",
                                           u"AA BB CC DD",
                                           u"0123456789ABCDEF"};
constexpr fuzz::Alphabet kAlphabet{kTokens};

constexpr std::array<int, 10> kWidthPixels = {0, 1, 7, 16, 20, 30, 38, 64, 100, 300};

bool IsHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The units the caret steps over from the position, backwards or forwards:
// two for a surrogate pair or CR LF, one otherwise.
int UnitsBefore(std::u16string_view text, std::size_t caret) {
  if (caret >= 2 && ((IsHigh(text[caret - 2]) && IsLow(text[caret - 1])) ||
                     (text[caret - 2] == u'\r' && text[caret - 1] == u'\n'))) {
    return 2;
  }
  return 1;
}
int UnitsAfter(std::u16string_view text, std::size_t caret) {
  if (caret + 1 < text.size() && ((IsHigh(text[caret]) && IsLow(text[caret + 1])) ||
                                  (text[caret] == u'\r' && text[caret + 1] == u'\n'))) {
    return 2;
  }
  return 1;
}

bool InsidePair(std::u16string_view text, int position) {
  const auto at = static_cast<std::size_t>(position);
  return position > 0 && at < text.size() && IsHigh(text[at - 1]) && IsLow(text[at]);
}

bool InsideCrLf(std::u16string_view text, int position) {
  const auto at = static_cast<std::size_t>(position);
  return position > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n';
}

std::u16string CrLfBreaks(std::u16string_view text) {
  std::u16string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      result += u"\r\n";
      i += text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 1 : 0;
    } else {
      result += text[i];
    }
  }
  return result;
}

class Session {
 public:
  Session(fuzz::FuzzInput& input, std::u16string first, int eagerRows)
      : input_(input),
        first_(first),
        expected_(first),
        control_(std::move(first)),
        advances_(textview::engine::testing::WideReplacementFakeMeasure,
                  Pixels(textview::engine::testing::kFakeTabStopPixels)),
        model_(control_, advances_, eagerRows) {}

  void Start() {
    // The logic may hand over any selection with the text.
    const int start = LogicPosition();
    const int length = static_cast<int>(input_.Below(expected_.size() + 1));
    control_.LoadSelection(start, length);
    model_.Select({control_.SelStart(), control_.SelStart() + control_.SelLength()});
    NoteLogicSelection();
    Check();
  }

  void Step() {
    const Selection before = model_.Selected();
    const std::size_t kind = input_.Below(16);
    std::optional<std::u16string> undoneFrom = std::exchange(undoneFrom_, std::nullopt);
    std::optional<std::u16string> redoneFrom = std::exchange(redoneFrom_, std::nullopt);
    std::optional<std::u16string> standaloneFrom = std::exchange(standaloneFrom_, std::nullopt);
    switch (kind) {
      case 0:
        Type(input_.Text(kAlphabet, 4), before);
        break;
      case 1:
        Edit("Enter", before, u"\r\n", [&] { model_.InsertLineBreak(); });
        break;
      case 2:
        Paste(input_.Text(kAlphabet, 12), before);
        break;
      case 3:
        Backspace(before);
        break;
      case 4:
        Delete(before);
        break;
      case 5:
        if (!before.Empty()) {
          StandaloneEdit("DeleteSelection", before, u"", [&] { model_.DeleteSelection(); });
        }
        break;
      case 6:
        Move(before);
        break;
      case 7:
        Undo(redoneFrom, standaloneFrom);
        break;
      case 8:
        Redo(undoneFrom);
        break;
      case 9:
        LogicSelects();
        break;
      case 10:
        LogicWritesText();
        break;
      case 11:
        Resize();
        break;
      case 12:
        Click();
        break;
      case 13:
        Trace("SelectWordAt");
        model_.SelectWordAt(static_cast<int>(input_.Below(expected_.size() + 1)));
        CheckUserCaret();
        break;
      case 14:
        Trace("SelectAll");
        model_.SelectAll();
        fuzz::Check(model_.Selected() == Selection{0, static_cast<int>(expected_.size())},
                    "Select All selects the whole text", trail_);
        break;
      default: {
        // Runs of one key, which merge into one step.
        const char16_t key = u"0A中"[input_.Below(3)];
        Type(std::u16string(input_.Below(3) + 1, key), before);
        break;
      }
    }
    Check();
  }

  // Undoing everything gives back the first text, and redoing everything
  // then the text that the session would reach by redoing all it undid; the
  // rows follow every step.
  void Finish() {
    RedoEverything();
    const std::u16string last = expected_;
    Trace("undo everything");
    while (model_.Undo()) {
      expected_ = std::u16string(model_.Text());
      Check();
    }
    fuzz::CheckEqual(first_, model_.Text(), "undoing everything gives back the first text");
    RedoEverything();
    fuzz::CheckEqual(last, model_.Text(), "redoing everything gives back the last text");
  }

 private:
  void RedoEverything() {
    Trace("redo everything");
    while (model_.Redo()) {
      expected_ = std::u16string(model_.Text());
      Check();
    }
  }

  void Trace(std::string_view step) {
    trail_ += ' ';
    trail_ += step;
    if (trail_.size() > 4000) {
      trail_.erase(0, trail_.size() - 2000);
    }
  }
  void Trace(std::string_view step, std::u16string_view text) {
    Trace(std::string(step) + "(" + fuzz::Escape(text) + ")");
  }

  // An edit replaces the selection: the caret ends after what it inserted,
  // or past a surrogate pair or CR LF that the edit joined there.
  template <typename Call>
  void Edit(std::string_view name, Selection before, std::u16string_view inserted, Call call) {
    Edit(name, before.Start(), before.End() - before.Start(), inserted, call);
  }
  template <typename Call>
  void Edit(std::string_view name, int start, int removed, std::u16string_view inserted,
            Call call) {
    Trace(name, inserted);
    call();
    expected_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(removed), inserted);
    const int caret = start + static_cast<int>(inserted.size());
    const Selection after = model_.Selected();
    fuzz::Check(after.Empty() && (after.caret == caret ||
                                  (after.caret == caret + 1 &&
                                   (InsidePair(expected_, caret) || InsideCrLf(expected_, caret)))),
                "an edit leaves the caret after what it inserted", trail_);
    CheckUserCaret();
  }

  // An edit that never merges into the step before it, as the edit history
  // keeps pastes and deletions of a selection: an Undo right after it gives
  // back the text before it. An edit that changed nothing is not checked.
  template <typename Call>
  void StandaloneEdit(std::string_view name, Selection before, std::u16string_view inserted,
                      Call call) {
    std::u16string from = expected_;
    Edit(name, before, inserted, call);
    if (expected_ != from) {
      standaloneFrom_ = std::move(from);
    }
  }

  void Type(std::u16string typed, Selection before) {
    if (typed.empty() && before.Empty()) {
      Trace("Type nothing");
      model_.Type(typed);
      return;
    }
    Edit("Type", before, typed, [&] { model_.Type(typed); });
  }

  void Paste(std::u16string pasted, Selection before) {
    if (pasted.empty() && before.Empty()) {
      Trace("Paste nothing");
      model_.Paste(pasted);
      return;
    }
    StandaloneEdit("Paste", before, CrLfBreaks(pasted), [&] { model_.Paste(pasted); });
  }

  void Backspace(Selection before) {
    if (!before.Empty()) {
      StandaloneEdit("Backspace", before, u"", [&] { model_.Backspace(); });
    } else if (before.caret > 0) {
      const int length = UnitsBefore(expected_, static_cast<std::size_t>(before.caret));
      Edit("Backspace", before.caret - length, length, u"", [&] { model_.Backspace(); });
    } else {
      Trace("Backspace at the start");
      model_.Backspace();
    }
  }

  void Delete(Selection before) {
    if (!before.Empty()) {
      StandaloneEdit("Delete", before, u"", [&] { model_.Delete(); });
    } else if (before.caret < static_cast<int>(expected_.size())) {
      const int length = UnitsAfter(expected_, static_cast<std::size_t>(before.caret));
      Edit("Delete", before.caret, length, u"", [&] { model_.Delete(); });
    } else {
      Trace("Delete at the end");
      model_.Delete();
    }
  }

  void Move(Selection before) {
    const auto step = static_cast<MemoModel::Step>(input_.Below(12));
    const bool extend = input_.Bool();
    const int pageRows = static_cast<int>(input_.Below(6));
    Trace("Move " + std::to_string(static_cast<int>(step)) + (extend ? " extending" : ""));
    const AdvanceGeometry geometry(model_.Text(), model_.Rows(), advances_);
    model_.Move(step, extend, geometry, pageRows);
    const Selection after = model_.Selected();
    fuzz::Check(extend ? after.anchor == before.anchor : after.Empty(),
                "a move keeps the anchor when it extends, else selects nothing", trail_);
    // Left and Right collapse a selection to its ends, where the logic may
    // have put them.
    if (!InsidePair(model_.Text(), before.anchor) && !InsidePair(model_.Text(), before.caret)) {
      CheckUserCaret();
    }
  }

  void Undo(const std::optional<std::u16string>& redoneFrom,
            const std::optional<std::u16string>& standaloneFrom) {
    Trace("Undo");
    const bool could = model_.CanUndo();
    const std::u16string from = expected_;
    fuzz::Check(model_.Undo() == could, "Undo undoes exactly when it can", trail_);
    expected_ = std::u16string(model_.Text());
    if (standaloneFrom) {
      fuzz::Check(could, "an edit that changed the text can be undone", trail_);
      fuzz::CheckEqual(*standaloneFrom, expected_,
                       "undoing an edit that stands alone gives back the text before it");
    }
    if (could) {
      undoneFrom_ = from;
      if (redoneFrom) {
        fuzz::CheckEqual(*redoneFrom, expected_, "undoing a redo gives back its text");
      }
    }
    CheckCaretAfterHistory();
  }

  void Redo(const std::optional<std::u16string>& undoneFrom) {
    Trace("Redo");
    const bool could = model_.CanRedo();
    const std::u16string from = expected_;
    fuzz::Check(model_.Redo() == could, "Redo redoes exactly when it can", trail_);
    expected_ = std::u16string(model_.Text());
    if (could) {
      redoneFrom_ = from;
      if (undoneFrom) {
        fuzz::CheckEqual(*undoneFrom, expected_, "redoing an undo gives back its text");
      }
    }
    CheckCaretAfterHistory();
  }

  // The logic writes SelStart, and maybe SelLength, anywhere: between CR and
  // LF or inside a pair too.
  void LogicSelects() {
    const int start = LogicPosition();
    Trace("SetSelStart " + std::to_string(start));
    control_.SetSelStart(start);
    if (input_.Bool()) {
      const int length = static_cast<int>(input_.Below(expected_.size() + 2));
      Trace("SetSelLength " + std::to_string(length));
      control_.SetSelLength(length);
    }
    TakeLogicChanges();
  }

  // SetText and AddLine, once or twice before the view takes them.
  void LogicWritesText() {
    const std::size_t writes = input_.Below(2) + 1;
    for (std::size_t i = 0; i < writes; ++i) {
      std::u16string text = input_.Text(kAlphabet, 8);
      if (input_.Bool()) {
        Trace("SetText", text);
        control_.SetText(text);
        expected_ = std::move(text);
      } else {
        Trace("AddLine", text);
        control_.AddLine(text);
        expected_ = support::WithLineAdded(expected_, text);
      }
    }
    TakeLogicChanges();
  }

  // Anywhere in the text and one past it, or often between the units of a
  // pair or a CR LF, where a user's step never puts the caret.
  int LogicPosition() {
    std::vector<int> inside;
    if (input_.Bool()) {
      for (int position = 1; position < static_cast<int>(expected_.size()); ++position) {
        if (InsidePair(expected_, position) || InsideCrLf(expected_, position)) {
          inside.push_back(position);
        }
      }
    }
    if (!inside.empty()) {
      return inside[input_.Below(inside.size())];
    }
    return static_cast<int>(input_.Below(expected_.size() + 2));
  }

  void TakeLogicChanges() {
    model_.TakeLogicChanges();
    fuzz::Check(model_.Selected() ==
                    Selection{control_.SelStart(), control_.SelStart() + control_.SelLength()},
                "the view takes the logic's selection", trail_);
    NoteLogicSelection();
  }

  void NoteLogicSelection() {
    const Selection selection = model_.Selected();
    logicSplitPair_ = logicSplitPair_ || InsidePair(model_.Text(), selection.anchor) ||
                      InsidePair(model_.Text(), selection.caret);
  }

  void Resize() {
    const int width = input_.Bool() ? Pixels(kWidthPixels[input_.Below(kWidthPixels.size())])
                                    : static_cast<int>(input_.Byte()) * 37;
    Trace("Width " + std::to_string(width));
    model_.SetWidth(width);
  }

  // A press and a release where the view's geometry puts them, or a
  // Shift+click that moves the caret end.
  void Click() {
    const AdvanceGeometry geometry(model_.Text(), model_.Rows(), advances_);
    auto positionAt = [&] {
      const textview::engine::RowIndex& rows = model_.Rows();
      const int row = static_cast<int>(input_.Below(static_cast<std::size_t>(rows.Count())));
      // The count is an estimate while rows are unsettled.
      return geometry.PositionAt(rows.Has(row) ? row : rows.Count() - 1, Pixels(input_.Byte()));
    };
    const Selection before = model_.Selected();
    const int caret = positionAt();
    const int anchor = input_.Bool() ? before.anchor : input_.Bool() ? positionAt() : caret;
    const bool upstream = input_.Bool();
    Trace("Click " + std::to_string(anchor) + "-" + std::to_string(caret));
    model_.Select({anchor, caret}, upstream);
    CheckUserCaret();
  }

  void CheckUserCaret() {
    fuzz::Check(!InsidePair(model_.Text(), model_.Selected().caret),
                "a user's step leaves no caret inside a surrogate pair", trail_);
  }

  // Undo and redo bring back selections as they were, the logic's included.
  void CheckCaretAfterHistory() {
    if (!logicSplitPair_) {
      CheckUserCaret();
    }
  }

  void Check() {
    // One text: the model shows the logic's own, which holds what the steps
    // give.
    const std::u16string_view text = model_.Text();
    fuzz::Check(text.data() == control_.Text().data() && text.size() == control_.Text().size(),
                "the model shows the logic's text", trail_);
    if (text != expected_) {
      fuzz::Fail("the text that the logic reads", "expected " + fuzz::Escape(expected_) + ", got " +
                                                      fuzz::Escape(text) + "; after" + trail_);
    }
    const Selection selection = model_.Selected();
    const int size = static_cast<int>(text.size());
    fuzz::Check(selection.anchor >= 0 && selection.anchor <= size && selection.caret >= 0 &&
                    selection.caret <= size,
                "the selection lies within the text", trail_);
    fuzz::Check(control_.SelStart() == selection.Start() &&
                    control_.SelLength() == selection.End() - selection.Start(),
                "the logic reads the model's selection", trail_);
    // A copy settles every row for the comparison; the model's own rows stay
    // as unsettled as the session left them.
    const textview::engine::RowIndex rows = model_.Rows();
    const std::vector<int> expected = textview::engine::testing::ReferenceRowStarts(
        text, rows.Width(), textview::engine::testing::WideReplacementFakeMeasure);
    if (rows.Starts() != expected) {
      std::string detail =
          "width " + std::to_string(rows.Width()) + ", text " + fuzz::Escape(text) + ", expected";
      for (const int start : expected) {
        detail += ' ' + std::to_string(start);
      }
      detail += ", got";
      for (const int start : rows.Starts()) {
        detail += ' ' + std::to_string(start);
      }
      fuzz::Fail("the rows equal a full recompute", detail + "; after" + trail_);
    }
    fuzz::Check(rows.End(rows.Count() - 1) == size, "the last row ends at the text's end", trail_);
    fuzz::Check(!model_.Rows().Settled() || model_.Rows().Count() == rows.Count(),
                "settled rows count every row", trail_);
    const int row = model_.CaretRow();
    fuzz::Check(row >= 0 && row < rows.Count() && rows.Start(row) <= selection.caret &&
                    selection.caret <= rows.End(row),
                "the caret's row holds the caret", trail_);
    if (model_.CaretUpstream() &&
        !(row + 1 < rows.Count() && rows.Start(row + 1) == selection.caret &&
          !rows.EndsWithLineBreak(text, row))) {
      fuzz::Fail("an upstream caret stands at the end of a wrapped row",
                 "caret " + std::to_string(selection.caret) + ", width " +
                     std::to_string(rows.Width()) + ", text " + fuzz::Escape(text) + "; after" +
                     trail_);
    }
  }

  fuzz::FuzzInput& input_;
  std::u16string first_;
  std::u16string expected_;
  analysis::TextControl control_;
  AdvanceTable advances_;
  MemoModel model_;
  std::optional<std::u16string> undoneFrom_;
  std::optional<std::u16string> redoneFrom_;
  std::optional<std::u16string> standaloneFrom_;
  bool logicSplitPair_ = false;
  std::string trail_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  // How many rows an edit wraps past itself at once, the rest when asked
  // for: 0 to 2, from the input's length, so that saved inputs keep their
  // sessions.
  const int eagerRows = static_cast<int>(size % 3);
  Session session(input, input.Text(kAlphabet, 16), eagerRows);
  session.Start();
  for (int steps = 0; steps < 200 && !input.Exhausted(); ++steps) {
    session.Step();
  }
  session.Finish();
  return 0;
}
