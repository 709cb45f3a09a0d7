#include "app/bytes/byte_files.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "convert/conversion_error.h"

namespace app {
namespace {

using analysis::FilePath;

constexpr std::size_t kChunk = std::size_t{1} << 20;  // written at a time
// How long a read of a stream waits before it looks for a cancel again.
constexpr int kWaitStepMs = 100;
// Links followed before a name counts as a loop, as the system counts them.
constexpr int kMaxLinks = 40;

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

// Removes the new file of a save that did not take the old one's place.
class NewFile {
 public:
  explicit NewFile(FilePath path) : path_(std::move(path)) {}
  ~NewFile() {
    if (!path_.empty()) {
      ::unlink(path_.c_str());
    }
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  const FilePath& Path() const { return path_; }
  void Keep() { path_.clear(); }

 private:
  FilePath path_;
};

[[noreturn]] void FailReading(std::u16string_view name, std::error_code error) {
  throw convert::ConversionError(analysis::ReadFailureMessage(name, error));
}

[[noreturn]] void FailWriting(const FilePath& path, std::error_code error,
                              std::u16string_view after = {}) {
  throw convert::ConversionError(analysis::WriteFailureMessage(analysis::ShownName(path), error) +
                                 std::u16string(after));
}

// Reads pieces of a few hundred KiB, so the bytes of a piece are still in the
// cache when they are written as pairs.
class PieceReader {
 public:
  PieceReader(int descriptor, std::u16string_view name, const FileCalls& calls)
      : descriptor_(descriptor), name_(name), calls_(calls) {}

