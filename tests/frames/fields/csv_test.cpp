/*
 * Compares rows of UTF-16 cells with their exact delimited text, where separators, quotes and line
 * breaks force quoting and CR LF ends the row.
 */
#include "frames/fields/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frames::fields {
namespace {

TEST(Csv, QuotesOnlyWhatNeedsIt) {
  std::string out;
  const std::vector<std::u16string> cells = {u"温度（°C）", u"23,5", u"say \"hi\"",
                                             u"a\r\nb",     u"",     u" x "};
  AppendCsvRow(out, cells);
  EXPECT_EQ(out, "温度（°C）,\"23,5\",\"say \"\"hi\"\"\",\"a\r\nb\",, x \r\n");
}

TEST(Tsv, QuotesTabsAndKeepsCommas) {
  std::u16string out;
  const std::vector<std::u16string> cells = {u"23,5", u"a\tb", u"\"", u"x"};
  // The lone quote comes out as four: one doubled, inside two that enclose it.
  AppendDelimitedRow(out, cells, u'\t');
  EXPECT_EQ(out, u"23,5\t\"a\tb\"\t\"\"\"\"\tx\r\n");
}

}  // namespace
}  // namespace frames::fields
