/*
 * Answers what a plain lookup of advances cannot. An ordinary unit is measured once and stored in
 * its slot, where the next lookup finds it; surrogates and line breaks are kept in a map by code
 * point, and tabs are worked out anew each time.
 */
#include "textview/engine/advance_table.h"

#include <algorithm>
#include <utility>

namespace textview::engine {
namespace {

// Advances are clamped below this, so that a row of them stays far below
// kSpecial.
constexpr int kWidestAdvance = 1 << 22;

// Units whose advance depends on more than the unit.
bool IsRare(char16_t unit) {
  return unit == u'\t' || unit == u'\r' || unit == u'\n' || (unit >= 0xD800 && unit <= 0xDFFF);
}

}  // namespace

AdvanceTable::AdvanceTable(Measure measure, int tabStop)
    : measure_(std::move(measure)), tabStop_(std::max(tabStop, 1)), entries_(0x10000, kSpecial) {}

void AdvanceTable::Reset(Measure measure, int tabStop) {
  measure_ = std::move(measure);
  tabStop_ = std::max(tabStop, 1);
  std::fill(entries_.begin(), entries_.end(), kSpecial);
  rare_.clear();
}

int AdvanceTable::Special(std::u16string_view text, int position, int x) {
  const char16_t unit = text[static_cast<std::size_t>(position)];
  if (unit == u'\t') {
    // At least 1 and at most a whole stop: with stops of 100, x = 250 gives 50 and x = 200 gives
    // 100.
    return tabStop_ - x % tabStop_;
  }
  if (IsRare(unit)) {
    // The slots of these units stay kSpecial, so that loops adding up entries still stop at them.
    return OfRare(CodePointAt(text, position));
  }
  const int advance = std::clamp(measure_(DisplayCodePoint(unit)), 0, kWidestAdvance);
  entries_[unit] = advance;
  return advance;
}

int AdvanceTable::OfRare(char32_t code) {
  const auto known = rare_.find(code);
  if (known != rare_.end()) {
    return known->second;
  }
  const int advance = std::clamp(measure_(DisplayCodePoint(code)), 0, kWidestAdvance);
  rare_.emplace(code, advance);
  return advance;
}

}  // namespace textview::engine
