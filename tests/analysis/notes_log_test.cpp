/*
 * Checks the line that btAddClick appends to txtNote. Fields are either loaded straight into state
 * or filled by an analysis through txtDataMouseUp. Now() then takes a baseline, the test edits the
 * parts that should change, and ExpectState compares after the click, so all loading has to come
 * before Now().
 */
#include <gtest/gtest.h>

#include "tests/analysis/window_fixture.h"

namespace analysis::testing {
namespace {

struct NoteRow {
  std::string name;
  int type;
  int order;
  std::u16string_view pos;
  std::u16string_view select;
  std::u16string_view value;
  std::u16string_view notesBefore;
  // The whole box after the click. A box that is empty or ends in a line break gets the note plus
  // a break; after "abc" the break goes in front and none follows.
  std::u16string_view notesAfter;
};

void PrintTo(const NoteRow& row, std::ostream* os) {
  *os << row.name;
}

using NotesLogTest = WindowTableTest<NoteRow>;

TEST_P(NotesLogTest, AppendsOneNoteLine) {
  const NoteRow& row = GetParam();
  state.radioType = row.type;
  state.radioRev = row.order;
  state.txtPos.Load(std::u16string(row.pos));
  state.txtSelect.Load(std::u16string(row.select));
  state.txt10.Load(std::u16string(row.value));
  state.txtNote.Load(std::u16string(row.notesBefore), 0, 0);
  Snapshot expected = Now();
  expected.txtNote = row.notesAfter;
  // The caret must end up behind the whole text, counted in UTF-16 units, so each \r\n counts as
  // two.
  expected.txtNoteSelStart = static_cast<int>(row.notesAfter.size());

  form.btAddClick();

  ExpectState(expected);
}

// A nonzero order selects the label 反转计算 and order 0 selects 计算, whatever the type. The value is
// loaded as text and copied unconverted, which is why "typed" passes for a FLOAT.
INSTANTIATE_TEST_SUITE_P(
    Lines, NotesLogTest,
    ::testing::Values(NoteRow{"Rearranged", kWord, 1, u"3", u"12 34", u"13330", u"",
                              u"位置:3 ,取数WORD [12 34]  反转计算：13330  说明：\r\n"},
                      NoteRow{"NotRearranged", kWord, 0, u"3", u"12 34", u"4660", u"",
                              u"位置:3 ,取数WORD [12 34]  计算：4660  说明：\r\n"},
                      NoteRow{"EmptyFields", kWord, 0, u"", u"", u"", u"",
                              u"位置: ,取数WORD []  计算：  说明：\r\n"},
                      // Types that are never rearranged still say so when an order is chosen.
                      NoteRow{"BitOrder3", kBit, 3, u"0", u"01", u"1", u"",
                              u"位置:0 ,取数BIT [01]  反转计算：1  说明：\r\n"},
                      NoteRow{"StringOrder3", kString, 3, u"0", u"41", u"A", u"",
                              u"位置:0 ,取数STRING [41]  反转计算：A  说明：\r\n"},
                      NoteRow{"FieldsTakenAsTheyStand", kFloat, 2, u" 7", u"AA\r\nBB", u"typed",
                              u"", u"位置: 7 ,取数FLOAT [AA\r\nBB]  反转计算：typed  说明：\r\n"},
                      NoteRow{"AfterTypedText", kByte, 0, u"0", u"FF", u"255", u"abc",
                              u"abc\r\n位置:0 ,取数BYTE [FF]  计算：255  说明："},
                      NoteRow{"AfterEarlierNote", kByte, 0, u"0", u"FF", u"255",
                              u"位置:0 ,取数BYTE [FF]  计算：255  说明：\r\n",
                              u"位置:0 ,取数BYTE [FF]  计算：255  说明：\r\n位置:0 ,取数BYTE [FF]  "
                              u"计算：255  说明：\r\n"}),
    RowName{});

TEST_F(WindowTest, SavesTheAnalysisOnScreen) {
  GivenData(u"AA BB CC [12 34]");
  state.radioRev = 1;
  form.txtDataMouseUp();
  Snapshot expected = Now();
  // Confirms the analysis ran before its result is used: 12 34 with its bytes swapped is 0x3412,
  // or 13330.
  EXPECT_EQ(expected.txt10, u"13330");
  const std::u16string line = u"位置:3 ,取数WORD [12 34]  反转计算：13330  说明：";
  expected.txtNote = line + u"\r\n" + line + u"\r\n";
  expected.txtNoteSelStart = static_cast<int>(expected.txtNote.size());

  form.btAddClick();
  form.btAddClick();

  ExpectState(expected);
}

// A failed analysis leaves the earlier value beside the new selection, and
// the note pairs them as they stand.
TEST_F(WindowTest, NoteAfterAFailedAnalysisPairsTheFieldsAsTheyStand) {
  GivenData(u"[01] GG");
  state.radioType = kByte;
  form.txtDataMouseUp();
  // Selects GG, at character 3 and thus byte 1. The position and selection move on while txt10
  // keeps the 1 from byte 01.
  state.txtData.LoadSelection(3, 2);
  form.txtDataMouseUp();
  Snapshot expected = Now();
  expected.txtNote = u"位置:1 ,取数BYTE [GG]  计算：1  说明：\r\n";
  expected.txtNoteSelStart = static_cast<int>(expected.txtNote.size());

  form.btAddClick();

  ExpectState(expected);
}

}  // namespace
}  // namespace analysis::testing
