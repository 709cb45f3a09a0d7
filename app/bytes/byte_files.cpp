#include "app/bytes/byte_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include <QFile>

#include "convert/conversion_error.h"

namespace app {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;  // written at a time
// How long a read of a stream waits before it looks for a cancel again.
constexpr int kWaitStepMs = 100;

std::u16string Name(const QString& path) {
  return path.toStdU16String();
}

std::error_code LastError() {
  return {errno, std::generic_category()};
}

analysis::FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) {
    return analysis::FileKind::kRegular;
  }
  if (S_ISDIR(mode)) {
    return analysis::FileKind::kDirectory;
  }
  if (S_ISFIFO(mode)) {
    return analysis::FileKind::kFifo;
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return analysis::FileKind::kDevice;
  }
  if (S_ISSOCK(mode)) {
    return analysis::FileKind::kSocket;
  }
  return analysis::FileKind::kOther;
}

// Closes the descriptor when it goes.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return descriptor_; }
  // Closes now, for the error that closing may report.
  int Close() { return ::close(std::exchange(descriptor_, -1)); }

 private:
  int descriptor_;
};

[[noreturn]] void FailReading(const QString& name, std::error_code error) {
  throw convert::ConversionError(analysis::ReadFailureMessage(Name(name), error));
}

[[noreturn]] void FailWriting(const QString& name, std::error_code error) {
  throw convert::ConversionError(analysis::WriteFailureMessage(Name(name), error));
}

// Reads pieces of a few hundred KiB, so the bytes of a piece are still in the
// cache when they are written as pairs.
class PieceReader {
 public:
  PieceReader(int descriptor, const QString& name) : descriptor_(descriptor), name_(name) {}

  // Adds what one read gives; false at the end of the input.
  bool ReadInto(analysis::PairsBuilder& pairs) {
    ssize_t got = 0;
    do {
      got = ::read(descriptor_, piece_.data(), piece_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      FailReading(name_, LastError());
    }
    if (pairs.Count() + static_cast<std::uint64_t>(got) > analysis::kMaxDataBytes) {
      throw convert::ConversionError(analysis::TooLargeMessage(Name(name_), std::nullopt));
    }
    pairs.Add({piece_.data(), static_cast<std::size_t>(got)});
    return got > 0;
  }

 private:
  int descriptor_;
  QString name_;
  std::vector<std::uint8_t> piece_ = std::vector<std::uint8_t>(std::size_t{256} << 10);
};

}  // namespace

analysis::FileFacts LookAt(const QString& path) {
  analysis::FileFacts facts;
  facts.name = Name(path);
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
    facts.error = LastError();
    return facts;
  }
  facts.kind = KindOf(status.st_mode);
  facts.size = static_cast<std::uint64_t>(status.st_size);
  // Whether it may be read, asked without opening it.
  if (facts.kind == analysis::FileKind::kRegular &&
      ::access(QFile::encodeName(path).constData(), R_OK) != 0) {
    facts.error = LastError();
  }
  return facts;
}

std::optional<analysis::PairsBuilder> ReadFilePairs(const QString& path, JobControl& control) {
  // O_NONBLOCK: should the file have become a FIFO since it was looked at,
  // opening it does not wait for a writer; it is then refused below.
  Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    FailReading(path, LastError());
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    FailReading(path, LastError());
  }
  const analysis::FileFacts facts{
      Name(path), KindOf(status.st_mode), static_cast<std::uint64_t>(status.st_size), {}};
  if (const std::optional<std::u16string> refusal = analysis::FileRefusal(facts)) {
    throw convert::ConversionError(*refusal);
  }
  ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
  analysis::PairsBuilder pairs(facts.size);
  PieceReader reader(file.Get(), path);
  while (reader.ReadInto(pairs)) {
    if (control.Cancelled()) {
      return std::nullopt;
    }
    if (facts.size > 0) {
      control.SetProgress(static_cast<int>(
          std::min<std::uint64_t>(1000, pairs.Count() * std::uint64_t{1000} / facts.size)));
    }
  }
  return pairs;
}

std::optional<std::string> ReadFileStart(const QString& path, std::size_t most,
                                         JobControl& control) {
  Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    FailReading(path, LastError());
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    FailReading(path, LastError());
  }
  const analysis::FileFacts facts{
      Name(path), KindOf(status.st_mode), static_cast<std::uint64_t>(status.st_size), {}};
  if (const std::optional<std::u16string> refusal = analysis::FileRefusal(facts)) {
    throw convert::ConversionError(*refusal);
  }
  ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
  std::string content;
  std::vector<char> piece(kChunk);
  while (content.size() <= most) {
    if (control.Cancelled()) {
      return std::nullopt;
    }
    ssize_t got = 0;
    do {
      got = ::read(file.Get(), piece.data(), std::min(piece.size(), most + 1 - content.size()));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      FailReading(path, LastError());
    }
    if (got == 0) {
      break;
    }
    content.append(piece.data(), static_cast<std::size_t>(got));
  }
  return content;
}

std::optional<analysis::PairsBuilder> ReadStreamPairs(int descriptor, const QString& name,
                                                      JobControl& control) {
  analysis::PairsBuilder pairs;
  PieceReader reader(descriptor, name);
  while (true) {
    if (control.Cancelled()) {
      return std::nullopt;
    }
    pollfd wait{descriptor, POLLIN, 0};
    const int ready = ::poll(&wait, 1, kWaitStepMs);
    if (ready < 0 && errno != EINTR) {
      FailReading(name, LastError());
    }
    if (ready > 0 && !reader.ReadInto(pairs)) {
      return pairs;
    }
  }
}

bool WriteBytesReplacing(const QString& path, convert::ByteView bytes, JobControl& control) {
  const QByteArray target = QFile::encodeName(path);
  // A name of its own beside the target; the system applies the umask to
  // the new file's mode as to any other.
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int created = -1;
  do {
    temporary = target.toStdString() + ".vexlor-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter++);
    created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (created < 0 && errno == EEXIST);
  if (created < 0) {
    FailWriting(path, LastError());
  }
  Descriptor file(created);
  const auto give_up = [&](std::error_code error) {
    ::unlink(temporary.c_str());
    if (error) {
      FailWriting(path, error);
    }
    return false;
  };
  // A replaced file keeps its permissions.
  struct stat existing {};
  if (::stat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    ::fchmod(file.Get(), existing.st_mode & 07777);
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    if (control.Cancelled()) {
      return give_up({});
    }
    const std::size_t count = std::min(kChunk, bytes.size() - written);
    const ssize_t wrote = ::write(file.Get(), bytes.data() + written, count);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote < 0) {
      return give_up(LastError());
    }
    written += static_cast<std::size_t>(wrote);
    control.SetProgress(static_cast<int>(written * 1000 / bytes.size()));
  }
  if (::fsync(file.Get()) != 0 || file.Close() != 0) {
    return give_up(LastError());
  }
  if (::rename(temporary.c_str(), target.constData()) != 0) {
    return give_up(LastError());
  }
  return true;
}

}  // namespace app
