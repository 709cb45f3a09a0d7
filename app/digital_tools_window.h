#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QKeySequence>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QWidget>

#include "analysis/all_readings.h"
#include "analysis/bytes_out.h"
#include "analysis/file_name.h"
#include "analysis/frm_digital_tools.h"
#include "app/bytes/background_job.h"
#include "app/bytes/file_calls.h"
#include "convert/dump_text.h"

class QCheckBox;
class QFrame;
class QMenu;
class QPushButton;

namespace textview {
class LineBox;
class MemoView;
}  // namespace textview

namespace app {

class RadioGroup;
class ReadingsWindow;
class ProgressWatch;
class ValueSearchRunner;
class ValueSearchWindow;
class SplitterBar;
class StatusBar;

// The window caption; the error box uses the application title instead.
QString WindowCaption();

// The window FrmDigitalTools. It builds the fixed layout (each control's
// objectName is its name), owns the logic, and binds the control events to the
// logic's handlers. Around each handler it loads the widgets into the logic's
// window state and then applies what the handler changed; it decides nothing.
class DigitalToolsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit DigitalToolsWindow(QWidget* parent = nullptr);
  ~DigitalToolsWindow() override;

  // Runs one handler between loading the widgets and applying its changes. An
  // error that escapes the handler is shown in the error box, after the
  // changes made before it have been applied.
  void RunHandler(const std::function<void(analysis::TFrmDigitalTools&)>& handler);

  // Bytes in and out (digital_tools_bytes.cpp). Reading and writing run in
  // the background; a failure shows its message in a dialog and changes
  // nothing. The file's bytes replace the data text; its name is bytes, as
  // the system gave it.
  void OpenFile(const analysis::FilePath& path);
  // A stream's bytes to its end (standard input by default) replace the
  // data text.
  void OpenStandardInput(int descriptor = 0);
  // The clipboard's bytes, or its text read as a dump, at the caret: in the
  // form the text agrees with, or in the one the user names.
  void PasteAsHex();
  void PasteAsHexIn(convert::DumpForm form);
  void CopyAs(analysis::CopyForm form);
  // A close while bytes are saved waits until they are written, with the
  // progress shown, and then closes the window.
  void SaveBytes();
  // The dialogs of 打开文件… and 保存字节… (an empty URL: none chosen) and
  // the question asked before a file is replaced, which tests replace. A
  // file's URL carries its name's bytes, also those that are not UTF-8.
  struct FileDialogs {
    std::function<QUrl(QWidget* parent)> openFile;
    std::function<QUrl(QWidget* parent)> saveFile;
    std::function<bool(QWidget* parent, const QString& question)> confirm;
  };
  void SetFileDialogs(FileDialogs dialogs);
  // The reads, flushes and renames of bytes in and out, which tests replace.
  void SetFileCalls(FileCalls calls);
  // Whether bytes are being read or written.
  bool BytesJobRunning() const;

  // What a companion window reads of the main window and asks of it. The
  // state is the logic's: its texts are the widgets' documents.
  const analysis::WindowState& State() const { return logic_.State(); }
  textview::MemoView& DataText() const { return *txtData; }
  // Runs one of the handlers that analyse the selection; 全部读数 follows it.
  void RunAnalysingHandler(const std::function<void(analysis::TFrmDigitalTools&)>& handler);
  // Sets the options that a choice names through their widgets, without
  // their events; whether any changed.
  bool SetOptionsQuietly(const analysis::ReadingChoice& choice);
  // A companion window's entry in the data text's context menu (after the
  // entries already added) and its shortcut in the main window, if it has
  // one; both open it.
  void AddCompanionEntry(const QString& text, const QString& objectName, const QKeySequence& keys,
                         const std::function<void()>& open);

 signals:
  // A reading or writing of bytes ended: applied, failed or cancelled.
  void bytesJobEnded();
  // The data text changed, by the user or by the logic.
  void dataTextChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // A control that keeps its distance to its parent's right edge: it
  // stretches when anchored left too, else it moves.
  struct RightAnchor {
    QWidget* control;
    QRect designGeometry;
    int designParentWidth;
    bool stretches;
  };

