/*
 * Plays short editing scripts on a memo model and compares the resulting text, caret and selection
 * with a picture in caret notation. Each table row holds a starting picture and a list of
 * operations, and a small wrapper owning the model, its text control and a fake font runs them in
 * order. After each operation the control, the selection and the row starts must still agree, so
 * stale state shows up at the step that caused it. A second table writes to the control as the
 * logic would and checks which changes the model reports when it takes them over.
 */
#include "textview/engine/memo_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/textview/engine/caret_notation.h"
#include "tests/textview/engine/support/fake_advances.h"
#include "tests/textview/engine/support/reference_rows.h"

namespace textview::engine::testing {
namespace {

using Step = MemoModel::Step;

// A memo on the fake font (digits 7 px, spaces 5), started from a caret
// notation, with the logic's text control under it.
class Memo {
 public:
  // At 1000 pixels a text of a few digits has room to spare, so rows break only at line breaks
  // unless a test passes a narrower width.
  explicit Memo(std::u16string_view notation, int widthPixels = 1000)
      : start_(ParseCaret(notation)), control_(start_.text), model_(control_, advances_) {
    model_.SetWidth(Pixels(widthPixels));
    model_.Select(start_.selection);
  }

  MemoModel& Model() { return model_; }
  analysis::TextControl& Control() { return control_; }

  // With extend the anchor stays and only the caret end moves; without it the result is a bare
  // caret.
  void Move(Step step, bool extend) {
    // Built anew for each move, because the operation before it may have changed the text, the
    // width and with them the rows.
    const AdvanceGeometry geometry(model_.Text(), model_.Rows(), advances_);
    // The last argument is the page height in rows: a page down from the line "1" of "1⏎2⏎3" lands
    // on the line "3".
    model_.Move(step, extend, geometry, 2);
  }

  // In the picture | is the caret and ^ the other end of the selection, ⏎ is a CR LF, and ␍ and ␊
  // are a CR and an LF standing alone.
  std::u16string Shown() const { return FormatCaret(model_.Text(), model_.Selected()); }

  // What must hold after every call: the logic reads the model's selection and
  // the rows are those of a full recompute.
  void ExpectConsistent() const {
    const Selection selection = model_.Selected();
    // The control is compared by start and length, which carry no direction: "A^BC|D" and "A|BC^D"
    // both give start 1 and length 2. Which end holds the caret is checked only through the
    // picture.
    EXPECT_EQ(control_.SelStart(), selection.Start());
    EXPECT_EQ(control_.SelLength(), selection.End() - selection.Start());
    // Uses the model's own current width, so the check also holds after an operation that resizes
    // the memo.
    EXPECT_EQ(model_.Rows().Starts(), ReferenceRowStarts(model_.Text(), model_.Rows().Width()));
  }

