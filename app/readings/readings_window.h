#pragma once

#include <optional>

#include <QWidget>

#include "analysis/all_readings.h"

class QAction;
class QTableWidget;
class QTableWidgetItem;

namespace app {

// The companion window "全部读数": every reading of the analysed selection,
// one row per type and one column per byte order. It shows what it is given,
// marks the window's own cell, copies a cell's value and reports the cell the
// user chooses (a click, or Enter); it decides nothing about the readings.
class ReadingsWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own that belongs to the parent: it closes with it and
  // keeps its contents while hidden.
  explicit ReadingsWindow(QWidget* parent);

  void ShowReadings(const analysis::AllReadings& readings,
                    std::optional<analysis::ReadingCellIndex> own);
  // Beside the window, on the right where the screen has room, else on the left.
  void PlaceBeside(const QWidget& window);

  QTableWidget* Table() const { return table_; }

 signals:
  void cellChosen(int row, int order);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTable();
  void ShowCell(int row, int order, const analysis::ReadingCell& cell, bool own);
  void CopyCurrentCell() const;
  void OpenContextMenu(const QPoint& position);

  QTableWidget* table_ = nullptr;
  QAction* copy_ = nullptr;
};

}  // namespace app
