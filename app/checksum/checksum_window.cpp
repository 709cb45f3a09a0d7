/*
 * Shows checksum results on three tabs under a shared line of text, and turns clicks, Escape and
 * closing into signals for its owner. A run begins with ShowRunning, may pass through
 * ShowProgress, and ends in a Show method that clears running_, takes the progress away and stores
 * the tab's line in verdicts_. The Tab values index tabs_, tables_, models_ and verdicts_ alike,
 * so pages must be added in the order of that enum. On the first tab shownRows_ leads from a row
 * on screen back to its row in table_, and it has to be rebuilt whenever the filter or the table
 * changes.
 */
#include "app/checksum/checksum_window.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/companion_placement.h"
#include "app/window_fonts.h"
#include "app/work_progress.h"
#include "frames/checksum/algorithms.h"
#include "textview/qt_text.h"

namespace app {
namespace {

using analysis::CheckForm;
using textview::FromView;

constexpr QSize kInitialSize(900, 560);
constexpr int kMargin = 6;

QString Number(std::size_t value) {
  return QString::number(value);
}

QString OrderText(CheckForm form, int width) {
  return FromView(analysis::FormName(form, width));
}

// The cells stand in the order of the column titles given in BuildTableTab, so a column added,
// moved or removed there must change here too. One value fills both byte order columns, and the
// width decides how it is written out as hex.
ShownRow TableRow(const analysis::ChecksumRow& row) {
  const int width = analysis::AlgorithmWidth(row.algorithm);
  ShownRow shown;
  shown.cells = {FromView(analysis::AlgorithmName(row.algorithm)),
                 Number(static_cast<std::size_t>(width)),
                 FromView(analysis::ValueHex(row.value, width, CheckForm::kHighFirst)),
                 FromView(analysis::ValueHex(row.value, width, CheckForm::kLowFirst)),
                 FromView(analysis::ValueDecimal(row.value)),
                 FromView(analysis::RowRange(row)),
                 FromView(analysis::RowMark(row))};
  shown.tips = {FromView(analysis::AlgorithmDetails(row.algorithm))};
  // Marked whichever form the match took, high byte first, low byte first or ASCII hex.
  shown.marked = row.match.has_value();
  return shown;
}

}  // namespace

ChecksumWindow::ChecksumWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmChecksum"));
  setWindowTitle(QStringLiteral("校验"));
  setAccessibleName(windowTitle());
  setFont(TahomaFont(11));

  verdict_ = new QLabel(this);
  verdict_->setObjectName(QStringLiteral("lblVerdict"));
  verdict_->setWordWrap(true);
  verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  verdict_->setAccessibleName(QStringLiteral("校验结果"));
  QFont verdictFont = font();
  verdictFont.setBold(true);
  verdict_->setFont(verdictFont);
  // Room for two lines from the start, so that a verdict that wraps to a second line does not push
  // the tabs down. The bold font has to be set before this, because the height is measured from
  // it.
  verdict_->setMinimumHeight(verdict_->fontMetrics().height() * 2);
  verdict_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  progress_ = NewProgressBar(this, QStringLiteral("barProgress"), QStringLiteral("计算进度"));
  progress_->setMaximumWidth(160);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabsChecksum"));
  // CurrentTab casts the index of the page to Tab, so these calls must keep the order of the enum.
  // BuildParametersTab must also run last, as it adds the copy action and the menu to the tables
  // of the other two.
  tabs_->addTab(BuildTableTab(), QStringLiteral("计算与校验"));
  tabs_->addTab(BuildFitsTab(), QStringLiteral("多帧识别"));
  tabs_->addTab(BuildParametersTab(), QStringLiteral("求参数"));

