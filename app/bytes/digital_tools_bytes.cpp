// Bytes in and out of the data text: files (打开文件…, a drop, the command
// line), standard input, 粘贴为十六进制, 复制为 and 保存字节…. The reading,
// converting and writing run in a background job; the logic's handlers put
// what came in into the model, as one undoable step of the data text.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>

#include "analysis/bytes_in.h"
#include "analysis/bytes_out.h"
#include "analysis/file_check.h"
#include "analysis/file_name.h"
#include "analysis/save_plan.h"
#include "app/bytes/byte_files.h"
#include "app/digital_tools_window.h"
#include "app/error_box.h"
#include "convert/conversion_error.h"
#include "textview/memo_view.h"
#include "textview/qt_text.h"

namespace app {
namespace {

using analysis::BytesIn;
using analysis::TFrmDigitalTools;

// Raw bytes on the clipboard are known by this type. It enables pasting even where the clipboard
// has no text, and Paste prefers it to text unless the user named a form.
constexpr auto kBinaryMime = QLatin1String("application/octet-stream");

// The strings are UTF-16 literals, so that the table can be constexpr; AddBytesMenuItems turns
// them into QStrings when it builds the menu.
struct CopyItem {
  analysis::CopyForm form;
  const char16_t* label;
  const char16_t* objectName;
};

// The order here is the order in the 复制为 menu.
constexpr CopyItem kCopyItems[] = {
    {analysis::CopyForm::kCompactHex, u"十六进制（无空格）", u"actCopyAsHex"},
    {analysis::CopyForm::kCArray, u"C 数组", u"actCopyAsCArray"},
    {analysis::CopyForm::kPythonBytes, u"Python bytes", u"actCopyAsPythonBytes"},
    {analysis::CopyForm::kBase64, u"base64", u"actCopyAsBase64"},
};

// Both drag handlers ask this, so what a drag is accepted for and what its drop opens are judged
// alike. Null data or data without URLs gives an empty list.
std::vector<analysis::FilePath> LocalFiles(const QMimeData* mime) {
  std::vector<analysis::FilePath> files;
  if (mime == nullptr || !mime->hasUrls()) {
    return files;
  }
  for (const QUrl& url : mime->urls()) {
    // A URL that is not local gives an empty path and is skipped: a drop of one web link and one
    // local file counts as one file.
    if (analysis::FilePath path = PathOfUrl(url); !path.empty()) {
      files.push_back(std::move(path));
    }
  }
  return files;
}

// Runs the step; its ConversionError comes back with the heading in front.
template <typename Step>
auto Headed(std::u16string_view heading, Step step) {
  // Only a ConversionError gets the heading. Others, such as std::bad_alloc, pass through
  // unchanged to the job's worker, which has its own message for them.
  try {
    return step();
  } catch (const convert::ConversionError& error) {
    throw convert::ConversionError(std::u16string(heading) + error.Message());
  }
}

// What a conversion in a job asks every so much work: whether the job was
// cancelled (by 取消 or the window's close), so that the worker ends too.
convert::StopAsked ConversionStop(const JobControl& control, const FileCalls& calls) {
  // StopAsked keeps a pointer to the control, so the result must not outlive it. The works below
  // use it only while they run, when the worker's share of the job state keeps the control alive.
  // The hook from calls is copied.
  return [cancelled = control.StopAsked(), asked = calls.stopAsked] {
    // Runs at each question, on the worker's thread, before the cancel is looked at; it has no say
    // in the answer.
    asked();
    return cancelled();
  };
}

// The view borrows the array's memory: the array must stay alive and unchanged while the view is
// read. Paste sees to that with a shared pointer held by the work.
convert::ByteView ViewOf(const QByteArray& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.constData()),
          static_cast<std::size_t>(data.size())};
}

QString Quoted(const QString& name) {
  return QStringLiteral("“%1”").arg(name);
}

