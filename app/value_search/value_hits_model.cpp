/*
 * Presents a list of search hits to Qt views as a read-only table. Displayed cells and copied rows
 * both take their words from Text, so a copy matches what the table shows, decimal separator
 * included. Each setter tells the views just what it changed: new rows reset the model, a new
 * separator touches one column, a new stale state the whole table.
 */
#include "app/value_search/value_hits_model.h"

#include <array>
#include <bit>

#include <QColor>
#include <QPalette>

#include "textview/qt_text.h"

namespace app {
namespace {

using textview::FromView;

// Indexed by Column, so the order follows that enum; a text left out at the end would become a
// null pointer, not a build error.
constexpr std::array<const char16_t*, ValueHitsModel::kColumnCount> kHeaders = {
    u"位置", u"类型", u"字节序", u"字节", u"读数"};
// What each column holds, for screen readers and tooltips.
constexpr std::array<const char16_t*, ValueHitsModel::kColumnCount> kHeaderTips = {
    u"字节位置，与主窗口的“位置”一样计数",       u"读法：数据类型、符号与缩放",
    u"高低位反转：读出这个值的字节顺序",         u"数据中的字节，按原样排列",
    u"按该读法读出的值，与“全部读数”显示的一样",
};

}  // namespace

void ValueHitsModel::SetRows(std::vector<ListedHit> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  // New rows start out fresh, so a caller that wants them greyed calls SetStale after SetRows, not
  // before.
  stale_ = false;
  endResetModel();
}

void ValueHitsModel::SetDecimalSeparator(char16_t separator) {
  if (separator == separator_) {
    return;
  }
  separator_ = separator;
  // With no rows the last index would be row -1, which is no valid index to report.
  if (!rows_.empty()) {
    emit dataChanged(index(0, kReading), index(rowCount() - 1, kReading));
  }
}

void ValueHitsModel::SetStale(bool stale) {
  if (stale == stale_) {
    return;
  }
  stale_ = stale;
  if (!rows_.empty()) {
    // The grey colour applies to every column, so the whole table is repainted.
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
  }
}

int ValueHitsModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ValueHitsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QString ValueHitsModel::Text(const ListedHit& row, int column) const {
  switch (column) {
    case kPosition:
      return QString::number(row.span.position);
    case kType:
      return FromView(analysis::InterpretationName(row.hit.interpretation));
    // `orders` has one bit per byte order: 0b0100 has a popcount of 1 and gets name and item,
    // 0b0110 has 2 and gets the names alone.
    case kOrders:
      // One order shows the radioRev item too; several, their names.
      return std::popcount(row.hit.orders) == 1
                 ? FromView(analysis::OrderNames(row.hit.orders)) + u' ' +
                       FromView(analysis::OrderItems(row.hit.orders))
                 : FromView(analysis::OrderNames(row.hit.orders));
    case kBytes:
      return FromView(analysis::HitHex(row.hit));
    case kReading:
      return FromView(analysis::HitReading(row.hit, separator_));
    default:
      return {};
  }
}

QVariant ValueHitsModel::data(const QModelIndex& index, int role) const {
  // An index kept from a longer list can lie past the end of the present one.
  if (!index.isValid() || index.row() >= rowCount()) {
    return {};
  }
  const ListedHit& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return Text(row, index.column());
    case Qt::ToolTipRole:
      if (index.column() == kOrders) {
        return FromView(analysis::OrderItems(row.hit.orders));
      }
      if (index.column() == kPosition) {
        // selStart counts from 0 and the tooltip from 1: a start of 0 is shown as character 1.
        return QStringLiteral("数据文本第 %1 个字符起，共 %2 个字符")
            .arg(row.span.selStart + 1)
            .arg(row.span.selLength);
      }
      return {};
    case Qt::AccessibleDescriptionRole:
      return FromView(kHeaders[static_cast<std::size_t>(index.column())]);
    case Qt::TextAlignmentRole:
      return index.column() == kPosition ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ForegroundRole:
      // An empty QVariant leaves the choice of colour to the view.
      return stale_ ? QVariant(QPalette().color(QPalette::Disabled, QPalette::Text)) : QVariant();
    default:
      return {};
  }
}

QVariant ValueHitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  const auto column = static_cast<std::size_t>(section);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString::fromUtf16(kHeaders[column]);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      return QString::fromUtf16(kHeaderTips[column]);
    default:
      return {};
  }
}

// Keeps the order of `rows`, each of which must be below rowCount().
QString ValueHitsModel::RowsAsTsv(const std::vector<int>& rows) const {
  QString text;
  for (const int row : rows) {
    for (int column = 0; column < kColumnCount; ++column) {
      text += Text(rows_[static_cast<std::size_t>(row)], column);
      text += column + 1 < kColumnCount ? u'\t' : u'\n';
    }
  }
  return text;
}

}  // namespace app
