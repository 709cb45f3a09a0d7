#include "analysis/text_control.h"

#include <gtest/gtest.h>

#include "tests/analysis/marked_text.h"

namespace analysis {

void PrintTo(const TextChanges& c, std::ostream* os) {
  *os << "{text " << c.text << ", selection " << c.selection << ", scroll "
      << c.scrollToSelectionEnd << "}";
}

namespace testing {
namespace {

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
constexpr TextChanges kSelection{false, true, false};
constexpr TextChanges kSelectionScrolled{false, true, true};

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

TEST(TextControl, SetTextToTheSameTextDoesNothing) {
  TextControl control = Control(u"AA [BB]");
  control.SetText(u"AA BB");
  EXPECT_EQ(Marked(control), u"AA [BB]");
  EXPECT_EQ(control.TakeChanges(), kNone);
}

TEST(TextControl, SetTextReplacesAndPutsTheCaretAtStart) {
  TextControl control = Control(u"AA [BB]");
  control.SetText(u"CC");
  EXPECT_EQ(Marked(control), u"|CC");
  EXPECT_EQ(control.TakeChanges(), kText);
}

TEST(TextControl, SetSelStartEmptiesTheSelectionWithoutScrolling) {
  TextControl control = Control(u"AA [BB] CC");
  control.SetSelStart(1);
  EXPECT_EQ(Marked(control), u"A|A BB CC");
  EXPECT_EQ(control.TakeChanges(), kSelection);
  control.SetSelStart(99);
  EXPECT_EQ(Marked(control), u"AA BB CC|");
}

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

TEST_P(AddLineTest, AppendsALastLineAndPutsTheCaretAfterIt) {
  TextControl control = Control(GetParam().before);
  control.AddLine(u"note");
  EXPECT_EQ(Marked(control), GetParam().after);
  EXPECT_EQ(control.TakeChanges(), (TextChanges{true, true, false}));
}

INSTANTIATE_TEST_SUITE_P(Lines, AddLineTest,
                         ::testing::Values(AddLineRow{"IntoEmpty", u"", u"note⏎|"},
                                           AddLineRow{"AfterLineBreak", u"abc⏎", u"abc⏎note⏎|"},
                                           AddLineRow{"AfterBareLf", u"abc␊", u"abc␊⏎note|"},
                                           AddLineRow{"AfterUnfinishedLine", u"|abc", u"abc⏎note|"},
                                           AddLineRow{"AfterLoneCr", u"abc␍", u"abc␍⏎note|"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace testing
}  // namespace analysis
