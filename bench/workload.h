#pragma once

#include <cstddef>

#include <QString>

namespace bench {

// The texts a benchmark pastes into the data text.
enum class Pasted {
  kLines,   // the dump in lines of 32 digits
  kRun,     // the same digits in one run, without spaces or line breaks
  kErased,  // as many digits of erased memory, all "F": rows that never meet again
  kSpaces,  // a row of a million spaces between a few byte pairs
};

// One size of the window workload, as the widgets take it.
struct Workload {
  std::size_t bytes = 0;
  int lines = 1;           // of the pasted dump
  QString pasted;          // lines of 32 digits joined by CR LF
  QString run;             // the digits of `pasted` in one run; empty if not kept
  QString erased;          // see Pasted::kErased; empty if not kept
  QString spaces;          // see Pasted::kSpaces; empty if not kept
  QString formatted;       // the byte pairs joined by single spaces; empty if not kept
  int clickPosition = 0;   // between the two digits of a pair near the end
  int searchPosition = 0;  // where the pattern first occurs, near the end
  QString pattern;

  const QString& Text(Pasted which) const;
  // What 格式化 makes of the pasted text (empty if the formatted dump is not
  // kept).
  QString Formatted(Pasted which) const;
};

// Builds the texts from seeded random bytes. A run that measures its peak
// memory keeps only what it needs, so the texts do not hide its own use.
Workload MakeWorkload(std::size_t bytes, bool keepFormatted, bool keepRunAndSpaces = false);

}  // namespace bench
