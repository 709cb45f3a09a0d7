#pragma once

#include <QString>
#include <QStringList>

namespace bench {

// The process's peak resident set (VmHWM), in KiB; 0 when unreadable.
long PeakResidentKib();

// Runs this program again with the arguments and returns the peak that the
// child reports on a line "peak_kib=N", so that each workload has a peak of
// its own; 0 when the child failed.
long PeakOfChild(const QStringList& arguments);

// The line a child prints for PeakOfChild.
void PrintPeakLine();

}  // namespace bench
