// Bytes in and out of the data text: files (打开文件…, a drop, the command
// line), standard input, 粘贴为十六进制, 复制为 and 保存字节…. The reading,
// converting and writing run in a background job; the logic's handlers put
// what came in into the model, as one undoable step of the data text.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>

#include "analysis/bytes_in.h"
#include "analysis/bytes_out.h"
#include "analysis/file_check.h"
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

constexpr auto kBinaryMime = QLatin1String("application/octet-stream");

struct CopyItem {
  analysis::CopyForm form;
  const char16_t* label;
  const char16_t* objectName;
};

constexpr CopyItem kCopyItems[] = {
    {analysis::CopyForm::kCompactHex, u"十六进制（无空格）", u"actCopyAsHex"},
    {analysis::CopyForm::kCArray, u"C 数组", u"actCopyAsCArray"},
    {analysis::CopyForm::kPythonBytes, u"Python bytes", u"actCopyAsPythonBytes"},
    {analysis::CopyForm::kBase64, u"base64", u"actCopyAsBase64"},
};

QStringList LocalFiles(const QMimeData* mime) {
  QStringList files;
  if (mime == nullptr || !mime->hasUrls()) {
    return files;
  }
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) {
      files.push_back(url.toLocalFile());
    }
  }
  return files;
}

// Runs the step; its ConversionError comes back with the heading in front.
template <typename Step>
auto Headed(std::u16string_view heading, Step step) {
  try {
    return step();
  } catch (const convert::ConversionError& error) {
    throw convert::ConversionError(std::u16string(heading) + error.Message());
  }
}

convert::ByteView ViewOf(const QByteArray& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.constData()),
          static_cast<std::size_t>(data.size())};
}

QString Quoted(const QString& name) {
  return QStringLiteral("“%1”").arg(name);
}

DigitalToolsWindow::FileDialogs PlatformDialogs() {
  return {
      [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("打开文件"));
      },
      [](QWidget* parent) {
        // The question whether to replace a file is the window's own.
        return QFileDialog::getSaveFileName(parent, QStringLiteral("保存字节"), QString(),
                                            QString(), nullptr, QFileDialog::DontConfirmOverwrite);
      },
      [](QWidget* parent, const QString& path) {
        return QMessageBox::question(parent, ApplicationTitle(),
                                     Quoted(path) + QStringLiteral("已经存在。要替换它吗？"),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
      },
  };
}

}  // namespace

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

bool DigitalToolsWindow::BytesJobRunning() const {
  return bytesJob_ != nullptr && bytesJob_->Active();
}

