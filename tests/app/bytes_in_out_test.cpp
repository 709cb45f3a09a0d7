// Bytes in and out of the real window, through real events: a dropped file,
// the command line, standard input, Ctrl+Shift+V, 复制为 and 保存字节 in a
// temporary folder.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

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

#include "app/start_up.h"
#include "app/status_bar.h"
#include "convert/dump_text.h"
#include "tests/app/window_driver.h"
#include "textview/memo_view.h"

namespace app::testing {
namespace {

constexpr int kJobWaitMs = 10000;

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (const int value : values) {
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
  const QString path = folder.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    qFatal("cannot write %s", qPrintable(path));
  }
  return path;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Waits until the reading or writing that the action starts has ended.
template <typename Action>
bool RunJob(const WindowDriver& driver, Action action) {
  QSignalSpy ended(&driver.Window(), &DigitalToolsWindow::bytesJobEnded);
  action();
  return ended.count() > 0 || ended.wait(kJobWaitMs);
}

// The text of the message the window shows, closing it; empty when none.
QString TakeMessage(const WindowDriver& driver) {
  auto* box = driver.Window().findChild<QMessageBox*>(QStringLiteral("BytesMessage"));
  if (box == nullptr) {
    return {};
  }
  const QString text = box->text();
  box->setObjectName(QString());
  box->close();
  return text;
}

QMenu* OpenDataMenu(const WindowDriver& driver) {
  driver.RightClickAt(0);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* Action(const QMenu& menu, const QString& objectName) {
  return menu.findChild<QAction*>(objectName);
}

void Drop(const WindowDriver& driver, const QList<QUrl>& urls) {
  QMimeData mime;
  mime.setUrls(urls);
  QWidget* target = driver.Data()->viewport();
  const QPoint point = target->rect().center();
  QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QVERIFY(drop.isAccepted());
}

// Standard input, or any descriptor, read from a pipe whose other end the
// test holds.
class Pipe {
 public:
  Pipe() {
    if (::pipe2(ends_, O_CLOEXEC) != 0) {
      qFatal("no pipe");
    }
  }
  ~Pipe() {
    CloseWriting();
    ::close(ends_[0]);
  }
  int ReadEnd() const { return ends_[0]; }
  void Write(const QByteArray& bytes) const {
    if (::write(ends_[1], bytes.constData(), static_cast<std::size_t>(bytes.size())) !=
        bytes.size()) {
      qFatal("short write");
    }
  }
  void CloseWriting() {
    if (ends_[1] >= 0) {
      ::close(ends_[1]);
      ends_[1] = -1;
    }
  }

 private:
  int ends_[2] = {-1, -1};
};

}  // namespace

class BytesInOutTest : public QObject {
  Q_OBJECT

