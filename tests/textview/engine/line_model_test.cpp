/*
 * Drives a LineModel over a TextControl with key steps, edits, undo and writes to the control,
 * then compares text, selection, scroll origin and change reports. In the table tests a row holds
 * a starting text with markers; Box builds a model from it, the row's function acts on it, and
 * Shown writes the outcome in the same notation. One table instead runs its rows in sequence on a
 * single box. Model and control share one text, so the tests look at both, and after writing to
 * the control directly they call TakeLogicChanges.
 */
#include "textview/engine/line_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/text_control.h"
#include "textview/engine/advance_table.h"

namespace {

using textview::engine::AdvanceTable;
using textview::engine::EditExtent;
using textview::engine::LineModel;
using textview::engine::Selection;
using Step = LineModel::Step;

constexpr int kPixel = textview::engine::kUnitsPerPixel;

// Every character below U+0080 is 10 pixels wide, the zero-width space 0,
// the rest 20.
AdvanceTable TestAdvances() {
  return AdvanceTable(
      [](char32_t code) {
        // The table passes the drawn form, so NUL arrives as its picture 0x2400 and is 20 pixels
        // wide, not 10.
        return (code < 0x80 ? 10 : code == 0x200B ? 0 : 20) * kPixel;
      },
      80 * kPixel);
}

// "ab|cd" is a caret, "a[bc]d" a selection from its anchor at "[" to its
// caret at "]", "a]bc[d" one made leftwards.
struct Marked {
  std::u16string text;
  Selection selection;
};

Marked Parse(std::u16string_view marked) {
  Marked result;
  // -1 remains when a text has no marker. The row "a selection never splits a pair" is such a text
  // and sets its selection in its own edit.
  int anchor = -1;
  int caret = -1;
  for (const char16_t c : marked) {
    const int here = static_cast<int>(result.text.size());
    if (c == u'|') {
      anchor = caret = here;
    } else if (c == u'[') {
      anchor = here;
    } else if (c == u']') {
      caret = here;
    } else {
      result.text += c;
    }
  }
  result.selection = {anchor, caret};
  return result;
}

std::u16string Mark(std::u16string_view text, Selection selection) {
  std::u16string marked(text);
  if (selection.Empty()) {
    return marked.insert(static_cast<std::size_t>(selection.caret), u"|");
  }
  const bool rightwards = selection.anchor < selection.caret;
  // The later marker goes in first; inserting at the start first would shift the end by one. For
  // {1, 3} in "abcd" the "]" goes in at 3, then the "[" at 1.
  marked.insert(static_cast<std::size_t>(selection.End()), rightwards ? u"]" : u"[");
  marked.insert(static_cast<std::size_t>(selection.Start()), rightwards ? u"[" : u"]");
  return marked;
}

std::string Printable(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      // An escape takes six characters and the terminator, since a char16_t never needs more than
      // four hex digits.
      char code[12];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
      out += code;
    }
  }
  return out;
}

// A box of 100 pixels: ten narrow characters.
class LineModelTest : public ::testing::Test {
 protected:
  // Each call builds a new model with no history, and the returned reference is meant for use only
  // until the next call. Selecting also scrolls: thirty letters with the caret at the end start
  // with origin 20, which the scroll rows build on.
  LineModel& Box(std::u16string_view marked) {
    const Marked parsed = Parse(marked);
    control_.Load(parsed.text);
    model_.emplace(control_, advances_);
    model_->SetViewWidth(100 * kPixel);
    model_->Select(parsed.selection);
    return *model_;
  }
  std::string Shown() const { return Printable(Mark(model_->Text(), model_->Selected())); }

  analysis::TextControl control_;
  AdvanceTable advances_ = TestAdvances();
  // Declared after the control and the advances it is built from, so it is destroyed before them.
  std::optional<LineModel> model_;
};

// Both texts use the marker notation of Parse; the edit acts on the model that Box made from the
// first.
struct EditCase {
  const char* name;
  std::u16string before;
  std::function<void(LineModel&)> edit;
  std::u16string after;
};

