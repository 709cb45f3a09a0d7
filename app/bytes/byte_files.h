#pragma once

// The file and stream input and output of bytes, on POSIX. Each function
// that reads or writes runs in a background job and throws ConversionError
// with the message the window shows; the messages, the refusals and the
// choice of how a save goes come from analysis/. Every name is bytes as the
// system holds it (analysis::FilePath).

#include <optional>
#include <string>
#include <string_view>

#include <QUrl>

#include "analysis/bytes_in.h"
#include "analysis/file_check.h"
#include "analysis/file_name.h"
#include "analysis/save_plan.h"
#include "app/bytes/background_job.h"
#include "app/bytes/file_calls.h"
#include "convert/byte_text.h"

namespace app {

// What the window learns of a file without opening it: opening a device could
// block (a FIFO without a writer) or act on hardware (a serial port).
analysis::FileFacts LookAt(const analysis::FilePath& path);

// The path from the root, for the status panel's tooltip.
analysis::FilePath AbsolutePath(const analysis::FilePath& path);

// A regular file's bytes as pairs, read piece by piece, at most
// kMaxDataBytes; none when cancelled.
std::optional<analysis::PairsBuilder> ReadFilePairs(const analysis::FilePath& path,
                                                    JobControl& control, const FileCalls& calls);

// A stream's bytes to its end (standard input) as pairs, at most
// kMaxDataBytes; it waits in short steps, so that a cancel ends the wait.
// None when cancelled.
std::optional<analysis::PairsBuilder> ReadStreamPairs(int descriptor, std::u16string_view name,
                                                      JobControl& control, const FileCalls& calls);

// A regular file's first `most` + 1 bytes at most: a reader that takes no
// more than `most` sees from the size that the file is too large. None when
// cancelled.
std::optional<std::string> ReadFileStart(const analysis::FilePath& path, std::size_t most,
                                         JobControl& control, const FileCalls& calls);

// A local file's name as bytes, from a file dialog's URL: its encoded path
// keeps the bytes of a name that is not UTF-8 (%E9), which its decoded path
// would lose. Empty for no URL or one that is not local.
analysis::FilePath PathOfUrl(const QUrl& url);

// Where a save goes, and what the window learns of it without opening it.
struct SaveTarget {
  // The file written: the chosen one, or where its symbolic links lead.
  analysis::FilePath destination;
  analysis::SaveFacts facts;
};
SaveTarget LookAtSaveTarget(const analysis::FilePath& path);

// Writes the bytes as the destination's new content, by the method. With
// kReplace the bytes go to a new file in the same folder, flushed, with the
// old file's owner and mode, which then takes its place; with kInPlace the
// file's space is reserved first and then the file rewritten. A failure or
// a cancel before the point of no return (the rename, or the first byte
// written in place) leaves the file as it was and nothing of the new one
// behind. False when cancelled.
bool SaveBytes(const analysis::FilePath& destination, analysis::SaveMethod method,
               convert::ByteView bytes, JobControl& control, const FileCalls& calls);

// What a 取消 past the point of no return is told, the file named as `shown`.
QString TooLateToCancel(analysis::SaveMethod method, const QString& shown);

}  // namespace app
