// Bytes in and out of the real window, through real events: a dropped file,
// the command line, standard input, Ctrl+Shift+V, 复制为 and 保存字节 in a
// temporary folder.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include "app/start_up.h"
#include "app/status_bar.h"
#include "convert/dump_text.h"
#include "tests/app/window_driver.h"
#include "textview/memo_view.h"

namespace app::testing {
namespace {

// Drives a real window through its events and then compares the data text, the status panels, the
// clipboard and the files on disk. A typical test prepares bytes or scripted dialogs, builds a
// WindowDriver, starts a job inside RunJob or Save, and reads the outcome through the driver and
// TakeMessage. Jobs report their end by the bytesJobEnded signal, so the spy must exist before the
// job starts. Tests of timing hold a system call with a Gate passed in through FileCalls. Save
// targets are rows of one table, which saveTargets runs one by one. This bound makes a stuck job
// fail instead of hang.
constexpr int kJobWaitMs = 10000;

// The values are ints so that a braced list such as {0x01, 0xAB, 0xFF} compiles: inside braces,
// narrowing a constant above 127 to a signed char is an error. Bytes are appended one at a time,
// so a 00 in the middle is kept and does not end the array as it would end a C string.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (const int value : values) {
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

// Creates or truncates the file. A failure ends the whole program through qFatal, because every
// later comparison would rest on a file that is not there. QFile's destructor flushes and closes
// on return, so whoever opens the returned path sees the full content. The name is a QString, so a
// name that is not UTF-8 needs WriteBytes instead.
QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
  const QString path = folder.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    qFatal("cannot write %s", qPrintable(path));
  }
  return path;
}

// A file that cannot be opened gives the text "(missing)" and not an empty array, so a comparison
// tells a file that was never made from one that was made empty.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Names as the system holds them: bytes.
std::string PathBytes(const QString& path) {
  // encodeName gives the bytes Qt itself hands to the system, so plain system calls reach the same
  // file as the QString does in Qt.
  return QFile::encodeName(path).toStdString();
}

// QTemporaryDir removes its folder through QString names, which cannot name
// a file whose name is not UTF-8; this removes it by the names' bytes first.
// Declared after the folder, it runs before the folder's own removal.
class RemovedByBytes {
 public:
  // The path is copied as bytes now, so the destructor asks nothing of the QTemporaryDir.
  explicit RemovedByBytes(const QTemporaryDir& folder) : path_(PathBytes(folder.path())) {}
  // A copy would remove the folder at its own end, while the test is still using it.
  RemovedByBytes(const RemovedByBytes&) = delete;
  RemovedByBytes& operator=(const RemovedByBytes&) = delete;
  ~RemovedByBytes() {
    // The overload with an error_code does not report failures by throwing. An exception leaving a
    // destructor would end the program, and the folder's own removal still follows to try again.
    std::error_code ignored;
    // remove_all does not follow symbolic links: it removes the links that the table's rows make,
    // not what they point to.
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

// A file's URL as a dialog or a drop hands it over: the name's bytes
// percent-encoded, whatever they are.
QUrl UrlOf(const std::string& path) {
  // The argument "/" keeps the separators as they are, while the lone byte in caf\xE9.bin becomes
  // caf%E9.bin. Going through the encoded form matters because QUrl::fromLocalFile takes a
  // QString, which has no place for a byte that is not UTF-8.
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

// Like ReadFile, but for names given as bytes, and with the same "(missing)" when the file does
// not open. The loop stops at the end of the file or at an error, since read then returns 0 or
// less, and what was read up to there is returned.
QByteArray ReadBytes(const std::string& path) {
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    return "(missing)";
  }
  QByteArray bytes;
  char piece[4096];
  for (ssize_t got; (got = ::read(file, piece, sizeof piece)) > 0;) {
    bytes.append(piece, got);
  }
  ::close(file);
  return bytes;
}

// The mode is given twice for a reason. open applies the umask, so 0666 under umask 022 would come
// out as 0644, and it leaves the mode of an existing file alone; the fchmod after the write sets
// exactly what was asked. A 0444 file can still be filled here, because the rights are checked at
// open and a file just created may be written through the descriptor that created it.
void WriteBytes(const std::string& path, const QByteArray& bytes, mode_t mode = 0644) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  // A short write counts as a failure as well as -1. The few bytes written here go to a regular
  // file in one call, so there is no loop.
  if (file < 0 ||
      ::write(file, bytes.constData(), static_cast<std::size_t>(bytes.size())) != bytes.size()) {
    qFatal("cannot write %s", path.c_str());
  }
  ::fchmod(file, mode);
  ::close(file);
}

struct stat Status(const std::string& path) {
  // The word struct is needed because stat is also the name of a function. The call below is
  // lstat, so a symbolic link reports itself and not its target, which the rows about links rely
  // on. For a name that does not exist st_mode is 0, and every S_IS… test is then false: a lost
  // entry shows up as one of the wrong kind.
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    status.st_mode = 0;
  }
  return status;
}

