#pragma once

#include <memory>
#include <optional>

#include <QWidget>

#include "analysis/modbus/modbus_frames.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace app {

class ModbusFramesModel;
class ModbusRegistersModel;

// The companion window Modbus 帧: the framing to read (recognised or forced),
// 读取, a status line, the frames of the capture and the registers of the
// chosen frame. It shows what it is given and reports what the user asks
// for; it decides nothing.
class ModbusWindow : public QWidget {
  Q_OBJECT

 public:
  ModbusWindow(const analysis::TextControl& data, QWidget* parent);

  // None: recognised from the bytes.
  std::optional<frames::modbus::Framing> Framing() const;

  void ShowRunning();
  void ShowProgress(std::optional<double> fraction);
  void ShowCancelled();
  void ShowDecoding(std::shared_ptr<const analysis::ModbusDecoding> decoding, QString summary);
  // The data text changed: the frames are dropped until it is read again.
  void ShowDataChanged();
  void ShowRegisters(analysis::RegisterTable table);
  bool Running() const { return running_; }
  void PlaceBeside(const QWidget& window);

  const analysis::ModbusDecoding* Decoding() const;
  const analysis::RegisterTable& Registers() const;
  QComboBox* FramingBox() const { return framing_; }
  QTableView* Frames() const { return frames_; }
  QTableView* RegisterTable() const { return registers_; }
  QLabel* Status() const { return status_; }
  QProgressBar* ProgressBar() const { return progress_; }
  QLabel* Caption() const { return caption_; }
  QPushButton* SelectStopButton() const { return selectStop_; }

 signals:
  void readRequested();
  void cancelRequested();
  void frameChosen(int row);
  void registerChosen(int row, int column);
  void stopCharacterChosen();

 private:
  void BuildControls();

  QComboBox* framing_ = nullptr;
  QPushButton* read_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* selectStop_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableView* frames_ = nullptr;
  QLabel* caption_ = nullptr;
  QTableView* registers_ = nullptr;
  ModbusFramesModel* framesModel_ = nullptr;
  ModbusRegistersModel* registersModel_ = nullptr;
  bool running_ = false;
};

}  // namespace app
