/*
 * Builds the window's controls and connects them to two models, one for the field list and one for
 * the frames read with it. Edits go into the list model and requests leave as signals; a finished
 * reading comes back through ShowTable, which fills the table and has ShowLines rebuild the plot.
 * ShowLines keeps plotted_ and plottedFields_ parallel to the lines it hands the plot, so that a
 * line and point reported by the plot can be turned back into a frame and a field. running_ tells
 * the cancel handling whether a reading is under way.
 */
#include "app/fields/fields_window.h"

#include <algorithm>
#include <set>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/companion_placement.h"
#include "app/fields/field_plot.h"
#include "app/window_fonts.h"
#include "app/work_progress.h"
#include "frames/fields/field.h"
#include "textview/qt_text.h"

namespace app {
namespace {

using textview::FromView;

// The height is used again to divide the window between the field list and the lower part.
constexpr QSize kInitialSize(1040, 700);
constexpr int kMargin = 6;

// A cell edited by choosing one of the names.
class ChoiceDelegate : public QStyledItemDelegate {
 public:
  ChoiceDelegate(QStringList choices, QObject* parent)
      : QStyledItemDelegate(parent), choices_(std::move(choices)) {}

  // The box starts at its first name; the view then calls setEditorData to bring it to the cell's
  // value.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    box->addItems(choices_);
    // A choice made is the edit: no further key needed.
    connect(box, &QComboBox::activated, this, [this, box] {
      // createEditor is const while the two signals are not, hence the cast. commitData must come
      // first: it makes the view call setModelData while the box still exists, and closeEditor
      // then disposes of it.
      auto* self = const_cast<ChoiceDelegate*>(this);
      emit self->commitData(box);
      emit self->closeEditor(box);
    });
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    // In a box that is not editable this selects the matching item; a text that matches none
    // leaves the first one current. It does not raise activated, so loading the value never counts
    // as a choice.
    box->setCurrentText(index.data(Qt::EditRole).toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    // The model receives the name itself, not its position in the list.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }

 private:
  QStringList choices_;
};

// Keeps the array's order; N is deduced, so arrays of different lengths share this one function.
template <std::size_t N>
QStringList Names(const std::array<std::u16string_view, N>& names) {
  QStringList list;
  for (const std::u16string_view name : names) {
    list.append(FromView(name));
  }
  return list;
}

// The name is only the object name; the visible text doubles as the accessible name.
QPushButton* Button(const QString& text, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAccessibleName(text);
  return button;
}

}  // namespace

// Qt::Window makes this a window of its own even though it has a parent, which still owns it.
FieldsWindow::FieldsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmFields"));
  setWindowTitle(QStringLiteral("字段表"));
  setAccessibleName(windowTitle());
  setFont(TahomaFont(11));
  BuildControls();
  resize(kInitialSize);
  // Both lambdas look at the window when called, so running_ is read at that moment and not as it
  // was during construction.
  CancelOnEscapeOrClose(
      *this, [this] { return running_; }, [this] { emit cancelRequested(); });
}

void FieldsWindow::BuildControls() {
  // A view does not own its model, so the window is made the parent of both models.
  fields_ = new FieldListModel(this);
  fieldEditor_ = new QTableView(this);
  fieldEditor_->setObjectName(QStringLiteral("gridFieldList"));
  fieldEditor_->setAccessibleName(QStringLiteral("字段"));
  fieldEditor_->setModel(fields_);
  fieldEditor_->setSelectionBehavior(QAbstractItemView::SelectRows);
  fieldEditor_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Typing on a cell opens its editor at once; a single click only makes the cell current.
  fieldEditor_->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
  // The view does not take ownership of its delegates either, so they too are children of the
  // window.
  fieldEditor_->setItemDelegateForColumn(
      FieldListModel::kType, new ChoiceDelegate(Names(frames::fields::kFieldTypeNames), this));
  fieldEditor_->setItemDelegateForColumn(
      FieldListModel::kOrder, new ChoiceDelegate(Names(frames::fields::kOrderNames), this));
  fieldEditor_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  fieldEditor_->horizontalHeader()->setStretchLastSection(false);
  fieldEditor_->setColumnWidth(FieldListModel::kName, 120);
  fieldEditor_->setColumnWidth(FieldListModel::kAt, 50);
  fieldEditor_->setColumnWidth(FieldListModel::kType, 80);
  fieldEditor_->setColumnWidth(FieldListModel::kLength, 50);
  fieldEditor_->setColumnWidth(FieldListModel::kOrder, 70);
  fieldEditor_->setColumnWidth(FieldListModel::kSigned, 60);
  fieldEditor_->setColumnWidth(FieldListModel::kScale, 80);
  fieldEditor_->setColumnWidth(FieldListModel::kOffset, 70);
  fieldEditor_->setColumnWidth(FieldListModel::kUnit, 60);
  fieldEditor_->setColumnWidth(FieldListModel::kBits, 260);
  fieldEditor_->setColumnWidth(FieldListModel::kPlotted, 50);

  auto* sourceLabel = new QLabel(QStringLiteral("帧来源："), this);
  source_ = new QComboBox(this);
  source_->setObjectName(QStringLiteral("cboFrameSource"));
  source_->setAccessibleName(QStringLiteral("帧来源"));
  // The order of the two items is fixed: index 1 means register addressing in sourceChosen,
  // ShowSource and SetModbusAvailable.
  source_->addItem(QStringLiteral("数据文本的行"));
  source_->addItem(QStringLiteral("Modbus 帧的响应"));
  source_->setItemData(0, QStringLiteral("每行一帧；字段按从帧首起的字节位置定位"),
                       Qt::ToolTipRole);
  source_->setItemData(
      1,
      QStringLiteral("Modbus 帧窗口读出的每个带寄存器值的响应是一帧；"
                     "字段按寄存器地址定位。Modbus 帧窗口打开并读取了当前数据时可选"),
      Qt::ToolTipRole);
  sourceLabel->setBuddy(source_);
  // Has to follow the two addItem calls, since it looks up item 1. Index 0 is current by now, so
  // item 1 starts disabled.
  SetModbusAvailable(false);

  auto* add = Button(QStringLiteral("添加字段"), QStringLiteral("btAddField"), this);
  auto* remove = Button(QStringLiteral("删除字段"), QStringLiteral("btRemoveField"), this);
  auto* up = Button(QStringLiteral("上移"), QStringLiteral("btFieldUp"), this);
  auto* down = Button(QStringLiteral("下移"), QStringLiteral("btFieldDown"), this);
  auto* open = Button(QStringLiteral("打开字段表…"), QStringLiteral("btOpenFields"), this);
  auto* save = Button(QStringLiteral("保存字段表…"), QStringLiteral("btSaveFields"), this);
  export_ = Button(QStringLiteral("导出 CSV…"), QStringLiteral("btExportCsv"), this);
  // ShowTable enables it once a table has rows.
  export_->setEnabled(false);

  frames_ = new FieldTableModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("gridFrames"));
  table_->setAccessibleName(QStringLiteral("各帧的字段"));
  table_->setModel(frames_);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  // Tab moves on to the next control instead of walking through the cells.
  table_->setTabKeyNavigation(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setDefaultSectionSize(96);
  // Lets eventFilter take Enter before the table handles the key.
  table_->installEventFilter(this);
  auto* copy = new QAction(QStringLiteral("复制"), this);
  copy->setShortcut(QKeySequence::Copy);
  // The shortcut works only while the table itself has the focus, so copying from the selectable
  // labels is not taken over.
  copy->setShortcutContext(Qt::WidgetShortcut);
  table_->addAction(copy);
  // The table's actions become its context menu, so one QAction serves both the shortcut and the
  // menu.
  table_->setContextMenuPolicy(Qt::ActionsContextMenu);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lblFieldsStatus"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status_->setAccessibleName(QStringLiteral("字段表状态"));
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("lblFieldsMessage"));
  message_->setWordWrap(true);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  message_->setAccessibleName(QStringLiteral("字段表消息"));
  progress_ = NewProgressBar(this, QStringLiteral("barFieldsProgress"), QStringLiteral("读取进度"));
  progress_->setMaximumWidth(200);
  cancel_ = Button(QStringLiteral("取消"), QStringLiteral("btCancelFields"), this);
  cancel_->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(sourceLabel);
  buttons->addWidget(source_);
  buttons->addSpacing(12);
  for (QPushButton* button : {add, remove, up, down}) {
    buttons->addWidget(button);
  }
  buttons->addSpacing(12);
  buttons->addWidget(open);
  buttons->addWidget(save);
  buttons->addSpacing(12);
  buttons->addWidget(export_);
  buttons->addStretch(1);
  auto* upper = new QWidget(this);
  auto* upperLayout = new QVBoxLayout(upper);
  upperLayout->setContentsMargins(0, 0, 0, 0);
  upperLayout->addLayout(buttons);
  upperLayout->addWidget(fieldEditor_);