TEST_F(LineModelTest, KeysAndEdits) {
  const std::u16string nul(1, u'\0');
  const std::u16string loneHigh(1, char16_t{0xD83D});
  const std::u16string loneLow(1, char16_t{0xDE00});
  const std::vector<EditCase> cases = {
      {"typing replaces the selection", u"a[bc]d", [](LineModel& m) { m.Type(u"X"); }, u"aX|d"},
      {"typing at the caret", u"ab|", [](LineModel& m) { m.Type(u"cd"); }, u"abcd|"},
      {"backspace takes a surrogate pair whole", u"a\U0001F600|b",
       [](LineModel& m) { m.Backspace(); }, u"a|b"},
      {"backspace takes CR LF whole", u"a\r\n|b", [](LineModel& m) { m.Backspace(); }, u"a|b"},
      {"backspace takes a lone LF", u"a\r\n\n|b", [](LineModel& m) { m.Backspace(); }, u"a\r\n|b"},
      {"delete takes CR LF whole", u"a|\r\nb", [](LineModel& m) { m.Delete(); }, u"a|b"},
      {"delete takes a pair whole", u"|\U0001F600b", [](LineModel& m) { m.Delete(); }, u"|b"},
      {"delete at the end does nothing", u"ab|", [](LineModel& m) { m.Delete(); }, u"ab|"},
      {"backspace removes the selection only", u"a]bc[d", [](LineModel& m) { m.Backspace(); },
       u"a|d"},
      {"delete of a lone surrogate", u"a|" + loneHigh + u"b", [](LineModel& m) { m.Delete(); },
       u"a|b"},
      {"left steps over a pair", u"a\U0001F600|", [](LineModel& m) { m.Move(Step::kLeft, false); },
       u"a|\U0001F600"},
      {"right steps over CR LF", u"a|\r\nb", [](LineModel& m) { m.Move(Step::kRight, false); },
       u"a\r\n|b"},
      {"left collapses to the start", u"a[bc]d", [](LineModel& m) { m.Move(Step::kLeft, false); },
       u"a|bcd"},
      {"right collapses to the end", u"a]bc[d", [](LineModel& m) { m.Move(Step::kRight, false); },
       u"abc|d"},
      {"shift+right extends", u"a[b]cd", [](LineModel& m) { m.Move(Step::kRight, true); },
       u"a[bc]d"},
      {"shift+left shrinks", u"a[bc]d", [](LineModel& m) { m.Move(Step::kLeft, true); }, u"a[b]cd"},
      {"word right to the next word", u"|ab cd",
       [](LineModel& m) { m.Move(Step::kWordRight, false); }, u"ab |cd"},
      {"word left to this word's start", u"ab cd|",
       [](LineModel& m) { m.Move(Step::kWordLeft, false); }, u"ab |cd"},
      {"shift+home selects to the start", u"ab|cd", [](LineModel& m) { m.Move(Step::kHome, true); },
       u"]ab[cd"},
      {"shift+end selects to the end", u"ab|cd", [](LineModel& m) { m.Move(Step::kEnd, true); },
       u"ab[cd]"},
      {"select all", u"a|b\r\nc", [](LineModel& m) { m.SelectAll(); }, u"[ab\r\nc]"},
      {"double-click selects the word", u"|ab cd", [](LineModel& m) { m.SelectWordAt(4); },
       u"ab [cd]"},
      {"a selection never splits a pair", u"a\U0001F600",
       [](LineModel& m) {
         // The pair takes units 1 and 2, so position 2 lies between its halves; both ends move
         // back to 1.
         m.Select({2, 2});
       },
       u"a|\U0001F600"},
      {"paste keeps line breaks and NUL as given", u"a|b",
       [nul](LineModel& m) { m.Paste(u"x\r\ny\r" + nul + u"\n"); }, u"ax\r\ny\r" + nul + u"\n|b"},
      {"paste replaces the selection", u"[ab]c", [](LineModel& m) { m.Paste(u"Z"); }, u"Z|c"},
      {"replace of a range by an assistive tool", u"|abcd",
       [](LineModel& m) { m.ReplaceRange(1, 3, u"XYZ"); }, u"aXYZ|d"},
      {"set text puts the caret at the end", u"a|b", [](LineModel& m) { m.SetText(u"xyz"); },
       u"xyz|"},
      // An edit that joins two units into one character leaves the caret
      // behind that character, never inside it.
      {"typing a high surrogate before a low one", u"a|" + loneLow + u"b",
       [loneHigh](LineModel& m) { m.Type(loneHigh); }, u"a\U0001F600|b"},
      {"delete that joins a pair", u"A" + loneHigh + u"|x" + loneLow + u"B",
       [](LineModel& m) { m.Delete(); }, u"A\U0001F600|B"},
      {"pasting CR before an LF", u"a|\nb", [](LineModel& m) { m.Paste(u"\r"); }, u"a\r\n|b"},
  };
  for (const EditCase& row : cases) {
    SCOPED_TRACE(row.name);
    row.edit(Box(row.before));
    EXPECT_EQ(Shown(), Printable(row.after));
    // The logic reads the same text and selection as the box shows.
    EXPECT_EQ(control_.Text(), model_->Text());
    // The control gives its selection as a start and a length, so a leftward selection looks the
    // same there as a rightward one; only Shown checks the direction.
    EXPECT_EQ(control_.SelStart(), model_->Selected().Start());
    EXPECT_EQ(control_.SelLength(), model_->Selected().End() - model_->Selected().Start());
  }
}