  void BuildLayout();
  void BuildOptionColumn();
  void BuildTextArea();
  void BuildConverterStrip();
  void BuildTopStrip();
  void SetTabOrder();
  void LayOutControls();
  void MoveSplitter(int distance);
  void BindEvents();
  void LoadState();
  void ApplyState();
  void ReadDecimalSeparator();

  // The companion window of every reading: it follows each run of the four
  // analysing handlers while it is open, and a chosen cell sets the options
  // through their widgets, as the user's own choice would.
  void OpenReadings();
  void RefreshReadings();
  void ChooseReading(int row, int order);
  void ExtendDataMenu(QMenu& menu);

  // The companion window 查找数值: a search runs off the window's thread, a
  // chosen hit selects its characters in the data text and is analysed.
  void OpenValueSearch();
  void StartValueSearch();
  void CancelValueSearch();
  void ShowValueSearchOutcome();
  void ChooseValueHit(int row);
  void SelectStopCharacter();
  void DataTextChanged();
  void BindBytesActions();
  void AddBytesMenuItems(QMenu& menu);
  void ChooseFileToOpen();
  void Paste(std::optional<convert::DumpForm> chosen);
  // Starts the job unless bytes are already being read or written.
  void StartBytesJob(BackgroundJob::Request request);
  void BytesJobDone(JobOutcome outcome);
  void ShowBytesMessage(const QString& message, bool warning = true);

  analysis::TFrmDigitalTools logic_;

  // The controls, named as in the layout.
  QFrame* Panel1 = nullptr;
  QFrame* Panel2 = nullptr;
  QFrame* Panel3 = nullptr;
  QFrame* Panel4 = nullptr;
  QFrame* Panel5 = nullptr;
  textview::MemoView* txtData = nullptr;
  textview::MemoView* txtNote = nullptr;
  SplitterBar* Splitter1 = nullptr;
  RadioGroup* radioType = nullptr;
  QPushButton* btFormat = nullptr;
  textview::LineBox* txtPos = nullptr;
  textview::LineBox* txtSelect = nullptr;
  textview::LineBox* txt10 = nullptr;
  QPushButton* btAdd = nullptr;
  StatusBar* StatusBar1 = nullptr;
  textview::LineBox* txt10Tools = nullptr;
  textview::LineBox* txt16Tools = nullptr;
  QPushButton* btSearch = nullptr;
  QPushButton* btConv10to16 = nullptr;
  QPushButton* btConv16to10 = nullptr;
  textview::LineBox* txtTrueSelect = nullptr;
  RadioGroup* radioRev = nullptr;
  QCheckBox* chkIsSign = nullptr;

  std::vector<RightAnchor> rightAnchors_;
  int dataHeight_ = 0;  // txtData's height, which only the splitter changes
  int dragStartHeight_ = 0;

  // Created when first opened; hidden, not destroyed, when closed.
  ReadingsWindow* readings_ = nullptr;
  // What the readings need of the selection that the analysis last ran on.
  std::u16string analysedInput_;

  // Created when first opened; hidden, not destroyed, when closed.
  ValueSearchWindow* valueSearch_ = nullptr;
  ValueSearchRunner* valueRunner_ = nullptr;
  ProgressWatch* valueProgress_ = nullptr;
  // Where reading the data stopped in the shown results, and the character's length.
  std::optional<std::size_t> valueStopAt_;
  std::size_t valueStopLength_ = 1;
  QPointer<BackgroundJob> bytesJob_;
  FileDialogs fileDialogs_;
  FileCalls fileCalls_;
  QString savingName_;          // the file being saved, quoted, for the labels
  bool savingInPlace_ = false;  // the file itself is rewritten
  bool closeAfterJob_ = false;  // a close waits for the save

  struct CompanionEntry {
    QString text;
    QString objectName;
    QKeySequence keys;
    std::function<void()> open;
  };
  std::vector<CompanionEntry> companionEntries_;
};

}  // namespace app