  auto* top = new QHBoxLayout;
  top->addWidget(verdict_, 1);
  top->addWidget(progress_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(top);
  layout->addWidget(tabs_, 1);
  resize(kInitialSize);

  // Connected only after the pages are in: adding the first page already changes the current
  // index, and would otherwise emit tabChanged from within the constructor.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] {
    ShowVerdict();
    emit tabChanged();
  });
  // The first function is a question about the present state, so the same key can cancel now and
  // close the window later. It holds true from ShowRunning until a result, a problem or a
  // cancellation is shown.
  CancelOnEscapeOrClose(
      *this, [this] { return running_.has_value(); }, [this] { emit cancelRequested(); });
}

// Sets up what the three tables share. The model is given here because the view gets its selection
// model along with it, and BuildTableTab connects to that one; another setModel later would leave
// that connection on the old selection model.
QTableView* ChecksumWindow::MakeTable(const QString& name, const QString& accessibleName,
                                      ChecksumRowsModel* model) {
  auto* table = new QTableView(this);
  table->setObjectName(name);
  table->setAccessibleName(accessibleName);
  table->setModel(model);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setWordWrap(false);
  // The Tab key then leaves the table for the next control instead of walking through the cells.
  table->setTabKeyNavigation(false);
  table->verticalHeader()->hide();
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->horizontalHeader()->setStretchLastSection(true);
  // The view only emits customContextMenuRequested; BuildParametersTab connects that signal to
  // OpenTableMenu.
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  return table;
}

QWidget* ChecksumWindow::BuildTableTab() {
  auto* page = new QWidget(this);
  auto* filterLabel = new QLabel(QStringLiteral("筛选："), page);
  filter_ = new QLineEdit(page);
  filter_->setObjectName(QStringLiteral("txtFilter"));
  filter_->setAccessibleName(QStringLiteral("按名称或位数筛选算法"));
  filter_->setPlaceholderText(QStringLiteral("例如 MODBUS 或 16"));
  filter_->setClearButtonEnabled(true);
  filterLabel->setBuddy(filter_);
  auto* orderLabel = new QLabel(QStringLiteral("字节序："), page);
  order_ = new QComboBox(page);
  order_->setObjectName(QStringLiteral("cmbOrder"));
  order_->setAccessibleName(QStringLiteral("添加校验的字节序"));
  // Each entry carries its CheckForm as an int: RowChosen finds an entry by it, and RequestAppend
  // sends it on. ASCII hex has no entry here.
  order_->addItem(QStringLiteral("高字节在前"), static_cast<int>(CheckForm::kHighFirst));
  order_->addItem(QStringLiteral("低字节在前"), static_cast<int>(CheckForm::kLowFirst));
  orderLabel->setBuddy(order_);
  append_ = new QPushButton(QStringLiteral("添加校验"), page);
  append_->setObjectName(QStringLiteral("btAppend"));
  append_->setAccessibleName(append_->text());
  append_->setToolTip(
      QStringLiteral("把表中选中的算法对选区字节的值按所选字节序加在选区之后（Ctrl+Z 可撤销）"));

  models_[kTableTab] = new ChecksumRowsModel(
      {QStringLiteral("算法"), QStringLiteral("位数"), QStringLiteral("高字节在前"),
       QStringLiteral("低字节在前"), QStringLiteral("十进制"), QStringLiteral("范围"),
       QStringLiteral("校验")},
      {QStringLiteral("算法的名称；CRC 的参数见提示"), QStringLiteral("校验值的位数"),
       QStringLiteral("校验值在帧中的字节，高字节在前"),
       QStringLiteral("校验值在帧中的字节，低字节在前"), QStringLiteral("校验值的十进制"),
       QStringLiteral("计算的字节，与“位置”一样从 0 数起"),
       QStringLiteral("选区末尾的字节是不是这个算法的校验")},
      this);
  tables_[kTableTab] =
      MakeTable(QStringLiteral("gridChecks"), QStringLiteral("各算法的校验值"), models_[kTableTab]);
  QTableView* table = tables_[kTableTab];
  table->setColumnWidth(0, 230);
  table->setColumnWidth(1, 44);
  table->setColumnWidth(2, 130);
  table->setColumnWidth(3, 130);
  table->setColumnWidth(4, 110);
  table->setColumnWidth(5, 110);

  auto* row = new QHBoxLayout;
  row->addWidget(filterLabel);
  row->addWidget(filter_, 1);
  row->addSpacing(12);
  row->addWidget(orderLabel);
  row->addWidget(order_);
  row->addWidget(append_);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(row);
  layout->addWidget(table, 1);

  // Typing filters the rows already held in table_ and computes nothing anew.
  connect(filter_, &QLineEdit::textChanged, this, &ChecksumWindow::ShowTableRows);
  connect(append_, &QPushButton::clicked, this, &ChecksumWindow::RequestAppend);
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &ChecksumWindow::RowChosen);
  return page;
}