// What screen readers are told: where the text changed and what went.
TEST_F(LineModelTest, LastChangeIsWhereTheTextChangedAndWhatWent) {
  struct Change {
    const char* name;
    std::function<void(LineModel&)> edit;
    EditExtent extent;
    std::optional<std::u16string> removed;
  };
  // The order of the rows matters, as each starts from the text the last one left: abcd, abXcd,
  // abcd, abXcd, abcd, xyz, Q. The removed counts and texts follow from that, such as 4 and "abcd"
  // for the set text row.
  const std::vector<Change> changes = {
      {"typing", [](LineModel& m) { m.Type(u"X"); }, {2, 0, 1}, u""},
      {"backspace", [](LineModel& m) { m.Backspace(); }, {2, 1, 0}, u"X"},
      {"undo brings back what the backspace took", [](LineModel& m) { m.Undo(); }, {2, 0, 1}, u""},
      {"redo takes it again", [](LineModel& m) { m.Redo(); }, {2, 1, 0}, u"X"},
      {"set text", [](LineModel& m) { m.SetText(u"xyz"); }, {0, 4, 3}, u"abcd"},
      {"a write of the logic",
       [this](LineModel& m) {
         // The write and the call that takes it over count together as one new version.
         control_.SetText(u"Q");
         m.TakeLogicChanges();
       },
       {0, 3, 1},
       u"xyz"},
  };
  LineModel& box = Box(u"ab|cd");
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const std::uint64_t version = box.TextVersion();
    change.edit(box);
    // Exactly one step per change, undo and redo included, so a reader of LastChange can tell by
    // the version whether it missed one.
    EXPECT_EQ(box.TextVersion(), version + 1);
    EXPECT_EQ(box.LastChange().extent.start, change.extent.start);
    EXPECT_EQ(box.LastChange().extent.removed, change.extent.removed);
    EXPECT_EQ(box.LastChange().extent.inserted, change.extent.inserted);
    EXPECT_EQ(box.LastChange().removed, change.removed);
  }
  const std::uint64_t version = box.TextVersion();
  box.SelectAll();
  // Moving the selection alone is not a change of the text.
  EXPECT_EQ(box.TextVersion(), version);
}

