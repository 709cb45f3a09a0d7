/*
 * Reads the peak resident memory of this process from Linux's /proc, or gets that of a fresh run
 * of the same executable. The child reports through standard output: PrintPeakLine writes the line
 * that PeakOfChild searches for, so the two formats must change together. A result of 0 means that
 * no figure was obtained.
 */
#include "bench/peak_memory.h"

#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace bench {

long PeakResidentKib() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) {
    return 0;
  }
  // Multiline lets ^ match at the start of the VmHWM line inside the file.
  const QRegularExpression line(QStringLiteral("^VmHWM:\\s*(\\d+) kB"),
                                QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
  return match.hasMatch() ? match.captured(1).toLong() : 0;
}

long PeakOfChild(const QStringList& arguments) {
  QProcess child;
  // The child's errors stay visible, while its standard output is kept for parsing.
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), arguments);
  // -1 waits without a time limit; a child that could not start also ends here.
  if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
      child.exitCode() != 0) {
    return 0;
  }
  const QRegularExpression line(QStringLiteral("peak_kib=(\\d+)"));
  const QRegularExpressionMatch match =
      line.match(QString::fromLatin1(child.readAllStandardOutput()));
  return match.hasMatch() ? match.captured(1).toLong() : 0;
}

void PrintPeakLine() {
  std::printf("peak_kib=%ld\n", PeakResidentKib());
  std::fflush(stdout);
}

}  // namespace bench
