#pragma once

// What each handler of the window should leave in the window state, computed
// from the state before it by the plain restatements in reference.h. The
// session target compares the real handlers with these.

#include "analysis/window_state.h"

namespace fuzz {

analysis::WindowState ExpectAnalysis(const analysis::WindowState& before);
analysis::WindowState ExpectClickSnap(const analysis::WindowState& before);
analysis::WindowState ExpectFormat(const analysis::WindowState& before);
analysis::WindowState ExpectDecimalToHex(const analysis::WindowState& before);
analysis::WindowState ExpectHexToDecimal(const analysis::WindowState& before);
analysis::WindowState ExpectSearch(const analysis::WindowState& before);
analysis::WindowState ExpectNoteAdded(const analysis::WindowState& before);

}  // namespace fuzz
