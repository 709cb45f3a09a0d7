#pragma once

#include <cstddef>
#include <vector>

#include "bench/samples.h"

namespace bench {

// The companion window Modbus 帧 on a continuous RTU capture of polls and
// answers of each size, pasted as 格式化 writes it: Ctrl+M until the frames
// table is painted, then Page Down, Ctrl+End and a wheel notch in the frames
// table and a click on a row, each timed until the windows are idle. Beside
// them, in the same run, the floors: reading and splitting the same text
// (the logic alone, on one thread), and a bare QTableView over a trivial
// model of as many rows doing the same steps. Prints one Markdown table.
void RunModbusWindow(const std::vector<std::size_t>& sizes, int runs, int repeat, Clock clock);

}  // namespace bench
