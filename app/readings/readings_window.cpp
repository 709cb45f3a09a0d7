/*
 * Shows the readings in a grid whose items are created once and then refilled in place. BuildTable
 * runs first in the constructor, because the layout and the window height depend on the table;
 * ShowReadings later passes each cell to ShowCell, which rewrites text, tooltip, accessible texts
 * and marking. A click and a plain Enter both leave through cellChosen, so a receiver handles one
 * signal for mouse and keyboard. One copy action serves the shortcut and the context menu, which
 * therefore share its enabled state.
 */
#include "app/readings/readings_window.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/window_state.h"
#include "app/companion_placement.h"
#include "app/window_fonts.h"
#include "textview/qt_text.h"

namespace app {
namespace {

using analysis::EmptyReason;
using analysis::kReadingOrderCount;
using analysis::kReadingRowCount;
using analysis::ReadingCell;
using analysis::ReadingRow;

// Indexed by the row number, so the order has to follow the values of ReadingRow. A missing entry
// would still compile and leave a blank name at the end.
constexpr std::array<std::u16string_view, kReadingRowCount> kRowNames = {
    u"BYTE 无符号",  u"BYTE 有符号",   u"WORD 无符号",   u"WORD 有符号",
    u"DWORD 无符号", u"DWORD 有符号",  u"FLOAT 单精度",  u"QWORD 无符号",
    u"QWORD 有符号", u"DOUBLE 双精度", u"STRING 字符串",
};

constexpr QSize kInitialSize(800,
                             0);  // wide enough for the longest double; the height follows the rows
constexpr int kMargin = 6;

QString RowName(int row) {
  return textview::FromView(kRowNames[static_cast<std::size_t>(row)]);
}

// Spoken and shown on one line; the header shows the two parts on two lines.
QString OrderName(int order) {
  const auto index = static_cast<std::size_t>(order);
  return textview::FromView(analysis::kByteOrderItems[index]) + u' ' +
         textview::FromView(analysis::kByteOrderNames[index]);
}

// Affects only the tooltip's wording. cellChosen is emitted for other cells too, so a receiver has
// to check the cell itself.
bool Choosable(int row, int order) {
  return analysis::ChoiceForCell({static_cast<ReadingRow>(row), order}).has_value();
}

// The string row gets the same text for either reason, since it has no fixed number of digits to
// ask for.
QString EmptyTip(ReadingRow row, const ReadingCell& cell) {
  const QString read = textview::FromView(cell.hex);
  if (cell.empty == EmptyReason::kNotHex) {
    return row == ReadingRow::kString ? QStringLiteral("选区中没有十六进制数字")
                                      : QStringLiteral("含有非十六进制字符：") + read;
  }
  if (row == ReadingRow::kString) {
    return QStringLiteral("选区中没有十六进制数字");
  }
  // Two digits make a byte, so a reading of 4 bytes asks for 8 digits.
  QString tip = QStringLiteral("十六进制数字不足：需要 %1 位").arg(analysis::ReadingBytes(row) * 2);
  if (!read.isEmpty()) {
    tip += QStringLiteral("，选区只有 ") + read;
  }
  return tip;
}

// An empty cell explains why it is empty; a filled one shows its hexadecimal digits and, below
// them, at most one further line.
QString CellTip(int row, int order, const ReadingCell& cell, bool own) {
  const auto reading = static_cast<ReadingRow>(row);
  if (cell.Empty()) {
    return EmptyTip(reading, cell);
  }
  QString tip = QStringLiteral("十六进制：") + textview::FromView(cell.hex);
  // The window's own cell is tested first: it is already in use, so it is not offered as a choice.
  if (own) {
    tip += QStringLiteral("\n窗口当前读数");
  } else if (Choosable(row, order)) {
    tip += QStringLiteral("\n单击或按回车键：窗口按此读数分析");
  }
  return tip;
}

// A row that reads once spans all the columns, so naming the order of column 0 for it would
// mislead a listener.
QString CellDescription(int row, int order, bool own) {
  QString description = RowName(row) + QStringLiteral("，");
  description += analysis::ReadsOnce(static_cast<ReadingRow>(row))
                     ? QStringLiteral("各字节顺序相同")
                     : OrderName(order);
  if (own) {
    description += QStringLiteral("，窗口当前读数");
  }
  return description;
}

}  // namespace

ReadingsWindow::ReadingsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmAllReadings"));
  setWindowTitle(QStringLiteral("全部读数"));
  setAccessibleName(windowTitle());
  setFont(TahomaFont(11));
  BuildTable();

