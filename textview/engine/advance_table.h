#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "textview/engine/text_units.h"

namespace textview::engine {

// Advances are fixed-point pixels, 64 to the pixel, so that sums are exact
// and a row's width comes out the same however it is added up.
inline constexpr int kUnitsPerPixel = 64;

// The horizontal advance of each character as the view draws it, measured
// once per character on first use. A text of many megabytes uses a few dozen
// distinct characters, so wrapping it costs one table lookup per code unit.
class AdvanceTable {
 public:
  // Measures the advance of one drawn code point (see DisplayCodePoint), in
  // 1/64 pixel.
  using Measure = std::function<int(char32_t code)>;

  // The entry of a unit whose advance a lookup cannot give: line breaks,
  // tabs, surrogates, and units not measured yet. It is larger than any row,
  // so that a loop adding up advances stops at it as at a full row; four of
  // them and a row still fit an int.
  static constexpr std::int32_t kSpecial = std::int32_t{1} << 28;

  AdvanceTable(Measure measure, int tabStop);

  // Starts again with another measure, as after a change of font.
  void Reset(Measure measure, int tabStop);

  // The advance of each code unit, kSpecial where a lookup is not enough.
  const std::int32_t* Entries() const { return entries_.data(); }

  // The advance of the character that starts at the position: a surrogate
  // pair as one, a tab as far as the next tab stop from x (its distance from
  // the row's start).
  int At(std::u16string_view text, int position, int x) {
    const char16_t unit = text[static_cast<std::size_t>(position)];
    const std::int32_t entry = entries_[unit];
    return entry != kSpecial ? entry : Special(text, position, x);
  }

  int TabStop() const { return tabStop_; }

 private:
  int Special(std::u16string_view text, int position, int x);
  // Surrogate pairs, lone surrogates and line breaks, measured once each.
  int OfRare(char32_t code);

  Measure measure_;
  int tabStop_;
  std::vector<std::int32_t> entries_;
  std::unordered_map<char32_t, int> rare_;
};

}  // namespace textview::engine
