#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QWidget>

#include "analysis/checksum/checksum_frames.h"
#include "analysis/checksum/checksum_table.h"
#include "app/checksum/checksum_rows_model.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace app {

// The companion window 校验: a line at the top that says what the last bytes
// are the check of (or what is wrong with the input), and three tabs: every
// algorithm over the selection with the matches first (a filter, 添加校验 in
// the chosen byte order), 多帧识别 over the lines, and 求参数 of an unknown CRC
// with the width to try. It shows what it is given and reports what the user
// asks for; it decides nothing.
class ChecksumWindow : public QWidget {
  Q_OBJECT

 public:
  enum Tab { kTableTab, kFitsTab, kParametersTab };

  explicit ChecksumWindow(QWidget* parent);

  Tab CurrentTab() const;
  // 0 for every width.
  int SearchWidth() const;

  // While a computation runs, Escape cancels it instead of closing the window.
  void ShowRunning(Tab tab);
  // The progress bar, or none; with it the line at the top says that the
  // computation runs.
  void ShowProgress(std::optional<double> fraction);
  void ShowCancelled(Tab tab, const QString& why);
  // No results, and why.
  void ShowProblem(Tab tab, const QString& message);
  void ShowTable(analysis::ChecksumTable table);
  void ShowFits(analysis::FitReport report);
  void ShowParameters(analysis::ParameterReport report, analysis::FrameSet frames);
  // A message in the line at the top, over what it said.
  void ShowMessage(const QString& message);
  bool Running() const { return running_.has_value(); }
  // Beside the window without covering the other companions.
  void PlaceBeside(const QWidget& window);

  QLabel* Verdict() const { return verdict_; }
  QProgressBar* ProgressBar() const { return progress_; }
  QTabWidget* Tabs() const { return tabs_; }
  QTableView* Table(Tab tab) const { return tables_[tab]; }
  QLineEdit* FilterBox() const { return filter_; }
  QComboBox* OrderBox() const { return order_; }
  QPushButton* AppendButton() const { return append_; }
  QComboBox* WidthBox() const { return width_; }
  QPushButton* SearchButton() const { return search_; }

 signals:
  void tabChanged();
  // The algorithm (an index into frames::checksum::Algorithms()) and the
  // order, a CheckForm.
  void appendRequested(int algorithm, int order);
  void searchRequested();
  void cancelRequested();

 private:
  QWidget* BuildTableTab();
  QWidget* BuildFitsTab();
  QWidget* BuildParametersTab();
  QTableView* MakeTable(const QString& name, const QString& accessibleName,
                        ChecksumRowsModel* model);
  void ShowTableRows();
  void ShowVerdict();
  void RowChosen();
  void RequestAppend();
  void CopyRows(Tab tab, bool all) const;
  void OpenTableMenu(Tab tab, const QPoint& position);

  QLabel* verdict_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QComboBox* order_ = nullptr;
  QPushButton* append_ = nullptr;
  QComboBox* width_ = nullptr;
  QPushButton* search_ = nullptr;
  QTableView* tables_[3] = {};
  ChecksumRowsModel* models_[3] = {};

  analysis::ChecksumTable table_;
  std::vector<std::size_t> shownRows_;  // the table's rows that pass the filter, in order
  QString verdicts_[3];
  std::optional<Tab> running_;
};

}  // namespace app