  copy_ = new QAction(QStringLiteral("复制"), this);
  copy_->setShortcut(QKeySequence::Copy);
  // The action belongs to the window but the focus is normally in the table, so the shortcut has
  // to cover child widgets as well.
  copy_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(copy_);
  connect(copy_, &QAction::triggered, this, &ReadingsWindow::CopyCurrentCell);
  // Escape closes it, as it does a dialog.
  auto* close = new QShortcut(QKeySequence::Cancel, this);
  connect(close, &QShortcut::activated, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addWidget(table_);
  // Adds up the header, all rows, both frame edges and both margins (2 * 6 = 12 pixels), so that
  // the rows fit without scrolling at the initial size.
  const int height = table_->horizontalHeader()->sizeHint().height() +
                     table_->verticalHeader()->length() + 2 * table_->frameWidth() + 2 * kMargin;
  resize(kInitialSize.width(), height);
}

void ReadingsWindow::BuildTable() {
  table_ = new QTableWidget(kReadingRowCount, kReadingOrderCount, this);
  table_->setObjectName(QStringLiteral("gridReadings"));
  table_->setAccessibleName(QStringLiteral("全部读数表"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->setWordWrap(false);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (int order = 0; order < kReadingOrderCount; ++order) {
    const auto index = static_cast<std::size_t>(order);
    auto* header =
        new QTableWidgetItem(textview::FromView(analysis::kByteOrderItems[index]) + u'\n' +
                             textview::FromView(analysis::kByteOrderNames[index]));
    header->setData(Qt::AccessibleTextRole, OrderName(order));
    header->setToolTip(OrderName(order));
    table_->setHorizontalHeaderItem(order, header);
  }
  for (int row = 0; row < kReadingRowCount; ++row) {
    auto* header = new QTableWidgetItem(RowName(row));
    header->setData(Qt::AccessibleTextRole, RowName(row));
    table_->setVerticalHeaderItem(row, header);
    for (int order = 0; order < kReadingOrderCount; ++order) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      // The table owns the item. Every position gets one, even those a span will cover, because
      // ShowCell uses the item without a null check.
      table_->setItem(row, order, item);
    }
    // One value for every order: one cell across the row.
    if (analysis::ReadsOnce(static_cast<ReadingRow>(row))) {
      table_->setSpan(row, 0, 1, kReadingOrderCount);
    }
  }
  // Gives Enter and the copy action a cell to work on before the user has clicked anywhere.
  table_->setCurrentCell(0, 0);

  connect(table_, &QTableWidget::cellClicked, this, &ReadingsWindow::cellChosen);
  // The table has the focus and sees keys before its parent does, so Enter has to be caught on its
  // way there.
  table_->installEventFilter(this);
  table_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table_, &QWidget::customContextMenuRequested, this, &ReadingsWindow::OpenContextMenu);
}

bool ReadingsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, which is masked out here; Ctrl+Enter or
    // Shift+Enter still goes to the table.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain && table_->currentItem() != nullptr) {
      emit cellChosen(table_->currentRow(), table_->currentColumn());
      // The key is used up, so the table does not act on it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ReadingsWindow::ShowReadings(const analysis::AllReadings& readings,
                                  std::optional<analysis::ReadingCellIndex> own) {
  for (int row = 0; row < kReadingRowCount; ++row) {
    const auto reading = static_cast<ReadingRow>(row);
    // For a row that reads once only column 0 is filled; the items under the span stay blank.
    const int columns = analysis::ReadsOnce(reading) ? 1 : kReadingOrderCount;
    for (int order = 0; order < columns; ++order) {
      // An empty optional equals no index, so without an own cell nothing is marked.
      const bool isOwn = own == analysis::ReadingCellIndex{reading, order};
      ShowCell(row, order, readings.At(reading, order), isOwn);
    }
  }
}

// Items are reused between calls, so both branches at the end are needed: a cell that was the
// window's own must lose its marking.
void ReadingsWindow::ShowCell(int row, int order, const ReadingCell& cell, bool own) {
  QTableWidgetItem* item = table_->item(row, order);
  item->setText(textview::FromView(cell.value));
  item->setToolTip(CellTip(row, order, cell, own));
  // A screen reader gets a word for an empty cell, where the shown text is blank.
  item->setData(Qt::AccessibleTextRole,
                cell.Empty() ? QStringLiteral("空") : QVariant(textview::FromView(cell.value)));
  item->setData(Qt::AccessibleDescriptionRole, CellDescription(row, order, own));
  if (own) {
    QFont bold = font();
    bold.setBold(true);
    item->setFont(bold);
    QColor tint = palette().color(QPalette::Highlight);
    // 48 of 255 is about a fifth opaque, so the text stays readable on the tint.
    tint.setAlpha(48);
    item->setBackground(tint);
  } else {
    // An invalid QVariant removes the role, and the cell falls back to the table's own font and
    // background.
    item->setData(Qt::FontRole, QVariant());
    item->setData(Qt::BackgroundRole, QVariant());
  }
}

void ReadingsWindow::CopyCurrentCell() const {
  const QTableWidgetItem* item = table_->currentItem();
  // An empty cell leaves the clipboard as it was.
  if (item != nullptr && !item->text().isEmpty()) {
    QGuiApplication::clipboard()->setText(item->text());
  }
}

// The menu acts on the current cell; the position only decides where it opens.
void ReadingsWindow::OpenContextMenu(const QPoint& position) {
  const QTableWidgetItem* item = table_->currentItem();
  copy_->setEnabled(item != nullptr && !item->text().isEmpty());
  auto* menu = new QMenu(this);
  // popup() returns at once, so the menu has to outlive this method and delete itself when closed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(copy_);
  // The shortcut uses the same action and would stay dead after a menu on an empty cell. Enabling
  // it is harmless there, as CopyCurrentCell checks the text again.
  connect(menu, &QMenu::aboutToHide, this, [this] { copy_->setEnabled(true); });
  menu->popup(table_->viewport()->mapToGlobal(position));
}

void ReadingsWindow::PlaceBeside(const QWidget& window) {
  // Without the qualifier the name would find this member instead of the free function.
  app::PlaceBeside(*this, window);
}

}  // namespace app
