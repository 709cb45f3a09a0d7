/*
 * Builds the search window, turns what the user does into signals, and displays what its owner
 * passes back. The owner reports a search through ShowRunning and ShowProgress, then through
 * ShowResults, ShowCancelled or MarkStale. view_ keeps the whole result while the model holds just
 * the rows of the chosen summary entry, so filtering needs no new search. The flags running_,
 * stale_ and hasResults_ decide what Escape and Enter do and which message an edit of the data
 * text brings.
 */
#include "app/value_search/value_search_window.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "app/companion_placement.h"
#include "app/window_fonts.h"
#include "app/work_progress.h"
#include "textview/qt_text.h"

namespace app {
namespace {

using textview::FromView;

constexpr QSize kInitialSize(860, 560);
constexpr int kMargin = 6;
constexpr int kSummaryWidth = 210;

QString GroupLabel(const ValueSearchView::Group& group) {
  return FromView(analysis::InterpretationName(group.interpretation)) + u' ' +
         FromView(analysis::OrderNames(group.orders)) + QStringLiteral("：%1").arg(group.count);
}

}  // namespace

ValueSearchWindow::ValueSearchWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmValueSearch"));
  setWindowTitle(QStringLiteral("查找数值"));
  setAccessibleName(windowTitle());
  setFont(TahomaFont(11));
  BuildControls();
  resize(kInitialSize);

  // running_ is read at the moment of the key press or close, not now. The signal itself leaves
  // the flag alone; ShowCancelled, MarkStale, ShowResults or ShowRunning(false) clears it.
  CancelOnEscapeOrClose(
      *this, [this] { return running_; }, [this] { emit cancelRequested(); });
}