// A file's last name, quoted as the labels show it.
QString QuotedBaseName(const analysis::FilePath& path) {
  return Quoted(textview::FromView(analysis::ShownName(analysis::BaseName(path))));
}

// A file dialog that the user dismisses returns an empty URL, which PathOfUrl turns into an empty
// path, so callers need only test for that.
DigitalToolsWindow::FileDialogs PlatformDialogs() {
  return {
      [](QWidget* parent) {
        return QFileDialog::getOpenFileUrl(parent, QStringLiteral("打开文件"));
      },
      [](QWidget* parent) {
        // The question whether to replace a file is the window's own.
        return QFileDialog::getSaveFileUrl(parent, QStringLiteral("保存字节"), QUrl(), QString(),
                                           nullptr, QFileDialog::DontConfirmOverwrite);
      },
      [](QWidget* parent, const QString& question) {
        // No is the default button, and whatever is not Yes counts as a refusal, so a hasty Enter
        // replaces no file.
        return QMessageBox::question(parent, ApplicationTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
      },
  };
}

}  // namespace

// This sets the platform's dialogs, so SetFileDialogs has an effect only when called after it.
void DigitalToolsWindow::BindBytesActions() {
  fileDialogs_ = PlatformDialogs();
  setAcceptDrops(true);
  const auto shortcut = [this](QKeyCombination keys, void (DigitalToolsWindow::*slot)()) {
    connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this, slot);
  };
  shortcut(Qt::CTRL | Qt::Key_O, &DigitalToolsWindow::ChooseFileToOpen);
  shortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_V, &DigitalToolsWindow::PasteAsHex);
  shortcut(Qt::CTRL | Qt::Key_S, &DigitalToolsWindow::SaveBytes);
}

void DigitalToolsWindow::SetFileDialogs(FileDialogs dialogs) {
  fileDialogs_ = std::move(dialogs);
}

// Each job copies the calls it needs when it starts, so a change here reaches only jobs started
// later, not one that is running.
void DigitalToolsWindow::SetFileCalls(FileCalls calls) {
  fileCalls_ = std::move(calls);
}

bool DigitalToolsWindow::BytesJobRunning() const {
  // A job that has ended still exists until its deleteLater is carried out, so the pointer alone
  // does not tell. A save that was cancelled counts as running until its work has stopped.
  return bytesJob_ != nullptr && bytesJob_->Active();
}