  auto* lower = new QSplitter(Qt::Horizontal, this);
  lower->addWidget(table_);
  // Sets axis_, plot_ and point_, all of which ShowLines needs once signals arrive.
  lower->addWidget(BuildPlotPane());
  lower->setStretchFactor(0, 1);
  lower->setStretchFactor(1, 1);
  lower->setChildrenCollapsible(false);
  auto* parts = new QSplitter(Qt::Vertical, this);
  parts->addWidget(upper);
  parts->addWidget(lower);
  parts->setStretchFactor(1, 1);
  // Starts the upper part at 190 pixels and gives the lower one the other 510 of 700; the stretch
  // factor above lets the lower part take the extra height when the window grows.
  parts->setSizes({190, kInitialSize.height() - 190});
  parts->setChildrenCollapsible(false);

  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(status_, 1);
  statusRow->addWidget(message_, 1);
  statusRow->addWidget(progress_);
  statusRow->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addWidget(parts, 1);
  layout->addLayout(statusRow);

  // Opens the last row for typing, which relies on AddNewField appending the field.
  connect(add, &QPushButton::clicked, this, [this] {
    fields_->AddNewField();
    EditNameOf(fields_->rowCount() - 1);
  });
  connect(remove, &QPushButton::clicked, this,
          [this] { fields_->RemoveField(fieldEditor_->currentIndex().row()); });
  // Makes the field's new row current, so pressing the button again moves the same field on. The
  // index is a plain copy and still holds the row from before the move: from row 4 with step -1,
  // row 3 becomes current.
  const auto move = [this](int step) {
    const QModelIndex current = fieldEditor_->currentIndex();
    fields_->MoveField(current.row(), step);
    fieldEditor_->setCurrentIndex(fields_->index(current.row() + step, current.column()));
  };
  connect(up, &QPushButton::clicked, this, [move] { move(-1); });
  connect(down, &QPushButton::clicked, this, [move] { move(1); });
  connect(open, &QPushButton::clicked, this, &FieldsWindow::openRequested);
  connect(save, &QPushButton::clicked, this, &FieldsWindow::saveRequested);
  connect(export_, &QPushButton::clicked, this, &FieldsWindow::exportRequested);
  connect(cancel_, &QPushButton::clicked, this, &FieldsWindow::cancelRequested);
  connect(fields_, &FieldListModel::editRefused, this, &FieldsWindow::ShowMessage);
  connect(fields_, &FieldListModel::listChanged, message_, &QLabel::clear);
  connect(fields_, &FieldListModel::listChanged, this, &FieldsWindow::ShowSource);
  // activated comes from the user's choice alone, so ShowSource setting the index is not reported
  // as one.
  connect(source_, &QComboBox::activated, this, [this](int index) {
    emit sourceChosen(index == 1 ? frames::fields::Addressing::kRegister
                                 : frames::fields::Addressing::kByte);
  });
  // Switching a line on or off needs no new reading, because ShowLines draws from the columns
  // already kept.
  connect(fields_, &FieldListModel::plottedChanged, this, &FieldsWindow::ShowLines);
  connect(table_, &QTableView::clicked, this,
          [this](const QModelIndex& index) { emit cellChosen(index.row(), index.column()); });
  connect(copy, &QAction::triggered, this, &FieldsWindow::CopyCells);
}

