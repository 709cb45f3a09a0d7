#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QWidget>

#include "analysis/fields/field_plot.h"
#include "analysis/fields/field_reading.h"
#include "app/fields/field_list_model.h"
#include "app/fields/field_table_model.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;

namespace app {

class FieldPlot;

// The companion window 字段表: the field list to edit, the frames read with
// it as a table, the numeric fields as a plot, and a status line. It shows
// what it is given and reports what the user asks for; the field list's
// edits go through the logic in its model.
class FieldsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit FieldsWindow(QWidget* parent);

  FieldListModel* FieldList() const { return fields_; }
  FieldTableModel* Frames() const { return frames_; }
  QTableView* FieldEditor() const { return fieldEditor_; }
  QTableView* Table() const { return table_; }
  FieldPlot* Plot() const { return plot_; }
  QComboBox* PlotAxisBox() const { return axis_; }
  // 帧来源: the lines of the data text, or the responses of Modbus 帧.
  QComboBox* SourceBox() const { return source_; }
  QLabel* Status() const { return status_; }
  QLabel* Message() const { return message_; }
  QLabel* PointLabel() const { return point_; }
  QProgressBar* ProgressBar() const { return progress_; }

  // The table of a reading and the numbers of its fields.
  void ShowTable(analysis::FieldTable table, analysis::FieldColumns columns, bool selectedLines);
  // The data text or the lines changed: the table is out of date until the
  // next reading arrives.
  void MarkStale();
  void ShowRunning(bool running);
  // The progress bar and 取消, or none.
  void ShowProgress(std::optional<double> fraction);
  // What an edit, 添加为字段 or a file came to; it stays until the next one,
  // or until the field list changes.
  void ShowMessage(const QString& message);
  void SetDecimalSeparator(char16_t separator);
  // Whether the Modbus window shows frames of the data text as it is: only
  // then can its responses be chosen (they stay chosen when they go).
  void SetModbusAvailable(bool available);
  // The new field's name, open for the user to type.
  void EditNameOf(int row);
  // Selects the table's cell of a frame and a field, scrolled into view.
  void ShowCell(std::size_t row, std::size_t field);
  void PlaceBeside(const QWidget& window);

 signals:
  // A cell chosen: a click, or Enter on the current cell.
  void cellChosen(int row, int column);
  // A point of the plot chosen: its frame and field.
  void pointChosen(std::size_t frame, std::size_t field);
  void cancelRequested();
  // 帧来源 chosen: what the fields' positions count.
  void sourceChosen(frames::fields::Addressing addressing);
  void openRequested();
  void saveRequested();
  void exportRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  QWidget* BuildPlotPane();
  void ShowLines();
  // 帧来源 as the field list counts positions.
  void ShowSource();
  void CopyCells() const;
  void ShowPoint(std::size_t line, std::size_t point);

  FieldListModel* fields_ = nullptr;
  FieldTableModel* frames_ = nullptr;
  QTableView* fieldEditor_ = nullptr;
  QTableView* table_ = nullptr;
  FieldPlot* plot_ = nullptr;
  QComboBox* axis_ = nullptr;
  QComboBox* source_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* message_ = nullptr;
  QLabel* point_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* export_ = nullptr;

  analysis::FieldColumns columns_;
  // The field of each line of the plot.
  std::vector<std::size_t> plottedFields_;
  std::vector<analysis::PlotSeries> plotted_;
  char16_t separator_ = u'.';
  QString summary_;
  bool running_ = false;
  bool modbusAvailable_ = false;
};

}  // namespace app