// What is enabled is decided once, while the menu is built. The shortcuts do not pass through the
// menu, so Paste, CopyAs and SaveBytes check for themselves that there is something to work on.
void DigitalToolsWindow::AddBytesMenuItems(QMenu& menu) {
  const analysis::TextControl& data = logic_.State().txtData;
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  const auto item = [&](QMenu& into, const QString& label, const QString& name,
                        QKeyCombination keys, bool enabled) {
    QAction* action = into.addAction(label);
    action->setObjectName(name);
    // An empty combination stands for an item without a shortcut.
    if (keys != QKeyCombination()) {
      action->setShortcut(QKeySequence(keys));
      // The keys are only shown here; the QShortcuts from BindBytesActions act on them. With a
      // window-wide context the same keys would be claimed twice, and Qt then treats them as
      // ambiguous.
      action->setShortcutContext(Qt::WidgetShortcut);
      action->setShortcutVisibleInContextMenu(true);
    }
    action->setEnabled(enabled);
    return action;
  };
  menu.addSeparator();
  connect(item(menu, QStringLiteral("打开文件…"), QStringLiteral("actOpenFile"),
               Qt::CTRL | Qt::Key_O, true),
          &QAction::triggered, this, &DigitalToolsWindow::ChooseFileToOpen);
  const bool hasText = clipboard != nullptr && clipboard->hasText();
  // Raw bytes alone are enough for 自动, but a named form reads text, so the items for the forms
  // below depend on hasText instead.
  const bool canPaste = hasText || (clipboard != nullptr && clipboard->hasFormat(kBinaryMime));
  // 自动 first, then each form by name, to read a text that fits more than
  // one in the form the user knows it is.
  QMenu* pasteAs = menu.addMenu(QStringLiteral("粘贴为十六进制"));
  pasteAs->setObjectName(QStringLiteral("menuPasteAsHex"));
  pasteAs->setEnabled(canPaste);
  connect(item(*pasteAs, QStringLiteral("自动"), QStringLiteral("actPasteAsHex"),
               Qt::CTRL | Qt::SHIFT | Qt::Key_V, canPaste),
          &QAction::triggered, this, &DigitalToolsWindow::PasteAsHex);
  pasteAs->addSeparator();
  for (const convert::DumpForm form : convert::ChoosableDumpForms()) {
    // The object name holds the enum's number, so the form with value 3 is actPasteAsForm3.
    // Renumbering DumpForm changes these names.
    connect(item(*pasteAs, textview::FromView(convert::DumpFormName(form)),
                 QStringLiteral("actPasteAsForm%1").arg(static_cast<int>(form)), QKeyCombination(),
                 hasText),
            &QAction::triggered, this, [this, form] { PasteAsHexIn(form); });
  }
  QMenu* copyAs = menu.addMenu(QStringLiteral("复制为"));
  copyAs->setObjectName(QStringLiteral("menuCopyAs"));
  // Disabling the submenu covers its items, which are therefore all created enabled.
  copyAs->setEnabled(data.SelLength() > 0);
  for (const CopyItem& copy : kCopyItems) {
    connect(item(*copyAs, QString::fromUtf16(copy.label), QString::fromUtf16(copy.objectName),
                 QKeyCombination(), true),
            &QAction::triggered, this, [this, form = copy.form] { CopyAs(form); });
  }
  connect(item(menu, QStringLiteral("保存字节…"), QStringLiteral("actSaveBytes"),
               Qt::CTRL | Qt::Key_S, !data.Text().empty()),
          &QAction::triggered, this, &DigitalToolsWindow::SaveBytes);
}

void DigitalToolsWindow::ChooseFileToOpen() {
  const analysis::FilePath path = PathOfUrl(fileDialogs_.openFile(this));
  if (!path.empty()) {
    OpenFile(path);
  }
}

void DigitalToolsWindow::OpenFile(const analysis::FilePath& path) {
  // Refused here, the file is never opened and no job starts. ReadFilePairs checks again on the
  // opened descriptor, since the file may change in between.
  if (const std::optional<std::u16string> refusal = analysis::FileRefusal(LookAt(path))) {
    ShowBytesMessage(textview::FromView(*refusal));
    return;
  }
  // The empty third field is the failure handler, which StartBytesJob fills in. The false lets a
  // cancel end the job at once, as a read leaves nothing half done.
  StartBytesJob({QStringLiteral("正在读取%1…").arg(QuotedBaseName(path)),
                 [this, path, calls = fileCalls_](JobControl& control) -> BackgroundJob::Finish {
                   std::optional<analysis::PairsBuilder> pairs =
                       ReadFilePairs(path, control, calls);
                   if (!pairs) {
                     return {};
                   }
                   // std::function needs a copyable target, so the result is held by a shared
                   // pointer and copies of the Finish share it. The Finish moves the content out
                   // and so can be run only once.
                   auto in = std::make_shared<BytesIn>(
                       std::move(*pairs).FromFile(analysis::ShownName(analysis::BaseName(path)),
                                                  analysis::ShownName(AbsolutePath(path))));
                   return [this, in] {
                     RunHandler([in](TFrmDigitalTools& form) { form.OpenBytes(std::move(*in)); });
                   };
                 },
                 {},
                 false,
                 {}});
}