QWidget* ChecksumWindow::BuildFitsTab() {
  auto* page = new QWidget(this);
  auto* note = new QLabel(QStringLiteral("数据文本的每一行是一帧；选区跨几行时只看这几行。"), page);
  note->setWordWrap(true);
  models_[kFitsTab] = new ChecksumRowsModel(
      {QStringLiteral("算法"), QStringLiteral("位数"), QStringLiteral("方式"),
       QStringLiteral("符合的帧")},
      {QStringLiteral("算法的名称"), QStringLiteral("校验值的位数"),
       QStringLiteral("跳过开头几个字节，校验的字节序"), QStringLiteral("符合的帧数 / 帧数")},
      this);
  tables_[kFitsTab] =
      MakeTable(QStringLiteral("gridFits"), QStringLiteral("符合各帧的算法"), models_[kFitsTab]);
  tables_[kFitsTab]->setColumnWidth(0, 260);
  tables_[kFitsTab]->setColumnWidth(1, 44);
  tables_[kFitsTab]->setColumnWidth(2, 220);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addWidget(note);
  layout->addWidget(tables_[kFitsTab], 1);
  return page;
}

QWidget* ChecksumWindow::BuildParametersTab() {
  auto* page = new QWidget(this);
  auto* widthLabel = new QLabel(QStringLiteral("宽度："), page);
  width_ = new QComboBox(page);
  width_->setObjectName(QStringLiteral("cmbWidth"));
  width_->setAccessibleName(QStringLiteral("要找的 CRC 的位数"));
  // The 0 stored here is what SearchWidth returns for every width; the other entries store the
  // width itself.
  width_->addItem(QStringLiteral("全部（8、16、24、32 位）"), 0);
  for (const int width : frames::checksum::kSearchWidths) {
    width_->addItem(QStringLiteral("%1 位").arg(width), width);
  }
  widthLabel->setBuddy(width_);
  search_ = new QPushButton(QStringLiteral("求参数"), page);
  search_->setObjectName(QStringLiteral("btSearch"));
  search_->setAccessibleName(search_->text());
  auto* note = new QLabel(
      QStringLiteral("每行一帧，帧以 CRC 结尾；列出能生成全部帧的每一组参数（只考虑常数项为 1 的"
                     "生成多项式，实际使用的 CRC 都是）。"),
      page);
  note->setWordWrap(true);
  models_[kParametersTab] = new ChecksumRowsModel(
      {QStringLiteral("宽度"), QStringLiteral("多项式"), QStringLiteral("init"),
       QStringLiteral("refin"), QStringLiteral("refout"), QStringLiteral("xorout"),
       QStringLiteral("字节序"), QStringLiteral("目录中的模型"), QStringLiteral("init 与 xorout")},
      {QStringLiteral("CRC 的位数"), QStringLiteral("生成多项式，不写最高位"),
       QStringLiteral("寄存器的初值"), QStringLiteral("每个输入字节是否按位反转"),
       QStringLiteral("结果是否按位反转"), QStringLiteral("最后异或的值"),
       QStringLiteral("校验在帧中的字节序"), QStringLiteral("参数相同的已知模型"),
       QStringLiteral("这些帧还分不出的 init 与 xorout")},
      this);
  tables_[kParametersTab] = MakeTable(QStringLiteral("gridParameters"),
                                      QStringLiteral("找到的 CRC 参数"), models_[kParametersTab]);
  QTableView* table = tables_[kParametersTab];
  // Eight of the nine columns get a width; the last one stretches over what is left, as MakeTable
  // set it.
  for (const auto& [column, pixels] :
       {std::pair{0, 44}, {1, 100}, {2, 100}, {3, 48}, {4, 52}, {5, 100}, {6, 90}, {7, 150}}) {
    table->setColumnWidth(column, pixels);
  }
  auto* row = new QHBoxLayout;
  row->addWidget(widthLabel);
  row->addWidget(width_);
  row->addWidget(search_);
  row->addStretch(1);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(row);
  layout->addWidget(note);
  layout->addWidget(table, 1);
  connect(search_, &QPushButton::clicked, this, &ChecksumWindow::searchRequested);
  // Gives the tables of all three tabs their copy action and menu in one place, which is possible
  // only once tables_ is filled.
  for (const Tab tab : {kTableTab, kFitsTab, kParametersTab}) {
    QTableView* view = tables_[tab];
    auto* copy = new QAction(QStringLiteral("复制"), view);
    copy->setShortcut(QKeySequence::Copy);
    // The three copy actions have the same shortcut. Limited to its own widget, each answers only
    // while its table has the focus, so they do not compete for the key.
    copy->setShortcutContext(Qt::WidgetShortcut);
    view->addAction(copy);
    connect(copy, &QAction::triggered, this, [this, tab] { CopyRows(tab, false); });
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, tab](const QPoint& position) { OpenTableMenu(tab, position); });
  }
  return page;
}

