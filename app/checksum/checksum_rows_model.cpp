/*
 * Shows ready-made rows to a table view, which asks for the counts first and then for cells and
 * headers by role. SetRows replaces the whole set at once. The header list alone decides how many
 * columns there are, so a row may have fewer cells or tips than columns, and what it lacks reads
 * as empty.
 */
#include "app/checksum/checksum_rows_model.h"

#include <QFont>

namespace app {

ChecksumRowsModel::ChecksumRowsModel(QStringList headers, QStringList headerTips, QObject* parent)
    : QAbstractTableModel(parent),
      headers_(std::move(headers)),
      headerTips_(std::move(headerTips)) {}

void ChecksumRowsModel::SetRows(std::vector<ShownRow> rows) {
  // The rows may change only between these two calls; the reset makes views drop the indexes they
  // hold into the old rows.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int ChecksumRowsModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells in a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ChecksumRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ChecksumRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
    return {};
  }
  const ShownRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return index.column() < row.cells.size() ? row.cells[index.column()] : QString();
    case Qt::ToolTipRole:
      // An empty tip gives an invalid QVariant, the same as no tip at all.
      return index.column() < row.tips.size() && !row.tips[index.column()].isEmpty()
                 ? QVariant(row.tips[index.column()])
                 : QVariant();
    case Qt::AccessibleDescriptionRole:
      return headers_[index.column()];
    case Qt::FontRole:
      if (row.marked) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    default:
      return {};
  }
}

QVariant ChecksumRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return headers_[section];
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      return section < headerTips_.size() ? headerTips_[section] : QString();
    default:
      return {};
  }
}

// Writes the rows in the order given; each number must be a valid row, as it isn't checked.
QString ChecksumRowsModel::RowsAsTsv(const std::vector<int>& rows) const {
  QString text;
  for (const int row : rows) {
    const ShownRow& shown = rows_[static_cast<std::size_t>(row)];
    for (int column = 0; column < columnCount(); ++column) {
      // A short row still gets all its separators, so columns stay aligned: one cell under three
      // headers gives the cell, two tabs and a line break.
      text += column < shown.cells.size() ? shown.cells[column] : QString();
      text += column + 1 < columnCount() ? u'\t' : u'\n';
    }
  }
  return text;
}

}  // namespace app
