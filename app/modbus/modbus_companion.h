#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <QObject>

#include "analysis/modbus/modbus_frames.h"

namespace app {

class DigitalToolsWindow;
class ModbusRunner;
class ModbusWindow;
class ProgressWatch;

// Binds the companion window Modbus 帧 to the main window: its entry in the
// data text's menu and Ctrl+M open it and read the selection (or the whole
// data text); a chosen frame or register selects its characters through the
// logic and is analysed as a release in the text is.
class ModbusCompanion : public QObject {
  Q_OBJECT

 public:
  explicit ModbusCompanion(DigitalToolsWindow& window);

  // Null until first opened.
  ModbusWindow* Window() const { return window_; }

 signals:
  // The frames the window shows now, read from the data text as it is; null
  // when they are dropped for an edit of the text.
  void decodingShown(std::shared_ptr<const analysis::ModbusDecoding> decoding);

 private:
  void Open();
  // Reads the selection, or the whole text when nothing is selected.
  void Read();
  // Again what was read last, as long as the text is the same (a new framing).
  void ReadAgain();
  void Start(analysis::TextRange range);
  void Cancel();
  void ShowOutcome();
  void ChooseFrame(int row);
  void ChooseRegister(int row, int column);
  void SelectStopCharacter();
  void DataChanged();
  void Select(const analysis::ByteSpan& span);

  DigitalToolsWindow& main_;
  ModbusWindow* window_ = nullptr;  // created when first opened
  ModbusRunner* runner_ = nullptr;
  ProgressWatch* progress_ = nullptr;
  std::optional<analysis::TextRange> lastRange_;
  std::uint64_t lastVersion_ = 0;
};

}  // namespace app