  // Adds what one read gives; false at the end of the input.
  bool ReadInto(analysis::PairsBuilder& pairs) {
    ssize_t got = 0;
    do {
      got = calls_.read(descriptor_, piece_.data(), piece_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      FailReading(name_, LastError());
    }
    if (pairs.Count() + static_cast<std::uint64_t>(got) > analysis::kMaxDataBytes) {
      throw convert::ConversionError(analysis::TooLargeMessage(name_, std::nullopt));
    }
    pairs.Add({piece_.data(), static_cast<std::size_t>(got)});
    return got > 0;
  }

 private:
  int descriptor_;
  std::u16string name_;
  const FileCalls& calls_;
  std::vector<std::uint8_t> piece_ = std::vector<std::uint8_t>(std::size_t{256} << 10);
};

// The last name a chain of symbolic links from `path` reaches (which may
// not exist), and whether there was a link at all.
struct Followed {
  FilePath path;
  bool link = false;
  std::error_code error;
};

Followed FollowLinks(const FilePath& path) {
  Followed followed{path, false, {}};
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat status {};
    if (::lstat(followed.path.c_str(), &status) != 0) {
      if (errno != ENOENT) {
        followed.error = LastError();
      }
      return followed;
    }
    if (!S_ISLNK(status.st_mode)) {
      return followed;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(followed.path.c_str(), target.data(), target.size());
    if (length < 0) {
      followed.error = LastError();
      return followed;
    }
    target.resize(static_cast<std::size_t>(length));
    followed.path = analysis::LinkDestination(followed.path, target);
    followed.link = true;
  }
  followed.error = std::error_code(ELOOP, std::generic_category());
  return followed;
}

bool InOurGroups(gid_t group) {
  if (group == ::getegid()) {
    return true;
  }
  const int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
  const int got = ::getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

std::u16string OwnerName(uid_t owner) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(owner, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return analysis::ShownName(found->pw_name);
  }
  return u"UID " + convert::FromUtf8(std::to_string(owner));
}

// Asked with the effective user's rights, as an open would be.
bool MayWrite(const FilePath& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool MayMakeFilesIn(const FilePath& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// A name in the folder of its own, short, so that beside a name of 255
// bytes it is still a name the file system takes.
FilePath NewFileName(const FilePath& folder) {
  static std::atomic<unsigned> counter{0};
  return folder + "/.vexlorhex-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
         ".tmp";
}

// The folder's entry of a renamed file reaches the disk too.
void FlushFolder(const FilePath& folder, const FileCalls& calls) {
  const Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.Get() >= 0) {
    calls.flush(opened.Get());
  }
}

// Writes all the bytes from the file's start, reporting progress; the error
// number of a failed write, ECANCELED when cancelled (if it may be), or 0.
int WriteAll(int descriptor, convert::ByteView bytes, JobControl& control, bool cancellable) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    if (cancellable && control.Cancelled()) {
      return ECANCELED;
    }
    const std::size_t count = std::min(kChunk, bytes.size() - written);
    const ssize_t wrote =
        ::pwrite(descriptor, bytes.data() + written, count, static_cast<off_t>(written));
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote < 0) {
      return errno;
    }
    written += static_cast<std::size_t>(wrote);
    control.SetProgress(static_cast<int>(written * 1000 / bytes.size()));
  }
  return 0;
}

// A special file that took the destination's place since it was looked at
// is not replaced.
void RefuseSpecialFile(const FilePath& destination, mode_t mode) {
  analysis::SaveFacts facts;
  facts.name = analysis::ShownName(destination);
  facts.kind = KindOf(mode);
  if (const std::optional<std::u16string> refusal = analysis::PlanSave(facts).refusal) {
    throw convert::ConversionError(*refusal);
  }
}

bool ReplaceWhole(const FilePath& destination, convert::ByteView bytes, JobControl& control,
                  const FileCalls& calls) {
  const FilePath folder = analysis::FolderOf(destination);
  int created = -1;
  FilePath name;
  do {
    name = NewFileName(folder);
    // The system applies the umask to a new file's mode as to any other.
    created = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (created < 0 && errno == EEXIST);
  if (created < 0) {
    FailWriting(destination, LastError());
  }
  Descriptor file(created);
  NewFile newFile(name);
  // A replaced file keeps its owner, group and mode: the owner first, since
  // a change of owner clears the set-user-ID bits.
  struct stat old {};
  if (::stat(destination.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    struct stat made {};
    if (::fstat(file.Get(), &made) != 0 ||
        ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
         ::fchown(file.Get(), old.st_uid, old.st_gid) != 0) ||
        ::fchmod(file.Get(), old.st_mode & 07777) != 0) {
      FailWriting(destination, LastError());
    }
  }
  if (const int error = WriteAll(file.Get(), bytes, control, true)) {
    if (error == ECANCELED) {
      return false;
    }
    FailWriting(destination, {error, std::generic_category()});
  }
  if (calls.flush(file.Get()) != 0 || file.Close() != 0) {
    FailWriting(destination, LastError());
  }
  if (!control.Commit()) {
    return false;  // cancelled while the bytes were flushed
  }
  struct stat now {};
  if (::lstat(destination.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
    RefuseSpecialFile(destination, now.st_mode);
  }
  if (calls.rename(newFile.Path().c_str(), destination.c_str()) != 0) {
    FailWriting(destination, LastError());
  }
  newFile.Keep();
  FlushFolder(folder, calls);
  return true;
}

bool RewriteInPlace(const FilePath& destination, convert::ByteView bytes, JobControl& control,
                    const FileCalls& calls) {
  // O_NONBLOCK: should it have become a FIFO, opening it does not wait.
  Descriptor file(
      ::open(destination.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (file.Get() < 0) {
    FailWriting(destination, LastError());
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    FailWriting(destination, LastError());
  }
  if (!S_ISREG(status.st_mode)) {
    RefuseSpecialFile(destination, status.st_mode);
  }
  ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
  // The space first, beyond the old size too: a full disk refuses the save
  // here, before a byte of the file has changed. File systems that reserve
  // nothing write all the same.
  if (!bytes.empty() &&
      ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    FailWriting(destination, LastError());
  }
  if (!control.Commit()) {
    return false;
  }
  constexpr std::u16string_view kDamaged = u"（文件已经部分改写）";
  if (const int error = WriteAll(file.Get(), bytes, control, false)) {
    FailWriting(destination, {error, std::generic_category()}, kDamaged);
  }
  if (::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) != 0 ||
      calls.flush(file.Get()) != 0 || file.Close() != 0) {
    FailWriting(destination, LastError(), kDamaged);
  }
  return true;
}

}  // namespace

analysis::FileFacts LookAt(const FilePath& path) {
  analysis::FileFacts facts;
  facts.name = analysis::ShownName(path);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    facts.error = LastError();
    return facts;
  }
  facts.kind = KindOf(status.st_mode);
  facts.size = static_cast<std::uint64_t>(status.st_size);
  // Whether it may be read, asked without opening it.
  if (facts.kind == analysis::FileKind::kRegular && ::access(path.c_str(), R_OK) != 0) {
    facts.error = LastError();
  }
  return facts;
}

FilePath AbsolutePath(const FilePath& path) {
  if (path.starts_with('/')) {
    return path;
  }
  std::string folder(PATH_MAX, '\0');
  if (::getcwd(folder.data(), folder.size()) == nullptr) {
    return path;
  }
  folder.resize(std::char_traits<char>::length(folder.c_str()));
  return folder == "/" ? "/" + path : folder + "/" + path;
}

std::optional<analysis::PairsBuilder> ReadFilePairs(const FilePath& path, JobControl& control,
                                                    const FileCalls& calls) {
  const std::u16string name = analysis::ShownName(path);
  // O_NONBLOCK: should the file have become a FIFO since it was looked at,
  // opening it does not wait for a writer; it is then refused below.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    FailReading(name, LastError());
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    FailReading(name, LastError());
  }
  const analysis::FileFacts facts{
      name, KindOf(status.st_mode), static_cast<std::uint64_t>(status.st_size), {}};
  if (const std::optional<std::u16string> refusal = analysis::FileRefusal(facts)) {
    throw convert::ConversionError(*refusal);
  }
  ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
  analysis::PairsBuilder pairs(facts.size);
  PieceReader reader(file.Get(), name, calls);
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

analysis::FilePath PathOfUrl(const QUrl& url) {
  if (!url.isLocalFile()) {
    return {};
  }
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

std::optional<std::string> ReadFileStart(const FilePath& path, std::size_t most,
                                         JobControl& control, const FileCalls& calls) {
  const std::u16string name = analysis::ShownName(path);
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    FailReading(name, LastError());
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    FailReading(name, LastError());
  }
  const analysis::FileFacts facts{
      name, KindOf(status.st_mode), static_cast<std::uint64_t>(status.st_size), {}};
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
      got = calls.read(file.Get(), piece.data(), std::min(piece.size(), most + 1 - content.size()));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      FailReading(name, LastError());
    }
    if (got == 0) {
      break;
    }
    content.append(piece.data(), static_cast<std::size_t>(got));
  }
  return content;
}

std::optional<analysis::PairsBuilder> ReadStreamPairs(int descriptor, std::u16string_view name,
                                                      JobControl& control, const FileCalls& calls) {
  analysis::PairsBuilder pairs;
  PieceReader reader(descriptor, name, calls);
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

SaveTarget LookAtSaveTarget(const FilePath& path) {
  SaveTarget target;
  analysis::SaveFacts& facts = target.facts;
  facts.name = analysis::ShownName(path);
  const Followed followed = FollowLinks(path);
  target.destination = followed.path;
  facts.link = followed.link;
  facts.destination = analysis::ShownName(followed.path);
  if (followed.error) {
    facts.error = followed.error;
    return target;
  }
  struct stat status {};
  if (::lstat(followed.path.c_str(), &status) != 0) {
    if (errno != ENOENT) {
      facts.error = LastError();
    }
    return target;
  }
  facts.kind = KindOf(status.st_mode);
  if (facts.kind != analysis::FileKind::kRegular) {
    return target;
  }
  const bool root = ::geteuid() == 0;
  facts.writable = MayWrite(followed.path);
  if (!facts.writable && errno == EROFS) {
    facts.error = LastError();
    return target;
  }
  // Root may write any file; for root a file is read-only by its mode.
  facts.readOnly = root ? (status.st_mode & 0222) == 0 : !facts.writable;
  facts.ownerKeepable = root || (status.st_uid == ::geteuid() && InOurGroups(status.st_gid));
  if (status.st_uid != ::geteuid()) {
    facts.otherOwner = OwnerName(status.st_uid);
  }
  facts.hardLinks = status.st_nlink;
  facts.folderWritable = MayMakeFilesIn(analysis::FolderOf(followed.path));
  return target;
}

QString TooLateToCancel(analysis::SaveMethod method, const QString& shown) {
  return (method == analysis::SaveMethod::kInPlace
              ? QStringLiteral("来不及取消了：已经开始改写%1…")
              : QStringLiteral("来不及取消了：%1已经写好，正在放到原处…"))
      .arg(shown);
}

bool SaveBytes(const FilePath& destination, analysis::SaveMethod method, convert::ByteView bytes,
               JobControl& control, const FileCalls& calls) {
  return method == analysis::SaveMethod::kInPlace
             ? RewriteInPlace(destination, bytes, control, calls)
             : ReplaceWhole(destination, bytes, control, calls);
}

}  // namespace app
