/*
 * Opens the Modbus window on demand and carries ranges and results between it, the main window's
 * data text and a runner. A read sends a text range to the runner, whose finished signal brings
 * the decoding back to the window; a chosen row travels the other way and becomes a selection in
 * the data text. The text version ties the two directions together: an outcome is shown, and an
 * earlier range reused, only while the text still has the version it was recorded with.
 */
#include "app/modbus/modbus_companion.h"

#include <QKeySequence>

#include "analysis/dump_bytes.h"
#include "app/digital_tools_window.h"
#include "app/modbus/modbus_runner.h"
#include "app/modbus/modbus_window.h"
#include "app/work_progress.h"
#include "textview/memo_view.h"
#include "textview/qt_text.h"

namespace app {

ModbusCompanion::ModbusCompanion(DigitalToolsWindow& window) : QObject(&window), main_(window) {
  main_.AddCompanionEntry(QStringLiteral("Modbus 帧…"), QStringLiteral("actOpenModbus"),
                          QKeySequence(Qt::CTRL | Qt::Key_M), [this] { Open(); });
  connect(&main_, &DigitalToolsWindow::dataTextChanged, this, &ModbusCompanion::DataChanged);
}

void ModbusCompanion::Open() {
  // Window, runner and progress watch are created together, so this one test stands for all three.
  // Later openings reuse them and their connections, which are therefore made once.
  if (window_ == nullptr) {
    window_ = new ModbusWindow(main_.State().txtData, &main_);
    runner_ = new ModbusRunner(
        main_.State().txtData, [this] { return main_.DataText().Model().TextVersion(); }, this);
    progress_ =
        new ProgressWatch([this] { return ProgressOf(*runner_); },
                          [this](double fraction) { window_->ShowProgress(fraction); }, this);
    connect(window_, &ModbusWindow::readRequested, this, &ModbusCompanion::ReadAgain);
    connect(window_, &ModbusWindow::cancelRequested, this, &ModbusCompanion::Cancel);
    connect(window_, &ModbusWindow::frameChosen, this, &ModbusCompanion::ChooseFrame);
    connect(window_, &ModbusWindow::registerChosen, this, &ModbusCompanion::ChooseRegister);
    connect(window_, &ModbusWindow::stopCharacterChosen, this,
            &ModbusCompanion::SelectStopCharacter);
    connect(runner_, &ModbusRunner::finished, this, &ModbusCompanion::ShowOutcome);
    window_->PlaceBeside(main_);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  // Runs on every opening, so using the menu entry again with another selection reads that
  // selection.
  Read();
}

void ModbusCompanion::Read() {
  Start(analysis::CaptureRangeOf(main_.State().txtData));
}

void ModbusCompanion::ReadAgain() {
  // 读取 and a new framing read the same characters while the text is the
  // one they were read from: choosing a frame has selected only its bytes.
  if (lastRange_ && lastVersion_ == main_.DataText().Model().TextVersion() && sender() == window_ &&
      window_->Decoding() != nullptr) {
    Start(*lastRange_);
    return;
  }
  // The text has changed since the last read or no decoding is shown, so the old range no longer
  // applies and the current selection decides.
  Read();
}

void ModbusCompanion::Start(analysis::TextRange range) {
  // Range and version are stored as a pair before the run starts; ReadAgain trusts the range only
  // while the version matches.
  lastRange_ = range;
  lastVersion_ = main_.DataText().Model().TextVersion();
  window_->ShowRunning();
  progress_->Start();
  runner_->Start(range, window_->Framing());
}

void ModbusCompanion::Cancel() {
  // The stored range survives a cancel; only the run and its progress display end.
  runner_->Cancel();
  progress_->Stop();
  window_->ShowCancelled();
}

void ModbusCompanion::ShowOutcome() {
  progress_->Stop();
  // The text may have been edited while the runner worked. The positions in such an outcome would
  // point at the wrong characters, so it is dropped and decodingShown is not emitted.
  if (runner_->OutcomeVersion() != main_.DataText().Model().TextVersion()) {
    window_->ShowDataChanged();
    return;
  }
  const std::shared_ptr<const analysis::ModbusDecoding> decoding = runner_->Outcome();
  window_->ShowDecoding(decoding, textview::FromView(analysis::ModbusSummary(
                                      main_.State().txtData.Text(), *decoding)));
  emit decodingShown(decoding);
}

void ModbusCompanion::Select(const analysis::ByteSpan& span) {
  // The selection must be set before the mouse-up handler runs, because that handler analyses what
  // is selected. The span is captured by value, so the handler does not depend on the caller's
  // object.
  main_.RunAnalysingHandler([span](analysis::TFrmDigitalTools& form) {
    analysis::SelectSpan(form.State().txtData, span.selStart, span.selLength);
    form.txtDataMouseUp();
  });
}

void ModbusCompanion::ChooseFrame(int row) {
  const analysis::ModbusDecoding* decoding = window_->Decoding();
  // A negative row means that no row is chosen; it must be turned away before the conversion to an
  // unsigned index, where -1 would become a huge number.
  if (decoding == nullptr || row < 0) {
    return;
  }
  const auto entry = static_cast<std::size_t>(row);
  window_->ShowRegisters(analysis::RegistersOf(*decoding, entry, main_.State().decimalSeparator));
  Select(analysis::EntrySpan(main_.State().txtData.Text(), *decoding, entry));
}

void ModbusCompanion::ChooseRegister(int row, int column) {
  const analysis::ModbusDecoding* decoding = window_->Decoding();
  if (decoding == nullptr) {
    return;
  }
  const std::optional<analysis::RegisterChoice> choice = analysis::ChoiceForRegisterCell(
      main_.State().txtData.Text(), *decoding, window_->Registers(), row, column);
  // Not every cell leads to a selection; without a choice, both options and selection stay as they
  // are.
  if (!choice) {
    return;
  }
  // Options go first so that the analysis started by Select already uses them.
  if (choice->options) {
    main_.SetOptionsQuietly(*choice->options);
  }
  Select(choice->span);
}

void ModbusCompanion::SelectStopCharacter() {
  const analysis::ModbusDecoding* decoding = window_->Decoding();
  // stopAt is empty when the decoding recorded no stop position, and there is then nothing to
  // select.
  if (decoding == nullptr || !decoding->text.stopAt) {
    return;
  }
  const std::size_t at = *decoding->text.stopAt;
  const std::size_t length = analysis::CharacterLength(main_.State().txtData.Text(), at);
  // Only selects the character: unlike Select, it does not call the mouse-up handler.
  main_.RunHandler([at, length](analysis::TFrmDigitalTools& form) {
    analysis::SelectSpan(form.State().txtData, at, length);
  });
}

void ModbusCompanion::DataChanged() {
  // Edits arrive from the moment of construction, but runner and progress watch are null until the
  // first opening.
  if (window_ == nullptr) {
    return;
  }
  runner_->Cancel();
  progress_->Stop();
  window_->ShowDataChanged();
  emit decodingShown(nullptr);
}

}  // namespace app