ChecksumWindow::Tab ChecksumWindow::CurrentTab() const {
  return static_cast<Tab>(tabs_->currentIndex());
}

int ChecksumWindow::SearchWidth() const {
  return width_->currentData().toInt();
}

// Picks the line for the tab in view. With no run, running_ is empty and equals no tab; with a run
// for another tab, such as 多帧识别 while 求参数 is open, the open tab keeps its own verdict.
void ChecksumWindow::ShowVerdict() {
  // A short computation keeps the line as it was, which would flicker
  // otherwise while a drag changes the selection.
  const bool slow = running_ == CurrentTab() && progress_->isVisible();
  verdict_->setText(slow ? QStringLiteral("正在计算…（Esc 取消）") : verdicts_[CurrentTab()]);
}

// Leaves the progress bar alone, so the line usually changes only when ShowProgress brings a first
// fraction.
void ChecksumWindow::ShowRunning(Tab tab) {
  running_ = tab;
  ShowVerdict();
}

void ChecksumWindow::ShowProgress(std::optional<double> fraction) {
  const bool shown = progress_->isVisible();
  ShowFraction(*progress_, fraction);
  // The line depends on whether the bar shows, not on how full it is, so a step from 0.4 to 0.5 on
  // a visible bar leaves it as it is.
  if (shown != fraction.has_value()) {
    ShowVerdict();
  }
}

// The rows of the last result stay in the table; only the line above tells that the run was
// stopped. ShowProblem, by contrast, empties the table.
void ChecksumWindow::ShowCancelled(Tab tab, const QString& why) {
  running_.reset();
  ShowProgress(std::nullopt);
  verdicts_[tab] = why;
  ShowVerdict();
}

void ChecksumWindow::ShowProblem(Tab tab, const QString& message) {
  running_.reset();
  ShowProgress(std::nullopt);
  // Without this, the next key typed in the filter would bring the old rows back through
  // ShowTableRows. Emptying shownRows_ before the model also makes RowChosen and RequestAppend
  // turn away any row that is still current.
  if (tab == kTableTab) {
    table_ = {};
    shownRows_.clear();
  }
  models_[tab]->SetRows({});
  verdicts_[tab] = message;
  ShowVerdict();
}

