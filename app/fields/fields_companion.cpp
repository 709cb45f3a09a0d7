/*
 * Links the main window's data text and the Modbus window to the fields window. A change of text,
 * selection or Modbus frames marks the table stale and, after a pause, ReadAgain starts the
 * runner, whose result ShowOutcome puts in the table; a changed field list is read at once. Clicks
 * go the other way: ChooseCell and ChooseField select the bytes in the data text. Text versions
 * and the decoding behind the table tell whether frames are still current. File jobs run one at a
 * time through StartFileJob.
 */
#include "app/fields/fields_companion.h"

#include <memory>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include "analysis/dump_bytes.h"
#include "analysis/fields/field_from_selection.h"
#include "analysis/fields/field_reading.h"
#include "analysis/fields/modbus_field_frames.h"
#include "analysis/file_name.h"
#include "analysis/save_plan.h"
#include "app/bytes/byte_files.h"
#include "app/digital_tools_window.h"
#include "app/error_box.h"
#include "app/fields/fields_runner.h"
#include "app/fields/fields_window.h"
#include "app/modbus/modbus_companion.h"
#include "app/modbus/modbus_window.h"
#include "app/work_progress.h"
#include "convert/conversion_error.h"
#include "frames/fields/field_json.h"
#include "textview/memo_view.h"
#include "textview/qt_text.h"

