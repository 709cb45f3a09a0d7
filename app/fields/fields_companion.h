#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "analysis/fields/line_frames.h"
#include "analysis/file_name.h"
#include "analysis/modbus/modbus_frames.h"
#include "analysis/save_plan.h"
#include "app/bytes/background_job.h"
#include "app/bytes/file_calls.h"
#include "frames/fields/field.h"

class QTimer;
class QWidget;

namespace app {

class DigitalToolsWindow;
class FieldsRunner;
class FieldsWindow;
class ModbusCompanion;
class ProgressWatch;

// 字段表 bound to the main window: the entries 字段表… (Ctrl+T) and
// 添加为字段 in the data text's context menu, the window created when first
// opened, the fields read again after each edit of the data text, of the
// selected lines or of a field, and the chosen cells and points selected in
// the data text through the logic. It decides nothing itself.
//
// Its frames are the lines of the data text or, for a field list by
// register address, the responses that the Modbus 帧 window shows while it
// is open on the data text as it is; a new reading there is read again here.
// A list of each kind is kept: choosing the other source brings back the
// other list.
class FieldsCompanion : public QObject {
  Q_OBJECT

 public:
  // `modbus`, if given, is the Modbus 帧 window's companion, whose responses
  // can be the frames.
  FieldsCompanion(DigitalToolsWindow& main, ModbusCompanion* modbus);

  void Open();
  // 添加为字段: a field of the current analysis, its name open for typing;
  // or why there is none.
  void AddFieldFromAnalysis();
  // Null until first opened.
  FieldsWindow* Window() const { return window_; }
  bool Reading() const;

  // The dialogs of the field list's files and of the CSV, which tests
  // replace: a file to open, one to write, and a question (whether to
  // replace a file) answered.
  struct Dialogs {
    std::function<QUrl(QWidget* parent, const QString& title, const QString& filter)> openFile;
    std::function<QUrl(QWidget* parent, const QString& title, const QString& filter)> saveFile;
    std::function<bool(QWidget* parent, const QString& question)> confirm;
  };
  void SetDialogs(Dialogs dialogs);
  // Whether a file is being read or written.
  bool FileJobRunning() const;

 protected:
  // The Modbus window shown or hidden.
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // A reading of the fields was shown.
  void tableShown();
  // A file was read or written, or that failed.
  void fileJobEnded();

 private:
  void EnsureWindow();
  void ReadAgain();
  void ScheduleReading();
  void ShowOutcome();
  void Cancel();
  void DataChanged();
  void SelectionChanged();
  void ChooseSource(frames::fields::Addressing addressing);
  // Modbus 帧 read the data text anew, dropped what it read, or was shown or hidden.
  void ModbusShown(std::shared_ptr<const analysis::ModbusDecoding> decoding);
  void ModbusChanged();
  // What the Modbus window shows of the data text as it is; null where it
  // is closed or shows nothing of this text.
  std::shared_ptr<const analysis::ModbusDecoding> ModbusFrames() const;
  // The frames of Modbus responses, for 添加为字段: those of the table where
  // it is up to date, else read now.
  std::shared_ptr<const analysis::FieldFrames> ResponseFrames() const;
  bool ByRegister() const;
  // The table where the Modbus window has no frames of this text, and why.
  void ShowNoResponses();
  void ChooseCell(int row, int column);
  void ChooseField(std::size_t frame, std::size_t field);
  void ExportCsv();
  void SaveList();
  void OpenList();
  // Where a file goes: asked for, the suffix of its kind added to a name
  // without one, and planned as 保存字节 plans a save (refused with its
  // message, or confirmed where it replaces a file).
  struct WriteTarget {
    analysis::FilePath destination;
    analysis::SaveMethod method = analysis::SaveMethod::kReplace;
    QString shown;  // its name, quoted
  };
  std::optional<WriteTarget> TargetToWrite(const QString& title, const QString& filter,
                                           std::string_view suffix);
  // Writes what `content` makes, off the window's thread; `done` is shown after.
  void StartWriting(const WriteTarget& target, const QString& label,
                    std::function<std::string(JobControl&)> content, const QString& done);
  void StartFileJob(BackgroundJob::Request request);
  void ShowFileMessage(const QString& message);

  DigitalToolsWindow& main_;
  ModbusCompanion* modbus_ = nullptr;
  FieldsWindow* window_ = nullptr;
  FieldsRunner* runner_ = nullptr;
  QTimer* again_ = nullptr;  // a reading a moment after the last edit
  ProgressWatch* progress_ = nullptr;
  std::optional<analysis::LineRange> lines_;
  // A selection this companion makes is not a choice of lines.
  bool selecting_ = false;
  // The field list of the source not chosen.
  frames::fields::FieldList parked_{frames::fields::Addressing::kRegister, {}};
  std::shared_ptr<const analysis::ModbusDecoding> modbusShown_;
  std::uint64_t modbusVersion_ = 0;  // of the data text it was read from
  bool watchingModbus_ = false;
  // The decoding whose responses the table shows, if it shows responses.
  std::shared_ptr<const analysis::ModbusDecoding> tableDecoding_;
  Dialogs dialogs_;
  FileCalls calls_;
  QPointer<BackgroundJob> fileJob_;
};

// Adds 字段表 to the main window, beside Modbus 帧 if given.
FieldsCompanion* InstallFieldsTable(DigitalToolsWindow& window, ModbusCompanion* modbus);

}  // namespace app
