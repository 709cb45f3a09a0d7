/*
 * Counts the calls to the measuring callback to show that AdvanceTable keeps each width after
 * first use, and checks that a tab's width depends on where it starts.
 */
#include "textview/engine/advance_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textview::engine {
namespace {

TEST(AdvanceTable, MeasuresTheDrawnFormOnFirstUseOnly) {
  std::vector<char32_t> measured;
  AdvanceTable advances(
      [&](char32_t code) {
        measured.push_back(code);
        return code == U'A' ? 100 : 200;
      },
      640);
  // Nine code units make seven characters: the last 0xDE00 follows a complete pair, so it has no
  // partner and counts alone.
  const std::u16string text =
      std::u16string(u"A\U0001F600A\U0001F600") + char16_t{0xDE00} + char16_t{0} + char16_t{0x7F};
  auto advancesOfText = [&] {
    std::vector<int> result;
    for (int position = 0; position < static_cast<int>(text.size());
         position = NextPosition(text, position)) {
      result.push_back(advances.At(text, position, 0));
    }
    return result;
  };
  const std::vector<int> expected{100, 200, 100, 200, 200, 200, 200};
  EXPECT_EQ(advancesOfText(), expected);
  // A pair is measured as its code point, a lone surrogate as the replacement
  // character, controls as their pictures.
  EXPECT_EQ(measured, (std::vector<char32_t>{U'A', 0x1F600, 0xFFFD, 0x2400, 0x2421}));
  EXPECT_EQ(advancesOfText(), expected);
  EXPECT_EQ(measured.size(), 5u);
}

TEST(AdvanceTable, TabReachesTheNextStop) {
  AdvanceTable advances([](char32_t) { return 7; }, 640);
  const std::u16string tab = u"\t";
  EXPECT_EQ(advances.At(tab, 0, 0), 640);
  EXPECT_EQ(advances.At(tab, 0, 100), 540);
  EXPECT_EQ(advances.At(tab, 0, 639), 1);
  // A tab that starts on a stop goes a whole stop further, never 0. From 1000 the next stop is
  // 1280, hence 280 below.
  EXPECT_EQ(advances.At(tab, 0, 640), 640);
  EXPECT_EQ(advances.At(tab, 0, 1000), 280);
}

}  // namespace
}  // namespace textview::engine
