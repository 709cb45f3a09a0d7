/*
 * Presents a field list as an editable table and keeps a drawn flag for each field beside it.
 * Views read cells through data and flags, which both ask Applies whether a property means
 * anything for the field's type. An edit enters through setData, goes to EditField as text and
 * comes back as a whole new list, which Replace installs. list_ and plotted_ must keep the same
 * length and order, so adding, removing or moving a row changes both between the begin and end
 * calls that Qt's models require.
 */
#include "app/fields/field_list_model.h"

#include <QBrush>
#include <QPalette>

#include "textview/qt_text.h"

namespace app {
namespace {

using frames::fields::Field;
using frames::fields::FieldProperty;
using textview::FromView;

// Indexed by column number, so the order must match the Column enum from kName to kBits. kPlotted
// has no entry: it is a flag of this model, and data and setData deal with it before they index
// here.
constexpr FieldProperty kProperties[] = {
    FieldProperty::kName,  FieldProperty::kAt,     FieldProperty::kType,  FieldProperty::kLength,
    FieldProperty::kOrder, FieldProperty::kSigned, FieldProperty::kScale, FieldProperty::kOffset,
    FieldProperty::kUnit,  FieldProperty::kBits,
};

}  // namespace

// Installs an edited list without losing which fields are drawn. When the row count is unchanged
// the views get dataChanged instead of a reset, which would drop their selection. The signal
// covers the whole table, since a new type can change what applies in the other columns.
void FieldListModel::Replace(frames::fields::FieldList list) {
  const bool sameRows = list.fields.size() == list_.fields.size();
  if (!sameRows) {
    beginResetModel();
  }
  list_ = std::move(list);
  plotted_.resize(list_.fields.size(), false);
  if (sameRows) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
  } else {
    endResetModel();
  }
  emit listChanged();
}

void FieldListModel::SetList(frames::fields::FieldList list) {
  beginResetModel();
  list_ = std::move(list);
  plotted_.assign(list_.fields.size(), false);
  // A numeric field for which HasFlags holds starts undrawn, though Applies still lets the user
  // tick it.
  for (std::size_t field = 0; field < list_.fields.size(); ++field) {
    plotted_[field] = frames::fields::IsNumeric(list_.fields[field].type) &&
                      !frames::fields::HasFlags(list_.fields[field]);
  }
  endResetModel();
  emit listChanged();
  emit plottedChanged();
}

void FieldListModel::AddField(Field field) {
  // Asked before the field is moved into the list, after which it should no longer be read.
  const bool numeric = frames::fields::IsNumeric(field.type);
  const int row = rowCount();
  beginInsertRows({}, row, row);
  list_ = frames::fields::WithField(std::move(list_), std::move(field));
  // The first number of a list is drawn at once.
  plotted_.push_back(numeric &&
                     std::find(plotted_.begin(), plotted_.end(), true) == plotted_.end());
  endInsertRows();
  emit listChanged();
  if (plotted_.back()) {
    emit plottedChanged();
  }
}

// Takes the last field of the list that WithNewField makes and lets AddField insert it, so that
// list_ changes only between the row signals.
void FieldListModel::AddNewField() {
  frames::fields::FieldList added = frames::fields::WithNewField(list_);
  AddField(std::move(added.fields.back()));
}

void FieldListModel::RemoveField(int row) {
  if (row < 0 || row >= rowCount()) {
    return;
  }
  beginRemoveRows({}, row, row);
  list_ = frames::fields::WithoutField(std::move(list_), static_cast<std::size_t>(row));
  // Read before the erase, which shifts the later flags down into this position.
  const bool wasPlotted = plotted_[static_cast<std::size_t>(row)];
  plotted_.erase(plotted_.begin() + row);
  endRemoveRows();
  emit listChanged();
  if (wasPlotted) {
    emit plottedChanged();
  }
}

void FieldListModel::MoveField(int row, int step) {
  const int target = row + step;
  if (row < 0 || row >= rowCount() || target < 0 || target >= rowCount()) {
    return;
  }
  // Qt counts the destination in rows as they are before the move, so going down names the row
  // after the target: row 1 with step 1 has target 2 and destination 3, while row 2 with step -1
  // has destination 1.
  beginMoveRows({}, row, row, {}, step > 0 ? target + 1 : target);
  list_ = frames::fields::WithFieldMoved(std::move(list_), static_cast<std::size_t>(row), step);
  // vector<bool> yields proxy objects instead of bool references, so its own static swap exchanges
  // the flags. Exchanging two flags follows a move by one row.
  std::vector<bool>::swap(plotted_[static_cast<std::size_t>(row)],
                          plotted_[static_cast<std::size_t>(target)]);
  endMoveRows();
  emit listChanged();
  emit plottedChanged();
}

void FieldListModel::SetDecimalSeparator(char16_t separator) {
  separator_ = separator;
  // The fields themselves are untouched, so the scale and offset cells are refreshed and
  // listChanged is not emitted. An empty list has no valid index to report.
  if (rowCount() > 0) {
    emit dataChanged(index(0, kScale), index(rowCount() - 1, kOffset));
  }
}

int FieldListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.fields.size());
}

int FieldListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

