#include "textview/engine/edit_history.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/text_control.h"

namespace textview::engine {
namespace {

using Kind = EditHistory::Kind;

struct Edit {
  Kind kind;
  int start;
  int removed;
  std::u16string inserted;
  bool sealedBefore = false;
};

// The edits made to a text, then the texts that each undo brings back, the
// last being the first text.
struct HistoryRow {
  std::string name;
  std::u16string text;
  std::vector<Edit> edits;
  std::vector<std::u16string> undone;
};

void PrintTo(const HistoryRow& row, std::ostream* os) {
  *os << row.name;
}

void Apply(const Edit& edit, analysis::TextControl& text, EditHistory& history) {
  if (edit.sealedBefore) {
    history.Seal();
  }
  const int inserted = static_cast<int>(edit.inserted.size());
  std::u16string removed = text.Replace(edit.start, edit.removed, edit.inserted);
  const Selection before{edit.start + edit.removed, edit.start + edit.removed};
  const Selection after{edit.start + inserted, edit.start + inserted};
  history.Record(text, edit.kind, edit.start, std::move(removed), inserted, before, after);
}

class EditHistoryTest : public ::testing::TestWithParam<HistoryRow> {};

TEST_P(EditHistoryTest, UndoesStepByStepAndRedoesToTheEnd) {
  const HistoryRow& row = GetParam();
  analysis::TextControl text(row.text);
  EditHistory history;
  for (const Edit& edit : row.edits) {
    Apply(edit, text, history);
  }
  const std::u16string edited = text.Text();
  std::vector<std::u16string> undone;
  while (history.Undo(text)) {
    undone.push_back(text.Text());
  }
  EXPECT_EQ(undone, row.undone);
  EXPECT_FALSE(history.CanUndo());
  while (history.Redo(text)) {
  }
  EXPECT_EQ(text.Text(), edited);
}

INSTANTIATE_TEST_SUITE_P(
    Merging, EditHistoryTest,
    ::testing::Values(
        HistoryRow{
            "TypingMerges",
            u"",
            {{Kind::kTyping, 0, 0, u"A"}, {Kind::kTyping, 1, 0, u"B"}, {Kind::kTyping, 2, 0, u"C"}},
            {u""}},
        HistoryRow{
            "TypingElsewhereStartsAStep",
            u"",
            {{Kind::kTyping, 0, 0, u"A"}, {Kind::kTyping, 1, 0, u"B"}, {Kind::kTyping, 0, 0, u"X"}},
            {u"AB", u""}},
        HistoryRow{"TypingOverASelectionThenOn",
                   u"ABCD",
                   {{Kind::kTyping, 1, 2, u"X"}, {Kind::kTyping, 2, 0, u"Y"}},
                   {u"ABCD"}},
        HistoryRow{"TypingOverASecondSelection",
                   u"ABCD",
                   {{Kind::kTyping, 1, 0, u"X"}, {Kind::kTyping, 2, 1, u"Y"}},
                   {u"AXBCD", u"ABCD"}},
        HistoryRow{"SealSplitsTyping",
                   u"",
                   {{Kind::kTyping, 0, 0, u"A"}, {Kind::kTyping, 1, 0, u"B", true}},
                   {u"A", u""}},
        HistoryRow{"BackspaceRunMerges",
                   u"AB\r\nCD",
                   {{Kind::kBackspace, 4, 1, u""},
                    {Kind::kBackspace, 2, 2, u""},
                    {Kind::kBackspace, 1, 1, u""}},
                   {u"AB\r\nCD"}},
        HistoryRow{"BackspaceElsewhereStartsAStep",
                   u"ABCD",
                   {{Kind::kBackspace, 3, 1, u""}, {Kind::kBackspace, 1, 1, u""}},
                   {u"ABC", u"ABCD"}},
        HistoryRow{"DeleteRunMerges",
                   u"ABCD",
                   {{Kind::kDelete, 1, 1, u""}, {Kind::kDelete, 1, 1, u""}},
                   {u"ABCD"}},
        HistoryRow{"DeleteThenBackspaceAreTwo",
                   u"ABCD",
                   {{Kind::kDelete, 1, 1, u""}, {Kind::kBackspace, 0, 1, u""}},
                   {u"ACD", u"ABCD"}},
        HistoryRow{"BackspaceAfterTypingIsItsOwn",
                   u"",
                   {{Kind::kTyping, 0, 0, u"AB"}, {Kind::kBackspace, 1, 1, u""}},
                   {u"AB", u""}},
        HistoryRow{"WholeStepsNeverMerge",
                   u"AB",
                   {{Kind::kWhole, 0, 0, u"X"}, {Kind::kWhole, 1, 0, u"Y"}},
                   {u"XAB", u"AB"}},
        HistoryRow{"TypingAfterAWholeStepStandsAlone",
                   u"AB",
                   {{Kind::kWhole, 2, 0, u"XY"}, {Kind::kTyping, 4, 0, u"Z"}},
                   {u"ABXY", u"AB"}},
        HistoryRow{
            "WholeTextSwapped",
            u"AB",
            {{Kind::kWhole, 0, 2, u"XYZ"}, {Kind::kTyping, 3, 0, u"W"}, {Kind::kWhole, 0, 4, u""}},
            {u"XYZW", u"XYZ", u"AB"}}),
    [](const auto& info) { return info.param.name; });

TEST(EditHistory, UndoAndRedoReportTheExtentAndTheSelection) {
  analysis::TextControl text(u"AB");
  EditHistory history;
  Apply({Kind::kTyping, 1, 0, u"X"}, text, history);
  Apply({Kind::kTyping, 2, 0, u"Y"}, text, history);
  const auto undone = history.Undo(text);
  ASSERT_TRUE(undone);
  EXPECT_EQ(text.Text(), u"AB");
  EXPECT_EQ(undone->change.extent.start, 1);
  EXPECT_EQ(undone->change.extent.removed, 2);
  EXPECT_EQ(undone->change.extent.inserted, 0);
  EXPECT_EQ(undone->change.removed, u"XY");
  EXPECT_EQ(undone->selection, (Selection{1, 1}));
  const auto redone = history.Redo(text);
  ASSERT_TRUE(redone);
  EXPECT_EQ(text.Text(), u"AXYB");
  EXPECT_EQ(redone->change.extent.removed, 0);
  EXPECT_EQ(redone->change.extent.inserted, 2);
  EXPECT_EQ(redone->change.removed, u"");
  EXPECT_EQ(redone->selection, (Selection{3, 3}));
  EXPECT_FALSE(history.Redo(text));
}

TEST(EditHistory, ANewEditClearsRedoAndUndoSealsTyping) {
  analysis::TextControl text(u"");
  EditHistory history;
  Apply({Kind::kTyping, 0, 0, u"A"}, text, history);
  Apply({Kind::kTyping, 1, 0, u"B"}, text, history);
  history.Undo(text);
  history.Redo(text);
  // Typing on after a redo is a step of its own.
  Apply({Kind::kTyping, 2, 0, u"C"}, text, history);
  history.Undo(text);
  EXPECT_EQ(text.Text(), u"AB");
  Apply({Kind::kTyping, 2, 0, u"D"}, text, history);
  EXPECT_FALSE(history.CanRedo());
  history.Undo(text);
  history.Undo(text);
  EXPECT_EQ(text.Text(), u"");
}

// --- The memory the history keeps ----------------------------------------

// The text is replaced whole again and again, as 格式化 and a paste over
// everything do: each step keeps the text it replaced, two bytes a unit.
struct BoundRow {
  std::string name;
  std::size_t floorBytes;
  std::vector<std::size_t> lengths;  // the texts put in one after the other, from empty
  int undoable;                      // the steps that undo still reaches
};

void PrintTo(const BoundRow& row, std::ostream* os) {
  *os << row.name;
}

// The n-th text put in: its own letter, so that each undo shows which it is.
std::u16string NthText(std::size_t index, std::size_t length) {
  return std::u16string(length, static_cast<char16_t>(u'a' + index));
}

void ReplaceWhole(analysis::TextControl& text, EditHistory& history, std::u16string by) {
  const int before = static_cast<int>(text.Text().size());
  const int after = static_cast<int>(by.size());
  std::u16string removed = text.Replace(0, before, std::move(by));
  history.Record(text, Kind::kWhole, 0, std::move(removed), after, {0, before}, {after, after});
}

class HistoryBoundTest : public ::testing::TestWithParam<BoundRow> {};

TEST_P(HistoryBoundTest, DropsTheOldestStepsPastTheBound) {
  const BoundRow& row = GetParam();
  analysis::TextControl text;
  EditHistory history(row.floorBytes);
  std::vector<std::u16string> texts = {u""};
  for (std::size_t index = 0; index < row.lengths.size(); ++index) {
    texts.push_back(NthText(index, row.lengths[index]));
    ReplaceWhole(text, history, texts.back());
  }
  // Each undo brings back the text before, as far as the steps reach.
  int undone = 0;
  while (history.Undo(text)) {
    ++undone;
    ASSERT_EQ(text.Text(), texts[texts.size() - 1 - static_cast<std::size_t>(undone)]);
  }
  EXPECT_EQ(undone, row.undoable);
  while (history.Redo(text)) {
  }
  EXPECT_EQ(text.Text(), texts.back());
}

// Each step also costs its record (a few dozen bytes): the lengths leave room
// for it on the side of each row's outcome.
INSTANTIATE_TEST_SUITE_P(
    Steps, HistoryBoundTest,
    ::testing::Values(BoundRow{"AllUnderTheFloor", 100000, {1000, 1000, 1000, 1000}, 4},
                      // 0 + 4 × 6000 bytes: past 20000 the empty first step goes, then the
                      // second; three steps of 6000 fit.
                      BoundRow{"OldestGoFirst", 20000, {3000, 3000, 3000, 3000, 10}, 3},
                      BoundRow{"NewestStaysHoweverLarge", 1000, {100, 5000, 10}, 1},
                      // 0 + 2000 + 2000 bytes: under twice the last text (16000 bytes), not
                      // under the floor. Undoing the last step swaps 8000 bytes in, past the
                      // bound of the shorter text, and drops nothing.
                      BoundRow{"TwiceTheTextRaisesTheBound", 1000, {1000, 1000, 4000}, 3},
                      BoundRow{"ASmallTextLeavesTheFloor", 1000, {1000, 1000, 10}, 1}),
    [](const auto& info) { return info.param.name; });

// Runs that merge into one step grow it, and the growth counts: a long run
// of Backspace makes room by dropping the steps before it.
TEST(HistoryBound, AMergedRunCountsWhatItGrewBy) {
  analysis::TextControl text;
  EditHistory history(4000);
  ReplaceWhole(text, history, NthText(0, 1000));
  ReplaceWhole(text, history, NthText(1, 3000));
  // 2000 Backspaces keep 4000 bytes, the bound of the 1000 units left.
  for (int caret = 3000; caret > 1000; --caret) {
    std::u16string removed = text.Replace(caret - 1, 1, u"");
    history.Record(text, Kind::kBackspace, caret - 1, std::move(removed), 0, {caret, caret},
                   {caret - 1, caret - 1});
  }
  ASSERT_TRUE(history.Undo(text));
  EXPECT_EQ(text.Text(), NthText(1, 3000));
  EXPECT_FALSE(history.CanUndo());
}

}  // namespace
}  // namespace textview::engine