void ChecksumWindow::ShowTable(analysis::ChecksumTable table) {
  running_.reset();
  ShowProgress(std::nullopt);
  table_ = std::move(table);
  // Read from table_, since the parameter has been moved from by now.
  verdicts_[kTableTab] = FromView(table_.verdict);
  ShowTableRows();
  ShowVerdict();
}

// Rebuilds the rows on screen and their way back to table_. If only rows 1 and 4 of the table pass
// the filter, shownRows_ becomes {1, 4}, and row 1 on screen stands for row 4 of the table.
void ChecksumWindow::ShowTableRows() {
  const std::u16string_view filter = textview::ViewOf(filter_->text());
  shownRows_.clear();
  std::vector<ShownRow> rows;
  for (std::size_t index = 0; index < table_.rows.size(); ++index) {
    if (analysis::RowPassesFilter(table_.rows[index], filter)) {
      shownRows_.push_back(index);
      rows.push_back(TableRow(table_.rows[index]));
    }
  }
  models_[kTableTab]->SetRows(std::move(rows));
  if (!shownRows_.empty()) {
    // Making the first row current leads to RowChosen, which reads shownRows_, so that list must
    // be complete by now. With nothing left after filtering, no row is made current.
    tables_[kTableTab]->setCurrentIndex(models_[kTableTab]->index(0, 0));
  }
}

void ChecksumWindow::ShowFits(analysis::FitReport report) {
  running_.reset();
  ShowProgress(std::nullopt);
  std::vector<ShownRow> rows;
  for (const analysis::FitRow& fit : report.rows) {
    ShownRow shown;
    shown.cells = {FromView(analysis::AlgorithmName(fit.algorithm)),
                   Number(static_cast<std::size_t>(analysis::AlgorithmWidth(fit.algorithm))),
                   FromView(analysis::FitWay(fit)),
                   FromView(analysis::FitCount(fit, report.frameCount))};
    shown.tips = {FromView(analysis::AlgorithmDetails(fit.algorithm))};
    // Only an algorithm that fits every frame is marked: 5 of 5 is, 4 of 5 is listed without a
    // mark.
    shown.marked = fit.frames == report.frameCount;
    rows.push_back(std::move(shown));
  }
  models_[kFitsTab]->SetRows(std::move(rows));
  verdicts_[kFitsTab] = FromView(report.verdict);
  ShowVerdict();
}

// The frames serve only FamilyText, which needs them beside the found row to describe the init and
// xorout values.
void ChecksumWindow::ShowParameters(analysis::ParameterReport report, analysis::FrameSet frames) {
  running_.reset();
  ShowProgress(std::nullopt);
  std::vector<ShownRow> rows;
  for (const analysis::ParameterRow& found : report.rows) {
    const frames::checksum::CrcModel& model = found.solution.model;
    ShownRow shown;
    shown.cells = {Number(static_cast<std::size_t>(found.width)),
                   FromView(analysis::ParameterHex(model.poly, found.width)),
                   FromView(analysis::ParameterHex(model.init, found.width)),
                   FromView(analysis::ReflectedText(model.refin)),
                   FromView(analysis::ReflectedText(model.refout)),
                   FromView(analysis::ParameterHex(model.xorout, found.width)),
                   OrderText(found.solution.order, found.width),
                   FromView(analysis::CatalogueText(found.solution)),
                   FromView(analysis::FamilyText(found, frames))};
    // The eight empty tips bring the list of family members to the ninth place, that of the last
    // column.
    shown.tips = {QString(), QString(), QString(),
                  QString(), QString(), QString(),
                  QString(), QString(), FromView(analysis::FamilyMembers(found))};
    // Marks the solutions that have at least one name in the catalogue.
    shown.marked = !found.solution.catalogueNames.empty();
    rows.push_back(std::move(shown));
  }
  models_[kParametersTab]->SetRows(std::move(rows));
  verdicts_[kParametersTab] = FromView(report.verdict);
  ShowVerdict();
}

