#pragma once

#include <memory>

#include <QAbstractTableModel>

#include "analysis/modbus/modbus_frames.h"

namespace app {

// The frames table over the decoded capture: one row per entry, each cell
// made when it is shown, so a million frames cost nothing until they scroll
// past. Its texts read the data text (位置, 时间), which must be the one the
// capture was read from: the window drops the capture when the text changes.
class ModbusFramesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  ModbusFramesModel(const analysis::TextControl& data, QObject* parent)
      : QAbstractTableModel(parent), data_(data) {}

  void SetDecoding(std::shared_ptr<const analysis::ModbusDecoding> decoding);
  const analysis::ModbusDecoding* Decoding() const { return decoding_.get(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const analysis::TextControl& data_;
  std::shared_ptr<const analysis::ModbusDecoding> decoding_;
};

// The registers (or coils) of the chosen frame.
class ModbusRegistersModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ModbusRegistersModel(QObject* parent) : QAbstractTableModel(parent) {}

  void SetTable(analysis::RegisterTable table);
  const analysis::RegisterTable& Table() const { return table_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  analysis::RegisterTable table_;
};

}  // namespace app
