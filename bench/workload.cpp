/*
 * Prepares the texts and positions for one size of the benchmark, all from one generated dump, so
 * that the runners can check each result against known values.
 */
#include "bench/workload.h"

#include <algorithm>
#include <string>

#include "bench/dump_points.h"

namespace bench {
namespace {

constexpr int kMillion = 1'000'000;

}  // namespace

const QString& Workload::Text(Pasted which) const {
  switch (which) {
    case Pasted::kRun:
      return run;
    case Pasted::kErased:
      return erased;
    case Pasted::kSpaces:
      return spaces;
    case Pasted::kLines:
      break;
  }
  return pasted;
}

QString Workload::Formatted(Pasted which) const {
  // With no formatted dump kept, erased memory gives an empty string too, which tells the caller
  // to skip its comparison.
  if (which != Pasted::kErased || formatted.isEmpty()) {
    return formatted;
  }
  // Two bytes give "FF FF ", and the last space is cut off.
  return QStringLiteral("FF ").repeated(static_cast<qsizetype>(bytes)).chopped(1);
}

Workload MakeWorkload(std::size_t bytes, bool keepFormatted, bool keepRunAndSpaces) {
  HexDump dump = MakeHexDump(bytes);
  const std::size_t pair = PairNearEnd(bytes);
  const Occurrence occurrence = FirstOccurrenceAtPair(dump.formatted, pair);
  Workload workload;
  workload.bytes = bytes;
  // A line holds 16 bytes, rounded up: 17 bytes make 2 lines, and 0 bytes still count as 1.
  workload.lines = static_cast<int>(std::max<std::size_t>(1, (bytes + 15) / 16));
  workload.pasted = QString::fromStdU16String(dump.pasted);
  // Swapping with an empty string releases the buffer at once, before more copies are made;
  // clear() could keep its capacity.
  std::u16string().swap(dump.pasted);
  if (keepFormatted) {
    workload.formatted = QString::fromStdU16String(dump.formatted);
  }
  if (keepRunAndSpaces) {
    workload.run = QString(workload.pasted).remove(QStringLiteral("\r\n"));
    workload.erased = QString(workload.run.size(), u'F');
    workload.spaces = QStringLiteral("3F 80") + QString(kMillion, u' ') + QStringLiteral("00 00");
  }
  workload.clickPosition = static_cast<int>(pair * 3 + 1);
  workload.searchPosition = static_cast<int>(occurrence.position);
  workload.pattern = QString::fromStdU16String(occurrence.pattern);
  return workload;
}

}  // namespace bench