QWidget* FieldsWindow::BuildPlotPane() {
  auto* pane = new QWidget(this);
  auto* label = new QLabel(QStringLiteral("横轴："), pane);
  axis_ = new QComboBox(pane);
  axis_->setObjectName(QStringLiteral("cboPlotAxis"));
  axis_->setAccessibleName(QStringLiteral("曲线的横轴"));
  axis_->addItem(QStringLiteral("帧（行号）"));
  axis_->addItem(QStringLiteral("时间戳"));
  // Its first item's text follows the source.
  axis_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  label->setBuddy(axis_);
  auto* hint = new QLabel(
      QStringLiteral("滚轮缩放，拖动放大所选范围，Shift+拖动或右键拖动平移，双击或 Home 显示全部"),
      pane);
  hint->setWordWrap(true);
  // Borrows the disabled text colour so that the hint recedes, while the label itself stays
  // enabled.
  QPalette grey = hint->palette();
  grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
  hint->setPalette(grey);
  plot_ = new FieldPlot(pane);
  plot_->setObjectName(QStringLiteral("plotFields"));
  plot_->setAccessibleName(QStringLiteral("字段曲线"));
  point_ = new QLabel(pane);
  point_->setObjectName(QStringLiteral("lblPointValue"));
  point_->setAccessibleName(QStringLiteral("指针处的值"));
  point_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* axisRow = new QHBoxLayout;
  axisRow->addWidget(label);
  axisRow->addWidget(axis_);
  axisRow->addWidget(hint, 1);
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(axisRow);
  layout->addWidget(plot_, 1);
  layout->addWidget(point_);

  // Connected after the items are added: the first item moves the index from -1 to 0, which would
  // otherwise run ShowLines before plot_ and point_ exist.
  connect(axis_, &QComboBox::currentIndexChanged, this, &FieldsWindow::ShowLines);
  connect(plot_, &FieldPlot::pointHovered, this, &FieldsWindow::ShowPoint);
  connect(plot_, &FieldPlot::hoverLeft, point_, &QLabel::clear);
  // The plot knows only its own line and point numbers; the parallel vectors translate them into a
  // frame and a field.
  connect(plot_, &FieldPlot::pointChosen, this, [this](std::size_t line, std::size_t point) {
    emit pointChosen(plotted_[line].frame[point], plottedFields_[line]);
  });
  return pane;
}