// Replaces the stored verdict of the open tab, so the message outlasts a change of tabs and goes
// only when something new is stored for that tab. While a slow run for this tab is shown, the line
// goes on telling of the run.
void ChecksumWindow::ShowMessage(const QString& message) {
  verdicts_[CurrentTab()] = message;
  ShowVerdict();
}

// Sets the order box to fit the row made current. The bounds check covers moments when the model
// and shownRows_ do not agree, as when the rows are being replaced.
void ChecksumWindow::RowChosen() {
  const QModelIndex current = tables_[kTableTab]->currentIndex();
  if (!current.isValid() || static_cast<std::size_t>(current.row()) >= shownRows_.size()) {
    return;
  }
  const analysis::ChecksumRow& row =
      table_.rows[shownRows_[static_cast<std::size_t>(current.row())]];
  // A match's order is the one to append in, where a check has two.
  if (row.match && *row.match != CheckForm::kAsciiHex &&
      analysis::AlgorithmWidth(row.algorithm) > 8) {
    // An 8-bit check is a single byte with no order, and ASCII hex is not in the box, where
    // findData would give -1 and clear the choice. In those cases, and without a match, the user's
    // choice stays.
    order_->setCurrentIndex(order_->findData(static_cast<int>(*row.match)));
  }
}

// Only asks for the check to be added; the text is not touched here. The order comes from the box
// and not from the row's match, so a choice the user made after picking the row counts.
void ChecksumWindow::RequestAppend() {
  const QModelIndex current = tables_[kTableTab]->currentIndex();
  if (!current.isValid() || static_cast<std::size_t>(current.row()) >= shownRows_.size()) {
    ShowMessage(QStringLiteral("先在表中选一种算法，再添加校验"));
    return;
  }
  const analysis::ChecksumRow& row =
      table_.rows[shownRows_[static_cast<std::size_t>(current.row())]];
  emit appendRequested(static_cast<int>(row.algorithm), order_->currentData().toInt());
}

void ChecksumWindow::CopyRows(Tab tab, bool all) const {
  std::vector<int> rows;
  QTableView* table = tables_[tab];
  if (all) {
    for (int row = 0; row < models_[tab]->rowCount(); ++row) {
      rows.push_back(row);
    }
  } else {
    for (const QModelIndex& index : table->selectionModel()->selectedRows()) {
      rows.push_back(index.row());
    }
    // With nothing selected, the current row is copied instead.
    if (rows.empty() && table->currentIndex().isValid()) {
      rows.push_back(table->currentIndex().row());
    }
    // Selected rows can come in the order they were picked; sorted, rows picked as 5 and then 2
    // are copied as 2 and 5.
    std::sort(rows.begin(), rows.end());
  }
  // With no rows the clipboard keeps what it held.
  if (!rows.empty()) {
    QGuiApplication::clipboard()->setText(models_[tab]->RowsAsTsv(rows));
  }
}

void ChecksumWindow::OpenTableMenu(Tab tab, const QPoint& position) {
  auto* menu = new QMenu(this);
  // popup returns at once while the menu is still open, so the menu lives on the heap and deletes
  // itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool hasRows = models_[tab]->rowCount() > 0;
  QAction* copy =
      menu->addAction(QStringLiteral("复制选中的行"), this, [this, tab] { CopyRows(tab, false); });
  copy->setEnabled(hasRows);
  QAction* copyAll =
      menu->addAction(QStringLiteral("复制全部行"), this, [this, tab] { CopyRows(tab, true); });
  copyAll->setObjectName(QStringLiteral("actCopyAll"));
  copyAll->setEnabled(hasRows);
  // For a scrolling view the position of the request is relative to the viewport, not to the whole
  // table with its header, so the viewport maps it to the screen.
  menu->popup(tables_[tab]->viewport()->mapToGlobal(position));
}

void ChecksumWindow::PlaceBeside(const QWidget& window) {
  // The namespace is needed: inside the class the plain name finds this one-argument member and
  // hides the free function.
  app::PlaceBeside(*this, window);
}

}  // namespace app