// Qt's default tab order follows the order in which the widgets are created here, so moving a
// creation also moves its place for the Tab key.
void ValueSearchWindow::BuildControls() {
  auto* label = new QLabel(QStringLiteral("数值："), this);
  value_ = new QLineEdit(this);
  value_->setObjectName(QStringLiteral("txtValue"));
  value_->setAccessibleName(QStringLiteral("要查找的数值"));
  value_->setPlaceholderText(QStringLiteral("例如 23.5、-12、0x1F40、1.5E-3、inf、从 20 到 30"));
  value_->setToolTip(
      QStringLiteral("整数、十六进制（0x 或 $ 开头）、小数、指数形式、inf、-inf、nan，\n"
                     "或“从 … 到 …”的范围（两端都包括）。\n"
                     "浮点数与缩放整数按输入的小数位数四舍五入后比较。"));
  label->setBuddy(value_);
  find_ = new QPushButton(QStringLiteral("查找"), this);
  find_->setObjectName(QStringLiteral("btFind"));
  find_->setAccessibleName(find_->text());
  scaled_ = new QCheckBox(QStringLiteral("缩放整数（WORD、DWORD ×0.1、×0.01、×0.001）"), this);
  scaled_->setObjectName(QStringLiteral("chkScaled"));
  bcd_ = new QCheckBox(QStringLiteral("BCD 码（1 到 4 字节）"), this);
  bcd_->setObjectName(QStringLiteral("chkBcd"));

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lblStatus"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status_->setAccessibleName(QStringLiteral("查找状态"));
  selectStop_ = new QPushButton(QStringLiteral("选中该字符"), this);
  selectStop_->setObjectName(QStringLiteral("btSelectStop"));
  selectStop_->setAccessibleName(QStringLiteral("在数据文本中选中读取停止处的字符"));
  selectStop_->hide();
  progress_ = NewProgressBar(this, QStringLiteral("barProgress"), QStringLiteral("查找进度"));

  summary_ = new QListWidget(this);
  summary_->setObjectName(QStringLiteral("lstSummary"));
  summary_->setAccessibleName(QStringLiteral("各读法的命中数"));
  summary_->setToolTip(QStringLiteral("选择一种读法，表中只列出它的命中"));
  summary_->setSpacing(2);
  model_ = new ValueHitsModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("gridHits"));
  table_->setAccessibleName(QStringLiteral("查找结果"));
  // The model comes before the column widths below, because the header has no sections to resize
  // until it knows the columns.
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  // Tab moves on to the next control instead of stepping from cell to cell.
  table_->setTabKeyNavigation(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setColumnWidth(ValueHitsModel::kPosition, 64);
  table_->setColumnWidth(ValueHitsModel::kType, 118);
  table_->setColumnWidth(ValueHitsModel::kOrders, 150);
  table_->setColumnWidth(ValueHitsModel::kBytes, 170);
  // Lets eventFilter see Enter before the table handles it.
  table_->installEventFilter(this);
  table_->setContextMenuPolicy(Qt::CustomContextMenu);

  copy_ = new QAction(QStringLiteral("复制"), this);
  copy_->setShortcut(QKeySequence::Copy);
  // Limits Ctrl+C to the table when it has the focus, so the value box and the status text keep
  // their own copying.
  copy_->setShortcutContext(Qt::WidgetShortcut);
  table_->addAction(copy_);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(summary_);
  splitter->addWidget(table_);
  // Index 1 is the table: it takes the extra width when the window grows.
  splitter->setStretchFactor(1, 1);
  // Starts with 210 for the summary and 860 - 210 = 650 for the table; the splitter fits both to
  // the real width.
  splitter->setSizes({kSummaryWidth, kInitialSize.width() - kSummaryWidth});
  splitter->setChildrenCollapsible(false);

  auto* valueRow = new QHBoxLayout;
  valueRow->addWidget(label);
  valueRow->addWidget(value_, 1);
  valueRow->addWidget(find_);
  auto* familyRow = new QHBoxLayout;
  familyRow->addWidget(scaled_);
  familyRow->addWidget(bcd_);
  familyRow->addStretch(1);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(status_, 1);
  statusRow->addWidget(selectStop_);
  statusRow->addWidget(progress_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(valueRow);
  layout->addLayout(familyRow);
  layout->addLayout(statusRow);
  layout->addWidget(splitter, 1);

  connect(value_, &QLineEdit::returnPressed, this, &ValueSearchWindow::searchRequested);
  connect(find_, &QPushButton::clicked, this, &ValueSearchWindow::searchRequested);
  connect(selectStop_, &QPushButton::clicked, this, &ValueSearchWindow::stopCharacterChosen);
  connect(summary_, &QListWidget::currentRowChanged, this, &ValueSearchWindow::ShowGroup);
  // The row counts within the table as filtered, which is how HitAt reads it.
  connect(table_, &QTableView::clicked, this,
          [this](const QModelIndex& index) { emit hitChosen(index.row()); });
  connect(copy_, &QAction::triggered, this, &ValueSearchWindow::CopyRows);
  connect(table_, &QWidget::customContextMenuRequested, this, &ValueSearchWindow::OpenTableMenu);
}

QString ValueSearchWindow::ValueText() const {
  return value_->text();
}

analysis::ValueFamilies ValueSearchWindow::Families() const {
  return {scaled_->isChecked(), bcd_->isChecked()};
}

void ValueSearchWindow::ShowError(const QString& message) {
  status_->setText(message);
}

// Rows of an earlier search stay in the table meanwhile. Passing false clears the flag and leaves
// the status text as it is.
void ValueSearchWindow::ShowRunning(bool running) {
  running_ = running;
  if (running) {
    status_->setText(QStringLiteral("正在查找…（Esc 取消）"));
    selectStop_->hide();
  }
}

void ValueSearchWindow::ShowProgress(std::optional<double> fraction) {
  ShowFraction(*progress_, fraction);
}

// Leaves the rows, their stale state and view_ as they were before the search.
void ValueSearchWindow::ShowCancelled() {
  running_ = false;
  ShowProgress(std::nullopt);
  status_->setText(QStringLiteral("已取消查找"));
}

// Reads view_, so that must be set first. With 25000 hits and 10000 listed, the text gives both
// numbers; when all are listed, the total alone.
QString ValueSearchWindow::ResultText() const {
  QString text = QStringLiteral("共 %1 个命中").arg(view_.total);
  if (view_.total > view_.listed.size()) {
    text += QStringLiteral("，列出前 %1 个").arg(view_.listed.size());
  }
  text += QStringLiteral("；查找了 %1 个字节。").arg(view_.bytes);
  if (view_.stopAt) {
    // Positions in view_ count from 0 and the message from 1: a stop at 11 is reported as
    // character 12.
    text += QStringLiteral("数据在第 %1 个字符“%2”处遇到非十六进制字符，只查找了它之前的字节。")
                .arg(*view_.stopAt + 1)
                .arg(view_.stopCharacter);
  }
  if (view_.oddDigitAt) {
    text += QStringLiteral("第 %1 个字符是不成对的最后一个十六进制数字，未计入。")
                .arg(*view_.oddDigitAt + 1);
  }
  return text;
}

void ValueSearchWindow::ShowResults(ValueSearchView view) {
  running_ = false;
  // Cleared before ShowGroup below, which hands stale_ on to the model.
  stale_ = false;
  hasResults_ = true;
  ShowProgress(std::nullopt);
  view_ = std::move(view);
  status_->setText(ResultText());
  selectStop_->setVisible(view_.stopAt.has_value());
  // Clearing and filling the list would emit currentRowChanged and run ShowGroup on a half-built
  // summary. As setCurrentRow is silent too, ShowGroup(0) is called by hand at the end.
  const QSignalBlocker quiet(summary_);
  summary_->clear();
  // This entry takes row 0, so the group at index i sits at row i + 1.
  summary_->addItem(QStringLiteral("全部：%1").arg(view_.total));
  for (const ValueSearchView::Group& group : view_.groups) {
    auto* item = new QListWidgetItem(GroupLabel(group), summary_);
    item->setToolTip(FromView(analysis::OrderItems(group.orders)));
  }
  summary_->setCurrentRow(0);
  ShowGroup(0);
}

void ValueSearchWindow::ShowGroup(int summaryRow) {
  // The list reports -1 when it has no current row.
  if (summaryRow < 0) {
    return;
  }
  // Summary row 3 shows groups[2]. The rows are copied, so view_ still has them for the next
  // choice.
  model_->SetRows(summaryRow == 0 ? view_.listed
                                  : view_.groups[static_cast<std::size_t>(summaryRow - 1)].first);
  // SetRows has just cleared the model's flag; this keeps out-of-date rows grey when the user
  // switches groups.
  model_->SetStale(stale_);
  if (model_->rowCount() > 0) {
    // Makes a row current for the keyboard without a click, so hitChosen is not emitted.
    table_->setCurrentIndex(model_->index(0, 0));
  }
}

void ValueSearchWindow::MarkStale() {
  // Remembered before the flag is cleared, because the message at the end depends on it.
  const bool wasRunning = running_;
  stale_ = true;
  running_ = false;
  ShowProgress(std::nullopt);
  // With nothing shown and nothing running, the status text stays. stale_ is set all the same, so
  // Enter in the table asks for a search.
  if (!hasResults_ && !wasRunning) {
    return;
  }
  model_->SetStale(true);
  // The stop position belongs to the old text and may point at another character now.
  selectStop_->hide();
  status_->setText(wasRunning ? QStringLiteral("数据文本已改变，查找已停止：按回车键重新查找")
                              : QStringLiteral("数据文本已改变，结果已过期：按回车键重新查找"));
}

void ValueSearchWindow::SetDecimalSeparator(char16_t separator) {
  model_->SetDecimalSeparator(separator);
}

void ValueSearchWindow::PlaceBeside(const QWidget& window) {
  // The qualifier is needed: the member of the same name would hide the free function.
  app::PlaceBeside(*this, window);
}

void ValueSearchWindow::FocusValue() {
  value_->setFocus();
  // Selects the old value so that typing replaces it.
  value_->selectAll();
}

bool ValueSearchWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier, which must not count as a modifier here;
    // Ctrl or Shift with Enter goes on to the table.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
      // Out of date, Enter searches again; otherwise it chooses the row.
      if (stale_) {
        emit searchRequested();
      } else if (table_->currentIndex().isValid()) {
        emit hitChosen(table_->currentIndex().row());
      }
      // Consumed even when no row is current, so the table does not act on the same key.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ValueSearchWindow::CopyRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
    rows.push_back(index.row());
  }
  // Falls back to the current row when no full row is selected.
  if (rows.empty() && table_->currentIndex().isValid()) {
    rows.push_back(table_->currentIndex().row());
  }
  // The selection need not come in table order; sorting makes the copy read from top to bottom.
  std::sort(rows.begin(), rows.end());
  // With nothing to copy, the clipboard keeps its content.
  if (!rows.empty()) {
    QGuiApplication::clipboard()->setText(model_->RowsAsTsv(rows));
  }
}

void ValueSearchWindow::OpenTableMenu(const QPoint& position) {
  copy_->setEnabled(model_->rowCount() > 0);
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(copy_);
  // The menu and Ctrl+C share one action, so it is enabled again once the menu hides; otherwise
  // the shortcut would stay off after rows arrive.
  connect(menu, &QMenu::aboutToHide, this, [this] { copy_->setEnabled(true); });
  // popup returns at once, so the menu must outlive this call; it deletes itself on closing. The
  // position is in viewport coordinates.
  menu->popup(table_->viewport()->mapToGlobal(position));
}

}  // namespace app