// The descriptor is borrowed and not closed here; it must stay open until the worker has ended,
// which can be a little after a cancel, as the worker looks for one between waits of 100 ms.
void DigitalToolsWindow::OpenStandardInput(int descriptor) {
  StartBytesJob(
      {QStringLiteral("正在读取标准输入…"),
       [this, descriptor, calls = fileCalls_](JobControl& control) -> BackgroundJob::Finish {
         std::optional<analysis::PairsBuilder> pairs =
             ReadStreamPairs(descriptor, u"标准输入", control, calls);
         if (!pairs) {
           return {};
         }
         auto in = std::make_shared<BytesIn>(std::move(*pairs).FromStandardInput());
         return [this, in] {
           RunHandler([in](TFrmDigitalTools& form) { form.OpenBytes(std::move(*in)); });
         };
       },
       {},
       false,
       {}});
}

void DigitalToolsWindow::PasteAsHex() {
  Paste(std::nullopt);
}

void DigitalToolsWindow::PasteAsHexIn(convert::DumpForm form) {
  Paste(form);
}

// With both raw bytes and text on the clipboard, 自动 takes the bytes and a named form takes the
// text. With raw bytes alone, a named form is ignored and the bytes are taken. The clipboard is
// read here, on the window's thread; the job works on what was fetched.
void DigitalToolsWindow::Paste(std::optional<convert::DumpForm> chosen) {
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  // The bytes go where the selection is now, wherever it is when they are read.
  const analysis::PastePlace at = analysis::PlaceForPaste(logic_.State().txtData);
  const auto paste = [this, at](std::shared_ptr<BytesIn> in) -> BackgroundJob::Finish {
    return [this, in, at] {
      RunHandler([in, at](TFrmDigitalTools& form) { form.PasteBytes(std::move(*in), at); });
    };
  };
  // A form named is a form of text.
  if (clipboard != nullptr && clipboard->hasFormat(kBinaryMime) &&
      !(chosen && clipboard->hasText())) {
    auto data = std::make_shared<QByteArray>(clipboard->data(kBinaryMime));
    StartBytesJob({QStringLiteral("正在读取剪贴板中的数据…"),
                   [data, paste, calls = fileCalls_](JobControl& control) {
                     // Checked inside the work, so that the refusal takes the same way to the user
                     // as other failures of the job.
                     if (static_cast<std::uint64_t>(data->size()) > analysis::kMaxDataBytes) {
                       throw convert::ConversionError(analysis::TooLargeMessage(
                           u"剪贴板中的数据", static_cast<std::uint64_t>(data->size())));
                     }
                     return paste(std::make_shared<BytesIn>(analysis::BytesFromClipboardData(
                         ViewOf(*data), ConversionStop(control, calls))));
                   },
                   {},
                   false,
                   {}});
    return;
  }
  if (clipboard == nullptr || !clipboard->hasText()) {
    ShowBytesMessage(QStringLiteral("剪贴板中没有文本，也没有二进制数据。"));
    return;
  }
  // The job keeps its own reference to the clipboard's text, which it reads
  // in place.
  auto text = std::make_shared<const QString>(clipboard->text());
  const std::u16string heading =
      chosen ? u"剪贴板中的文本无法读作" + std::u16string(convert::DumpFormName(*chosen)) + u"。\n"
             : u"剪贴板中的文本无法读作字节。\n";
  StartBytesJob({QStringLiteral("正在读取剪贴板中的文本…"),
                 [text, paste, chosen, heading, calls = fileCalls_](JobControl& control) {
                   const convert::StopAsked stop = ConversionStop(control, calls);
                   // The heading covers only the reading of the text; an error from BytesFromDump
                   // below is shown without it.
                   const convert::DumpBytes dump = Headed(heading, [&] {
                     const std::u16string_view view = textview::ViewOf(*text);
                     const convert::DumpLimits limits(analysis::kMaxDataBytes, stop);
                     return chosen ? convert::ReadDumpTextAs(view, *chosen, limits)
                                   : convert::ReadDumpText(view, limits);
                   });
                   return paste(std::make_shared<BytesIn>(analysis::BytesFromDump(dump, stop)));
                 },
                 {},
                 false,
                 {}});
}

