#pragma once

#include "bench/samples.h"

namespace bench {

// The plot of 字段表 with 100,000 points, repainted, beside a bare QWidget of
// the same size repainted in the same run, and a Qt Charts line of all the
// points (no thinning, no OpenGL) to show why it thins; then a zoom step of
// the wheel with its repaint. Prints one Markdown table.
void RunFieldsPlot(int runs, Clock clock);

}  // namespace bench