TEST_F(LineModelTest, UndoAndRedo) {
  const std::vector<EditCase> cases = {
      {"typing is one step", u"x|",
       [](LineModel& m) {
         m.Type(u"a");
         m.Type(u"b");
         m.Undo();
       },
       u"x|"},
      {"a caret move ends the typing step", u"x|",
       [](LineModel& m) {
         m.Type(u"a");
         // Left and right bring the caret back to 2, right behind the "a", so position alone would
         // let the "b" join the step. Only the move itself can have ended it.
         m.Move(Step::kLeft, false);
         m.Move(Step::kRight, false);
         m.Type(u"b");
         m.Undo();
       },
       u"xa|"},
      {"backspaces are one step", u"abc|",
       [](LineModel& m) {
         // Two characters go and a single undo must bring both back; separate steps would give
         // "ab|".
         m.Backspace();
         m.Backspace();
         m.Undo();
       },
       u"abc|"},
      {"paste is a step of its own", u"a|",
       [](LineModel& m) {
         m.Type(u"b");
         m.Paste(u"cd");
         m.Undo();
       },
       u"ab|"},
      {"undo restores the selection", u"a[bc]d",
       [](LineModel& m) {
         m.DeleteSelection();
         m.Undo();
       },
       u"a[bc]d"},
      {"redo gives the edit back", u"a[bc]d",
       [](LineModel& m) {
         m.Type(u"X");
         m.Undo();
         m.Redo();
       },
       u"aX|d"},
      {"set text clears the history", u"a|",
       [](LineModel& m) {
         m.Type(u"b");
         m.SetText(u"new");
         // With nothing to undo the call returns false and leaves the new text alone, which the
         // row's expected text confirms.
         EXPECT_FALSE(m.Undo());
       },
       u"new|"},
  };
  for (const EditCase& row : cases) {
    SCOPED_TRACE(row.name);
    row.edit(Box(row.before));
    EXPECT_EQ(Shown(), Printable(row.after));
    EXPECT_EQ(control_.Text(), model_->Text());
  }
}

TEST_F(LineModelTest, LogicWriteIsTheTextAndClearsTheHistory) {
  LineModel& model = Box(u"abc|");
  model.Type(u"d");
  model.Move(Step::kEnd, false);
  control_.SetText(u"written\r\n" + std::u16string(1, u'\0'));
  const LineModel::LogicChanges changes = model.TakeLogicChanges();
  EXPECT_TRUE(changes.text);
  EXPECT_FALSE(model.CanUndo());
  // A write of the logic puts the caret at the start, even though it stood at the end before; the
  // model's own SetText puts it at the end.
  EXPECT_EQ(Shown(), Printable(u"|written\r\n" + std::u16string(1, u'\0')));
  EXPECT_EQ(model.Origin(), 0);
  // One text: the box shows the logic's own string.
  EXPECT_EQ(model.Text().data(), control_.Text().data());

  // An unchanged text is no change.
  control_.SetText(control_.Text());
  EXPECT_FALSE(model.TakeLogicChanges().text);
}

struct ScrollCase {
  const char* name;
  std::u16string before;
  std::function<void(LineModel&)> step;
  // The index in code units of the first character shown.
  int origin;
};

