#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QWidget>

#include "analysis/value_search/value_search.h"
#include "app/value_search/value_hits_model.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;

namespace app {

// What a finished search shows.
struct ValueSearchView {
  std::uint64_t total = 0;
  std::vector<ListedHit> listed;  // the first hits of all, by position
  using Group = analysis::PlacedGroup;
  std::vector<Group> groups;  // those with hits
  std::size_t bytes = 0;      // how many bytes were searched
  // Where reading the data stopped (0-based) and the character there.
  std::optional<std::size_t> stopAt;
  QString stopCharacter;
  std::optional<std::size_t> oddDigitAt;
};

// The companion window 查找数值: the value box with 查找 and the families to
// try, a summary of the hits per interpretation and byte order that filters
// the table of hits, and a status line. It shows what it is given and reports
// what the user asks for; it decides nothing.
class ValueSearchWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ValueSearchWindow(QWidget* parent);

  QString ValueText() const;
  analysis::ValueFamilies Families() const;

  // A value the box cannot take: the message, and nothing else changes.
  void ShowError(const QString& message);
  // While a search runs, Escape cancels it instead of closing the window.
  void ShowRunning(bool running);
  // The progress bar, or none.
  void ShowProgress(std::optional<double> fraction);
  void ShowCancelled();
  void ShowResults(ValueSearchView view);
  // The data text changed since the search: the results are out of date.
  void MarkStale();
  bool Stale() const { return stale_; }
  void SetDecimalSeparator(char16_t separator);
  // Beside the window, on the right where the screen has room, else on the left.
  void PlaceBeside(const QWidget& window);
  void FocusValue();

  // The hit in a row of the table as it is filtered now.
  const ListedHit& HitAt(int row) const { return model_->Row(row); }

  QLineEdit* ValueBox() const { return value_; }
  QTableView* Table() const { return table_; }
  QListWidget* Summary() const { return summary_; }
  QLabel* Status() const { return status_; }
  QPushButton* SelectStopButton() const { return selectStop_; }
  QProgressBar* ProgressBar() const { return progress_; }

 signals:
  void searchRequested();
  void cancelRequested();
  void hitChosen(int row);
  void stopCharacterChosen();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ShowGroup(int summaryRow);
  void CopyRows() const;
  void OpenTableMenu(const QPoint& position);
  QString ResultText() const;

  QLineEdit* value_ = nullptr;
  QPushButton* find_ = nullptr;
  QCheckBox* scaled_ = nullptr;
  QCheckBox* bcd_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* selectStop_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QListWidget* summary_ = nullptr;
  QTableView* table_ = nullptr;
  ValueHitsModel* model_ = nullptr;
  QAction* copy_ = nullptr;

  ValueSearchView view_;
  bool running_ = false;
  bool stale_ = false;
  bool hasResults_ = false;
};

}  // namespace app