void DigitalToolsWindow::AddBytesMenuItems(QMenu& menu) {
  const analysis::TextControl& data = logic_.State().txtData;
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  const auto item = [&](QMenu& into, const QString& label, const QString& name,
                        QKeyCombination keys, bool enabled) {
    QAction* action = into.addAction(label);
    action->setObjectName(name);
    if (keys != QKeyCombination()) {
      action->setShortcut(QKeySequence(keys));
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
    connect(item(*pasteAs, textview::FromView(convert::DumpFormName(form)),
                 QStringLiteral("actPasteAsForm%1").arg(static_cast<int>(form)), QKeyCombination(),
                 hasText),
            &QAction::triggered, this, [this, form] { PasteAsHexIn(form); });
  }
  QMenu* copyAs = menu.addMenu(QStringLiteral("复制为"));
  copyAs->setObjectName(QStringLiteral("menuCopyAs"));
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
  const QString path = fileDialogs_.openFile(this);
  if (!path.isEmpty()) {
    OpenFile(path);
  }
}

void DigitalToolsWindow::OpenFile(const QString& path) {
  if (const std::optional<std::u16string> refusal = analysis::FileRefusal(LookAt(path))) {
    ShowBytesMessage(textview::FromView(*refusal));
    return;
  }
  const QFileInfo info(path);
  StartBytesJob(QStringLiteral("正在读取%1…").arg(Quoted(info.fileName())),
                [this, path, name = info.fileName().toStdU16String(),
                 full = info.absoluteFilePath().toStdU16String()](
                    JobControl& control) -> BackgroundJob::Finish {
                  std::optional<analysis::PairsBuilder> pairs = ReadFilePairs(path, control);
                  if (!pairs) {
                    return {};
                  }
                  auto in = std::make_shared<BytesIn>(std::move(*pairs).FromFile(name, full));
                  return [this, in] {
                    RunHandler([in](TFrmDigitalTools& form) { form.OpenBytes(std::move(*in)); });
                  };
                });
}

void DigitalToolsWindow::OpenStandardInput(int descriptor) {
  StartBytesJob(QStringLiteral("正在读取标准输入…"),
                [this, descriptor](JobControl& control) -> BackgroundJob::Finish {
                  std::optional<analysis::PairsBuilder> pairs =
                      ReadStreamPairs(descriptor, QStringLiteral("标准输入"), control);
                  if (!pairs) {
                    return {};
                  }
                  auto in = std::make_shared<BytesIn>(std::move(*pairs).FromStandardInput());
                  return [this, in] {
                    RunHandler([in](TFrmDigitalTools& form) { form.OpenBytes(std::move(*in)); });
                  };
                });
}

void DigitalToolsWindow::PasteAsHex() {
  Paste(std::nullopt);
}

void DigitalToolsWindow::PasteAsHexIn(convert::DumpForm form) {
  Paste(form);
}

void DigitalToolsWindow::Paste(std::optional<convert::DumpForm> form) {
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  const auto paste = [this](std::shared_ptr<BytesIn> in) -> BackgroundJob::Finish {
    return [this, in] {
      RunHandler([in](TFrmDigitalTools& form) { form.PasteBytes(std::move(*in)); });
    };
  };
  // A form named is a form of text.
  if (clipboard != nullptr && clipboard->hasFormat(kBinaryMime) &&
      !(form && clipboard->hasText())) {
    auto data = std::make_shared<QByteArray>(clipboard->data(kBinaryMime));
    StartBytesJob(QStringLiteral("正在读取剪贴板中的数据…"), [data, paste](JobControl&) {
      if (static_cast<std::uint64_t>(data->size()) > analysis::kMaxDataBytes) {
        throw convert::ConversionError(
            analysis::TooLargeMessage(u"剪贴板中的数据", static_cast<std::uint64_t>(data->size())));
      }
      return paste(std::make_shared<BytesIn>(analysis::BytesFromClipboardData(ViewOf(*data))));
    });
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
      form ? u"剪贴板中的文本无法读作" + std::u16string(convert::DumpFormName(*form)) + u"。\n"
           : u"剪贴板中的文本无法读作字节。\n";
  StartBytesJob(QStringLiteral("正在读取剪贴板中的文本…"),
                [text, paste, form, heading](JobControl&) {
                  const convert::DumpBytes dump = Headed(heading, [&] {
                    const std::u16string_view view = textview::ViewOf(*text);
                    return form ? convert::ReadDumpTextAs(view, *form, analysis::kMaxDataBytes)
                                : convert::ReadDumpText(view, analysis::kMaxDataBytes);
                  });
                  return paste(std::make_shared<BytesIn>(analysis::BytesFromDump(dump)));
                });
}

void DigitalToolsWindow::CopyAs(analysis::CopyForm form) {
  const analysis::TextControl& data = logic_.State().txtData;
  const analysis::DataPart part = analysis::SelectedPart(data);
  if (part.length == 0) {
    return;
  }
  // The selection is copied now: the text may change while the job runs.
  auto selected = std::make_shared<std::u16string>(data.Text().substr(part.position, part.length));
  StartBytesJob(QStringLiteral("正在复制…"),
                [selected, form, position = part.position](JobControl&) -> BackgroundJob::Finish {
                  const convert::Bytes bytes = Headed(
                      u"无法复制：", [&] { return analysis::DataTextBytes(*selected, position); });
                  auto text =
                      std::make_shared<QString>(textview::FromView(analysis::BytesAs(form, bytes)));
                  return [text] { QGuiApplication::clipboard()->setText(*text); };
                });
}

void DigitalToolsWindow::SaveBytes() {
  const analysis::TextControl& data = logic_.State().txtData;
  if (data.Text().empty() || BytesJobRunning()) {
    return;
  }
  const QString path = fileDialogs_.saveFile(this);
  if (path.isEmpty() || (QFileInfo::exists(path) && !fileDialogs_.replaceFile(this, path))) {
    return;
  }
  const analysis::DataPart part = analysis::PartToSave(data);
  auto text = std::make_shared<std::u16string>(data.Text().substr(part.position, part.length));
  StartBytesJob(QStringLiteral("正在写入%1…").arg(Quoted(QFileInfo(path).fileName())),
                [text, path, position = part.position](JobControl& control) {
                  const convert::Bytes bytes = Headed(
                      u"无法保存：", [&] { return analysis::DataTextBytes(*text, position); });
                  WriteBytesReplacing(path, bytes, control);
                  return BackgroundJob::Finish();
                });
}

void DigitalToolsWindow::StartBytesJob(const QString& label, BackgroundJob::Work work) {
  if (BytesJobRunning()) {
    QApplication::beep();
    return;
  }
  bytesJob_ = BackgroundJob::Start(this, label, std::move(work),
                                   [this](const QString& message) { ShowBytesMessage(message); });
  connect(bytesJob_, &BackgroundJob::ended, this, &DigitalToolsWindow::bytesJobEnded);
}

void DigitalToolsWindow::ShowBytesMessage(const QString& message) {
  auto* box =
      new QMessageBox(QMessageBox::Warning, ApplicationTitle(), message, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("BytesMessage"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void DigitalToolsWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void DigitalToolsWindow::dropEvent(QDropEvent* event) {
  const QStringList files = LocalFiles(event->mimeData());
  if (files.isEmpty()) {
    return;
  }
  event->acceptProposedAction();
  if (files.size() > 1) {
    ShowBytesMessage(QStringLiteral("一次只能打开一个文件，拖入的是 %1 个。").arg(files.size()));
    return;
  }
  OpenFile(files.front());
}

}  // namespace app
