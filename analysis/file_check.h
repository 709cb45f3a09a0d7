#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace analysis {

// The most bytes the data text takes: it needs three characters a byte, so
// 64 MiB of bytes are 192 Mi characters of text.
inline constexpr std::uint64_t kMaxDataBytes = std::uint64_t{64} << 20;

enum class FileKind {
  kMissing,
  kRegular,
  kDirectory,
  kFifo,
  kDevice,
  kSocket,
  kOther,
};

// What the window learns of a file before it reads it.
struct FileFacts {
  std::u16string name;  // as the messages show it
  FileKind kind = FileKind::kMissing;
  std::uint64_t size = 0;
  std::error_code error;  // why it could not be looked at or opened, if so
};

// Why the file is not read, or none when it may be.
std::optional<std::u16string> FileRefusal(const FileFacts& facts);

// The message when reading stopped with the error.
std::u16string ReadFailureMessage(std::u16string_view name, std::error_code error);

// The message for bytes over kMaxDataBytes; the size when it is known.
std::u16string TooLargeMessage(std::u16string_view name, std::optional<std::uint64_t> size);

// The message when writing the file failed with the error.
std::u16string WriteFailureMessage(std::u16string_view name, std::error_code error);

}  // namespace analysis
