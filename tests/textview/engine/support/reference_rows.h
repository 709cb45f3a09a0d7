#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/textview/engine/support/fake_advances.h"
#include "textview/engine/advance_table.h"

namespace textview::engine::testing {

// The row starts of a text wrapped at the width (1/64 pixel) on a font (the
// fake one unless given; its tab stops always those of the fake font),
// recomputed row by row from nothing but the wrapping rule: a row ends after
// its line break, or where a character other than a space or tab does not fit;
// then after the last space or tab in front of that character on the row, or
// right before it when there is none. The first character of a row always
// fits, spaces and tabs always do (they hang past the width), and a tab
// reaches the next tab stop from the row's start. Written for clarity, not
// speed, and sharing no code with the engine's wrapping.
std::vector<int> ReferenceRowStarts(std::u16string_view text, int width,
                                    const AdvanceTable::Measure& measure = FakeMeasure);

// The texts of the rows that the starts cut the text into, for readable
// failure messages.
std::vector<std::u16string> RowTexts(std::u16string_view text, const std::vector<int>& starts);

}  // namespace textview::engine::testing
