/*
 * Checks a text control that holds a text with a selection and notes what changed, for a view to
 * collect later. Control() builds one from marked notation through Load, which leaves nothing
 * recorded, and Marked() turns the result back into that notation. Writes such as SetText, AddLine
 * and ReplaceSelection pile up until TakeChanges hands over the flags and TakeSplice hands over
 * one replacement covering them all; each take empties its own record. Replace is the exception,
 * as it edits the text without recording anything.
 */
#include "analysis/text_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/analysis/marked_text.h"

namespace analysis {

// Stands in the namespace analysis and not in testing, because argument-dependent lookup searches
// the namespace of TextChanges.
void PrintTo(const TextChanges& c, std::ostream* os) {
  *os << "{text " << c.text << ", selection " << c.selection << ", scroll "
      << c.scrollToSelectionEnd << "}";
}

namespace testing {
namespace {

// Since Load records nothing, TakeChanges and TakeSplice in a test report only the writes made
// after this call.
TextControl Control(std::u16string_view notation) {
  MarkedText marked = ParseMarked(notation);
  TextControl control;
  control.Load(std::move(marked.text), marked.selStart, marked.selLength);
  return control;
}

std::u16string Marked(const TextControl& control) {
  return FormatMarked(control.Text(), control.SelStart(), control.SelLength());
}

constexpr TextChanges kNone{};
constexpr TextChanges kText{true, false, false};
// SetSelStart yields this value and SetSelLength the next one; the two differ only in the request
// to scroll.
constexpr TextChanges kSelection{false, true, false};
constexpr TextChanges kSelectionScrolled{false, true, true};

// In a text of five characters, start 3 with length 9 is cut to length 2. A start of -2 moves to 0
// and keeps its length of 1, so one character is selected instead of none. A start of 7 moves to
// the end, 5.
TEST(TextControl, LoadRecordsNothingAndClampsTheSelection) {
  TextControl control;
  control.Load(u"AA BB", 3, 9);
  EXPECT_EQ(Marked(control), u"AA [BB]");
  EXPECT_EQ(control.TakeChanges(), kNone);
  control.LoadSelection(-2, 1);
  EXPECT_EQ(Marked(control), u"[A]A BB");
  control.LoadSelection(7, 0);
  EXPECT_EQ(Marked(control), u"AA BB|");
}

TEST(TextControl, SelTextIsTheSelectedRange) {
  EXPECT_EQ(Control(u"AA [BB] CC").SelText(), u"BB");
  EXPECT_EQ(Control(u"AA⏎[BB]").SelText(), u"BB");
  EXPECT_EQ(Control(u"AA |BB").SelText(), u"");
}

// Equal text must return early: a real replacement would move the caret to the start and lose the
// selection.
TEST(TextControl, SetTextToTheSameTextDoesNothing) {
  TextControl control = Control(u"AA [BB]");
  control.SetText(u"AA BB");
  EXPECT_EQ(Marked(control), u"AA [BB]");
  EXPECT_EQ(control.TakeChanges(), kNone);
}

// The caret moves to the start, yet only the text flag is set; the selection flag stays off.
TEST(TextControl, SetTextReplacesAndPutsTheCaretAtStart) {
  TextControl control = Control(u"AA [BB]");
  control.SetText(u"CC");
  EXPECT_EQ(Marked(control), u"|CC");
  EXPECT_EQ(control.TakeChanges(), kText);
}

// Moving the start drops the old length, so BB is no longer selected. A start of 99 is clamped to
// 8, the length of the text.
TEST(TextControl, SetSelStartEmptiesTheSelectionWithoutScrolling) {
  TextControl control = Control(u"AA [BB] CC");
  control.SetSelStart(1);
  EXPECT_EQ(Marked(control), u"A|A BB CC");
  EXPECT_EQ(control.TakeChanges(), kSelection);
  control.SetSelStart(99);
  EXPECT_EQ(Marked(control), u"AA BB CC|");
}

// From start 3 a length of 5 just reaches the end at 8, and 99 is cut back to the same 5. Length 0
// leaves a caret at the start of the old selection, not at its end.
TEST(TextControl, SetSelLengthKeepsTheStartClampsAndScrolls) {
  TextControl control = Control(u"AA [BB] CC");
  control.SetSelLength(5);
  EXPECT_EQ(Marked(control), u"AA [BB CC]");
  EXPECT_EQ(control.TakeChanges(), kSelectionScrolled);
  control.SetSelLength(99);
  EXPECT_EQ(Marked(control), u"AA [BB CC]");
  control.SetSelLength(0);
  EXPECT_EQ(Marked(control), u"AA |BB CC");
}

TEST(TextControl, TakeChangesForgetsWhatItReturned) {
  TextControl control = Control(u"AA");
  control.SetSelLength(1);
  control.TakeChanges();
  EXPECT_EQ(control.TakeChanges(), kNone);
}

struct AddLineRow {
  std::string name;
  std::u16string_view before;
  std::u16string_view after;
};

void PrintTo(const AddLineRow& row, std::ostream* os) {
  *os << row.name;
}

class AddLineTest : public ::testing::TestWithParam<AddLineRow> {};

// Both the text and the selection count as changed, but no scrolling is asked for.
TEST_P(AddLineTest, AppendsALastLineAndPutsTheCaretAfterIt) {
  TextControl control = Control(GetParam().before);
  control.AddLine(u"note");
  EXPECT_EQ(Marked(control), GetParam().after);
  EXPECT_EQ(control.TakeChanges(), (TextChanges{true, true, false}));
}

// An empty text, or one ending in CR LF, gets the line and then a break. Any other text gets the
// break first and no break at the end. A lone LF or CR does not count as a finished line, so a
// full CR LF is added after it.
INSTANTIATE_TEST_SUITE_P(Lines, AddLineTest,
                         ::testing::Values(AddLineRow{"IntoEmpty", u"", u"note⏎|"},
                                           AddLineRow{"AfterLineBreak", u"abc⏎", u"abc⏎note⏎|"},
                                           AddLineRow{"AfterBareLf", u"abc␊", u"abc␊⏎note|"},
                                           AddLineRow{"AfterUnfinishedLine", u"|abc", u"abc⏎note|"},
                                           AddLineRow{"AfterLoneCr", u"abc␍", u"abc␍⏎note|"}),
                         [](const auto& info) { return info.param.name; });

// The removed text is what Replace returns. The rows put the caret at offset 0, which stays valid
// however short the text becomes.
struct ReplaceRow {
  std::string name;
  std::u16string_view before;
  int start;
  int length;
  std::u16string_view inserted;
  std::u16string_view after;
  std::u16string_view removed;
};

void PrintTo(const ReplaceRow& row, std::ostream* os) {
  *os << row.name;
}

class ReplaceTest : public ::testing::TestWithParam<ReplaceRow> {};

// The selection offsets are compared as plain numbers before and after, so Replace must not shift
// them to follow the edit.
TEST_P(ReplaceTest, EditsInPlaceAndRecordsNothing) {
  const ReplaceRow& row = GetParam();
  TextControl control = Control(row.before);
  const int selStart = control.SelStart();
  const int selLength = control.SelLength();
  EXPECT_EQ(control.Replace(row.start, row.length, std::u16string(row.inserted)), row.removed);
  EXPECT_EQ(control.Text(), row.after);
  EXPECT_EQ(control.SelStart(), selStart);
  EXPECT_EQ(control.SelLength(), selLength);
  EXPECT_EQ(control.TakeChanges(), kNone);
  EXPECT_FALSE(control.TakeSplice());
}

// Offsets count CR and LF separately: deleting three characters from offset 1 of AB⏎CD removes B,
// CR and LF, and offset 2 of A⏎B lies between CR and LF.
INSTANTIATE_TEST_SUITE_P(
    Edits, ReplaceTest,
    ::testing::Values(ReplaceRow{"Insert", u"|AB", 1, 0, u"xy", u"AxyB", u""},
                      ReplaceRow{"Delete", u"|AB⏎CD", 1, 3, u"", u"ACD", u"B\r\n"},
                      ReplaceRow{"ReplaceInside", u"|AB CD", 2, 1, u"\r\n", u"AB\r\nCD", u" "},
                      ReplaceRow{"BetweenCrAndLf", u"|A⏎B", 2, 0, u"x", u"A\rx\nB", u""},
                      ReplaceRow{"WholeText", u"|AB CD", 0, 5, u"xyz", u"xyz", u"AB CD"},
                      ReplaceRow{"WholeTextByNothing", u"|AB", 0, 2, u"", u"", u"AB"},
                      ReplaceRow{"IntoEmpty", u"|", 0, 0, u"AB", u"AB", u""},
                      ReplaceRow{"Append", u"|AB", 2, 0, u"C", u"ABC", u""}),
    [](const auto& info) { return info.param.name; });

struct SpliceRow {
  std::string name;
  std::u16string_view before;
  // Run in order with no take in between, so the control has to merge them into one splice.
  std::vector<std::function<void(TextControl&)>> writes;
  std::u16string_view after;
};

void PrintTo(const SpliceRow& row, std::ostream* os) {
  *os << row.name;
}

class TakeSpliceTest : public ::testing::TestWithParam<SpliceRow> {};

// However many writes the logic made before the view took them, the splice
// turns the text that the view still shows into the new one.
TEST_P(TakeSpliceTest, UndoingTheSpliceGivesBackTheShownText) {
  const SpliceRow& row = GetParam();
  TextControl control = Control(row.before);
  // A copy, because the writes below change the control's own text.
  const std::u16string shown = control.Text();
  for (const auto& write : row.writes) {
    write(control);
  }
  ASSERT_EQ(control.Text(), ParseMarked(row.after).text);
  const std::optional<TextSplice> splice = control.TakeSplice();
  ASSERT_TRUE(splice);
  const std::u16string& now = control.Text();
  // Checked before undoing: a negative start would turn into a huge unsigned one, and replace
  // throws when the start is past the end.
  ASSERT_GE(splice->start, 0);
  ASSERT_LE(splice->start + splice->insertedLength, static_cast<int>(now.size()));
  std::u16string undone = now;
  // Puts the removed text back over the inserted part. For AA with the line note added, the splice
  // starts at 2 with six characters inserted and nothing removed, so undoing it gives AA again.
  undone.replace(static_cast<std::size_t>(splice->start),
                 static_cast<std::size_t>(splice->insertedLength), splice->removed);
  EXPECT_EQ(undone, shown);
  EXPECT_FALSE(control.TakeSplice());
}

void SetTextTo(TextControl& control, std::u16string_view text) {
  control.SetText(std::u16string(text));
}

// The rows with several writes mix edits at different places, such as a line added at the end
// followed by a new text. The undo check fails if the splice covers just the last of them.
INSTANTIATE_TEST_SUITE_P(
    Writes, TakeSpliceTest,
    ::testing::Values(
        SpliceRow{"SetText", u"AA [BB]", {[](auto& c) { SetTextTo(c, u"CC"); }}, u"CC"},
        SpliceRow{"SetTextToEmpty", u"AA BB", {[](auto& c) { SetTextTo(c, u""); }}, u""},
        SpliceRow{"AddLine", u"AA", {[](auto& c) { c.AddLine(u"note"); }}, u"AA⏎note"},
        SpliceRow{"AddLineAfterBreak", u"AA⏎", {[](auto& c) { c.AddLine(u"note"); }}, u"AA⏎note⏎"},
        SpliceRow{"TwoAddedLines",
                  u"AA",
                  {[](auto& c) { c.AddLine(u"1"); }, [](auto& c) { c.AddLine(u"2"); }},
                  u"AA⏎1⏎2"},
        SpliceRow{"SetTextThenAddLine",
                  u"AA BB",
                  {[](auto& c) { SetTextTo(c, u"CC"); }, [](auto& c) { c.AddLine(u"1"); }},
                  u"CC⏎1"},
        SpliceRow{"AddLineThenSetText",
                  u"AA BB",
                  {[](auto& c) { c.AddLine(u"1"); }, [](auto& c) { SetTextTo(c, u"A"); }},
                  u"A"},
        SpliceRow{"TwoTexts",
                  u"AA BB",
                  {[](auto& c) { SetTextTo(c, u"C"); }, [](auto& c) { SetTextTo(c, u"DDDDDD"); }},
                  u"DDDDDD"},
        SpliceRow{"ReplaceSelection",
                  u"AA [BB] CC",
                  {[](auto& c) { c.ReplaceSelection(u"01 02"); }},
                  u"AA 01 02 CC"},
        SpliceRow{"ReplaceAll", u"[AA]", {[](auto& c) { c.ReplaceSelection(u"01"); }}, u"01"},
        SpliceRow{"AddLineThenReplaceSelection",
                  u"AA |BB",
                  {[](auto& c) { c.AddLine(u"1"); },
                   [](auto& c) {
                     // AddLine left the caret behind the new line, so it has to go back to 0 for
                     // the insertion to land in front. The splice must then span an edit at each
                     // end of the text.
                     c.SetSelStart(0);
                     c.ReplaceSelection(u"01 ");
                   }},
                  u"01 AA BB⏎1"},
        SpliceRow{"ThreeWrites",
                  u"AA",
                  {[](auto& c) { c.AddLine(u"1"); }, [](auto& c) { SetTextTo(c, u"\r\n"); },
                   [](auto& c) { c.AddLine(u"2"); }},
                  u"⏎2⏎"}),
    [](const auto& info) { return info.param.name; });

TEST(TextControl, SelectionWritesAndUnchangedTextsMakeNoSplice) {
  TextControl control = Control(u"AA [BB]");
  control.SetText(u"AA BB");
  control.SetSelStart(1);
  control.SetSelLength(2);
  EXPECT_FALSE(control.TakeSplice());
}

// The view would otherwise record an undo step that changes nothing.
TEST(TextControl, WritesThatEndOnTheShownTextMakeNoSplice) {
  // The comparison is with the text at the last take, not with the one before the latest write.
  // The second half repeats this with a line that is added and then dropped.
  TextControl control = Control(u"AA BB");
  control.SetText(u"C");
  control.SetText(u"AA BB");
  EXPECT_FALSE(control.TakeSplice());
  control.AddLine(u"1");
  control.SetText(u"AA BB");
  EXPECT_FALSE(control.TakeSplice());
}

// The line note inserts six characters: CR, LF and four letters. The second splice starts from the
// text as it stood at the first take, so it removes the added line as well.
TEST(TextControl, SpliceOfOneWriteIsWhereItChanged) {
  TextControl control = Control(u"AA");
  control.AddLine(u"note");
  const std::optional<TextSplice> added = control.TakeSplice();
  ASSERT_TRUE(added);
  EXPECT_EQ(added->start, 2);
  EXPECT_EQ(added->removed, u"");
  EXPECT_EQ(added->insertedLength, 6);
  control.SetText(u"B");
  const std::optional<TextSplice> replaced = control.TakeSplice();
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->start, 0);
  EXPECT_EQ(replaced->removed, u"AA\r\nnote");
  EXPECT_EQ(replaced->insertedLength, 1);
}

// The splice covers BB alone and not the unchanged text around it. Five characters inserted at 3
// put the caret at 8.
TEST(TextControl, ReplaceSelectionSplicesOnlyTheSelectionAndPutsTheCaretAfterIt) {
  TextControl control = Control(u"AA [BB] CC");
  control.ReplaceSelection(u"01 02");
  EXPECT_EQ(FormatMarked(control.Text(), control.SelStart(), control.SelLength()), u"AA 01 02| CC");
  EXPECT_EQ(control.TakeChanges(), (TextChanges{true, true, false}));
  const std::optional<TextSplice> splice = control.TakeSplice();
  ASSERT_TRUE(splice);
  EXPECT_EQ(splice->start, 3);
  EXPECT_EQ(splice->removed, u"BB");
  EXPECT_EQ(splice->insertedLength, 5);
}

}  // namespace
}  // namespace testing
}  // namespace analysis