 private slots:
  void droppedFileReplacesTheDataTextAsOneStep();
  void onlyFilesAreTakenFromADrop();
  void fileErrorsShowTheirReason_data();
  void fileErrorsShowTheirReason();
  void commandLineOpensTheFile();
  void programAnswersHelpAndUsageErrors();
  void standardInputFromTheCommandLine();
  void slowInputShowsProgressAndCancels();
  void ctrlShiftVPastesADumpAtTheCaret();
  void pasteAsHexTakesBinaryData();
  void pasteAsHexOfTextThatFitsNoFormChangesNothing();
  void pasteAsHexNamesTheReadingAndTheFormsOfferAnother();
  void pasteAsHexRefusesATextOfTwoReadingsUntilOneIsChosen();
  void plainCtrlVIsUnchanged();
  void copyAsWritesEachForm();
  void copyAsRefusesAHalfByte();
  void saveBytesWritesTheSelectionOrAll();
  void saveBytesAsksBeforeReplacing();
  void saveBytesWriteErrorLeavesTheFileAsItWas();
  void menuOffersOpenPasteCopySave();
  void ctrlOOpensTheChosenFile();
};

void BytesInOutTest::droppedFileReplacesTheDataTextAsOneStep() {
  const QTemporaryDir folder;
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
  QVERIFY(QStringLiteral("frame.bin：3 字节").startsWith(panel->text().chopped(1)));
  QCOMPARE(panel->toolTip(), QStringLiteral("frame.bin：3 字节\n") + path);
  // Since the panel cuts it, the whole text shows above it for a while.
  QTRY_COMPARE(QToolTip::text(), QStringLiteral("frame.bin：3 字节"));
  QCOMPARE(driver.StatusPanel(2), QString());

  QTest::keyClick(driver.Data(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(driver.DataText(), QStringLiteral("AA BB"));
}

void BytesInOutTest::onlyFilesAreTakenFromADrop() {
  const WindowDriver driver;
  QMimeData text;
  text.setText("01 02");
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(driver.Data()->viewport(), &enter);
  QVERIFY(!enter.isAccepted());

  const QTemporaryDir folder;
  const QString a = WriteFile(folder, "a.bin", Bytes({1}));
  const QString b = WriteFile(folder, "b.bin", Bytes({2}));
  driver.SetData("AA");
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
    QVERIFY(QFile(WriteFile(folder, name, Bytes({1}))).setPermissions(QFile::WriteOwner));
  }
  const WindowDriver driver;
  driver.SetData("AA BB");
  // Refused before any reading starts.
  driver.Window().OpenFile(path);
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
  const analysis::CommandLine line = ReadCommandLine({"vexlorhex", "--", path});
  QVERIFY(!AnswerWithoutWindow(line));
  QVERIFY(RunJob(driver, [&] { OpenFromCommandLine(driver.Window(), line); }));
  QCOMPARE(driver.DataText(), QStringLiteral("10 20"));
  QCOMPARE(driver.StatusPanel(0), QStringLiteral("-frame.bin：2 字节"));
}

void BytesInOutTest::programAnswersHelpAndUsageErrors() {
  QProcess help;
  help.start(VEXLOR_PROGRAM, {"--help"});
  QVERIFY(help.waitForFinished());
  QCOMPARE(help.exitCode(), 0);
  QVERIFY(QString::fromUtf8(help.readAllStandardOutput()).startsWith("用法：vexlorhex [文件 | -]"));

  QProcess bad;
  bad.start(VEXLOR_PROGRAM, {"--bogus"});
  QVERIFY(bad.waitForFinished());
  QCOMPARE(bad.exitCode(), 2);
  QVERIFY(QString::fromUtf8(bad.readAllStandardError())
              .contains("vexlorhex：不认识的选项“--bogus”\n用法："));

  QProcess two;
  two.start(VEXLOR_PROGRAM, {"a.bin", "b.bin"});
  QVERIFY(two.waitForFinished());
  QCOMPARE(two.exitCode(), 2);
  QVERIFY(QString::fromUtf8(two.readAllStandardError()).contains("一次只能打开一个文件"));
}

// "vexlorhex -": the window reads standard input to its end.
void BytesInOutTest::standardInputFromTheCommandLine() {
  Pipe input;
  input.Write(Bytes({0xCA, 0xFE}));
  input.CloseWriting();
  const int saved = ::dup(STDIN_FILENO);
  QVERIFY(::dup2(input.ReadEnd(), STDIN_FILENO) == STDIN_FILENO);
  const WindowDriver driver;
  const bool ended = RunJob(driver, [&] {
    OpenFromCommandLine(driver.Window(), ReadCommandLine({"vexlorhex", "-"}));
  });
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
  QCOMPARE(ended.count(), 1);
  QVERIFY(!driver.Window().BytesJobRunning());
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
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
  driver.Data()->SetSelection(3, 5);
  auto* mime = new QMimeData;
  mime->setData("application/octet-stream", Bytes({0x00, 0x0A, 0x0D}));
  QGuiApplication::clipboard()->setMimeData(mime);
  QVERIFY(RunJob(driver, [&] { driver.Window().PasteAsHex(); }));
  QCOMPARE(driver.DataText(), QStringLiteral("AA 00 0A 0D"));
  QCOMPARE(driver.StatusPanel(0), QStringLiteral("二进制数据：3 字节"));
}

void BytesInOutTest::pasteAsHexOfTextThatFitsNoFormChangesNothing() {
  const WindowDriver driver;
  driver.SetData("AA BB");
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

void BytesInOutTest::plainCtrlVIsUnchanged() {
  const WindowDriver driver;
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

  driver.SelectWithKeyboard(3, 12);
  const std::pair<const char*, QString> forms[] = {
      {"actCopyAsHex", "01ABFF"},
      {"actCopyAsCArray", "{0x01, 0xAB, 0xFF}"},
      {"actCopyAsPythonBytes", "b'\\x01\\xab\\xff'"},
      {"actCopyAsBase64", "Aav/"},
  };
  for (const auto& [name, expected] : forms) {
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
  driver.Window().SetFileDialogs({{}, [&](QWidget*) { return path; }, {}});
  driver.SetData("01 02\r\n03 FF");
  QVERIFY(RunJob(driver, [&] { QTest::keyClick(driver.Data(), Qt::Key_S, Qt::ControlModifier); }));
  QCOMPARE(ReadFile(path), Bytes({0x01, 0x02, 0x03, 0xFF}));

  QVERIFY(QFile::remove(path));
  driver.SelectWithKeyboard(3, 9);
  QVERIFY(RunJob(driver, [&] { driver.Window().SaveBytes(); }));
  QCOMPARE(ReadFile(path), Bytes({0x02, 0x03}));
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"out.bin"});
}

void BytesInOutTest::saveBytesAsksBeforeReplacing() {
  const QTemporaryDir folder;
  const QString path = WriteFile(folder, "out.bin", "old");
  const WindowDriver driver;
  QStringList asked;
  bool replace = false;
  driver.Window().SetFileDialogs({{},
                                  [&](QWidget*) { return path; },
                                  [&](QWidget*, const QString& file) {
                                    asked << file;
                                    return replace;
                                  }});
  driver.SetData("41 42");
  driver.Window().SaveBytes();
  QCOMPARE(asked, QStringList{path});
  QVERIFY(!driver.Window().BytesJobRunning());
  QCOMPARE(ReadFile(path), QByteArray("old"));

  replace = true;
  QVERIFY(RunJob(driver, [&] { driver.Window().SaveBytes(); }));
  QCOMPARE(ReadFile(path), QByteArray("AB"));
}

// The file is written beside its place and then moved there: a write that
// fails midway, here at the process's file size limit, or a rename onto a
// folder, leaves the file as it was and no part of the new one behind.
void BytesInOutTest::saveBytesWriteErrorLeavesTheFileAsItWas() {
  const QTemporaryDir folder;
  const QString path = WriteFile(folder, "out.bin", "old");
  QVERIFY(QDir(folder.path()).mkdir("folder"));
  const WindowDriver driver;
  QString target = path;
  driver.Window().SetFileDialogs(
      {{}, [&](QWidget*) { return target; }, [](QWidget*, const QString&) { return true; }});
  driver.SetData(QStringLiteral("5A ").repeated(4000).trimmed());

  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const rlimit small{1000, saved.rlim_max};
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool ended = RunJob(driver, [&] { driver.Window().SaveBytes(); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  QVERIFY(ended);
  QCOMPARE(TakeMessage(driver), QStringLiteral("无法写入“%1”：文件超出了允许的大小").arg(path));
  QCOMPARE(ReadFile(path), QByteArray("old"));

  target = folder.filePath("folder");
  QVERIFY(RunJob(driver, [&] { driver.Window().SaveBytes(); }));
  QCOMPARE(TakeMessage(driver), QStringLiteral("无法写入“%1”：这是一个文件夹").arg(target));
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"out.bin"});
  QVERIFY(QDir(target).isEmpty());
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
  driver.Window().SetFileDialogs({[&](QWidget*) { return path; }, {}, {}});
  QVERIFY(RunJob(driver, [&] { QTest::keyClick(driver.Data(), Qt::Key_O, Qt::ControlModifier); }));
  QCOMPARE(driver.DataText(), QStringLiteral("7F"));
}

}  // namespace app::testing

QTEST_MAIN(app::testing::BytesInOutTest)
#include "bytes_in_out_test.moc"