// Ends a run by itself, with no ShowRunning(false) needed. Everything taken from the table
// parameter is read before SetTable moves it away; from then on the table is reached through
// frames_.
void FieldsWindow::ShowTable(analysis::FieldTable table, analysis::FieldColumns columns,
                             bool selectedLines) {
  running_ = false;
  ShowProgress(std::nullopt);
  // Kept as well as shown, so that ShowRunning(false) can put it back when a reading ends without
  // a new table.
  summary_ = FromView(analysis::TableSummary(table, selectedLines));
  status_->setText(summary_);
  axis_->setItemText(0, table.Frames().addressing == frames::fields::Addressing::kRegister
                            ? QStringLiteral("帧（Modbus 行号）")
                            : QStringLiteral("帧（行号）"));
  // The time stamps are an axis only where the frames have them.
  const bool stamps = table.HasTimeColumn();
  // A QComboBox uses a QStandardItemModel by default, which allows a single item to be disabled.
  qobject_cast<QStandardItemModel*>(axis_->model())->item(1)->setEnabled(stamps);
  if (!stamps && axis_->currentIndex() == 1) {
    // Without the blocker the index change would run ShowLines at once, against the previous
    // table. The call at the end draws the new one.
    const QSignalBlocker quiet(axis_);
    axis_->setCurrentIndex(0);
  }
  // Read before the new table replaces the rows, so that the user stays in the same column.
  const int column = table_->currentIndex().column();
  frames_->SetTable(std::move(table));
  export_->setEnabled(frames_->rowCount() > 0);
  // The column is carried over only if the new table still has it: column 5 is dropped when there
  // are just four columns.
  if (column >= 0 && column < frames_->columnCount() && frames_->rowCount() > 0) {
    table_->setCurrentIndex(frames_->index(0, column));
  }
  // Must be in place before ShowLines, which pairs these numbers with the table's fields by index.
  columns_ = std::move(columns);
  ShowLines();
}

// Rebuilds the lines from scratch after a new table, another axis or a change in which fields are
// plotted. Before the first reading columns_ is empty, so the plot gets no lines.
void FieldsWindow::ShowLines() {
  const analysis::FieldTable& table = frames_->Table();
  plottedFields_.clear();
  plotted_.clear();
  std::vector<PlotLine> lines;
  const analysis::PlotAxis axis =
      axis_->currentIndex() == 1 ? analysis::PlotAxis::kTime : analysis::PlotAxis::kFrameNumber;
  // Stops at the shorter of the two lists, so neither is indexed past its end.
  for (std::size_t field = 0; field < table.Fields().size() && field < columns_.numbers.size();
       ++field) {
    // A field without numbers gets no line even when it is marked as plotted.
    if (!fields_->Plotted(field) || columns_.numbers[field].empty()) {
      continue;
    }
    analysis::PlotSeries series = analysis::SeriesOf(table.Frames(), columns_.numbers[field], axis);
    // The plot gets a copy of the series; the original moves into plotted_, where a hovered or
    // chosen point finds its frame.
    lines.push_back({FromView(frames::fields::FieldHeader(table.Fields()[field])), series});
    plotted_.push_back(std::move(series));
    plottedFields_.push_back(field);
  }
  const bool dates = table.RowCount() > 0 && table.Frames().stampsHaveDates;
  plot_->SetLines(std::move(lines), axis, dates, separator_);
  // The text described a point of the lines just replaced.
  point_->clear();
}

