#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "analysis/dump_bytes.h"
#include "analysis/value_search/value_search.h"

namespace app {

// One listed hit and the characters it stands for in the data text.
using ListedHit = analysis::PlacedHit;

// The rows of 查找数值's table: 位置, 类型, 字节序, 字节, 读数. Texts are made as
// rows are shown, so ten thousand rows cost nothing until they scroll past.
class ValueHitsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kPosition, kType, kOrders, kBytes, kReading, kColumnCount };

  explicit ValueHitsModel(QObject* parent) : QAbstractTableModel(parent) {}

  void SetRows(std::vector<ListedHit> rows);
  void SetDecimalSeparator(char16_t separator);
  // Out-of-date rows show greyed; they still read and copy.
  void SetStale(bool stale);
  const ListedHit& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

  // The rows' texts, a tab between columns, a line break after each row.
  QString RowsAsTsv(const std::vector<int>& rows) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QString Text(const ListedHit& row, int column) const;

  std::vector<ListedHit> rows_;
  char16_t separator_ = u'.';
  bool stale_ = false;
};

}  // namespace app
