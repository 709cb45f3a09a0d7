/*
 * Remembers measured character widths until Reset: single UTF-16 units in a flat array, other code
 * points in a map. Widths are clamped to at least 0, which keeps -1 free to mark unmeasured units.
 */
#include "app/text/advance_table.h"

#include <algorithm>
#include <utility>

namespace app::text {

AdvanceTable::AdvanceTable(Measure measure, int tabStop)
    : measure_(std::move(measure)), tabStop_(std::max(tabStop, 1)), bmp_(0x10000, -1) {}

void AdvanceTable::Reset(Measure measure, int tabStop) {
  measure_ = std::move(measure);
  tabStop_ = std::max(tabStop, 1);
  // Old widths came from the previous measure.
  std::fill(bmp_.begin(), bmp_.end(), -1);
  pairs_.clear();
}

int AdvanceTable::Fill(char16_t unit) {
  const int advance = std::max(0, measure_(DisplayCodePoint(unit)));
  bmp_[unit] = advance;
  return advance;
}

int AdvanceTable::OfPair(char32_t code) {
  const auto known = pairs_.find(code);
  if (known != pairs_.end()) {
    return known->second;
  }
  const int advance = std::max(0, measure_(code));
  pairs_.emplace(code, advance);
  return advance;
}

}  // namespace app::text
