#include "textview/engine/edit_history.h"

#include <gtest/gtest.h>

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
  history.Record(edit.kind, edit.start, std::move(removed), inserted, before, after);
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

}  // namespace
}  // namespace textview::engine
