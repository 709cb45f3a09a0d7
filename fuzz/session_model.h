#pragma once

// What each handler of the window should leave in the window state, computed
// from the state before it by the plain restatements of tests/support, never
// by the conversion routines under test. The session target compares the real
// handlers with these.

#include <vector>

#include "analysis/window_state.h"

namespace fuzz {

// Every window state that a handler may leave, the likeliest first.
using Expectations = std::vector<analysis::WindowState>;

analysis::WindowState ExpectAnalysis(const analysis::WindowState& before);
analysis::WindowState ExpectClickSnap(const analysis::WindowState& before);
analysis::WindowState ExpectFormat(const analysis::WindowState& before);
// A float text may lie so close to the point where the store's rounding
// changes (the midpoint of two singles, the overflow threshold) that the
// parse, which is not exact, lands on either side: both outcomes are allowed.
Expectations ExpectDecimalToHex(const analysis::WindowState& before);
analysis::WindowState ExpectHexToDecimal(const analysis::WindowState& before);
analysis::WindowState ExpectSearch(const analysis::WindowState& before);
analysis::WindowState ExpectNoteAdded(const analysis::WindowState& before);

}  // namespace fuzz