// The text is converted on the worker and reaches the clipboard in the Finish, so a failed or
// cancelled copy leaves the clipboard as it was.
void DigitalToolsWindow::CopyAs(analysis::CopyForm form) {
  const analysis::TextControl& data = logic_.State().txtData;
  const analysis::DataPart part = analysis::SelectedPart(data);
  if (part.length == 0) {
    return;
  }
  // The selection is copied now: the text may change while the job runs.
  auto selected = std::make_shared<std::u16string>(data.Text().substr(part.position, part.length));
  // The piece alone does not tell where it stood in the data text, so its position goes along to
  // DataTextBytes.
  StartBytesJob({QStringLiteral("正在复制…"),
                 [selected, form, position = part.position,
                  calls = fileCalls_](JobControl& control) -> BackgroundJob::Finish {
                   const convert::StopAsked stop = ConversionStop(control, calls);
                   const convert::Bytes bytes = Headed(u"无法复制：", [&] {
                     return analysis::DataTextBytes(*selected, position, stop);
                   });
                   auto text = std::make_shared<QString>(
                       textview::FromView(analysis::BytesAs(form, bytes, stop)));
                   // The clipboard belongs to the window's thread, so it is set here and not in
                   // the work.
                   return [text] { QGuiApplication::clipboard()->setText(*text); };
                 },
                 {},
                 false,
                 {}});
}

void DigitalToolsWindow::SaveBytes() {
  const analysis::TextControl& data = logic_.State().txtData;
  // Checked before anything is asked or stored: savingName_ and savingInPlace_ still serve the
  // messages of a save under way.
  if (data.Text().empty() || BytesJobRunning()) {
    return;
  }
  const analysis::FilePath path = PathOfUrl(fileDialogs_.saveFile(this));
  if (path.empty()) {
    return;
  }
  const SaveTarget target = LookAtSaveTarget(path);
  const analysis::SavePlan plan = analysis::PlanSave(target.facts);
  if (plan.refusal) {
    ShowBytesMessage(textview::FromView(*plan.refusal));
    return;
  }
  if (plan.question && !fileDialogs_.confirm(this, textview::FromView(*plan.question))) {
    return;
  }
  const analysis::DataPart part = analysis::PartToSave(data);
  // Copied after the dialogs are answered; edits made while the job runs do not reach the file.
  auto text = std::make_shared<std::u16string>(data.Text().substr(part.position, part.length));
  // Named after the file really written, which is not the chosen name when that is a symbolic
  // link.
  savingName_ = QuotedBaseName(target.destination);
  savingInPlace_ = plan.method == analysis::SaveMethod::kInPlace;
  // The true makes a cancel and the window's destruction wait for the worker. The last field is
  // the label shown when a cancel comes too late.
  StartBytesJob({QStringLiteral("正在写入%1…").arg(savingName_),
                 [text, destination = target.destination, method = plan.method,
                  position = part.position, calls = fileCalls_](JobControl& control) {
                   // The conversion is complete before SaveBytes touches the disk, so text that
                   // cannot be converted leaves the destination unchanged.
                   const convert::Bytes bytes = Headed(u"无法保存：", [&] {
                     return analysis::DataTextBytes(*text, position,
                                                    ConversionStop(control, calls));
                   });
                   // The qualifier is needed, since the plain name would find the member function.
                   // The result can be dropped: it is false when cancelled, and the job learns
                   // that from its control.
                   app::SaveBytes(destination, method, bytes, control, calls);
                   return BackgroundJob::Finish();
                 },
                 {},
                 true,
                 TooLateToCancel(plan.method, savingName_)});
}

