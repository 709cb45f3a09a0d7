#pragma once

#include <cstddef>
#include <vector>

#include "bench/samples.h"

namespace bench {

// Bytes into the real window, each timed until the data text shows them: a
// file of each size opened (read, converted, shown), and 粘贴为十六进制 of
// xxd text of `xxdTextSize` characters. Beside each, in the same run, its
// floor: reading the file into memory, and one pass over the text
// (std::count of its line breaks). A fresh window for each run. Prints one
// Markdown table.
void RunBytesIn(const std::vector<std::size_t>& fileSizes, std::size_t xxdTextSize, int runs,
                Clock clock);

}  // namespace bench
