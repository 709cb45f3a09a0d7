#pragma once

// The file and stream input and output of bytes, on POSIX. Each function
// runs in a background job and throws ConversionError with the message the
// window shows; the messages and the refusals come from analysis/.

#include <optional>
#include <string>

#include <QString>

#include "analysis/bytes_in.h"
#include "analysis/file_check.h"
#include "app/bytes/background_job.h"
#include "convert/byte_text.h"
#include "convert/dump_text.h"

namespace app {

// What the window learns of a file without opening it: opening a device could
// block (a FIFO without a writer) or act on hardware (a serial port).
analysis::FileFacts LookAt(const QString& path);

// A regular file's bytes as pairs, read piece by piece, at most
// kMaxDataBytes; none when cancelled.
std::optional<analysis::PairsBuilder> ReadFilePairs(const QString& path, JobControl& control);

// A stream's bytes to its end (standard input) as pairs, at most
// kMaxDataBytes; it waits in short steps, so that a cancel ends the wait.
// None when cancelled.
std::optional<analysis::PairsBuilder> ReadStreamPairs(int descriptor, const QString& name,
                                                      JobControl& control);

// A regular file's first `most` + 1 bytes at most: a reader that takes no
// more than `most` sees from the size that the file is too large. None when
// cancelled.
std::optional<std::string> ReadFileStart(const QString& path, std::size_t most,
                                         JobControl& control);

// Writes the bytes as the file's new content: first to a new file in the same
// folder, which then takes the file's place, so that a failure or a cancel
// leaves the file as it was and no part of the new one behind. False when
// cancelled.
bool WriteBytesReplacing(const QString& path, convert::ByteView bytes, JobControl& control);

}  // namespace app
