#pragma once

#include "textview/engine/advance_table.h"

namespace textview::engine::testing {

// A font whose advances are easy to add up by hand, in whole pixels: digits 7,
// letters 9, spaces 5, CJK and every character beyond the BMP 16, combining
// marks 0, control pictures and U+FFFD 12, the rest 8.
int FakeAdvancePixels(char32_t drawn);
inline constexpr int kFakeTabStopPixels = 32;

// The measure of an AdvanceTable on the fake font: the advance of a drawn code
// point in 1/64 pixel.
int FakeMeasure(char32_t drawn);
AdvanceTable FakeAdvanceTable();

// The fake font with U+FFFD (a lone surrogate's picture) 200 px wide, far from
// a pair's 16 px: the rows then end elsewhere when a high surrogate becomes or
// stops being one half of a pair.
int WideReplacementFakeMeasure(char32_t drawn);

inline constexpr int Pixels(int pixels) {
  return pixels * kUnitsPerPixel;
}

}  // namespace textview::engine::testing
