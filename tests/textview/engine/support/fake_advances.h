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

inline constexpr int Pixels(int pixels) {
  return pixels * kUnitsPerPixel;
}

}  // namespace textview::engine::testing
