/*
 * Supplies two Qt tables with decoded Modbus data: the entries of a capture, and the registers or
 * coils of one frame. Each model holds a single result, which its setter swaps inside a model
 * reset; cell texts, column names and tips are fetched from the analysis functions when a view
 * asks for them. Both answer by role, and a role they do not handle gets an empty QVariant.
 */
#include "app/modbus/modbus_models.h"

#include <QColor>
#include <QPalette>

#include "textview/qt_text.h"

namespace app {
namespace {

using analysis::FrameColumn;
using textview::FromView;

// A check that fails, in the red that marks errors.
const QColor kWrong(0xC0, 0x20, 0x20);

}  // namespace

void ModbusFramesModel::SetDecoding(std::shared_ptr<const analysis::ModbusDecoding> decoding) {
  // The swap has to lie between the two reset calls, so that views discard their old indexes and
  // row count. A null decoding is allowed and leaves the table empty.
  beginResetModel();
  decoding_ = std::move(decoding);
  endResetModel();
}

int ModbusFramesModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells in a flat table have no children.
  return parent.isValid() || decoding_ == nullptr
             ? 0
             : static_cast<int>(decoding_->capture.entries.size());
}

int ModbusFramesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : analysis::kFrameColumnCount;
}

QVariant ModbusFramesModel::data(const QModelIndex& index, int role) const {
  // rowCount() is 0 without a decoding, so this test also protects the dereferences of decoding_
  // below.
  if (!index.isValid() || index.row() >= rowCount()) {
    return {};
  }
  const auto entry = static_cast<std::size_t>(index.row());
  const auto column = static_cast<FrameColumn>(index.column());
  const frames::modbus::Entry& frame = decoding_->capture.entries[entry];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return FromView(analysis::FrameCell(data_.Text(), *decoding_, entry, column));
    case Qt::ToolTipRole: {
      const std::u16string tip = analysis::FrameCellTip(*decoding_, entry, column);
      // An empty QVariant means there is no tip for the view to show.
      return tip.empty() ? QVariant() : QVariant(FromView(tip));
    }
    case Qt::AccessibleDescriptionRole:
      return FromView(analysis::FrameColumnName(column));
    case Qt::TextAlignmentRole:
      return column == FrameColumn::kNumber || column == FrameColumn::kPosition
                 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                 : QVariant();
    case Qt::ForegroundRole:
      // Tested before the check column, so an entry that is not a frame is grey in every column
      // and never red.
      if (!frame.IsFrame()) {
        return QPalette().color(QPalette::Disabled, QPalette::Text);
      }
      if (column == FrameColumn::kCheck &&
          (frame.check == frames::modbus::Check::kWrong ||
           frame.check == frames::modbus::Check::kLengthMismatch)) {
        return kWrong;
      }
      return {};
    default:
      return {};
  }
}

QVariant ModbusFramesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headers go to the base class, which numbers them from 1.
  if (orientation != Qt::Horizontal || section < 0 || section >= analysis::kFrameColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  const auto column = static_cast<FrameColumn>(section);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return FromView(analysis::FrameColumnName(column));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      return FromView(analysis::FrameColumnTip(column));
    default:
      return {};
  }
}

void ModbusRegistersModel::SetTable(analysis::RegisterTable table) {
  // A table can bring a different set of columns as well as rows, and a full reset covers both.
  beginResetModel();
  table_ = std::move(table);
  endResetModel();
}

int ModbusRegistersModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int ModbusRegistersModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) {
    return 0;
  }
  // The current table decides between coil and register columns, so the count can change with each
  // SetTable.
  return table_.coils ? analysis::kCoilColumnCount : analysis::kRegisterColumnCount;
}

QVariant ModbusRegistersModel::data(const QModelIndex& index, int role) const {
  // The cells are indexed without a further check, so each row of the table must hold at least
  // columnCount() cells.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return FromView(table_.rows[static_cast<std::size_t>(index.row())]
                          .cells[static_cast<std::size_t>(index.column())]);
    case Qt::AccessibleDescriptionRole:
      return FromView(analysis::RegisterColumnName(table_.coils, index.column()));
    case Qt::TextAlignmentRole:
      // Columns 0 and 1 keep the default alignment; those from index 2 on are aligned right.
      return index.column() >= 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
      return {};
  }
}

QVariant ModbusRegistersModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  // The limit follows the table now shown, because the names and tips below also depend on whether
  // it holds coils.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return FromView(analysis::RegisterColumnName(table_.coils, section));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      return FromView(analysis::RegisterColumnTip(table_.coils, section));
    default:
      return {};
  }
}

}  // namespace app