// Neither index is checked, so both must refer to the lines of the latest ShowLines.
void FieldsWindow::ShowPoint(std::size_t line, std::size_t point) {
  point_->setText(FromView(
      analysis::CellSummary(frames_->Table(), plotted_[line].frame[point], plottedFields_[line])));
}

void FieldsWindow::SetModbusAvailable(bool available) {
  modbusAvailable_ = available;
  auto* items = qobject_cast<QStandardItemModel*>(source_->model());
  // An item that is already chosen stays enabled when the frames go away, so that the box never
  // shows a disabled choice as current. The flag is remembered because the answer has to be worked
  // out again whenever the index changes.
  items->item(1)->setEnabled(available || source_->currentIndex() == 1);
}

void FieldsWindow::ShowSource() {
  const int index = fields_->List().addressing == frames::fields::Addressing::kRegister ? 1 : 0;
  if (source_->currentIndex() != index) {
    // Only brings the box into line with the list, so no signal should come of it.
    const QSignalBlocker quiet(source_);
    source_->setCurrentIndex(index);
  }
  // Runs even if the index stayed the same. After a switch back from item 1 with no Modbus frames
  // available, this is what disables that item.
  SetModbusAvailable(modbusAvailable_);
}

// The rows stay visible and only the table's model is told; the plot and the status line are left
// alone.
void FieldsWindow::MarkStale() {
  frames_->SetStale(true);
}

// Starting changes only the status text; the bar and the cancel button wait for the first
// ShowProgress with a fraction. Stopping hides them and restores the last summary, which is empty
// if no table has been shown yet.
void FieldsWindow::ShowRunning(bool running) {
  running_ = running;
  if (running) {
    status_->setText(QStringLiteral("正在读取各帧的字段…（Esc 取消）"));
  } else {
    ShowProgress(std::nullopt);
    status_->setText(summary_);
  }
}

void FieldsWindow::ShowProgress(std::optional<double> fraction) {
  ShowFraction(*progress_, fraction);
  // Visible exactly while there is a fraction to show.
  cancel_->setVisible(fraction.has_value());
}

void FieldsWindow::ShowMessage(const QString& message) {
  message_->setText(message);
}

void FieldsWindow::SetDecimalSeparator(char16_t separator) {
  // The plot gets the separator with the next ShowLines, the field list right away.
  separator_ = separator;
  fields_->SetDecimalSeparator(separator);
}

void FieldsWindow::EditNameOf(int row) {
  const QModelIndex name = fields_->index(row, FieldListModel::kName);
  // Focus has to move before edit opens the cell; afterwards it would be taken away from the open
  // editor.
  fieldEditor_->setFocus();
  fieldEditor_->setCurrentIndex(name);
  fieldEditor_->edit(name);
}

void FieldsWindow::ShowCell(std::size_t row, std::size_t field) {
  const QModelIndex cell =
      frames_->index(static_cast<int>(row), frames_->Table().ColumnOfField(field));
  // Setting the current cell does not raise clicked, so cellChosen is not emitted in return.
  table_->setCurrentIndex(cell);
  table_->scrollTo(cell);
}

void FieldsWindow::PlaceBeside(const QWidget& window) {
  // The qualifier selects the free function; the bare name would find this member.
  app::PlaceBeside(*this, window);
}

bool FieldsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key_Return is the main key, Key_Enter the one on the keypad.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && table_->currentIndex().isValid()) {
      emit cellChosen(table_->currentIndex().row(), table_->currentIndex().column());
      // Stops the key here, so the table does not act on it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Copies the full grid of the rows and columns touched by the selection, in ascending order, so
// that each copied line has the same columns. Selecting cells (1, 2) and (3, 4) copies rows 1 and
// 3 with columns 2 and 4, four cells in all.
void FieldsWindow::CopyCells() const {
  std::set<std::size_t> rows;
  std::set<int> columns;
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) {
    rows.insert(static_cast<std::size_t>(index.row()));
    columns.insert(index.column());
  }
  // With nothing selected the clipboard keeps what it holds.
  if (rows.empty()) {
    return;
  }
  const std::vector<std::size_t> rowList(rows.begin(), rows.end());
  const std::vector<int> columnList(columns.begin(), columns.end());
  QApplication::clipboard()->setText(FromView(frames_->Table().CellsAsTsv(rowList, columnList)));
}

}  // namespace app