// The box is ten narrow characters wide.
TEST_F(LineModelTest, OriginFollowsTheCaret) {
  const std::u16string thirty(30, u'a');
  // The origins follow from the widths. Five wide characters fill 100 pixels, so 30 of them end
  // with origin 25. A pair takes 20 pixels and leaves room for eight letters: 30 - 8 = 22. A view
  // of 150 pixels holds fifteen letters: 30 - 15 = 15. Zero-width characters never fill the view,
  // so the walk back from the caret stops after 2048 units.
  const std::vector<ScrollCase> cases = {
      {"end shows the last ten", u"|" + thirty, [](LineModel& m) { m.Move(Step::kEnd, false); },
       20},
      {"home shows the start", thirty + u"|", [](LineModel& m) { m.Move(Step::kHome, false); }, 0},
      {"right past the edge moves by one", u"|" + thirty,
       [](LineModel& m) {
         // Ten steps put the caret at the right edge, which still counts as in view; the eleventh
         // scrolls by one.
         for (int step = 0; step < 11; ++step) {
           m.Move(Step::kRight, false);
         }
       },
       1},
      {"left within the view does not scroll", thirty + u"|",
       [](LineModel& m) { m.Move(Step::kLeft, false); }, 20},
      {"left past the edge shows the caret first", thirty + u"|",
       [](LineModel& m) {
         // From 30, ten steps reach 20, the first place shown; the eleventh takes the view along
         // to 19.
         for (int step = 0; step < 11; ++step) {
           m.Move(Step::kLeft, false);
         }
       },
       19},
      {"wide characters take two places", u"|" + std::u16string(30, u'中'),
       [](LineModel& m) { m.Move(Step::kEnd, false); }, 25},
      {"a pair at the edge is shown whole", u"|" + thirty + u"\U0001F600",
       [](LineModel& m) { m.Move(Step::kEnd, false); }, 22},
      {"zero-width characters are walked over only so far",
       u"|" + std::u16string(100000, u'\u200B'), [](LineModel& m) { m.Move(Step::kEnd, false); },
       100000 - 2048},
      {"deleting at the end shows more in front", thirty + u"|",
       [](LineModel& m) {
         // 25 letters are left. Keeping the origin at 20 would show only five of them and leave
         // half the box empty, so it goes back to 15.
         for (int step = 0; step < 5; ++step) {
           m.Backspace();
         }
       },
       15},
      {"a wider view shows more in front", thirty + u"|",
       [](LineModel& m) { m.SetViewWidth(150 * kPixel); }, 15},
      {"a logic write shows the start", thirty + u"|",
       [this](LineModel& m) {
         control_.SetText(std::u16string(40, u'b'));
         m.TakeLogicChanges();
       },
       0},
  };
  for (const ScrollCase& row : cases) {
    SCOPED_TRACE(row.name);
    row.step(Box(row.before));
    EXPECT_EQ(model_->Origin(), row.origin);
  }
}

TEST_F(LineModelTest, VisibleEndStopsAtTheViewOrTheLimit) {
  LineModel& model = Box(u"|" + std::u16string(30, u'a'));
  model.Move(Step::kEnd, false);
  EXPECT_EQ(model.VisibleEnd(1000), 30);
  model.Move(Step::kHome, false);
  // From origin 0 ten letters fit, so the view ends the range here and the limit of 4 does in the
  // next check.
  EXPECT_EQ(model.VisibleEnd(1000), 10);
  EXPECT_EQ(model.VisibleEnd(4), 4);
  // A pair is never cut.
  Box(u"|a\U0001F600b");
  // A limit of 2 falls between the halves of the pair at 1 and 2, so the end moves on to 3.
  EXPECT_EQ(model_->VisibleEnd(2), 3);
}

// Positions of a text of 16 M code units: the caret and the view go to the
// end without a walk over the whole text, and the text stays exact.
TEST_F(LineModelTest, LongTextEndsAndEdits) {
  std::u16string text;
  // Eight code units, with a line break, a pair and a NUL in each piece, so the pieces fill 16 ×
  // 2^20 units exactly.
  const std::u16string piece = u"AB\r\n\U0001F600" + std::u16string(1, u'\0') + u" ";
  text.reserve(16u << 20);
  while (text.size() + piece.size() <= (16u << 20)) {
    text += piece;
  }
  // Copied before the text is moved into the control below.
  const std::u16string expected = text + u"z";
  LineModel& model = Box(u"|");
  control_.SetText(std::move(text));
  model.TakeLogicChanges();
  model.Move(Step::kEnd, false);
  const int size = model.Size();
  // The NUL near the end is 20 pixels wide and no other unit there averages under 10, so fewer
  // than ten units fit in the view.
  EXPECT_GT(model.Origin(), size - 10);
  model.Type(u"z");
  // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both long strings on a failure.
  EXPECT_TRUE(control_.Text() == expected);
  model.Undo();
  EXPECT_EQ(model.Size(), size);
  // Home goes to the start of the whole text, not of a line, despite the CR LFs in it; the anchor
  // stays at the end, so everything is selected.
  model.Move(Step::kHome, true);
  EXPECT_EQ(model.Selected().Start(), 0);
  EXPECT_EQ(model.Selected().End(), size);
  EXPECT_EQ(model.Origin(), 0);
}

}  // namespace