// One job runs at a time; a request made meanwhile is answered with a beep and dropped, not
// queued.
void DigitalToolsWindow::StartBytesJob(BackgroundJob::Request request) {
  if (BytesJobRunning()) {
    QApplication::beep();
    return;
  }
  request.failed = [this](const QString& message) { ShowBytesMessage(message); };
  // However the work ends, and whether or not the job is still there.
  request.work = [work = std::move(request.work),
                  ended = fileCalls_.workEnded](JobControl& control) -> BackgroundJob::Finish {
    // The hook runs on the worker's thread, after a return and after an exception alike. The
    // rethrow keeps the exception's type, by which the worker tells a cancel from a failure.
    try {
      BackgroundJob::Finish finish = work(control);
      ended();
      return finish;
    } catch (...) {
      ended();
      throw;
    }
  };
  bytesJob_ = BackgroundJob::Start(this, std::move(request));
  // Connecting after the start misses nothing: the worker's result is queued to this thread, so it
  // is not handled before control returns to the event loop.
  connect(bytesJob_, &BackgroundJob::ended, this, &DigitalToolsWindow::BytesJobDone);
}

void DigitalToolsWindow::BytesJobDone(JobOutcome outcome) {
  // The exchange must stay on the left of &&, so that the flag is cleared whatever the outcome.
  // Otherwise a failed save would leave it set, and the next job to succeed would close the
  // window.
  const bool closing = std::exchange(closeAfterJob_, false) && outcome == JobOutcome::kDone;
  // Only a save commits, so a refused cancel means that savingName_ and savingInPlace_ describe
  // this job. When the window is about to close, the message is left out.
  if (outcome == JobOutcome::kDone && bytesJob_ != nullptr && bytesJob_->CancelRefused() &&
      !closing) {
    ShowBytesMessage((savingInPlace_ ? QStringLiteral("%1已经保存：取消的时候已经开始改写它了。")
                                     : QStringLiteral("%1已经保存：取消的时候它已经写好了。"))
                         .arg(savingName_),
                     false);
  }
  emit bytesJobEnded();
  if (closing) {
    // The job cleared its active state before it emitted ended, so closeEvent finds no job running
    // this time and lets the window close.
    close();
  }
}

void DigitalToolsWindow::ShowBytesMessage(const QString& message, bool warning) {
  auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information,
                              ApplicationTitle(), message, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("BytesMessage"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  // open() returns at once, unlike exec(), so a job that reports a failure goes on to end while
  // the box is still up. The box deletes itself when closed, hence the bare new.
  box->open();
}

// A save in progress is never lost to a close: the window waits for it with
// its progress shown, and closes once the file is written (a failure or a
// 取消 keeps it open, with the data text). Reading and converting stop: what
// they would have brought in was not there yet.
void DigitalToolsWindow::closeEvent(QCloseEvent* event) {
  if (BytesJobRunning() && bytesJob_->WaitsForWork()) {
    event->ignore();
    // Only a note for BytesJobDone, which closes the window if the save succeeds. A further
    // attempt to close meanwhile just sets it again.
    closeAfterJob_ = true;
    bytesJob_->ShowProgressNow(QStringLiteral("正在写入%1，写完后关闭窗口…").arg(savingName_));
    return;
  }
  if (BytesJobRunning()) {
    // The cancel emits ended before it returns, so BytesJobDone runs inside this call;
    // closeAfterJob_ is not set on this path, so it does not call close() again.
    bytesJob_->Cancel();
  }
  QWidget::closeEvent(event);
}

void DigitalToolsWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Without this acceptance Qt sends no drop, so a drag with no local file is turned away here.
  if (!LocalFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
  }
}

void DigitalToolsWindow::dropEvent(QDropEvent* event) {
  const std::vector<analysis::FilePath> files = LocalFiles(event->mimeData());
  if (files.empty()) {
    return;
  }
  event->acceptProposedAction();
  // Several files are accepted as a drag and refused only here, so that the user is told why. Just
  // the local ones are counted.
  if (files.size() > 1) {
    ShowBytesMessage(QStringLiteral("一次只能打开一个文件，拖入的是 %1 个。").arg(files.size()));
    return;
  }
  OpenFile(files.front());
}

}  // namespace app