// Every entry of the folder, hidden ones too: a save leaves nothing behind.
QStringList Entries(const std::string& folder) {
  // QDir::System is what brings in FIFOs, sockets, devices and links that lead nowhere; without it
  // a row could miss them. Sorting by name lets the result be compared with a fixed list. A folder
  // that does not exist gives an empty list.
  return QDir(QFile::decodeName(QByteArray::fromStdString(folder)))
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Waits until the reading or writing that the action starts has ended.
template <typename Action>
bool RunJob(const WindowDriver& driver, Action action) {
  // The spy comes before the action because the job may end inside the call itself, before any
  // wait could catch the signal.
  QSignalSpy ended(&driver.Window(), &DigitalToolsWindow::bytesJobEnded);
  action();
  // count() covers a job that has already ended, and wait runs the event loop for one that has
  // not. An action that is refused without starting a job would use up the ten seconds and return
  // false, so tests of such refusals call Drop or OpenFile directly.
  return ended.count() > 0 || ended.wait(kJobWaitMs);
}

// The text of the message the window shows, closing it; empty when none.
QString TakeMessage(const WindowDriver& driver) {
  auto* box = driver.Window().findChild<QMessageBox*>(QStringLiteral("BytesMessage"));
  if (box == nullptr) {
    return {};
  }
  // The text is copied before the box is closed, since closing may lead to the box's deletion. The
  // name is cleared so that the next TakeMessage cannot find this box again, even if it still
  // exists for a while as the window's child.
  const QString text = box->text();
  box->setObjectName(QString());
  box->close();
  return text;
}

// The progress dialog, once it shows (past 200 ms).
QProgressDialog* ShownProgress(const WindowDriver& driver) {
  QProgressDialog* progress = nullptr;
  // The dialog is looked up anew at each poll, as it may not exist yet, and existing is not
  // enough: it can be there but hidden until its delay has passed. qWaitFor handles events between
  // the polls, without which no timer of the dialog could fire. After ten seconds the result is
  // null, which callers verify before they use it.
  const bool shown = QTest::qWaitFor(
      [&] {
        progress = driver.Window().findChild<QProgressDialog*>(QStringLiteral("JobProgress"));
        return progress != nullptr && progress->isVisible();
      },
      kJobWaitMs);
  return shown ? progress : nullptr;
}

void ClickCancel(QProgressDialog* progress) {
  // findChild without a name returns the first push button, so this counts on 取消 being the
  // dialog's button. The dialog must not be null.
  QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
}

QMenu* OpenDataMenu(const WindowDriver& driver) {
  driver.RightClickAt(0);
  // Null when the click opened no popup, or one that is not a QMenu. The menu stays open, so the
  // caller closes it before opening it again.
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* Action(const QMenu& menu, const QString& objectName) {
  // findChild looks at children of any depth, so an action owned by a submenu can be found from
  // the top menu. Null when no action has the name.
  return menu.findChild<QAction*>(objectName);
}

void Drop(const WindowDriver& driver, const QList<QUrl>& urls) {
  QMimeData mime;
  mime.setUrls(urls);
  // A scroll area gets its mouse and drag events at the viewport, so the events are sent there and
  // not to the view itself. The QMimeData can live on the stack because sendEvent returns only
  // after the event was handled.
  QWidget* target = driver.Data()->viewport();
  const QPoint point = target->rect().center();
  QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // As in a real drag, the drop is sent only after the entering was accepted. A QVERIFY that fails
  // in a helper marks the test as failed but returns only from the helper; the calling test goes
  // on.
  QVERIFY(enter.isAccepted());
  QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QVERIFY(drop.isAccepted());
}

// The save dialog choosing `path`; every question is kept and answered.
struct SaveDialogs {
  // With `yes` left at true each question is agreed to, so a test that is not about the question
  // can ignore it.
  explicit SaveDialogs(std::string chosen, bool yes = true)
      : path(std::move(chosen)), answer(yes) {}

  std::string path;
  bool answer;
  // Kept in the order asked. saveTargets checks the count too, so an unexpected second question
  // fails a row.
  QStringList questions;

  // The window's functions hold a pointer to this object, so it must stay where it is for as long
  // as the window may ask. They read `path` and `answer` at the time of the call:
  // saveBytesAsksBeforeReplacing changes `answer` between two saves and the same window then gets
  // the other reply.
  void Install(DigitalToolsWindow& window) {
    // The order is opening, saving, asking. Opening is left empty here, as this object serves
    // saves only.
    window.SetFileDialogs({{},
                           [this](QWidget*) { return UrlOf(path); },
                           [this](QWidget*, const QString& question) {
                             questions << question;
                             return answer;
                           }});
  }
};

// Saves as the user does and waits for the writing, if any starts.
bool Save(const WindowDriver& driver) {
  // Unlike RunJob, this allows for a save that starts no job: a target may be refused, or the
  // question answered with no, all within SaveBytes. Waiting for a signal would then cost ten
  // seconds and fail.
  QSignalSpy ended(&driver.Window(), &DigitalToolsWindow::bytesJobEnded);
  driver.Window().SaveBytes();
  // True means that nothing is left running, not that the file was saved; the tests look at the
  // message and the disk for that.
  return !driver.Window().BytesJobRunning() || ended.count() > 0 || ended.wait(kJobWaitMs);
}

// Holds a system call until the test lets it go. The worker that calls it
// may outlive the window, so the gate is shared.
class Gate {
 public:
  // Called on the worker's thread. It records the arrival and wakes any waiter before it blocks,
  // so the test knows that the worker stands exactly here.
  void Pass() {
    std::unique_lock lock(mutex_);
    arrived_ = true;
    changed_.notify_all();
    // wait gives up the mutex while it sleeps, and the predicate guards against waking for
    // nothing. If the gate is already open it returns at once, so it does not matter whether Pass
    // or Open comes first. The gate never shuts again: a replaced call that runs several times is
    // held only until the first Open.
    changed_.wait(lock, [&] { return open_; });
  }
  bool Arrived() const {
    const std::lock_guard lock(mutex_);
    return arrived_;
  }
  bool WaitUntilArrived() const {
    // The main thread polls here instead of sleeping on the condition variable, so the window
    // keeps handling events. A blocked main thread could not show the progress dialog that tests
    // look for next.
    return QTest::qWaitFor([&] { return Arrived(); }, kJobWaitMs);
  }
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // For a watchdog: opens the gate after the time unless the test did; false
  // when it had to.
  bool OpenedWithin(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate's value, so false means that the time ran out with the gate
    // still shut. Setting open_ afterwards in both cases is what lets a held worker go.
    const bool opened = changed_.wait_for(lock, time, [&] { return open_; });
    open_ = true;
    changed_.notify_all();
    return opened;
  }

 private:
  // Mutable because Arrived is const and still has to lock.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // Both flags go from false to true once and are read and written only under the mutex, since the
  // test's thread and the worker share them.
  bool arrived_ = false;
  bool open_ = false;
};

// Standard input, or any descriptor, read from a pipe whose other end the
// test holds.
class Pipe {
 public:
  Pipe() {
    // O_CLOEXEC keeps both ends out of programs started by the tests. A child that inherited the
    // writing end would hold it open, and the reader would not see the end of the input.
    if (::pipe2(ends_, O_CLOEXEC) != 0) {
      qFatal("no pipe");
    }
  }
  ~Pipe() {
    CloseWriting();
    ::close(ends_[0]);
  }
  // The pipe still owns this descriptor and closes it in its destructor.
  int ReadEnd() const { return ends_[0]; }
  // The reading end must be open, since writing to a pipe without a reader raises SIGPIPE. The few
  // bytes of these tests fit into the pipe's buffer, so the call returns even before anyone reads.
  void Write(const QByteArray& bytes) const {
    if (::write(ends_[1], bytes.constData(), static_cast<std::size_t>(bytes.size())) !=
        bytes.size()) {
      qFatal("short write");
    }
  }
  void CloseWriting() {
    if (ends_[1] >= 0) {
      ::close(ends_[1]);
      // Marks the end as closed, so that the destructor, which calls this again, does not close a
      // number the system may have given to another file since.
      ends_[1] = -1;
    }
  }

 private:
  int ends_[2] = {-1, -1};
};

// --- The table of save targets ------------------------------------------------

constexpr uid_t kNobody = 65534;  // Debian's nobody and nogroup
constexpr gid_t kNogroup = 65534;

// The test's rights for a while: an unprivileged user's (it needs root to
// come back).
class AsNobody {
 public:
  // The group is changed first, because after seteuid the process no longer has the right to take
  // a group of its choice. Only the effective ids change; the saved user id stays root, and that
  // allows the way back. glibc applies the change to every thread, so a worker that writes the
  // file is bound by it too.
  AsNobody() {
    if (::setegid(kNogroup) != 0 || ::seteuid(kNobody) != 0) {
      qFatal("cannot become nobody");
    }
  }
  ~AsNobody() {
    // The reverse order: the user first, which brings back the right to change the group. Going on
    // without root would give every later row the wrong rights, so a failure ends the program.
    if (::seteuid(0) != 0 || ::setegid(0) != 0) {
      qFatal("cannot become root again");
    }
  }
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;
};

// A tmpfs of 64 KiB on the folder, in a mount namespace of the test's own,
// so that nothing outside sees it and it goes with the test. False where the
// test may not mount.
bool MountSmallFileSystem(const std::string& folder) {
  // Being static, this runs once, at the first call, and later calls reuse the answer. Making "/"
  // private, with everything below it, stops mounts made here from spreading to the namespace it
  // was copied from. unshare moves the calling thread, and threads started from it later follow,
  // so the mount has to be made before the thread that is to see it starts.
  static const bool own = ::unshare(CLONE_NEWNS) == 0 &&
                          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  // mkdir fails if the folder is already there, so each row needs a fresh one. The steps stop at
  // the first that fails, and the caller then skips the row.
  return own && ::mkdir(folder.c_str(), 0755) == 0 &&
         ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
}

mode_t NewFileMode() {
  // The umask can be read only by setting it, so it is set to 0 and put straight back. With 022
  // the result is 0666 & ~022 = 0644. The mask belongs to the whole process, and a file another
  // thread made between the two calls would get the wrong mode; the one caller is a row's check,
  // which runs after the save has ended.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

using Checks = std::function<QString(const std::string& folder)>;

// One row for saveTargets: `make` prepares the disk, the window saves to the name it returned, the
// texts are compared, and `check` looks at what is left. The rows fill the fields by position, so
// a new field has to be added to each of them in the same place. needsRoot is tested by its first
// character and must therefore be "" and not null.
struct SaveCase {
  const char* name;
  // Why it runs only as root; empty: it runs as any user.
  const char* needsRoot;
  bool byNobody;  // saved with an unprivileged user's rights
  int bytes;      // bytes saved (5A each); 0: the two bytes 41 42
  // Makes the target in the folder and gives the name saved to; empty when
  // it cannot be made here.
  std::function<std::string(const std::string& folder)> make;
  // Compared as a part of the real question, so a row may give just the words it cares about, such
  // as 已经存在.
  QString question;  // what the question says (%F: the folder); empty: none asked
  QString message;   // what the message says; empty: none shown
  // What is on disk afterwards: each wrong thing found, or empty.
  Checks check;
};

// Gives nothing when the condition holds and otherwise the words with "; " after them. The results
// are joined with +, so one run names everything that is wrong, for example "content; its mode
// kept; ".
QString Expect(bool holds, const char* what) {
  return holds ? QString() : QString::fromUtf8(what) + QStringLiteral("; ");
}

// Built once, at the first call. saveTargets_data passes only a row's index through the test
// table, and saveTargets uses that index on this same list.
const std::vector<SaveCase>& SaveCases() {
  static const std::vector<SaveCase> cases = [] {
    // 41 42 in hexadecimal, which rows with `bytes` 0 save.
    const QByteArray saved("AB");
    // The rows' functions capture this and the other locals by value. They are called long after
    // the initialiser has returned, when references to its locals would dangle.
    const auto file = [](const std::string& folder, const char* name) {
      return folder + "/" + name;
    };
    std::vector<SaveCase> rows;
    rows.push_back({"new file", "", false, 0,
                    [=](const std::string& f) { return file(f, "new.bin"); }, "", "",
                    [=](const std::string& f) {
                      return Expect(ReadBytes(file(f, "new.bin")) == saved, "content") +
                             Expect((Status(file(f, "new.bin")).st_mode & 07777) == NewFileMode(),
                                    "mode as the umask gives") +
                             Expect(Entries(f) == QStringList{"new.bin"}, "nothing else");
                    }});
    rows.push_back({"existing file", "", false, 0,
                    [=](const std::string& f) {
                      // Under the common umask 022 a new file gets 0644, so 0640 shows afterwards
                      // whether the old mode was carried over to the file that took its place.
                      WriteBytes(file(f, "out.bin"), "old", 0640);
                      return file(f, "out.bin");
                    },
                    "“%F/out.bin”已经存在。要替换它吗？", "",
                    [=](const std::string& f) {
                      return Expect(ReadBytes(file(f, "out.bin")) == saved, "content") +
                             Expect((Status(file(f, "out.bin")).st_mode & 07777) == 0640,
                                    "its mode kept") +
                             Expect(Entries(f) == QStringList{"out.bin"}, "nothing else");
                    }});
    rows.push_back({"read-only file", "", false, 0,
                    [=](const std::string& f) {
                      // No right to write the file itself is needed here: a new file moved onto
                      // the name changes the folder, not the old file. The old mode must then be
                      // given to the new file, or the read-only state would be lost without a
                      // word.
                      WriteBytes(file(f, "out.bin"), "old", 0444);
                      return file(f, "out.bin");
                    },
                    "“%F/out.bin”已经存在。它是只读文件，替换后仍是只读的。要替换它吗？", "",
                    [=](const std::string& f) {
                      return Expect(ReadBytes(file(f, "out.bin")) == saved, "content") +
                             Expect((Status(file(f, "out.bin")).st_mode & 07777) == 0444,
                                    "still read-only");
                    }});
    // Root does the saving, so a file made anew would belong to root unless it were given away
    // again. The check therefore wants both ids at 65534 and the mode still 0664.
    rows.push_back(
        {"another user's file", "only root can give a file to another user", false, 0,
         [=](const std::string& f) {
           WriteBytes(file(f, "out.bin"), "old", 0664);
           return ::chown(file(f, "out.bin").c_str(), kNobody, kNogroup) == 0 ? file(f, "out.bin")
                                                                              : std::string();
         },
         "它属于用户“nobody”，替换后仍属于该用户。", "",
         [=](const std::string& f) {
           const struct stat status = Status(file(f, "out.bin"));
           return Expect(ReadBytes(file(f, "out.bin")) == saved, "content") +
                  Expect(status.st_uid == kNobody && status.st_gid == kNogroup, "its owner kept") +
                  Expect((status.st_mode & 07777) == 0664, "its mode kept");
         }});
    // A new file would be the saver's: the file is rewritten in place.
    rows.push_back({"another user's file that the saver may write",
                    "only root can make another user's file", true, 0,
                    [=](const std::string& f) {
                      WriteBytes(file(f, "out.bin"), "old", 0666);
                      // The folder goes to the unprivileged user and the file stays root's. The
                      // saver could therefore make a new file there and move it into place, but
                      // that file would be his own. The mode 0666 lets him write the old one
                      // instead, and an owner still 0 afterwards shows that this happened.
                      return ::chown(f.c_str(), kNobody, kNogroup) == 0 ? file(f, "out.bin")
                                                                        : std::string();
                    },
                    "它属于用户“root”", "",
                    [=](const std::string& f) {
                      const struct stat status = Status(file(f, "out.bin"));
                      return Expect(ReadBytes(file(f, "out.bin")) == saved, "content") +
                             Expect(status.st_uid == 0, "its owner kept") +
                             Expect(Entries(f) == QStringList{"out.bin"}, "nothing else");
                    }});
    rows.push_back(
        {"file with two hard links", "", false, 0,
         [=](const std::string& f) {
           WriteBytes(file(f, "out.bin"), "old");
           ::link(file(f, "out.bin").c_str(), file(f, "other.bin").c_str());
           return file(f, "out.bin");
         },
         "它共有 2 个名字（硬链接），每个名字都会得到新的内容。要替换它吗？", "",
         [=](const std::string& f) {
           // Moving a new file onto out.bin would leave "old" in other.bin and give each name a
           // file of its own with a link count of 1. The same inode and a count of 2 show that the
           // shared file itself was rewritten.
           const struct stat one = Status(file(f, "out.bin"));
           const struct stat other = Status(file(f, "other.bin"));
           return Expect(ReadBytes(file(f, "out.bin")) == saved, "content") +
                  Expect(ReadBytes(file(f, "other.bin")) == saved, "the other name's content") +
                  Expect(one.st_ino == other.st_ino && one.st_nlink == 2, "one file still");
         }});
    rows.push_back({"symbolic link", "", false, 0,
                    [=](const std::string& f) {
                      // The link holds the relative name real.bin, and the question must still
                      // give the full path, worked out from the link's own folder. A save that
                      // replaced the name link.bin would leave a plain file there and real.bin
                      // with its old content; the check looks for both.
                      WriteBytes(file(f, "real.bin"), "old", 0600);
                      ::symlink("real.bin", file(f, "link.bin").c_str());
                      return file(f, "link.bin");
                    },
                    "“%F/link.bin”是指向“%F/real.bin”的符号链接：保存会改写“%F/real.bin”，链接不"
                    "变。要替换它吗？",
                    "",
                    [=](const std::string& f) {
                      return Expect(S_ISLNK(Status(file(f, "link.bin")).st_mode), "still a link") +
                             Expect(ReadBytes(file(f, "real.bin")) == saved,
                                    "the target's content") +
                             Expect((Status(file(f, "real.bin")).st_mode & 07777) == 0600,
                                    "the target's mode kept");
                    }});
    // The entry exists while opening it reports no such file, so it is neither a new name nor a
    // file to replace and has a question of its own. The file is made where the link points.
    rows.push_back({"dangling symbolic link", "", false, 0,
                    [=](const std::string& f) {
                      ::symlink("missing.bin", file(f, "link.bin").c_str());
                      return file(f, "link.bin");
                    },
                    "“%F/link.bin”是指向“%F/missing.bin”的符号链接，而“%F/missing.bin”不存在。要新"
                    "建“%F/missing.bin”吗？",
                    "",
                    [=](const std::string& f) {
                      return Expect(S_ISLNK(Status(file(f, "link.bin")).st_mode), "still a link") +
                             Expect(ReadBytes(file(f, "missing.bin")) == saved, "the target made");
                    }});
    rows.push_back({"loop of links", "", false, 0,
                    [=](const std::string& f) {
                      ::symlink("b", file(f, "a").c_str());
                      ::symlink("a", file(f, "b").c_str());
                      return file(f, "a");
                    },
                    "", "无法写入“%F/a”：符号链接的层数太多",
                    [=](const std::string& f) {
                      // Following a leads to b and back to a without end. The refusal comes with
                      // no question, and both links must still be there with nothing beside them.
                      return Expect(Entries(f) == QStringList({"a", "b"}), "nothing made");
                    }});
    // Opening a FIFO for writing normally blocks until someone reads, so its kind has to be known
    // before it is opened. Moving a plain file onto the name would not block but would destroy the
    // FIFO, which S_ISFIFO would reveal.
    rows.push_back({"FIFO", "", false, 0,
                    [=](const std::string& f) {
                      ::mkfifo(file(f, "pipe").c_str(), 0600);
                      return file(f, "pipe");
                    },
                    "", "“%F/pipe”是管道（FIFO），不能保存到这里",
                    [=](const std::string& f) {
                      return Expect(S_ISFIFO(Status(file(f, "pipe")).st_mode), "still a FIFO") +
                             Expect(Entries(f) == QStringList{"pipe"}, "nothing else");
                    }});
    // What counts is the kind of the file at the end of the link, and the message names both. The
    // link and the FIFO must each be left as they were.
    rows.push_back({"link to a FIFO", "", false, 0,
                    [=](const std::string& f) {
                      ::mkfifo(file(f, "pipe").c_str(), 0600);
                      ::symlink("pipe", file(f, "link").c_str());
                      return file(f, "link");
                    },
                    "", "“%F/link”指向的“%F/pipe”是管道（FIFO），不能保存到这里",
                    [=](const std::string& f) {
                      return Expect(S_ISFIFO(Status(file(f, "pipe")).st_mode), "still a FIFO") +
                             Expect(S_ISLNK(Status(file(f, "link")).st_mode), "still a link");
                    }});
    // Even root may be denied mknod, for example in a container. The name is then empty and the
    // row is skipped.
    rows.push_back({"device", "only root makes device files", false, 0,
                    [=](const std::string& f) {
                      // /dev/null's numbers, in the test's own folder.
                      return ::mknod(file(f, "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0
                                 ? file(f, "device")
                                 : std::string();
                    },
                    "", "“%F/device”是设备文件，不能保存到这里",
                    [=](const std::string& f) {
                      return Expect(S_ISCHR(Status(file(f, "device")).st_mode), "still a device");
                    }});
    rows.push_back({"socket", "", false, 0,
                    [=](const std::string& f) {
                      // bind makes the entry in the folder, and closing the socket does not remove
                      // it, so a socket file with nobody behind it is left for the save to meet.
                      // The address starts as zeros and at most all but the last byte of sun_path
                      // are filled, so the name stays terminated.
                      sockaddr_un address{};
                      address.sun_family = AF_UNIX;
                      const std::string path = file(f, "socket");
                      path.copy(address.sun_path, sizeof address.sun_path - 1);
                      const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                      // A failed socket call gives -1, on which bind fails too, so this one result
                      // covers both.
                      const bool bound = ::bind(listening, reinterpret_cast<sockaddr*>(&address),
                                                sizeof address) == 0;
                      ::close(listening);
                      return bound ? path : std::string();
                    },
                    "", "“%F/socket”是套接字，不能保存到这里",
                    [=](const std::string& f) {
                      return Expect(S_ISSOCK(Status(file(f, "socket")).st_mode), "still a socket");
                    }});
    rows.push_back({"folder", "", false, 0,
                    [=](const std::string& f) {
                      ::mkdir(file(f, "sub").c_str(), 0755);
                      return file(f, "sub");
                    },
                    "", "“%F/sub”是文件夹，不能保存到这里",
                    [=](const std::string& f) {
                      return Expect(Entries(file(f, "sub")).isEmpty(), "still empty");
                    }});
    // Makes ro/out.bin in a folder that takes no new entries. The folder becomes 0555 last, since
    // a plain user could not put the file into it afterwards.
    const auto readOnlyFolder = [=](const std::string& f, bool forNobody) {
      const std::string folder = file(f, "ro");
      ::mkdir(folder.c_str(), 0755);
      WriteBytes(folder + "/out.bin", "old", 0644);
      // With forNobody the folder and the file both go to the unprivileged user. He may then write
      // the 0644 file as its owner, while 0555 stops him from making another file beside it.
      if (forNobody && (::chown(folder.c_str(), kNobody, kNogroup) != 0 ||
                        ::chown((folder + "/out.bin").c_str(), kNobody, kNogroup) != 0)) {
        return std::string();
      }
      ::chmod(folder.c_str(), 0555);
      return folder + "/out.bin";
    };
    const auto readOnlyFolderChecks = [=](const std::string& f) {
      const std::string folder = file(f, "ro");
      // Everything is looked at before the chmod below, because one of the conditions is that the
      // save left the folder at 0555. The mode is opened up only once the findings are kept in
      // `wrong`.
      QString wrong = Expect(ReadBytes(folder + "/out.bin") == saved, "content") +
                      Expect((Status(folder).st_mode & 07777) == 0555, "the folder still 0555") +
                      Expect(Entries(folder) == QStringList{"out.bin"}, "nothing else");
      ::chmod(folder.c_str(), 0755);  // for the removal of the test's folder
      return wrong;
    };
    // Runs with the rights the tests have. Root can make a file in this folder and a plain user
    // cannot, yet the question, the content and the entries must come out the same.
    rows.push_back({"writable file in a read-only folder", "", false, 0,
                    [=](const std::string& f) { return readOnlyFolder(f, false); }, "已经存在", "",
                    readOnlyFolderChecks});
    // Root may make a file in any folder; a user rewrites the file in place.
    rows.push_back({"writable file in a read-only folder, saved by a user",
                    "only root can take another user's rights", true, 0,
                    [=](const std::string& f) { return readOnlyFolder(f, true); }, "已经存在", "",
                    readOnlyFolderChecks});
    // 251 letters and the 4 characters of ".bin" make 255, the longest name that common Linux file
    // systems take. A temporary file named by adding anything to this name could not be created,
    // so these rows fail if the save names its file that way.
    const std::string longName = std::string(251, 'n') + ".bin";  // 255 bytes
    rows.push_back({"existing name of 255 bytes", "", false, 0,
                    [=](const std::string& f) {
                      WriteBytes(file(f, longName.c_str()), "old");
                      return file(f, longName.c_str());
                    },
                    "已经存在", "",
                    [=](const std::string& f) {
                      return Expect(ReadBytes(file(f, longName.c_str())) == saved, "content") +
                             Expect(Entries(f).size() == 1, "nothing else");
                    }});
    rows.push_back({"new name of 255 bytes", "", false, 0,
                    [=](const std::string& f) { return file(f, longName.c_str()); }, "", "",
                    [=](const std::string& f) {
                      return Expect(ReadBytes(file(f, longName.c_str())) == saved, "content");
                    }});
    // The escape ends at the dot, which is no hexadecimal digit, so it is the single byte E9. In
    // UTF-8 that byte would start a sequence of three and must not be followed by a dot.
    rows.push_back({"name that is not UTF-8", "", false, 0,
                    [=](const std::string& f) { return file(f, "caf\xE9.bin"); }, "", "",
                    [=](const std::string& f) {
                      return Expect(ReadBytes(file(f, "caf\xE9.bin")) == saved,
                                    "content under the name's own bytes");
                    }});
    // 256 KiB onto a file system of 64 KiB.
    rows.push_back(
        {"full file system", "only root mounts a file system", false, 256 << 10,
         [=](const std::string& f) {
           if (!MountSmallFileSystem(file(f, "small"))) {
             return std::string();
           }
           WriteBytes(file(f, "small/out.bin"), "old");
           return file(f, "small/out.bin");
         },
         "已经存在", "无法写入“%F/small/out.bin”：磁盘已满",
         [=](const std::string& f) {
           // The new file runs out of room after at most 65,536 of its 262,144 bytes. It has not
           // taken the old name by then, so the old three bytes must be intact and the unfinished
           // file gone.
           return Expect(ReadBytes(file(f, "small/out.bin")) == "old", "the old content") +
                  Expect(Entries(file(f, "small")) == QStringList{"out.bin"}, "nothing else");
         }});
    // In place, its space is reserved before the first byte is written.
    rows.push_back({"full file system, file with two hard links", "only root mounts a file system",
                    false, 256 << 10,
                    [=](const std::string& f) {
                      if (!MountSmallFileSystem(file(f, "small"))) {
                        return std::string();
                      }
                      WriteBytes(file(f, "small/out.bin"), "old");
                      ::link(file(f, "small/out.bin").c_str(), file(f, "small/other.bin").c_str());
                      return file(f, "small/out.bin");
                    },
                    "硬链接", "无法写入“%F/small/out.bin”：磁盘已满",
                    [=](const std::string& f) {
                      // A rewrite in place that met the full disk halfway would already have
                      // destroyed the old content under both names. Reserving the room first turns
                      // this into a refusal that leaves the file untouched.
                      return Expect(ReadBytes(file(f, "small/out.bin")) == "old",
                                    "the old content") +
                             Expect(ReadBytes(file(f, "small/other.bin")) == "old",
                                    "the other name's old content");
                    }});
    return rows;
  }();
  return cases;
}

}  // namespace

// Qt Test runs each private slot as a test, so one that is not declared here does not run. A slot
// whose name ends in _data is no test: it fills the table for the slot named before the suffix,
// which then runs once for each row. The tests share one process, so one that changes standard
// input, limits or user rights has to put them back before a check can end it.
class BytesInOutTest : public QObject {
  Q_OBJECT

 private slots:
  void droppedFileReplacesTheDataTextAsOneStep();
  void onlyFilesAreTakenFromADrop();
  void fileErrorsShowTheirReason_data();
  void fileErrorsShowTheirReason();
  void commandLineOpensTheFile();
  void programAnswersWithoutADisplay_data();
  void programAnswersWithoutADisplay();
  void namesThatAreNotUtf8OpenAndShowReadably();
  void standardInputFromTheCommandLine();
  void slowInputShowsProgressAndCancels();
  void ctrlShiftVPastesADumpAtTheCaret();
  void pasteAsHexTakesBinaryData();
  void pasteAsHexOfTextThatFitsNoFormChangesNothing();
  void pasteAsHexNamesTheReadingAndTheFormsOfferAnother();
  void pasteAsHexRefusesATextOfTwoReadingsUntilOneIsChosen();
  void stopOfASlowPasteEndsItsWorker_data();
  void stopOfASlowPasteEndsItsWorker();
  void plainCtrlVIsUnchanged();
  void copyAsWritesEachForm();
  void copyAsRefusesAHalfByte();
  void saveBytesWritesTheSelectionOrAll();
  void saveBytesAsksBeforeReplacing();
  void saveBytesWriteErrorLeavesTheFileAsItWas();
  void saveTargets_data();
  void saveTargets();
  void aCloseWaitsForTheSaveAndLosesNothing();
  void cancelDuringASlowFlushKeepsTheOldFile();
  void cancelAfterTheRenameSaysTheFileWasSaved();
  void closingNeverWaitsOnABlockedRead();
  void menuOffersOpenPasteCopySave();
  void ctrlOOpensTheChosenFile();
};

void BytesInOutTest::droppedFileReplacesTheDataTextAsOneStep() {
  const QTemporaryDir folder;
  // The three values cover a leading zero, letters as digits and a byte above 7F.
  const QString path = WriteFile(folder, "frame.bin", Bytes({0x01, 0xAB, 0xFF}));
  const WindowDriver driver;
  driver.SetData("AA BB");
  QVERIFY(RunJob(driver, [&] { Drop(driver, {QUrl::fromLocalFile(path)}); }));
  QCOMPARE(driver.DataText(), QStringLiteral("01 AB FF"));
  QCOMPARE(driver.StatusPanel(0), QStringLiteral("frame.bin：3 字节"));
  // The panel keeps its width and shows what fits, ending in "…"; the whole
  // text and the file's path are in its tooltip.
  auto* panel = driver.Find<QLabel>(QStringLiteral("StatusBar1Panel0"));
  QCOMPARE(panel->width(), 50);
  QVERIFY(panel->text().endsWith(QStringLiteral("…")));
  // chopped(1) takes the "…" away, and the rest has to be the beginning of the full text.
  QVERIFY(QStringLiteral("frame.bin：3 字节").startsWith(panel->text().chopped(1)));
  QCOMPARE(panel->toolTip(), QStringLiteral("frame.bin：3 字节\n") + path);
  // Since the panel cuts it, the whole text shows above it for a while.
  QTRY_COMPARE(QToolTip::text(), QStringLiteral("frame.bin：3 字节"));
  QCOMPARE(driver.StatusPanel(2), QString());

  // A single Ctrl+Z must bring the old text back whole; if removing and inserting were two steps,
  // it would stop at an empty text.
  QTest::keyClick(driver.Data(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(driver.DataText(), QStringLiteral("AA BB"));
}

void BytesInOutTest::onlyFilesAreTakenFromADrop() {
  const WindowDriver driver;
  QMimeData text;
  text.setText("01 02");
  // Sent by hand because Drop verifies that the event is accepted, and here it must not be.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(driver.Data()->viewport(), &enter);
  QVERIFY(!enter.isAccepted());

  const QTemporaryDir folder;
  const QString a = WriteFile(folder, "a.bin", Bytes({1}));
  const QString b = WriteFile(folder, "b.bin", Bytes({2}));
  driver.SetData("AA");
  // Two files are still accepted as a drag, so Drop's checks pass; the refusal follows the drop as
  // a message. No job starts, which is why this is not inside RunJob.
  Drop(driver, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
  QCOMPARE(TakeMessage(driver), QStringLiteral("一次只能打开一个文件，拖入的是 2 个。"));
  QCOMPARE(driver.DataText(), QStringLiteral("AA"));
}

void BytesInOutTest::fileErrorsShowTheirReason_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("message");
  QTest::newRow("missing") << "gone.bin"
                           << "找不到文件“%1”";
  QTest::newRow("folder") << "folder"
                          << "“%1”是文件夹，不是文件";
  QTest::newRow("fifo") << "pipe"
                        << "“%1”是管道（FIFO），不能当作文件打开";
  QTest::newRow("device") << "/dev/null"
                          << "“%1”是设备文件，不能当作文件打开";
  // One byte past the limit: 64 × 1,048,576 = 67,108,864, and the file has 67,108,865.
  QTest::newRow("over 64 MiB") << "big.bin"
                               << "“%1”太大：有 67,108,865 字节，上限是 67,108,864 字节（64 "
                                  "MiB；数据文本的每个字节要占三个字符）";
  QTest::newRow("unreadable") << "secret.bin"
                              << "无法读取“%1”：没有权限";
}

// Each refusal shows its message, and the data text and panel 0 stay.
void BytesInOutTest::fileErrorsShowTheirReason() {
  QFETCH(QString, name);
  QFETCH(QString, message);
  const QTemporaryDir folder;
  // A name that starts with "/" is used as it is, which keeps /dev/null from being looked for
  // inside the test's folder. For the "missing" row nothing is made below.
  QString path = name.startsWith('/') ? name : folder.filePath(name);
  if (name == "folder") {
    QVERIFY(QDir(folder.path()).mkdir(name));
  } else if (name == "pipe") {
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  } else if (name == "big.bin") {
    QFile big(WriteFile(folder, name, {}));
    QVERIFY(big.resize((qint64{64} << 20) + 1));  // sparse: nothing is written
  } else if (name == "secret.bin") {
    if (::geteuid() == 0) {
      QSKIP("root reads every file");
    }
    // Only the owner's right to write is left, so the file can be found and its size seen, but
    // opening it for reading fails.
    QVERIFY(QFile(WriteFile(folder, name, Bytes({1}))).setPermissions(QFile::WriteOwner));
  }
  const WindowDriver driver;
  driver.SetData("AA BB");
  // Refused before any reading starts.
  driver.Window().OpenFile(PathBytes(path));
  // The refusal happens inside OpenFile: no job is running when it returns and the message is
  // already there, so nothing has to be waited for.
  QVERIFY(!driver.Window().BytesJobRunning());
  QCOMPARE(TakeMessage(driver), message.arg(path));
  QCOMPARE(driver.DataText(), QStringLiteral("AA BB"));
  QCOMPARE(driver.StatusPanel(0), QString());
}

void BytesInOutTest::commandLineOpensTheFile() {
  const QTemporaryDir folder;
  const QString path = WriteFile(folder, "-frame.bin", Bytes({0x10, 0x20}));
  const WindowDriver driver;
  // "--" ends the options, so a file may start with '-'.
  const analysis::CommandLine line = analysis::ParseCommandLine({"--", PathBytes(path)});
  // A false result means that there is nothing to say without a window, so the program would go on
  // and open one.
  QVERIFY(!AnswerWithoutWindow(line, analysis::StandardInput::kReadable));
  QVERIFY(RunJob(driver, [&] { OpenFromCommandLine(driver.Window(), line); }));
  QCOMPARE(driver.DataText(), QStringLiteral("10 20"));
  QCOMPARE(driver.StatusPanel(0), QStringLiteral("-frame.bin：2 字节"));
}

void BytesInOutTest::programAnswersWithoutADisplay_data() {
  // Only the beginning of the output is compared, so a row may stop in the middle of the usage
  // text. Exit code 0 goes with standard output; the rows with code 2, for wrong arguments or an
  // unusable standard input, are compared with standard error.
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("input");  // standard input: "pipe", "closed" or "terminal"
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("output");  // what stdout (code 0) or stderr says
  QTest::newRow("help") << QStringList{"--help"} << "pipe" << 0 << "用法：vexlorhex [文件 | -]\n";
  QTest::newRow("unknown option") << QStringList{"-x"} << "pipe" << 2
                                  << "vexlorhex：不认识的选项“-x”\n用法：vexlorhex";
  QTest::newRow("two files") << QStringList{"a.bin", "b.bin"} << "pipe" << 2
                             << "vexlorhex：一次只能打开一个文件\n用法：";
  // The window system's -reverse is a file name after "--": two of them.
  QTest::newRow("after -- every argument is a file")
      << QStringList{"--", "-reverse", "-x"} << "pipe" << 2 << "vexlorhex：一次只能打开一个文件";
  QTest::newRow("window system option without its value")
      << QStringList{"-platform"} << "pipe" << 2 << "vexlorhex：选项“-platform”后面缺少它的值";
  QTest::newRow("standard input closed")
      << QStringList{"-"} << "closed" << 2 << "vexlorhex：标准输入已关闭，没有可读取的字节\n";
  QTest::newRow("standard input a terminal")
      << QStringList{"-"} << "terminal" << 2
      << "vexlorhex：标准输入是终端：请用管道或重定向送入字节，例如 vexlorhex - < dump.bin\n";
}

// The program itself, with no display at all: what it answers needs none,
// and comes at once.
void BytesInOutTest::programAnswersWithoutADisplay() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, input);
  QFETCH(int, exitCode);
  QFETCH(QString, output);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Without these variables the child has no display to connect to and no platform chosen for it,
  // even when the tests themselves run with one. A program that set up its window system before
  // answering would not get as far as the expected text.
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    environment.remove(name);
  }
  // A terminal for standard input: the other side of a pseudo-terminal.
  int terminal = -1;
  // O_NOCTTY keeps the pseudo-terminal from becoming the test program's controlling terminal. It
  // is opened for each row, though only the "terminal" row uses it.
  const int controller = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (input == "terminal") {
    char name[128] = {};
    // The other side can be opened only after grantpt and unlockpt, and ptsname_r writes its name
    // into the buffer given to it.
    QVERIFY(controller >= 0 && ::grantpt(controller) == 0 && ::unlockpt(controller) == 0 &&
            ::ptsname_r(controller, name, sizeof name) == 0);
    terminal = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(terminal >= 0);
  }
  QProcess program;
  program.setProcessEnvironment(environment);
  // This runs in the child between fork and exec, when QProcess has already connected its own pipe
  // to standard input; close or dup2 therefore has the last word. A "pipe" row changes nothing and
  // keeps that pipe. Only system calls allowed between fork and exec belong in here.
  program.setChildProcessModifier([&] {
    if (input == "closed") {
      ::close(STDIN_FILENO);
    } else if (input == "terminal") {
      ::dup2(terminal, STDIN_FILENO);
    }
  });
  program.start(VEXLOR_PROGRAM, arguments);
  const bool finished = program.waitForFinished(10000);
  // A program that hangs is killed and waited for, and the descriptors are closed, before the
  // checks on its result can leave the function.
  if (!finished) {
    program.kill();
    program.waitForFinished();
  }
  ::close(terminal);
  ::close(controller);
  QVERIFY(finished);
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), exitCode);
  const QString said = QString::fromUtf8(exitCode == 0 ? program.readAllStandardOutput()
                                                       : program.readAllStandardError());
  QVERIFY2(said.startsWith(output), qPrintable(said));
}

// Names unpacked from archives made on other systems are often not UTF-8:
// each way a name comes in keeps its bytes, and the window shows it with
// the bytes that are not UTF-8 escaped.
void BytesInOutTest::namesThatAreNotUtf8OpenAndShowReadably() {
  const QTemporaryDir folder;
  const RemovedByBytes removal(folder);
  const std::string path = PathBytes(folder.path()) + "/caf\xE9.bin";
  WriteBytes(path, Bytes({0x12, 0x34}));
  // The doubled backslash stands for one, so the panel has to show the four characters \xE9 where
  // the name has a single byte.
  const QString shown = QStringLiteral("caf\\xE9.bin：2 字节");
  {
    const WindowDriver driver;
    // main's argv points to characters that may be written, hence data() of a string of the test's
    // own. It stays alive for the whole job, since RunJob returns only after the wait.
    std::string argument = path;
    char program[] = "vexlorhex";
    char* argv[] = {program, argument.data(), nullptr};
    QVERIFY(
        RunJob(driver, [&] { OpenFromCommandLine(driver.Window(), ReadCommandLine(2, argv)); }));
    QCOMPARE(driver.DataText(), QStringLiteral("12 34"));
    QCOMPARE(driver.StatusPanel(0), shown);
    QCOMPARE(driver.Find<QLabel>(QStringLiteral("StatusBar1Panel0"))->toolTip(),
             shown + "\n" + folder.path() + "/caf\\xE9.bin");
  }
  {
    const WindowDriver driver;
    QVERIFY(RunJob(driver, [&] { Drop(driver, {UrlOf(path)}); }));
    QCOMPARE(driver.DataText(), QStringLiteral("12 34"));
    QCOMPARE(driver.StatusPanel(0), shown);
    // A missing one is named as readably.
    Drop(driver, {UrlOf(PathBytes(folder.path()) + "/gone\xFF.bin")});
    // FF cannot occur anywhere in UTF-8, so it is escaped like the E9 above. The missing file is
    // refused before a job starts, so Drop is called without RunJob.
    QCOMPARE(TakeMessage(driver), "找不到文件“" + folder.path() + "/gone\\xFF.bin”");
  }
  {
    const WindowDriver driver;
    driver.Window().SetFileDialogs({[&](QWidget*) { return UrlOf(path); }, {}, {}});
    QVERIFY(
        RunJob(driver, [&] { QTest::keyClick(driver.Data(), Qt::Key_O, Qt::ControlModifier); }));
    QCOMPARE(driver.StatusPanel(0), shown);
    // Saved under a name of GBK bytes, it has those bytes.
    SaveDialogs dialogs{PathBytes(folder.path()) + "/\xD6\xD0.bin"};
    dialogs.Install(driver.Window());
    QVERIFY(Save(driver));
    // The window still holds the 12 34 it opened above. The file is read back by the bytes of its
    // name, so a name changed on the way would give "(missing)".
    QCOMPARE(ReadBytes(dialogs.path), Bytes({0x12, 0x34}));
  }
}

// "vexlorhex -": the window reads standard input to its end.
void BytesInOutTest::standardInputFromTheCommandLine() {
  Pipe input;
  input.Write(Bytes({0xCA, 0xFE}));
  // The two bytes wait in the pipe, and closing the writing end is what gives the reader an end of
  // input; without it the job would go on waiting for more.
  input.CloseWriting();
  // The test program's own standard input is kept here and put back before `ended` is verified, so
  // a failure cannot leave the pipe in its place for the later tests.
  const int saved = ::dup(STDIN_FILENO);
  QVERIFY(::dup2(input.ReadEnd(), STDIN_FILENO) == STDIN_FILENO);
  const WindowDriver driver;
  const bool ended = RunJob(
      driver, [&] { OpenFromCommandLine(driver.Window(), analysis::ParseCommandLine({"-"})); });
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  QVERIFY(ended);
  QCOMPARE(driver.DataText(), QStringLiteral("CA FE"));
  QCOMPARE(driver.StatusPanel(0), QStringLiteral("标准输入：2 字节"));
}

// Input that does not end: past 200 ms the busy cursor and a progress
// dialog show, the window goes on, and 取消 drops what was read.
void BytesInOutTest::slowInputShowsProgressAndCancels() {
  Pipe input;
  // The writing end stays open, so the reader gets this one byte and then waits for more. That
  // keeps the job running long enough for the dialog.
  input.Write(Bytes({0x01}));
  const WindowDriver driver;
  driver.SetData("AA");
  QSignalSpy ended(&driver.Window(), &DigitalToolsWindow::bytesJobEnded);
  driver.Window().OpenStandardInput(input.ReadEnd());
  QTRY_VERIFY(driver.Window().findChild<QProgressDialog*>("JobProgress") != nullptr);
  auto* progress = driver.Window().findChild<QProgressDialog*>("JobProgress");
  QTRY_VERIFY(progress->isVisible());
  QCOMPARE(progress->labelText(), QStringLiteral("正在读取标准输入…"));
  QVERIFY(QGuiApplication::overrideCursor() != nullptr);
  QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
  QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
  // The signal has already come when the click returns: cancelling a read does not wait for the
  // reader. Cancelling a save does, as cancelDuringASlowFlushKeepsTheOldFile shows.
  QCOMPARE(ended.count(), 1);
  QVERIFY(!driver.Window().BytesJobRunning());
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  // The reader that was given up may still be waiting on the pipe. This byte and the end of input
  // let it finish, and 300 ms of event handling give a late result the chance to arrive; the text
  // and the panel must not change.
  input.Write(Bytes({0x02}));
  input.CloseWriting();
  QTest::qWait(300);
  QCOMPARE(driver.DataText(), QStringLiteral("AA"));
  QCOMPARE(driver.StatusPanel(0), QString());
}

void BytesInOutTest::ctrlShiftVPastesADumpAtTheCaret() {
  const WindowDriver driver;
  driver.SetData("AA BB");
  driver.Data()->SetSelection(5, 5);
  // The first line holds 16 bytes and the second 9, which makes the 25 that the panel reports. The
  // printable column on the right must not be read as data. The caret stands at the end of "AA
  // BB", so a space has to be put before the first pasted byte.
  QGuiApplication::clipboard()->setText(
      "00000000: 0102 0304 0506 0708 0930 3132 3334 3536  .........0123456\n"
      "00000010: 3738 3961 6263 6465 66                   789abcdef\n");
  QVERIFY(RunJob(driver, [&] {
    QTest::keyClick(driver.Data(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  }));
  QCOMPARE(driver.DataText(), QStringLiteral("AA BB 01 02 03 04 05 06 07 08 09 30 31 32 33 34 35 "
                                             "36 37 38 39 61 62 63 64 65 66"));
  QCOMPARE(driver.StatusPanel(0), QStringLiteral("xxd：25 字节"));
  QCOMPARE(driver.StatusPanel(2), QString());
  QTest::keyClick(driver.Data(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(driver.DataText(), QStringLiteral("AA BB"));
}

void BytesInOutTest::pasteAsHexTakesBinaryData() {
  const WindowDriver driver;
  driver.SetData("AA BB");
  // Covers "BB", which the paste replaces; the space before it stays.
  driver.Data()->SetSelection(3, 5);
  // The clipboard takes ownership of this object, so the test does not delete it.
  auto* mime = new QMimeData;
  // A zero and the two line-end characters are bytes that handling as text could drop or change.
  mime->setData("application/octet-stream", Bytes({0x00, 0x0A, 0x0D}));
  QGuiApplication::clipboard()->setMimeData(mime);
  QVERIFY(RunJob(driver, [&] { driver.Window().PasteAsHex(); }));
  QCOMPARE(driver.DataText(), QStringLiteral("AA 00 0A 0D"));
  QCOMPARE(driver.StatusPanel(0), QStringLiteral("二进制数据：3 字节"));
}

void BytesInOutTest::pasteAsHexOfTextThatFitsNoFormChangesNothing() {
  const WindowDriver driver;
  driver.SetData("AA BB");
  // The G is the fifth character of the second line: 0, 3, a space, 0, G. RunJob is used although
  // nothing gets pasted, since the text is judged inside a job, which ends with the message.
  QGuiApplication::clipboard()->setText("01 02\n03 0G");
  QVERIFY(RunJob(driver, [&] {
    QTest::keyClick(driver.Data(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  }));
  QCOMPARE(TakeMessage(driver),
           QStringLiteral("剪贴板中的文本无法读作字节。\n第 2 行第 5 列：“G”不是十六进制数字"));
  QCOMPARE(driver.DataText(), QStringLiteral("AA BB"));
  QCOMPARE(driver.StatusPanel(0), QString());
  QCOMPARE(driver.StatusPanel(2), QString());
}

// hexdump's words are read as the little-endian words of the machines that
// print them, and the panel says so; the same text chosen as big-endian words
// reads the other way.
void BytesInOutTest::pasteAsHexNamesTheReadingAndTheFormsOfferAnother() {
  const WindowDriver driver;
  // hexdump prints words of 16 bits. As a little-endian word 0201 stands for the bytes 01 02, and
  // as a big-endian one for 02 01. The last line holds only the offset of the end, 4, and adds no
  // bytes.
  QGuiApplication::clipboard()->setText("0000000 0201 0403\n0000004\n");
  QVERIFY(RunJob(driver, [&] {
    QTest::keyClick(driver.Data(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  }));
  QCOMPARE(driver.DataText(), QStringLiteral("01 02 03 04"));
  QCOMPARE(driver.StatusPanel(0), QStringLiteral("hexdump（16 位小端字）：4 字节"));

  QTest::keyClick(driver.Data(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(driver.DataText(), QString());
  QMenu* menu = OpenDataMenu(driver);
  QVERIFY(menu != nullptr);
  auto* pasteAs = menu->findChild<QMenu*>("menuPasteAsHex");
  QAction* bigEndian = nullptr;
  for (QAction* action : pasteAs->actions()) {
    if (action->text() == QStringLiteral("hexdump（16 位大端字）")) {
      bigEndian = action;
    }
  }
  QVERIFY(bigEndian != nullptr && bigEndian->isEnabled());
  // The action is kept and triggered after the menu has closed, so it must outlive the closing.
  menu->close();
  QVERIFY(RunJob(driver, [&] { bigEndian->trigger(); }));
  QCOMPARE(driver.DataText(), QStringLiteral("02 01 04 03"));
  QCOMPARE(driver.StatusPanel(0), QStringLiteral("hexdump（16 位大端字）：4 字节"));
}

// xxd without a printable character cannot tell -e: refused with the place
// and the reason, nothing changes; chosen as xxd -e, it reads.
void BytesInOutTest::pasteAsHexRefusesATextOfTwoReadingsUntilOneIsChosen() {
  const WindowDriver driver;
  driver.SetData("AA");
  // Plain xxd prints bytes in order, so 01000000 is 01 00 00 00; xxd -e prints little-endian words
  // of 32 bits, so the same digits are 00 00 00 01. Both readings give 8 bytes, and a column of
  // dots favours neither. They differ from column 11 on: eight digits of offset, the colon and a
  // space come before it.
  QGuiApplication::clipboard()->setText("00000000: 01000000 02000000  ........\n");
  QVERIFY(RunJob(driver, [&] { driver.Window().PasteAsHex(); }));
  QCOMPARE(
      TakeMessage(driver),
      QStringLiteral("剪贴板中的文本无法读作字节。\n第 1 行第 11 列：这段文字可以读作“xxd”，得 8 "
                     "字节；也可以读作“xxd -e”，得 8 字节；两者从这里起不同，无法确定是哪一种。"
                     "请在“粘贴为十六进制”的子菜单中选择格式"));
  QCOMPARE(driver.DataText(), QStringLiteral("AA"));
  QCOMPARE(driver.StatusPanel(0), QString());

  QVERIFY(
      RunJob(driver, [&] { driver.Window().PasteAsHexIn(convert::DumpForm::kXxdLittleEndian); }));
  QCOMPARE(driver.DataText(), QStringLiteral("00 00 00 01 00 00 00 02 AA"));
  QCOMPARE(driver.StatusPanel(0), QStringLiteral("xxd -e：8 字节"));

  // A form that the text is not in says why, under its name.
  QVERIFY(RunJob(driver, [&] { driver.Window().PasteAsHexIn(convert::DumpForm::kGdb); }));
  QCOMPARE(TakeMessage(driver),
           QStringLiteral("剪贴板中的文本无法读作gdb x。\n第 1 行第 1 列：这一行不是 gdb 的 x "
                          "命令输出的一行（应以地址 0x… 开头）"));
}

namespace {

// xxd text of `lines` lines of 16 bytes: a clipboard text of megabytes,
// which takes its reading a while.
QString XxdLines(int lines) {
  QString text;
  // Each line has 68 characters: 8 digits of offset, a colon, 8 groups of a space and 4 digits
  // (40), 2 spaces, 16 printable characters and the line end.
  text.reserve(lines * 68);
  for (int line = 0; line < lines; ++line) {
    text += QStringLiteral("%1:").arg(line * 16, 8, 16, QLatin1Char('0'));
    QString column;
    for (int index = 0; index < 16; ++index) {
      // The values count up and start again after FF, so the text has printable characters among
      // its bytes. Those are what tells plain xxd from xxd -e; without them the paste would be
      // refused and not read.
      const int byte = (line * 16 + index) % 256;
      // The space comes before each even index only, which gives pairs such as " 0001 0203".
      text += (index % 2 == 0 ? QStringLiteral(" %1") : QStringLiteral("%1"))
                  .arg(byte, 2, 16, QLatin1Char('0'));
      column += byte >= 0x20 && byte < 0x7F ? QChar(byte) : QChar('.');
    }
    text += QStringLiteral("  ") + column + QLatin1Char('\n');
  }
  return text;
}

}  // namespace

void BytesInOutTest::stopOfASlowPasteEndsItsWorker_data() {
  QTest::addColumn<bool>("close");
  QTest::newRow("取消") << false;
  QTest::newRow("the window's close") << true;
}

// The reading of a large clipboard text is held at its second question
// whether to stop (the pairs of its 128 KiB would ask once), while 取消 is
// clicked or the window closes; let go, it stops there: its worker ends
// without asking again, and the data text is as it was.
void BytesInOutTest::stopOfASlowPasteEndsItsWorker() {
  QFETCH(bool, close);
  // The calls below hold these three by value through shared pointers, because the worker may make
  // its calls after the window, or even this function, has gone.
  auto held = std::make_shared<Gate>();
  auto questions = std::make_shared<std::atomic<int>>(0);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  FileCalls calls;
  calls.stopAsked = [held, questions] {
    // Increment and comparison use the one new value of the atomic, so exactly the second question
    // is held. Later ones would pass and only be counted.
    if (++*questions == 2) {
      held->Pass();
    }
  };
  calls.workEnded = [ended] { *ended = true; };
  const WindowDriver driver;
  driver.Window().SetFileCalls(calls);
  driver.SetData("AA BB");
  // 1 << 13 is 8192 lines; at 16 bytes each that is 131,072 bytes, the 128 KiB, written as 8192 ×
  // 68 = 557,056 characters.
  QGuiApplication::clipboard()->setText(XxdLines(1 << 13));
  QTest::keyClick(driver.Data(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(held->WaitUntilArrived());
  if (close) {
    driver.Window().windowHandle()->close();
    QVERIFY(!driver.Window().isVisible());
  } else {
    QProgressDialog* progress = ShownProgress(driver);
    QVERIFY(progress != nullptr);
    ClickCancel(progress);
  }
  // The window regards the job as over while its worker still stands at the gate, so neither 取消
  // nor the close waits for it.
  QVERIFY(!driver.Window().BytesJobRunning());
  held->Open();
  QVERIFY(QTest::qWaitFor([&] { return ended->load(); }, kJobWaitMs));
  // A third question would mean that the reading went on after the second was answered with a
  // stop.
  QCOMPARE(questions->load(), 2);
  QCOMPARE(driver.DataText(), QStringLiteral("AA BB"));
  QCOMPARE(driver.StatusPanel(0), QString());
  QCOMPARE(TakeMessage(driver), QString());
}

void BytesInOutTest::plainCtrlVIsUnchanged() {
  const WindowDriver driver;
  // Ctrl+Shift+V could read this as a dump; plain Ctrl+V has to insert the characters as they are.
  // That happens inside the key press, so there is no job to wait for.
  QGuiApplication::clipboard()->setText("00000000: 0102  ..");
  QTest::keyClick(driver.Data(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(driver.DataText(), QStringLiteral("00000000: 0102  .."));
  QVERIFY(!driver.Window().BytesJobRunning());
  QCOMPARE(driver.StatusPanel(0), QString());
}

void BytesInOutTest::copyAsWritesEachForm() {
  const WindowDriver driver;
  driver.SetData("AA 01 ab\r\nFF");
  QMenu* menu = OpenDataMenu(driver);
  QVERIFY(menu != nullptr);
  QVERIFY(!menu->findChild<QMenu*>("menuCopyAs")->isEnabled());  // nothing selected
  menu->close();

  // Positions 3 to 12 run from the 0 of "01" to the end, across lower-case digits and a line
  // break, which leaves the bytes 01 AB FF. In base64 these 24 bits split into 0, 26, 47 and 63,
  // which are A, a, v and /.
  driver.SelectWithKeyboard(3, 12);
  const std::pair<const char*, QString> forms[] = {
      {"actCopyAsHex", "01ABFF"},
      {"actCopyAsCArray", "{0x01, 0xAB, 0xFF}"},
      {"actCopyAsPythonBytes", "b'\\x01\\xab\\xff'"},
      {"actCopyAsBase64", "Aav/"},
  };
  for (const auto& [name, expected] : forms) {
    // The menu is opened again for each form, so its entries reflect the present selection.
    menu = OpenDataMenu(driver);
    QVERIFY(menu != nullptr);
    auto* copyAs = menu->findChild<QMenu*>("menuCopyAs");
    QVERIFY(copyAs->isEnabled());
    QAction* action = Action(*copyAs, name);
    QVERIFY2(action != nullptr, name);
    menu->close();
    QVERIFY(RunJob(driver, [&] { action->trigger(); }));
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
  }
  QCOMPARE(driver.DataText(), QStringLiteral("AA 01 ab\r\nFF"));
}

void BytesInOutTest::copyAsRefusesAHalfByte() {
  const WindowDriver driver;
  driver.SetData("01 A");
  driver.SelectWithKeyboard(0, 4);
  // A known text beforehand shows that the refused copy left the clipboard alone and did not clear
  // it.
  QGuiApplication::clipboard()->setText("before");
  QVERIFY(RunJob(driver, [&] { driver.Window().CopyAs(analysis::CopyForm::kCArray); }));
  QCOMPARE(TakeMessage(driver),
           QStringLiteral("无法复制：数据文本的第 4 个字符“A”是落单的半个字节"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void BytesInOutTest::saveBytesWritesTheSelectionOrAll() {
  const QTemporaryDir folder;
  const QString path = folder.filePath("out.bin");
  const WindowDriver driver;
  driver.Window().SetFileDialogs({{}, [&](QWidget*) { return QUrl::fromLocalFile(path); }, {}});
  driver.SetData("01 02\r\n03 FF");
  QVERIFY(RunJob(driver, [&] { QTest::keyClick(driver.Data(), Qt::Key_S, Qt::ControlModifier); }));
  QCOMPARE(ReadFile(path), Bytes({0x01, 0x02, 0x03, 0xFF}));

  // With the file gone the second save meets a new name and asks nothing; the window has no
  // function for the question in this test.
  QVERIFY(QFile::remove(path));
  // Positions 3 to 9 hold "02", the line break and "03", so just those two bytes are written.
  driver.SelectWithKeyboard(3, 9);
  QVERIFY(RunJob(driver, [&] { driver.Window().SaveBytes(); }));
  QCOMPARE(ReadFile(path), Bytes({0x02, 0x03}));
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"out.bin"});
}

void BytesInOutTest::saveBytesAsksBeforeReplacing() {
  const QTemporaryDir folder;
  SaveDialogs dialogs{PathBytes(WriteFile(folder, "out.bin", "old")), false};
  const WindowDriver driver;
  dialogs.Install(driver.Window());
  driver.SetData("41 42");
  driver.Window().SaveBytes();
  QCOMPARE(dialogs.questions,
           QStringList{"“" + folder.filePath("out.bin") + "”已经存在。要替换它吗？"});
  // The question is put and answered inside SaveBytes. After a no there is no job, and the file
  // has not been touched.
  QVERIFY(!driver.Window().BytesJobRunning());
  QCOMPARE(ReadBytes(dialogs.path), QByteArray("old"));

  dialogs.answer = true;
  QVERIFY(Save(driver));
  QCOMPARE(ReadBytes(dialogs.path), QByteArray("AB"));
}

// The file is written beside its place and then moved there: a write that
// fails midway, here at the process's file size limit, leaves the file as it
// was and no part of the new one behind.
void BytesInOutTest::saveBytesWriteErrorLeavesTheFileAsItWas() {
  const QTemporaryDir folder;
  SaveDialogs dialogs{PathBytes(WriteFile(folder, "out.bin", "old"))};
  const WindowDriver driver;
  dialogs.Install(driver.Window());
  // 4000 bytes against the limit of 1000 set below, so the write fails partway and not at the
  // start.
  driver.SetData(QStringLiteral("5A ").repeated(4000).trimmed());

  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Only the soft limit is lowered. The hard one stays, so any user may raise the soft limit again
  // afterwards.
  const rlimit small{1000, saved.rlim_max};
  // Passing the limit sends this signal, which by default ends the process. While it is ignored,
  // the write fails with an error that the window can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The limit holds for the whole process, so it and the signal's handling are put back before the
  // first check can leave the function.
  const bool ended = Save(driver);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  QVERIFY(ended);
  QCOMPARE(TakeMessage(driver),
           QStringLiteral("无法写入“%1”：文件超出了允许的大小").arg(folder.filePath("out.bin")));
  QCOMPARE(ReadBytes(dialogs.path), QByteArray("old"));
  QCOMPARE(Entries(PathBytes(folder.path())), QStringList{"out.bin"});
}

void BytesInOutTest::saveTargets_data() {
  QTest::addColumn<int>("row");
  for (std::size_t row = 0; row < SaveCases().size(); ++row) {
    QTest::newRow(SaveCases()[row].name) << static_cast<int>(row);
  }
}

// Each kind of place a save can go to, through the window: what it asks or
// says, and what is on disk afterwards.
void BytesInOutTest::saveTargets() {
  QFETCH(int, row);
  const SaveCase& save = SaveCases()[static_cast<std::size_t>(row)];
  if (*save.needsRoot != '\0' && ::geteuid() != 0) {
    QSKIP(save.needsRoot);
  }
  QTemporaryDir temporary;
  const RemovedByBytes removal(temporary);
  // Another user reaches the test's folder too.
  QVERIFY(QFile::setPermissions(
      temporary.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                            QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
  const std::string folder = PathBytes(temporary.path());
  // The target is made with the test's own rights and before the window exists, so a row's mount
  // is in place before the window starts any work.
  SaveDialogs dialogs{save.make(folder)};
  if (dialogs.path.empty()) {
    QSKIP("the target cannot be made here");
  }
  const WindowDriver driver;
  dialogs.Install(driver.Window());
  driver.SetData(save.bytes == 0 ? QStringLiteral("41 42")
                                 : QStringLiteral("5A ").repeated(save.bytes).trimmed());
  bool ended = false;
  if (save.byNobody) {
    // The rights come back at the end of this block, so the check, the unmounting and the removal
    // of the folder run as root again.
    const AsNobody nobody;
    ended = Save(driver);
  } else {
    ended = Save(driver);
  }
  QVERIFY(ended);
  const QString message = TakeMessage(driver);
  // The findings are taken while a row's small file system is still mounted, since its files go
  // with it. The unmounting comes next, before a check can return, so that the folder can be
  // removed; in the other rows it fails and its result is ignored.
  const QString wrong = save.check(folder);
  ::umount2((folder + "/small").c_str(), MNT_DETACH);

  const auto named = [&](QString text) { return text.replace("%F", temporary.path()); };
  if (save.question.isEmpty()) {
    QCOMPARE(dialogs.questions, QStringList());
  } else {
    // Exactly one question, whatever its text.
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY2(dialogs.questions.front().contains(named(save.question)),
             qPrintable(dialogs.questions.front()));
  }
  if (save.message.isEmpty()) {
    QCOMPARE(message, QString());
  } else {
    QVERIFY2(message.contains(named(save.message)), qPrintable(message));
  }
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// A close right after 保存字节 waits for the file, with the progress shown,
// and then closes the window: the file is whole when the program ends.
void BytesInOutTest::aCloseWaitsForTheSaveAndLosesNothing() {
  const QTemporaryDir folder;
  SaveDialogs dialogs{PathBytes(WriteFile(folder, "out.bin", "old"))};
  auto flush = std::make_shared<Gate>();
  // Held by a pointer so that the test can destroy the window before it looks at the file.
  auto driver = std::make_unique<WindowDriver>();
  DigitalToolsWindow& window = driver->Window();
  dialogs.Install(window);
  FileCalls calls;
  // The worker stops here with the bytes written but not yet flushed. The save cannot end before
  // the gate opens, so the checks on the waiting window do not depend on the speed of the disk.
  calls.flush = [flush](int descriptor) {
    flush->Pass();
    return ::fsync(descriptor);
  };
  window.SetFileCalls(calls);
  driver->SetData("41 42");
  window.SaveBytes();
  window.windowHandle()->close();  // as the close button does
  QVERIFY(window.isVisible());
  // Looked up without waiting: a close during a save shows the dialog at once and not after the
  // usual delay.
  auto* progress = window.findChild<QProgressDialog*>(QStringLiteral("JobProgress"));
  QVERIFY(progress != nullptr && progress->isVisible());
  QCOMPARE(progress->labelText(), QStringLiteral("正在写入“out.bin”，写完后关闭窗口…"));
  QVERIFY(flush->WaitUntilArrived());
  QVERIFY(window.isVisible());
  flush->Open();
  QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kJobWaitMs);
  driver.reset();  // the program ends with its window
  QCOMPARE(ReadBytes(dialogs.path), QByteArray("AB"));
  QCOMPARE(Entries(PathBytes(folder.path())), QStringList{"out.bin"});
}

// 取消 while the bytes are flushed to a slow disk: the dialog waits until the
// writing has stopped, and the old file is as it was.
void BytesInOutTest::cancelDuringASlowFlushKeepsTheOldFile() {
  const QTemporaryDir folder;
  SaveDialogs dialogs{PathBytes(WriteFile(folder, "out.bin", "old"))};
  auto flush = std::make_shared<Gate>();
  const WindowDriver driver;
  dialogs.Install(driver.Window());
  FileCalls calls;
  calls.flush = [flush](int descriptor) {
    flush->Pass();
    return ::fsync(descriptor);
  };
  driver.Window().SetFileCalls(calls);
  driver.SetData("41 42");
  QSignalSpy ended(&driver.Window(), &DigitalToolsWindow::bytesJobEnded);
  driver.Window().SaveBytes();
  QVERIFY(flush->WaitUntilArrived());
  QProgressDialog* progress = ShownProgress(driver);
  QVERIFY(progress != nullptr);
  ClickCancel(progress);
  QCOMPARE(progress->labelText(), QStringLiteral("正在取消…"));
  // Unlike a cancelled read, the save goes on counting as running. The worker still has to remove
  // its unfinished file, and the folder's entries are compared once the job has ended.
  QVERIFY(driver.Window().BytesJobRunning());
  flush->Open();
  QVERIFY(ended.wait(kJobWaitMs));
  QVERIFY(!driver.Window().BytesJobRunning());
  QCOMPARE(ReadBytes(dialogs.path), QByteArray("old"));
  QCOMPARE(Entries(PathBytes(folder.path())), QStringList{"out.bin"});
  QCOMPARE(TakeMessage(driver), QString());
}

// Once the new file is whole and takes the old one's place, 取消 comes too
// late, and the window says that the file was saved.
void BytesInOutTest::cancelAfterTheRenameSaysTheFileWasSaved() {
  const QTemporaryDir folder;
  SaveDialogs dialogs{PathBytes(WriteFile(folder, "out.bin", "old"))};
  auto rename = std::make_shared<Gate>();
  const WindowDriver driver;
  dialogs.Install(driver.Window());
  FileCalls calls;
  // The gate stands before the real rename, so at the time of the click the old file still has its
  // name. The new one is complete, though, and the save is carried through all the same.
  calls.rename = [rename](const char* from, const char* to) {
    rename->Pass();
    return ::rename(from, to);
  };
  driver.Window().SetFileCalls(calls);
  driver.SetData("41 42");
  QSignalSpy ended(&driver.Window(), &DigitalToolsWindow::bytesJobEnded);
  driver.Window().SaveBytes();
  QVERIFY(rename->WaitUntilArrived());
  QProgressDialog* progress = ShownProgress(driver);
  QVERIFY(progress != nullptr);
  ClickCancel(progress);
  QCOMPARE(progress->labelText(), QStringLiteral("来不及取消了：“out.bin”已经写好，正在放到原处…"));
  rename->Open();
  QVERIFY(ended.wait(kJobWaitMs));
  QCOMPARE(TakeMessage(driver), QStringLiteral("“out.bin”已经保存：取消的时候它已经写好了。"));
  QCOMPARE(ReadBytes(dialogs.path), QByteArray("AB"));
}

// A read that blocks, as on a hung file system, does not hold the close nor
// the window's end; the read returns later into nothing.
void BytesInOutTest::closingNeverWaitsOnABlockedRead() {
  const QTemporaryDir folder;
  const QString path = WriteFile(folder, "hung.bin", Bytes({0x01}));
  auto read = std::make_shared<Gate>();
  auto driver = std::make_unique<WindowDriver>();
  FileCalls calls;
  // The worker is held before it reads its first byte, like a read that does not return.
  calls.read = [read](int descriptor, void* buffer, std::size_t count) {
    read->Pass();
    return ::read(descriptor, buffer, count);
  };
  driver->Window().SetFileCalls(calls);
  driver->Window().OpenFile(PathBytes(path));
  QVERIFY(read->WaitUntilArrived());
  // Should the close wait for the read, the watchdog lets it go, so that the
  // fault fails the test instead of hanging it.
  std::atomic<bool> waited{false};
  // The thread holds the gate by value but `waited` by reference, so it must be joined before
  // `waited` is read or goes out of scope.
  std::thread watchdog([read, &waited] { waited = !read->OpenedWithin(std::chrono::seconds(5)); });
  driver->Window().windowHandle()->close();
  // Noted before the next line destroys the window. The checks wait until the thread is joined,
  // because a failed one returns from the test and destroying a thread that was not joined ends
  // the program.
  const bool closed = !driver->Window().isVisible();
  driver.reset();
  // Lets the worker and the watchdog go. Had the close or the destruction taken more than 5
  // seconds, the watchdog would have opened the gate itself and set `waited`.
  read->Open();
  watchdog.join();
  QVERIFY(closed);
  QVERIFY(!waited);
  QTest::qWait(50);  // the worker ends by itself, touching nothing of the window
}

void BytesInOutTest::menuOffersOpenPasteCopySave() {
  const WindowDriver driver;
  driver.SetData("01 02");
  QGuiApplication::clipboard()->setText("01");
  QMenu* menu = OpenDataMenu(driver);
  QVERIFY(menu != nullptr);
  const std::pair<const char*, QKeySequence> items[] = {
      {"actOpenFile", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"actPasteAsHex", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
      {"actSaveBytes", QKeySequence(Qt::CTRL | Qt::Key_S)},
  };
  for (const auto& [name, keys] : items) {
    QAction* action = Action(*menu, name);
    QVERIFY2(action != nullptr && action->isEnabled(), name);
    QCOMPARE(action->shortcut(), keys);
  }
  QCOMPARE(Action(*menu, "actOpenFile")->text(), QStringLiteral("打开文件…"));
  // 粘贴为十六进制: 自动, then every form by name.
  auto* pasteAs = menu->findChild<QMenu*>("menuPasteAsHex");
  QCOMPARE(pasteAs->title(), QStringLiteral("粘贴为十六进制"));
  QStringList names;
  for (const QAction* action : pasteAs->actions()) {
    names << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  QCOMPARE(names.mid(0, 5), (QStringList{"自动", "-", "十六进制", "base64", "xxd"}));
  // The 2 are 自动 and the separator; each form that can be chosen adds one entry.
  QCOMPARE(names.size(), 2 + static_cast<int>(convert::ChoosableDumpForms().size()));
  QVERIFY(names.contains(QStringLiteral("hexdump（16 位大端字）")));
  QCOMPARE(Action(*menu, "actPasteAsHex")->text(), QStringLiteral("自动"));
  QCOMPARE(Action(*menu, "actSaveBytes")->text(), QStringLiteral("保存字节…"));
  QCOMPARE(menu->findChild<QMenu*>("menuCopyAs")->title(), QStringLiteral("复制为"));
  menu->close();

  // Nothing to paste, nothing to save.
  driver.Data()->SelectAll();
  driver.Data()->DeleteSelection();
  QGuiApplication::clipboard()->clear();
  // What can be used is settled when the menu opens, so it is opened anew now that the data text
  // and the clipboard are both empty.
  menu = OpenDataMenu(driver);
  QVERIFY(!menu->findChild<QMenu*>("menuPasteAsHex")->isEnabled());
  QVERIFY(!Action(*menu, "actPasteAsHex")->isEnabled());
  QVERIFY(!Action(*menu, "actSaveBytes")->isEnabled());
  menu->close();
}

void BytesInOutTest::ctrlOOpensTheChosenFile() {
  const QTemporaryDir folder;
  const QString path = WriteFile(folder, "chosen.bin", Bytes({0x7F}));
  const WindowDriver driver;
  // The function returns the URL directly, so no real dialog stops the key press from returning.
  // `path` is captured by reference and is declared before the driver, so it outlives the window.
  driver.Window().SetFileDialogs({[&](QWidget*) { return QUrl::fromLocalFile(path); }, {}, {}});
  QVERIFY(RunJob(driver, [&] { QTest::keyClick(driver.Data(), Qt::Key_O, Qt::ControlModifier); }));
  QCOMPARE(driver.DataText(), QStringLiteral("7F"));
}

}  // namespace app::testing

// Supplies main, which creates the QApplication the widgets need and runs the slots above. The
// .moc file is included below because a class with Q_OBJECT that is defined in a .cpp file needs
// its generated code in the same file.
QTEST_MAIN(app::testing::BytesInOutTest)
#include "bytes_in_out_test.moc"
