#pragma once

#include <QAbstractTableModel>

#include "analysis/fields/field_reading.h"

namespace app {

// The table of 字段表 over the frames read: a row per frame, the line number,
// the time stamp, a column per field. Texts are made as cells are shown, so
// a hundred thousand rows cost nothing until they scroll past.
class FieldTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit FieldTableModel(QObject* parent) : QAbstractTableModel(parent) {}

  void SetTable(analysis::FieldTable table);
  const analysis::FieldTable& Table() const { return table_; }
  // Out-of-date rows show greyed, until the frames are read again.
  void SetStale(bool stale);
  bool Stale() const { return stale_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  analysis::FieldTable table_;
  bool stale_ = false;
};

}  // namespace app
