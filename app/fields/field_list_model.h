#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "frames/fields/field.h"
#include "frames/fields/field_edit.h"

namespace app {

// The field list as the window's editor shows it: a row per field, a column
// per property, and whether the field is drawn. Every edit goes through the
// logic (EditField); one that it refuses leaves the list as it was and is
// reported with its message.
class FieldListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column {
    kName,
    kAt,
    kType,
    kLength,
    kOrder,
    kSigned,
    kScale,
    kOffset,
    kUnit,
    kBits,
    kPlotted,
    kColumnCount,
  };

  explicit FieldListModel(QObject* parent) : QAbstractTableModel(parent) {}

  const frames::fields::FieldList& List() const { return list_; }
  // Replaces the whole list (a file opened); the numeric fields are drawn
  // until the user says otherwise.
  void SetList(frames::fields::FieldList list);
  void AddField(frames::fields::Field field);
  void AddNewField();
  void RemoveField(int row);
  void MoveField(int row, int step);
  bool Plotted(std::size_t field) const { return field < plotted_.size() && plotted_[field]; }
  void SetDecimalSeparator(char16_t separator);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // The fields changed (an edit, a field added, removed or moved, a list opened).
  void listChanged();
  // Which fields are drawn changed.
  void plottedChanged();
  void editRefused(const QString& message);

 private:
  bool Applies(const frames::fields::Field& field, int column) const;
  void Replace(frames::fields::FieldList list);

  frames::fields::FieldList list_;
  std::vector<bool> plotted_;
  char16_t separator_ = u'.';
};

}  // namespace app
