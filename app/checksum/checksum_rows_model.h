#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

namespace app {

// One row as a table of 校验 shows it: the cells' texts, a tooltip per cell
// (or none), and whether it is marked (a match, shown in bold).
struct ShownRow {
  QStringList cells;
  QStringList tips;
  bool marked = false;
};

// The rows of one of 校验's tables, with their column headers. The window
// gives the rows the logic made, already filtered; the model only shows them.
class ChecksumRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  ChecksumRowsModel(QStringList headers, QStringList headerTips, QObject* parent);

  void SetRows(std::vector<ShownRow> rows);
  const ShownRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

  // The rows' texts, a tab between columns, a line break after each row.
  QString RowsAsTsv(const std::vector<int>& rows) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList headers_;
  QStringList headerTips_;
  std::vector<ShownRow> rows_;
};

}  // namespace app
