#pragma once

#include <cstddef>

#include <QString>

namespace bench {

// One size of the window workload, as the widgets take it.
struct Workload {
  std::size_t bytes = 0;
  int lines = 1;           // of the pasted dump
  QString pasted;          // lines of 32 digits joined by CR LF
  QString formatted;       // the byte pairs joined by single spaces; empty if not kept
  int clickPosition = 0;   // between the two digits of a pair near the end
  int searchPosition = 0;  // where the pattern first occurs, near the end
  QString pattern;
};

// Builds the texts from seeded random bytes. A run that measures its peak
// memory keeps only what it needs, so the texts do not hide its own use.
Workload MakeWorkload(std::size_t bytes, bool keepFormatted);

}  // namespace bench