 private:
  // Members are constructed in the order declared: control_ reads the text of start_, and model_
  // is given control_ and advances_. Moving model_ further up would hand it objects that do not
  // exist yet.
  CaretText start_;
  analysis::TextControl control_;
  AdvanceTable advances_ = FakeAdvanceTable();
  MemoModel model_;
};

using Op = std::function<void(Memo&)>;

// The text is captured by value because the operation runs long after this function has returned.
// Calls in a row share one undo step until a caret move, a paste or another kind of edit ends it.
Op Type(std::u16string text) {
  return [text](Memo& memo) { memo.Model().Type(text); };
}
// Joins a typing step instead of ending it: x, Enter, y and one undo lead back to the text before
// the x.
Op Enter() {
  return [](Memo& memo) { memo.Model().InsertLineBreak(); };
}
// Line breaks are turned into CR LF on the way in. A trailing LF CR counts as two breaks, since
// only CR followed by LF is a pair.
Op Paste(std::u16string text) {
  return [text](Memo& memo) { memo.Model().Paste(text); };
}
// Removes a CR LF or a surrogate pair before the caret as one unit. From between CR and LF it
// takes just the CR.
Op Backspace() {
  return [](Memo& memo) { memo.Model().Backspace(); };
}
Op Delete() {
  return [](Memo& memo) { memo.Model().Delete(); };
}
// Is a step of its own: after typing x, selecting it and deleting it, one undo brings back the x
// with its selection, not the text before the typing.
Op DeleteSelection() {
  return [](Memo& memo) { memo.Model().DeleteSelection(); };
}
Op Undo() {
  return [](Memo& memo) { memo.Model().Undo(); };
}
Op Redo() {
  return [](Memo& memo) { memo.Model().Redo(); };
}
Op Key(Step step) {
  return [step](Memo& memo) { memo.Move(step, false); };
}
Op ShiftKey(Step step) {
  return [step](Memo& memo) { memo.Move(step, true); };
}
// Takes an offset into the text, not pixels: 4 in "AA BB CC" lies within the second word and
// selects 3 to 5.
Op DoubleClick(int position) {
  return [position](Memo& memo) { memo.Model().SelectWordAt(position); };
}
Op SelectAll() {
  return [](Memo& memo) { memo.Model().SelectAll(); };
}
// A click that lands at the end of a row, as the view reports it.
Op ClickUpstream(int position) {
  // The flag is a request. The model keeps it only where a row wraps at that position; after a
  // line break or at the start of the text the caret ends up downstream.
  return [position](Memo& memo) { memo.Model().Select({position, position}, true); };
}
Op Width(int pixels) {
  return [pixels](Memo& memo) { memo.Model().SetWidth(Pixels(pixels)); };
}
// What a handler of the logic writes, taken by the view afterwards.
Op LogicSelects(int start, int length) {
  return [start, length](Memo& memo) {
    // The length counts from the start written here. Start 2 and length 0 on "A⏎B" place the caret
    // between CR and LF, a spot the arrow keys step over.
    memo.Control().SetSelStart(start);
    memo.Control().SetSelLength(length);
    memo.Model().TakeLogicChanges();
  };
}
Op LogicSetsText(std::u16string text) {
  return [text](Memo& memo) {
    // The model takes the new text as one undo step with the caret at 0. Writing the text it
    // already has adds no step, so an undo afterwards still reverts the typing before it.
    memo.Control().SetText(text);
    memo.Model().TakeLogicChanges();
  };
}
Op LogicAddsLine(std::u16string line) {
  return [line](Memo& memo) {
    // On a text that is not empty the line goes after a new CR LF, with the caret behind it: "AB"
    // and "note" give "AB⏎note|".
    memo.Control().AddLine(line);
    memo.Model().TakeLogicChanges();
  };
}
Op LogicSetsTextAndAddsLine(std::u16string text, std::u16string line) {
  return [text, line](Memo& memo) {
    // Both writes come before the single take, so the model sees one change and a single undo
    // reverts the two together.
    memo.Control().SetText(text);
    memo.Control().AddLine(line);
    memo.Model().TakeLogicChanges();
  };
}

struct SessionRow {
  // Becomes part of the GoogleTest name, so it must be unique within its table and use only
  // letters, digits and underscores.
  std::string name;
  // A view that owns nothing: it must point at storage that outlives the row, as string literals
  // do. The same goes for the expected picture.
  std::u16string_view start;
  std::vector<Op> ops;
  std::u16string_view expected;
  // At 20 pixels "12 34 56 78" wraps after each space, since "12 34" needs 14 + 5 + 14 = 33.
  int widthPixels = 1000;
  // Tells apart two places the picture cannot: at a wrap the same position is both the end of one
  // row and the start of the next.
  bool upstream = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the name on failure; without it
// the row would appear as raw bytes.
void PrintTo(const SessionRow& row, std::ostream* os) {
  *os << row.name;
}

class MemoSessionTest : public ::testing::TestWithParam<SessionRow> {};

TEST_P(MemoSessionTest, EndsWithTheTextAndSelection) {
  const SessionRow& row = GetParam();
  Memo memo(row.start, row.widthPixels);
  for (const Op& op : row.ops) {
    op(memo);
    // Checked inside the loop because a later operation could cover up a mismatch left by an
    // earlier one.
    memo.ExpectConsistent();
  }
  EXPECT_EQ(memo.Shown(), row.expected);
  EXPECT_EQ(memo.Model().CaretUpstream(), row.upstream);
}

// An edit that joins a surrogate pair or a CR LF around the caret moves the caret behind it:
// typing CR in "A|␊B" gives "A⏎|B". A caret the logic put between CR and LF is left there, so
// typing splits them. UndoEverything builds three steps, the x, the backspace and the paste; its
// fourth undo finds nothing and changes nothing. The picture with a NUL needs its length spelled
// out, 6 units with the pair counting as two, or it would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Edits, MemoSessionTest,
    ::testing::Values(
        SessionRow{"TypeInsertsAtTheCaret", u"AB|CD", {Type(u"x")}, u"ABx|CD"},
        SessionRow{"TypeReplacesTheSelection", u"A^BC|D", {Type(u"x")}, u"Ax|D"},
        SessionRow{
            "TypingIsOneUndoStep", u"AB|", {Type(u"x"), Type(u"y"), Type(u"z"), Undo()}, u"AB|"},
        SessionRow{"UndoRestoresABackwardSelection",
                   u"A|BC^D",
                   {Type(u"x"), Type(u"y"), Undo()},
                   u"A|BC^D"},
        SessionRow{"RedoPutsTheCaretAfterTheStep",
                   u"A^BC|D",
                   {Type(u"x"), Type(u"y"), Undo(), Redo()},
                   u"Axy|D"},
        SessionRow{"MovingTheCaretEndsATypingStep",
                   u"AB|",
                   {Type(u"x"), Key(Step::kLeft), Key(Step::kRight), Type(u"y"), Undo()},
                   u"ABx|"},
        SessionRow{"EnterInsertsCrLf", u"AB|CD", {Enter()}, u"AB⏎|CD"},
        SessionRow{"EnterTypesOn", u"AB|", {Type(u"x"), Enter(), Type(u"y"), Undo()}, u"AB|"},
        SessionRow{"BackspaceRunIsOneStep", u"ABCD|", {Backspace(), Backspace(), Undo()}, u"ABCD|"},
        SessionRow{
            "BackspaceAfterTypingIsItsOwnStep", u"AB|", {Type(u"x"), Backspace(), Undo()}, u"ABx|"},
        SessionRow{"BackspaceTakesCrLfWhole", u"A⏎|B", {Backspace()}, u"A|B"},
        SessionRow{"BackspaceTakesAPairWhole", u"A\U0001F600|B", {Backspace()}, u"A|B"},
        SessionRow{"BackspaceAtTheStartDoesNothing", u"|AB", {Backspace(), Undo()}, u"|AB"},
        SessionRow{"BackspaceDeletesTheSelection", u"A^BC|D", {Backspace()}, u"A|D"},
        SessionRow{"DeleteRunIsOneStep", u"A|BCD", {Delete(), Delete(), Undo()}, u"A|BCD"},
        SessionRow{"DeleteTakesCrLfWhole", u"A|⏎B", {Delete()}, u"A|B"},
        SessionRow{"DeleteAtTheEndDoesNothing", u"AB|", {Delete()}, u"AB|"},
        SessionRow{"DeleteSelectionIsOneStep",
                   u"A^BC|D",
                   {Type(u"x"), ShiftKey(Step::kLeft), DeleteSelection(), Undo()},
                   u"A|x^D"},
        SessionRow{"PasteIsOneStep", u"AB|", {Type(u"x"), Paste(u"yz"), Undo()}, u"ABx|"},
        SessionRow{
            "TypingAfterAPasteIsItsOwnStep", u"AB|", {Paste(u"yz"), Type(u"x"), Undo()}, u"AByz|"},
        SessionRow{
            "PasteMakesEveryLineBreakCrLf", u"|", {Paste(u"A\nB\rC\r\nD\n\r")}, u"A⏎B⏎C⏎D⏎⏎|"},
        SessionRow{"PasteKeepsTabsNbspNulAndPairs",
                   u"|",
                   {Paste(std::u16string(u"\t\u00A0\0\U0001F600", 5))},
                   std::u16string_view(u"⇥\u00A0\0\U0001F600|", 6)},
        SessionRow{"PasteOverABackwardSelection", u"A|BC^D", {Paste(u"x"), Undo()}, u"A|BC^D"},
        SessionRow{"NewEditClearsRedo", u"AB|", {Type(u"x"), Undo(), Type(u"y"), Redo()}, u"ABy|"},
        SessionRow{"UndoAndRedoEverything",
                   u"AB|",
                   {Type(u"x"), Key(Step::kLeft), Backspace(), Paste(u"yz"), Undo(), Undo(), Undo(),
                    Redo(), Redo(), Redo()},
                   u"Ayz|x"},
        SessionRow{"UndoEverything",
                   u"AB|",
                   {Type(u"x"), Key(Step::kLeft), Backspace(), Paste(u"yz"), Undo(), Undo(), Undo(),
                    Undo()},
                   u"AB|"},
        SessionRow{"TypingBetweenCrAndLf", u"A⏎B", {LogicSelects(2, 0), Type(u"x")}, u"A␍x|␊B"},
        SessionRow{"BackspaceBetweenCrAndLfTakesTheCr",
                   u"A⏎B",
                   {LogicSelects(2, 0), Backspace()},
                   u"A|␊B"},
        SessionRow{
            "DeleteBetweenCrAndLfTakesTheLf", u"A⏎B", {LogicSelects(2, 0), Delete()}, u"A␍|B"},
        SessionRow{"TypingOverASelectionEndingBetweenCrAndLf",
                   u"A⏎B",
                   {LogicSelects(1, 1), Type(u"x")},
                   u"Ax|␊B"},
        SessionRow{"DeleteJoiningAPairLeavesTheCaretAfterIt",
                   u"A\xD83D|x\xDE00"
                   u"B",
                   {Delete()},
                   u"A\U0001F600|B"},
        SessionRow{"BackspaceJoiningAPairLeavesTheCaretAfterIt",
                   u"\xD83Dx|\xDE00",
                   {Backspace()},
                   u"\U0001F600|"},
        SessionRow{"TypingAHighSurrogateBeforeALowOne",
                   u"|\xDE00"
                   u"A",
                   {Type(u"\xD83D"), Undo(), Redo()},
                   u"\U0001F600|A"},
        SessionRow{
            "TypingALowSurrogateAfterAHighOne", u"\xD83D|A", {Type(u"\xDE00")}, u"\U0001F600|A"},
        SessionRow{"TypingACrBeforeALoneLf", u"A|␊B", {Type(u"\r")}, u"A⏎|B"},
        SessionRow{"BackspaceJoiningCrLf", u"A␍x|␊B", {Backspace()}, u"A⏎|B"},
        SessionRow{"LogicTextIsOneUndoStep", u"AB|CD", {LogicSetsText(u"XYZ"), Undo()}, u"AB|CD"},
        SessionRow{"LogicTextRedone", u"AB|CD", {LogicSetsText(u"XYZ"), Undo(), Redo()}, u"|XYZ"},
        SessionRow{"UnchangedLogicTextIsNoStep",
                   u"AB|",
                   {Type(u"x"), LogicSetsText(u"ABx"), Undo()},
                   u"AB|"},
        SessionRow{"AddedLineIsOneUndoStep",
                   u"AB|",
                   {LogicAddsLine(u"note"), LogicAddsLine(u"more"), Undo()},
                   u"AB⏎note|"},
        SessionRow{"TwoLogicWritesAreOneStep",
                   u"AB|CD",
                   {LogicSetsTextAndAddsLine(u"X", u"Y"), Undo()},
                   u"AB|CD"},
        SessionRow{"LogicSelectionEndsATypingStep",
                   u"AB|",
                   {Type(u"x"), LogicSelects(3, 0), Type(u"y"), Undo()},
                   u"ABx|"},
        SessionRow{"TypingAfterALogicTextIsItsOwnStep",
                   u"AB|",
                   {LogicSetsText(u"CD"), Type(u"x"), Undo()},
                   u"|CD"},
        SessionRow{"EditsKeepTheRowsOfAWrappedText",
                   u"|",
                   {Paste(u"12 34 56 78"), Key(Step::kTextStart), Type(u"9"), Backspace(), Delete(),
                    Undo(), Undo(), Redo(), LogicAddsLine(u"1 2"), Width(1), Undo()},
                   u"|12 34 56 78",
                   20}),
    [](const auto& info) { return info.param.name; });

// Rows at 38 px: "1234 " (0-5), "5678 " (5-10), "9" (10-11).
constexpr std::u16string_view kWrapped = u"12|34 5678 9";

// In the wrapped text "1234 " takes 33 pixels and one more digit makes 40, so it wraps at 38 and
// still at 39. Vertical moves remember the x they started from: from 42 in "1234567" the caret
// passes the end of "12" at 14 and returns to 42 on the next long row. Moving up from the first
// row goes to the start of the text, and down from the last row to its end.
INSTANTIATE_TEST_SUITE_P(
    Moves, MemoSessionTest,
    ::testing::Values(
        SessionRow{"RightStepsOverAPair", u"A|\U0001F600B", {Key(Step::kRight)}, u"A\U0001F600|B"},
        SessionRow{"LeftStepsOverCrLf", u"A⏎|B", {Key(Step::kLeft)}, u"A|⏎B"},
        SessionRow{"LeftCollapsesToTheStart", u"A^BC|D", {Key(Step::kLeft)}, u"A|BCD"},
        SessionRow{"RightCollapsesToTheEnd", u"A|BC^D", {Key(Step::kRight)}, u"ABC|D"},
        SessionRow{"ShiftLeftMovesTheCaretEnd",
                   u"AB^C|D",
                   {ShiftKey(Step::kLeft), ShiftKey(Step::kLeft)},
                   u"A|B^CD"},
        SessionRow{"WordRight",
                   u"|AA BB, CC",
                   {Key(Step::kWordRight), Key(Step::kWordRight)},
                   u"AA BB|, CC"},
        SessionRow{"ShiftWordLeft", u"AA BB|", {ShiftKey(Step::kWordLeft)}, u"AA |BB^"},
        SessionRow{"EndOfAWrappedRowIsShownUpstream",
                   kWrapped,
                   {Key(Step::kRowEnd)},
                   u"1234 |5678 9",
                   38,
                   true},
        SessionRow{"HomeFromAnUpstreamEndStaysOnItsRow",
                   kWrapped,
                   {Key(Step::kRowEnd), Key(Step::kRowStart)},
                   u"|1234 5678 9",
                   38},
        SessionRow{"ShiftHomeFromAnUpstreamEnd",
                   kWrapped,
                   {Key(Step::kRowEnd), ShiftKey(Step::kRowStart)},
                   u"|1234 ^5678 9",
                   38},
        SessionRow{"EndAtARowStartGoesToThatRowsEnd",
                   u"1234 |5678 9",
                   {Key(Step::kRowEnd)},
                   u"1234 5678 |9",
                   38,
                   true},
        SessionRow{"DownFromAnUpstreamEnd",
                   kWrapped,
                   {Key(Step::kRowEnd), Key(Step::kDown)},
                   u"1234 5678 |9",
                   38,
                   true},
        SessionRow{"TypingAtAnUpstreamEndIsDownstream",
                   kWrapped,
                   {Key(Step::kRowEnd), Type(u"x")},
                   u"1234 x|5678 9",
                   38},
        SessionRow{
            "ClickAtTheEndOfAWrappedRow", kWrapped, {ClickUpstream(5)}, u"1234 |5678 9", 38, true},
        SessionRow{"ClickAfterALineBreakIsDownstream", u"AB⏎CD", {ClickUpstream(4)}, u"AB⏎|CD"},
        SessionRow{"ClickAtTheTextStartIsDownstream", u"AB", {ClickUpstream(0)}, u"|AB", 1},
        SessionRow{"ResizeKeepsAnUpstreamCaretWhereTheRowStillWraps",
                   kWrapped,
                   {Key(Step::kRowEnd), Width(39)},
                   u"1234 |5678 9",
                   38,
                   true},
        SessionRow{"ResizeMakesTheCaretDownstreamWhereNoRowWraps",
                   kWrapped,
                   {Key(Step::kRowEnd), Width(1000)},
                   u"1234 |5678 9",
                   38},
        SessionRow{"EndOfALineStopsBeforeItsBreak", u"|12⏎34", {Key(Step::kRowEnd)}, u"12|⏎34"},
        SessionRow{"EndOfTheLastRow", u"12⏎|34", {Key(Step::kRowEnd)}, u"12⏎34|"},
        SessionRow{"DownKeepsTheGoalX",
                   u"123456|7⏎12⏎1234567",
                   {Key(Step::kDown), Key(Step::kDown)},
                   u"1234567⏎12⏎123456|7"},
        SessionRow{"DownThenUpComesBack",
                   u"123456|7⏎12⏎1234567",
                   {Key(Step::kDown), Key(Step::kDown), Key(Step::kUp), Key(Step::kUp)},
                   u"123456|7⏎12⏎1234567"},
        SessionRow{"UpOnTheFirstRowGoesToTheStart", u"12|34", {Key(Step::kUp)}, u"|1234"},
        SessionRow{"DownOnTheLastRowGoesToTheEnd", u"12|34", {Key(Step::kDown)}, u"1234|"},
        SessionRow{"ShiftDownExtends", u"1|2⏎34", {ShiftKey(Step::kDown)}, u"1^2⏎3|4"},
        SessionRow{"PageDownByPageRows", u"|1⏎2⏎3⏎4⏎5", {Key(Step::kPageDown)}, u"1⏎2⏎|3⏎4⏎5"},
        SessionRow{
            "PageUpPastTheStart", u"1⏎2⏎3|", {Key(Step::kPageUp), Key(Step::kPageUp)}, u"|1⏎2⏎3"},
        SessionRow{"PageUpKeepsTheGoalX", u"1⏎2⏎3|", {Key(Step::kPageUp)}, u"1|⏎2⏎3"},
        SessionRow{"TextStart", u"1⏎2|⏎3", {Key(Step::kTextStart)}, u"|1⏎2⏎3"},
        SessionRow{"ShiftTextEnd", u"1⏎2|⏎3", {ShiftKey(Step::kTextEnd)}, u"1⏎2^⏎3|"},
        SessionRow{
            "RightFromBetweenCrAndLf", u"A⏎B", {LogicSelects(2, 0), Key(Step::kRight)}, u"A⏎|B"},
        SessionRow{
            "LeftFromBetweenCrAndLf", u"A⏎B", {LogicSelects(2, 0), Key(Step::kLeft)}, u"A|⏎B"},
        SessionRow{"ShiftRightFromBetweenCrAndLf",
                   u"A⏎B",
                   {LogicSelects(2, 0), ShiftKey(Step::kRight)},
                   u"A␍^␊|B"},
        SessionRow{
            "DownFromBetweenCrAndLf", u"A⏎B", {LogicSelects(2, 0), Key(Step::kDown)}, u"A⏎B|"},
        SessionRow{"DoubleClickSelectsAWord", u"AA BB CC", {DoubleClick(4)}, u"AA ^BB| CC"},
        SessionRow{"SelectAll", u"A|B⏎C", {SelectAll()}, u"^AB⏎C|"},
        SessionRow{
            "ResizeKeepsTheSelection", u"12^34 5|678 9", {Width(38), Width(1)}, u"12^34 5|678 9"}),
    [](const auto& info) { return info.param.name; });

struct LogicRow {
  std::string name;
  std::function<void(analysis::TextControl&)> write;
  // The report expected from the first take. Scrolling to the selection's end is expected just in
  // the rows that write a selection length; a new start alone does not ask for it.
  MemoModel::LogicChanges changes;
  std::u16string_view expected;
  // True where the text really changed. Selection writes and an identical text leave nothing to
  // undo.
  bool undoable;
};

void PrintTo(const LogicRow& row, std::ostream* os) {
  *os << row.name;
}

class LogicChangesTest : public ::testing::TestWithParam<LogicRow> {};

TEST_P(LogicChangesTest, TakesWhatTheLogicWrote) {
  const LogicRow& row = GetParam();
  Memo memo(u"AB|CD", 20);
  // Goes straight to the control, so the model still holds the old state until the take below.
  row.write(memo.Control());
  const MemoModel::LogicChanges changes = memo.Model().TakeLogicChanges();
  EXPECT_EQ(changes.text, row.changes.text);
  EXPECT_EQ(changes.selection, row.changes.selection);
  EXPECT_EQ(changes.scrollToSelectionEnd, row.changes.scrollToSelectionEnd);
  EXPECT_EQ(memo.Shown(), row.expected);
  EXPECT_EQ(memo.Model().CanUndo(), row.undoable);
  memo.ExpectConsistent();
  // The first take must use up the changes; a second one with no write in between reports nothing.
  const MemoModel::LogicChanges again = memo.Model().TakeLogicChanges();
  EXPECT_FALSE(again.text || again.selection || again.scrollToSelectionEnd);
}

// Setting only the length selects from the existing caret, 2, to 4 and puts the caret at the far
// end. "1 2 3 4" also wraps at 20 pixels, because "1 2" fills 19, so the row check covers a text
// replaced by the logic.
INSTANTIATE_TEST_SUITE_P(
    Writes, LogicChangesTest,
    ::testing::Values(
        LogicRow{"Nothing", [](analysis::TextControl&) {}, {false, false, false}, u"AB|CD", false},
        LogicRow{
            "SelStart", [](auto& c) { c.SetSelStart(1); }, {false, true, false}, u"A|BCD", false},
        LogicRow{
            "SelLength", [](auto& c) { c.SetSelLength(2); }, {false, true, true}, u"AB^CD|", false},
        LogicRow{
            "Text", [](auto& c) { c.SetText(u"1 2 3 4"); }, {true, true, false}, u"|1 2 3 4", true},
        LogicRow{"UnchangedText",
                 [](auto& c) { c.SetText(u"ABCD"); },
                 {false, false, false},
                 u"AB|CD",
                 false},
        LogicRow{
            "AddLine", [](auto& c) { c.AddLine(u"1 2"); }, {true, true, false}, u"ABCD⏎1 2|", true},
        LogicRow{"TextThenSelection",
                 [](auto& c) {
                   // A text change puts the caret at 0, so the selection has to be written after
                   // it to survive: the result is 1 to 2 in "XYZ".
                   c.SetText(u"XYZ");
                   c.SetSelStart(1);
                   c.SetSelLength(1);
                 },
                 {true, true, true},
                 u"X^Y|Z",
                 true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace textview::engine::testing
