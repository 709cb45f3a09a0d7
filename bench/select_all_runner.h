#pragma once

#include <cstddef>
#include <vector>

#include "bench/samples.h"

namespace bench {

// Select-all in the data text followed by a right-button release, which
// analyses the whole text, until the window is idle again: under WORD (the
// reading fails and the error panel gets a message that quotes every digit)
// and under STRING (txt10 gets a character per byte). Beside it, in the same
// run, a bare QPlainTextEdit with the same text selects all; with `today`,
// also a QPlainTextEdit and three QLineEdits that get the texts the analysis
// writes, as the window's result boxes were. Prints one Markdown table.
void RunSelectAll(const std::vector<std::size_t>& sizes, int runs, Clock clock, bool today);

}  // namespace bench
