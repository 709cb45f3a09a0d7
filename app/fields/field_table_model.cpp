/*
 * Shows a finished field table read-only, with cells greyed where they hold no value, or
 * throughout while the table is out of date. SetTable swaps in a new reading and ends the stale
 * state; data asks the table for a cell's text and state each time a view needs them.
 */
#include "app/fields/field_table_model.h"

#include <QPalette>

#include "textview/qt_text.h"

namespace app {

void FieldTableModel::SetTable(analysis::FieldTable table) {
  // A reset instead of row signals, as a new table can have other columns too.
  beginResetModel();
  table_ = std::move(table);
  stale_ = false;
  endResetModel();
}

void FieldTableModel::SetStale(bool stale) {
  if (stale_ == stale) {
    return;
  }
  stale_ = stale;
  // Only the text colour depends on the flag, so that role alone is reported. An empty table has
  // no valid index to report.
  if (rowCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
  }
}

int FieldTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.RowCount());
}

int FieldTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_.ColumnCount();
}

QVariant FieldTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= table_.RowCount()) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return textview::FromView(
          table_.Cell(static_cast<std::size_t>(index.row()), index.column()).text);
    case Qt::ForegroundRole: {
      const bool value = table_.Cell(static_cast<std::size_t>(index.row()), index.column()).state ==
                         analysis::CellState::kValue;
      if (stale_ || !value) {
        return QPalette().brush(QPalette::Disabled, QPalette::Text);
      }
      return {};
    }
    case Qt::TextAlignmentRole:
      // Field columns and column 0 align right; the remaining one keeps the view's default.
      return table_.FieldOfColumn(index.column()) || index.column() == 0
                 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                 : QVariant();
    default:
      return {};
  }
}

QVariant FieldTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columnCount()) {
    return textview::FromView(table_.Header(section));
  }
  return {};
}

}  // namespace app