// The rule that data and flags share. The byte order depends on the length as well as the type,
// and HasFlags takes away sign, scale, offset and unit but leaves the field drawable.
bool FieldListModel::Applies(const Field& field, int column) const {
  switch (column) {
    case kLength:
      return !frames::fields::FixedLength(field.type);
    case kOrder:
      return frames::fields::OrderApplies(field.type, field.length);
    case kSigned:
      return frames::fields::HasSign(field.type) && !frames::fields::HasFlags(field);
    case kScale:
    case kOffset:
    case kUnit:
      return frames::fields::IsNumeric(field.type) && !frames::fields::HasFlags(field);
    case kBits:
      return frames::fields::NameableBits(field.type) > 0;
    case kPlotted:
      return frames::fields::IsNumeric(field.type);
    default:
      return true;
  }
}

QVariant FieldListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) {
    return {};
  }
  const Field& field = list_.fields[static_cast<std::size_t>(index.row())];
  const int column = index.column();
  const bool applies = Applies(field, column);
  // The two check columns answer the check state role alone. Where the property does not apply
  // they return nothing, so the cell has no box at all instead of an empty one.
  if (column == kSigned || column == kPlotted) {
    if (role != Qt::CheckStateRole || !applies) {
      return {};
    }
    const bool on =
        column == kSigned ? field.isSigned : Plotted(static_cast<std::size_t>(index.row()));
    return on ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    // A fixed length still shows; the rest of what does not apply does not.
    if (!applies && column != kLength) {
      return {};
    }
    return FromView(frames::fields::PropertyText(field, kProperties[column], separator_));
  }
  // Among the text columns only the length keeps its text when it does not apply, so this is where
  // the greying is seen.
  if (role == Qt::ForegroundRole && !applies) {
    return QPalette().brush(QPalette::Disabled, QPalette::Text);
  }
  return {};
}

QVariant FieldListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The vertical header counts fields from 1, as the message of a refused edit does.
  if (orientation != Qt::Horizontal) {
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  }
  static const char16_t* const kHeaders[] = {u"名称",   u"位置",   u"类型",   u"长度",
                                             u"字节序", u"有符号", u"系数 k", u"偏移 b",
                                             u"单位",   u"位名称", u"绘图"};
  static const char16_t* const kTips[] = {
      u"字段的名称，表头与 CSV 中显示",
      u"从帧的第一个字节（第 0 字节）数起的字节位置",
      u"读法：BIT、BYTE、WORD、DWORD、QWORD、FLOAT、DOUBLE、STRING、BCD",
      u"字节数：BIT 1–4，BCD 1–4，STRING 1–1024；其他类型固定",
      u"高低位反转：ABCD、BADC、DCBA、CDAB",
      u"BYTE、WORD、DWORD、QWORD 按有符号数读",
      u"读数 × k + b 中的 k，按输入的小数位数精确计算",
      u"读数 × k + b 中的 b",
      u"表头与 CSV 中显示在名称后",
      u"BYTE、WORD 各位的名称，例如 0=过温; 1=欠压；读作置位的位名称",
      u"在曲线中画出这个字段",
  };
  // Fields of Modbus responses name a register as the Modbus window's 地址
  // column does.
  const bool registers = list_.addressing == frames::fields::Addressing::kRegister;
  if (role == Qt::DisplayRole) {
    return registers && section == kAt ? QStringLiteral("地址")
                                       : QString::fromUtf16(kHeaders[section]);
  }
  if (role == Qt::ToolTipRole) {
    return registers && section == kAt
               ? QStringLiteral(
                     "寄存器地址（从 0 起），与 Modbus 帧窗口寄存器表的“地址”列相同；"
                     "字段从这个寄存器的高字节读起")
               : QString::fromUtf16(kTips[section]);
  }
  return {};
}

Qt::ItemFlags FieldListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) {
    return Qt::NoItemFlags;
  }
  const Field& field = list_.fields[static_cast<std::size_t>(index.row())];
  // A cell whose property does not apply stays enabled and selectable; it just cannot be edited or
  // ticked.
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (!Applies(field, index.column())) {
    return flags;
  }
  if (index.column() == kSigned || index.column() == kPlotted) {
    return flags | Qt::ItemIsUserCheckable;
  }
  return flags | Qt::ItemIsEditable;
}

bool FieldListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) {
    return false;
  }
  const auto row = static_cast<std::size_t>(index.row());
  if (index.column() == kPlotted) {
    if (role != Qt::CheckStateRole) {
      return false;
    }
    // Drawing is state of this model and not of the list, so it bypasses EditField and emits no
    // listChanged.
    plotted_[row] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index);
    emit plottedChanged();
    return true;
  }
  QString text;
  if (index.column() == kSigned) {
    if (role != Qt::CheckStateRole) {
      return false;
    }
    // The tick becomes text so that it goes through the same EditField call as typed values.
    text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
  } else if (role == Qt::EditRole) {
    text = value.toString();
  } else {
    return false;
  }
  frames::fields::FieldEdit edit = frames::fields::EditField(
      list_, row, kProperties[index.column()], textview::ViewOf(text), separator_);
  if (!edit.list) {
    emit editRefused(
        QStringLiteral("字段 %1：%2").arg(index.row() + 1).arg(FromView(edit.message)));
    return false;
  }
  // Asked before Replace overwrites list_. A field that stops being numeric loses its drawn flag;
  // one that becomes numeric keeps the flag it had.
  const bool numericBefore = frames::fields::IsNumeric(list_.fields[row].type);
  Replace(std::move(*edit.list));
  if (numericBefore && !frames::fields::IsNumeric(list_.fields[row].type) && plotted_[row]) {
    plotted_[row] = false;
    emit plottedChanged();
  }
  return true;
}

}  // namespace app