namespace app {
namespace {

using textview::FromView;

// Edits of the data text and drags across lines are read once they pause.
constexpr int kSettleMilliseconds = 150;

// A file's last name, quoted as the labels show it.
QString QuotedBaseName(const analysis::FilePath& path) {
  return QStringLiteral("“%1”").arg(FromView(analysis::ShownName(analysis::BaseName(path))));
}

// The functions stand in the order of the Dialogs members: open, save, confirm.
FieldsCompanion::Dialogs PlatformDialogs() {
  return {
      [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileUrl(parent, title, QUrl(), filter);
      },
      [](QWidget* parent, const QString& title, const QString& filter) {
        // The question whether to replace a file is the window's own, as
        // 保存字节 asks it.
        return QFileDialog::getSaveFileUrl(parent, title, QUrl(), filter, nullptr,
                                           QFileDialog::DontConfirmOverwrite);
      },
      [](QWidget* parent, const QString& question) {
        // No is the default button, and anything but Yes counts as a refusal.
        return QMessageBox::question(parent, ApplicationTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
      },
  };
}

}  // namespace

// The signals are connected at once, but the window, runner and timer come only with EnsureWindow.
// The slots can therefore run before those exist and check for it. modbus may be null, in which
// case there are no register frames.
FieldsCompanion::FieldsCompanion(DigitalToolsWindow& main, ModbusCompanion* modbus)
    : QObject(&main), main_(main), modbus_(modbus), dialogs_(PlatformDialogs()) {
  connect(&main_, &DigitalToolsWindow::dataTextChanged, this, &FieldsCompanion::DataChanged);
  connect(&main_.DataText(), &textview::MemoView::selectionChanged, this,
          &FieldsCompanion::SelectionChanged);
  if (modbus_ != nullptr) {
    connect(modbus_, &ModbusCompanion::decodingShown, this, &FieldsCompanion::ModbusShown);
  }
}

void FieldsCompanion::SetDialogs(Dialogs dialogs) {
  dialogs_ = std::move(dialogs);
}

// The pause before a reading counts as reading too. again_ needs no check of its own, because
// EnsureWindow makes it together with runner_.
bool FieldsCompanion::Reading() const {
  return runner_ != nullptr && (runner_->Running() || again_->isActive());
}

bool FieldsCompanion::FileJobRunning() const {
  return fileJob_ != nullptr && fileJob_->Active();
}

// Builds the window and what serves it on first use; later calls do nothing. The steps after the
// first check run once, so the connections are not doubled.
void FieldsCompanion::EnsureWindow() {
  if (window_ != nullptr) {
    return;
  }
  window_ = new FieldsWindow(&main_);
  runner_ = new FieldsRunner(
      main_.State().txtData, [this] { return main_.DataText().Model().TextVersion(); }, this);
  again_ = new QTimer(this);
  again_->setSingleShot(true);
  again_->setInterval(kSettleMilliseconds);
  progress_ = new ProgressWatch([this] { return ProgressOf(*runner_); },
                                [this](double fraction) { window_->ShowProgress(fraction); }, this);
  connect(again_, &QTimer::timeout, this, &FieldsCompanion::ReadAgain);
  connect(runner_, &FieldsRunner::finished, this, &FieldsCompanion::ShowOutcome);
  // An edit of the field list skips the settling pause and reads at once, unlike edits of the data
  // text.
  connect(window_->FieldList(), &FieldListModel::listChanged, this, &FieldsCompanion::ReadAgain);
  connect(window_, &FieldsWindow::cellChosen, this, &FieldsCompanion::ChooseCell);
  connect(window_, &FieldsWindow::pointChosen, this, &FieldsCompanion::ChooseField);
  connect(window_, &FieldsWindow::cancelRequested, this, &FieldsCompanion::Cancel);
  connect(window_, &FieldsWindow::sourceChosen, this, &FieldsCompanion::ChooseSource);
  connect(window_, &FieldsWindow::exportRequested, this, &FieldsCompanion::ExportCsv);
  connect(window_, &FieldsWindow::saveRequested, this, &FieldsCompanion::SaveList);
  connect(window_, &FieldsWindow::openRequested, this, &FieldsCompanion::OpenList);
  window_->SetDecimalSeparator(main_.State().decimalSeparator);
  window_->SetModbusAvailable(ModbusFrames() != nullptr);
  window_->PlaceBeside(main_);
}

void FieldsCompanion::Open() {
  // Noted before show() changes it. Only a window that was hidden takes over the selected lines
  // and reads; one already open is just brought to the front.
  const bool opening = window_ == nullptr || !window_->isVisible();
  EnsureWindow();
  window_->show();
  window_->raise();
  window_->activateWindow();
  if (opening) {
    const analysis::TextControl& data = main_.State().txtData;
    lines_ = analysis::SelectedLines(data.Text(), static_cast<std::size_t>(data.SelStart()),
                                     static_cast<std::size_t>(data.SelLength()));
    ReadAgain();
  }
}

void FieldsCompanion::ReadAgain() {
  // A reading that starts now makes a waiting one needless, so the timer is stopped first.
  again_->stop();
  // A closed window reads nothing: opening it reads afresh.
  if (!window_->isVisible()) {
    runner_->Cancel();
    return;
  }
  // The source is either a range of text lines or a Modbus decoding. The register branch replaces
  // the whole value, so the lines are left out there.
  FieldSource source{lines_, nullptr};
  if (ByRegister()) {
    source = {std::nullopt, ModbusFrames()};
    if (source.modbus == nullptr) {
      ShowNoResponses();
      return;
    }
  }
  window_->ShowRunning(true);
  progress_->Start();
  runner_->Start(std::move(source), window_->FieldList()->List().fields);
}

// Shows an empty table in place of a reading. The frames are marked as register frames although
// there are none, so that the table matches the addressing of the list.
void FieldsCompanion::ShowNoResponses() {
  runner_->Cancel();
  progress_->Stop();
  // The table shown no longer comes from a decoding, so ResponseFrames must not take its frames
  // for those of one.
  tableDecoding_.reset();
  auto frames = std::make_shared<analysis::FieldFrames>();
  frames->addressing = frames::fields::Addressing::kRegister;
  window_->ShowTable(analysis::FieldTable(std::move(frames), window_->FieldList()->List().fields,
                                          main_.State().decimalSeparator),
                     {}, false);
  const ModbusWindow* modbus = modbus_ != nullptr ? modbus_->Window() : nullptr;
  // The message depends on what the user has to do: open the Modbus window, or read again in the
  // one that is open.
  window_->ShowMessage(
      modbus == nullptr || !modbus->isVisible()
          ? QStringLiteral("Modbus 帧窗口没有打开：打开它（Ctrl+M）读取数据后，这里读它的响应")
          : QStringLiteral("Modbus 帧窗口中没有当前数据的帧：在它那里按“读取”后，这里读它的响应"));
}

// The addressing of the list shown decides the source; there is no separate setting. Before the
// window exists the answer is false.
bool FieldsCompanion::ByRegister() const {
  return window_ != nullptr &&
         window_->FieldList()->List().addressing == frames::fields::Addressing::kRegister;
}

// Returns the decoding only while the Modbus window is visible and the data text still has the
// version it had when the decoding was shown. After any edit of the text this gives null until the
// Modbus window shows a new decoding.
std::shared_ptr<const analysis::ModbusDecoding> FieldsCompanion::ModbusFrames() const {
  const ModbusWindow* modbus = modbus_ != nullptr ? modbus_->Window() : nullptr;
  if (modbus == nullptr || !modbus->isVisible() || modbusShown_ == nullptr ||
      modbusVersion_ != main_.DataText().Model().TextVersion()) {
    return nullptr;
  }
  return modbusShown_;
}

std::shared_ptr<const analysis::FieldFrames> FieldsCompanion::ResponseFrames() const {
  const std::shared_ptr<const analysis::ModbusDecoding> decoding = ModbusFrames();
  if (decoding == nullptr) {
    return nullptr;
  }
  // The same decoding object means that the table already holds its frames, so they are shared
  // instead of read again. This covers the usual case; otherwise, such as before the first reading
  // ends, they are read here, on the calling thread.
  if (tableDecoding_ == decoding) {
    return window_->Frames()->Table().SharedFrames();
  }
  return std::make_shared<const analysis::FieldFrames>(
      analysis::ReadModbusFrames(main_.State().txtData.Text(), *decoding));
}

void FieldsCompanion::ModbusShown(std::shared_ptr<const analysis::ModbusDecoding> decoding) {
  modbusShown_ = std::move(decoding);
  // The version is taken along with the decoding, and ModbusFrames compares it later.
  modbusVersion_ = main_.DataText().Model().TextVersion();
  // The Modbus window may not exist when this object is made, so its events are watched from the
  // first decoding on. The flag keeps the filter from being installed again.
  if (!watchingModbus_ && modbus_->Window() != nullptr) {
    modbus_->Window()->installEventFilter(this);
    watchingModbus_ = true;
  }
  ModbusChanged();
}

void FieldsCompanion::ModbusChanged() {
  if (window_ == nullptr) {
    return;
  }
  window_->SetModbusAvailable(ModbusFrames() != nullptr);
  // While text lines are the source, Modbus changes affect only whether that source can be chosen.
  if (ByRegister()) {
    ScheduleReading();
  }
}

bool FieldsCompanion::eventFilter(QObject* watched, QEvent* event) {
  if (modbus_ != nullptr && watched == modbus_->Window() &&
      (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    // Once the window has become what the event says.
    QMetaObject::invokeMethod(this, &FieldsCompanion::ModbusChanged, Qt::QueuedConnection);
  }
  // The event is only observed: the base class returns false, so it goes on to the window.
  return QObject::eventFilter(watched, event);
}

// Swaps the shown list with the parked one. SetList emits listChanged, which calls ReadAgain
// directly, and ByRegister already answers from the new list by then. The drawn flags are not
// parked; SetList chooses them afresh.
void FieldsCompanion::ChooseSource(frames::fields::Addressing addressing) {
  FieldListModel& list = *window_->FieldList();
  if (list.List().addressing == addressing) {
    return;
  }
  // The list of the other source comes back; this one waits for its return.
  frames::fields::FieldList shown = list.List();
  list.SetList(std::move(parked_));
  parked_ = std::move(shown);
}

// Stops the current reading and starts the pause anew. Starting a running QTimer restarts it, so
// edits at 0, 100 and 200 ms lead to one reading at 350 ms.
void FieldsCompanion::ScheduleReading() {
  if (window_ == nullptr || !window_->isVisible()) {
    return;
  }
  runner_->Cancel();
  window_->MarkStale();
  again_->start();
}

void FieldsCompanion::ShowOutcome() {
  progress_->Stop();
  FieldsOutcome outcome = runner_->TakeOutcome();
  // Frames of an older text: the reading of the new one follows.
  if (outcome.textVersion != main_.DataText().Model().TextVersion()) {
    return;
  }
  // Remembers which decoding the table stands for; it is null when the frames came from text
  // lines.
  tableDecoding_ = outcome.source.modbus;
  const bool selectedLines = outcome.source.modbus == nullptr && outcome.source.lines.has_value();
  window_->ShowTable(analysis::FieldTable(std::move(outcome.frames), std::move(outcome.fields),
                                          main_.State().decimalSeparator),
                     std::move(outcome.columns), selectedLines);
  emit tableShown();
}

void FieldsCompanion::Cancel() {
  // The timer is stopped as well, or a waiting reading would start right after the cancel.
  again_->stop();
  runner_->Cancel();
  progress_->Stop();
  window_->ShowRunning(false);
  window_->MarkStale();
  window_->ShowMessage(QStringLiteral("已取消读取：表格与曲线不是当前数据的"));
}

void FieldsCompanion::DataChanged() {
  // No runner means the window was never opened, and Open will take the selection then.
  if (runner_ == nullptr) {
    return;
  }
  runner_->DataChanged();
  // The lines chosen are positions in the old text: the selection says
  // which lines they are now.
  const analysis::TextControl& data = main_.State().txtData;
  lines_ = analysis::SelectedLines(data.Text(), static_cast<std::size_t>(data.SelStart()),
                                   static_cast<std::size_t>(data.SelLength()));
  ScheduleReading();
}

void FieldsCompanion::SelectionChanged() {
  // selecting_ is set while ChooseCell or ChooseField selects text. Without it, a click on a cell
  // would change lines_ and start a reading of the line just selected.
  if (selecting_ || window_ == nullptr || !window_->isVisible()) {
    return;
  }
  const analysis::TextControl& data = main_.State().txtData;
  const std::optional<analysis::LineRange> lines =
      analysis::SelectedLines(data.Text(), static_cast<std::size_t>(data.SelStart()),
                              static_cast<std::size_t>(data.SelLength()));
  // Moving the selection within the same lines leaves the range equal and causes no reading.
  if (lines != lines_) {
    lines_ = lines;
    // Responses are no lines: the choice waits for the lines to be the source.
    if (!ByRegister()) {
      ScheduleReading();
    }
  }
}

void FieldsCompanion::ChooseCell(int row, int column) {
  // A stale table may hold positions of an older text, so it cannot point into the present one.
  if (window_->Frames()->Stale()) {
    return;
  }
  const analysis::FieldTable& table = window_->Frames()->Table();
  // A cell in a field column is handled as a point of the plot is; row and frame are the same
  // number.
  if (const std::optional<std::size_t> field = table.FieldOfColumn(column)) {
    ChooseField(static_cast<std::size_t>(row), *field);
    return;
  }
  // The line number or the time stamp: the frame's bytes, not analysed.
  const std::optional<analysis::CharSpan> span = analysis::FrameCharacters(
      main_.State().txtData.Text(), table.Frames(), static_cast<std::size_t>(row));
  if (!span) {
    return;
  }
  // Set before the handler runs and cleared after it, so that SelectionChanged ignores the
  // selection made here.
  selecting_ = true;
  main_.RunHandler([span = *span](analysis::TFrmDigitalTools& form) {
    analysis::SelectSpan(form.State().txtData, span.start, span.length);
  });
  selecting_ = false;
}

void FieldsCompanion::ChooseField(std::size_t frame, std::size_t field) {
  if (window_->Frames()->Stale()) {
    return;
  }
  const analysis::FieldTable& table = window_->Frames()->Table();
  const analysis::Field& chosen = table.Fields()[field];
  const std::optional<analysis::CharSpan> span =
      analysis::FieldCharacters(main_.State().txtData.Text(), table.Frames(), frame, chosen);
  if (!span) {
    return;
  }
  // A cell without a value has no reading to repeat in the main window, so its bytes are selected
  // without analysis.
  const bool read =
      table.Cell(frame, table.ColumnOfField(field)).state == analysis::CellState::kValue;
  selecting_ = true;
  if (!read) {
    // The frame that does not hold the field: its bytes, not analysed.
    main_.RunHandler([span = *span](analysis::TFrmDigitalTools& form) {
      analysis::SelectSpan(form.State().txtData, span.start, span.length);
    });
  } else {
    // The window's own reading of the bytes, under the options that read
    // them as the cell does, set quietly; then analysed once, as a drag
    // released in the text is (no snapping).
    if (const std::optional<analysis::ReadingChoice> choice =
            analysis::ChoiceForFieldIn(table.Frames(), chosen)) {
      main_.SetOptionsQuietly(*choice);
    }
    main_.RunAnalysingHandler([span = *span](analysis::TFrmDigitalTools& form) {
      analysis::SelectSpan(form.State().txtData, span.start, span.length);
      form.txtDataMouseUp();
    });
  }
  selecting_ = false;
  window_->ShowCell(frame, field);
}

void FieldsCompanion::AddFieldFromAnalysis() {
  // Opening comes first, because it creates the window whose field list is used below.
  Open();
  FieldListModel& list = *window_->FieldList();
  std::vector<std::u16string> names;
  for (const analysis::Field& field : list.List().fields) {
    names.push_back(field.name);
  }
  std::shared_ptr<const analysis::FieldFrames> responses;
  // A register field needs the frames to turn the selected bytes into an address, so without them
  // nothing is added.
  if (ByRegister()) {
    responses = ResponseFrames();
    if (responses == nullptr) {
      window_->ShowMessage(QStringLiteral(
          "无法添加为字段：字段按寄存器地址定位，Modbus 帧窗口中却没有当前数据的帧"));
      return;
    }
  }
  // Through a handler, so that the logic sees the options as the widgets show them.
  analysis::FieldFromSelection made;
  main_.RunHandler([&](analysis::TFrmDigitalTools& form) {
    made = responses != nullptr
               ? analysis::MakeRegisterFieldFromSelection(form.State(), *responses, names)
               : analysis::MakeFieldFromSelection(form.State(), names);
  });
  if (!made.field) {
    window_->ShowMessage(QStringLiteral("无法添加为字段：") + FromView(made.message));
    return;
  }
  list.AddField(std::move(*made.field));
  // AddField appends, so the new field is the last row, and its name is opened for editing.
  window_->EditNameOf(list.rowCount() - 1);
}

// Asks for a file and settles everything that needs the user before any writing starts. An empty
// result means the dialog was closed, the plan refused or the user said no; only the refusal shows
// a message.
std::optional<FieldsCompanion::WriteTarget> FieldsCompanion::TargetToWrite(
    const QString& title, const QString& filter, std::string_view suffix) {
  analysis::FilePath path = PathOfUrl(dialogs_.saveFile(window_, title, filter));
  if (path.empty()) {
    return std::nullopt;
  }
  // A name without a suffix gets the one of its kind.
  if (analysis::BaseName(path).find('.') == std::string_view::npos) {
    path += '.';
    path += suffix;
  }
  const SaveTarget target = LookAtSaveTarget(path);
  const analysis::SavePlan plan = analysis::PlanSave(target.facts);
  if (plan.refusal) {
    ShowFileMessage(FromView(*plan.refusal));
    return std::nullopt;
  }
  if (plan.question && !dialogs_.confirm(window_, FromView(*plan.question))) {
    return std::nullopt;
  }
  return WriteTarget{target.destination, plan.method, QuotedBaseName(target.destination)};
}

// Runs content and SaveBytes inside the job. The job leaves the window alone and returns a
// function that shows the message; an empty one means nothing was saved and nothing is reported.
void FieldsCompanion::StartWriting(const WriteTarget& target, const QString& label,
                                   std::function<std::string(JobControl&)> content,
                                   const QString& done) {
  StartFileJob(
      {label,
       [target, content = std::move(content), done, this,
        calls = calls_](JobControl& control) -> BackgroundJob::Finish {
         const std::string bytes = content(control);
         // Cancelling can leave content with an incomplete text, so this is checked before the
         // file is touched.
         if (control.Cancelled() ||
             !SaveBytes(target.destination, target.method,
                        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                        control, calls)) {
           return {};
         }
         return [this, done] { window_->ShowMessage(done); };
       },
       {},
       true,
       TooLateToCancel(target.method, target.shown)});
}

void FieldsCompanion::ExportCsv() {
  // Checked before the dialog, so that the user is not asked for a name in vain.
  if (window_->Frames()->rowCount() == 0 || FileJobRunning()) {
    return;
  }
  const std::optional<WriteTarget> target =
      TargetToWrite(QStringLiteral("导出 CSV"), QStringLiteral("CSV 文件 (*.csv)"), "csv");
  if (!target) {
    return;
  }
  // The table shares the frames read, which nothing changes.
  const analysis::FieldTable table = window_->Frames()->Table();
  StartWriting(
      *target, QStringLiteral("正在导出%1…").arg(target->shown),
      [table](JobControl& control) {
        return table.Csv(
            [&control] { return control.Cancelled(); },
            [&control](std::size_t done, std::size_t total) {
              // Half of the rows report 250 and all of them 500. The max avoids dividing by zero
              // when there are no rows.
              control.SetProgress(static_cast<int>(done * 500 / std::max<std::size_t>(total, 1)));
            });
      },
      QStringLiteral("已导出 %1 行到%2").arg(table.RowCount()).arg(target->shown));
}

void FieldsCompanion::SaveList() {
  if (FileJobRunning()) {
    return;
  }
  const std::optional<WriteTarget> target =
      TargetToWrite(QStringLiteral("保存字段表"), QStringLiteral("字段表 (*.json)"), "json");
  if (!target) {
    return;
  }
  StartWriting(
      *target, QStringLiteral("正在写入%1…").arg(target->shown),
      [text = frames::fields::WriteFieldList(window_->FieldList()->List())](JobControl&) {
        return text;
      },
      QStringLiteral("字段表已保存到%1").arg(target->shown));
}

void FieldsCompanion::OpenList() {
  if (FileJobRunning()) {
    return;
  }
  const analysis::FilePath path = PathOfUrl(dialogs_.openFile(
      window_, QStringLiteral("打开字段表"), QStringLiteral("字段表 (*.json);;所有文件 (*)")));
  if (path.empty()) {
    return;
  }
  const QString shown = QuotedBaseName(path);
  // Reading and parsing happen in the job, up to kMaxFieldListBytes; the list on screen is
  // replaced only in the function it returns. A list that cannot be parsed throws, so the present
  // one stays.
  StartFileJob({QStringLiteral("正在读取%1…").arg(shown),
                [path, shown, this, calls = calls_](JobControl& control) -> BackgroundJob::Finish {
                  const std::optional<std::string> content =
                      ReadFileStart(path, frames::fields::kMaxFieldListBytes, control, calls);
                  if (!content) {
                    return {};
                  }
                  frames::fields::FieldListRead read = frames::fields::ReadFieldList(*content);
                  const std::u16string heading = u"无法打开字段表" + shown.toStdU16String() + u"：";
                  if (!read.list) {
                    throw convert::ConversionError(heading + read.message);
                  }
                  // Held by a shared_ptr so that copies of the returned function share one list,
                  // which is moved out at the end.
                  auto list = std::make_shared<frames::fields::FieldList>(std::move(*read.list));
                  return [this, list, shown] {
                    FieldListModel& model = *window_->FieldList();
                    // A list of the other source takes its place; the one shown waits.
                    const bool otherSource = list->addressing != model.List().addressing;
                    if (otherSource) {
                      parked_ = model.List();
                    }
                    model.SetList(std::move(*list));
                    QString message = QStringLiteral("已打开字段表%1").arg(shown);
                    if (otherSource) {
                      // Asked after SetList, so it names the source of the list just opened.
                      message += ByRegister() ? QStringLiteral(
                                                    "：它按寄存器地址定位字段，帧来源换为"
                                                    "“Modbus 帧的响应”")
                                              : QStringLiteral(
                                                    "：它按字节位置定位字段，帧来源换为"
                                                    "“数据文本的行”");
                    }
                    // Shown after SetList, since the reading that it starts can show a message of
                    // its own when there are no responses.
                    window_->ShowMessage(message);
                  };
                },
                {},
                false,
                {}});
}

void FieldsCompanion::ShowFileMessage(const QString& message) {
  window_->ShowMessage(message);
  auto* box =
      new QMessageBox(QMessageBox::Warning, ApplicationTitle(), message, QMessageBox::Ok, window_);
  box->setObjectName(QStringLiteral("FieldsMessage"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  // open() returns at once, unlike exec(), so the box must outlive this call: it is made with new
  // and deletes itself when closed.
  box->open();
}

void FieldsCompanion::StartFileJob(BackgroundJob::Request request) {
  // Callers check this before their dialogs, but a job can also have begun while a dialog was
  // open.
  if (FileJobRunning()) {
    QApplication::beep();
    return;
  }
  // Set here for all file jobs, so callers leave this member empty.
  request.failed = [this](const QString& message) { ShowFileMessage(message); };
  fileJob_ = BackgroundJob::Start(window_, std::move(request));
  connect(fileJob_, &BackgroundJob::ended, this, &FieldsCompanion::fileJobEnded);
}

FieldsCompanion* InstallFieldsTable(DigitalToolsWindow& window, ModbusCompanion* modbus) {
  // The main window is the companion's QObject parent and deletes it, so the pointer in the menu
  // functions is not owned by them.
  auto* companion = new FieldsCompanion(window, modbus);
  window.AddCompanionEntry(QStringLiteral("字段表…"), QStringLiteral("actOpenFields"),
                           QKeySequence(Qt::CTRL | Qt::Key_T), [companion] { companion->Open(); });
  window.AddCompanionEntry(QStringLiteral("添加为字段"), QStringLiteral("actAddAsField"),
                           QKeySequence(), [companion] { companion->AddFieldFromAnalysis(); });
  return companion;
}

}  // namespace app
