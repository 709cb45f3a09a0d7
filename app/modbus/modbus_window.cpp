/*
 * Builds the controls of the Modbus window and switches them between reading, cancelled, decoded
 * and outdated. User actions leave as signals, and the owner answers through the Show methods,
 * which write the status line and fill the two models behind the tables. The frames model holds
 * the current decoding and the registers model the table of one frame, so replacing the decoding
 * also clears the registers. running_ is raised by ShowRunning and lowered by each of the three
 * ways a reading can end.
 */
#include "app/modbus/modbus_window.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "app/companion_placement.h"
#include "app/modbus/modbus_models.h"
#include "app/window_fonts.h"
#include "app/work_progress.h"
#include "textview/qt_text.h"

namespace app {
namespace {

using analysis::FrameColumn;

constexpr QSize kInitialSize(1060, 620);
constexpr int kMargin = 6;

// Settings shared by both tables: read-only, one selection at a time, and Tab leaves the table
// instead of walking its cells. Rows are selected as a whole unless the caller changes that
// afterwards, as the registers table does.
QTableView* NewTable(QWidget* parent, const QString& name, const QString& accessibleName) {
  auto* table = new QTableView(parent);
  table->setObjectName(name);
  table->setAccessibleName(accessibleName);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setWordWrap(false);
  table->setTabKeyNavigation(false);
  table->verticalHeader()->hide();
  // Fixed heights: a million rows lay out as one.
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

}  // namespace

ModbusWindow::ModbusWindow(const analysis::TextControl& data, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmModbus"));
  setWindowTitle(QStringLiteral("Modbus 帧"));
  setAccessibleName(windowTitle());
  setFont(TahomaFont(11));
  // Both models must exist before BuildControls, which attaches them to the views.
  framesModel_ = new ModbusFramesModel(data, this);
  registersModel_ = new ModbusRegistersModel(this);
  BuildControls();
  resize(kInitialSize);
  // Both lambdas run later and read running_ at that moment, so a state that ends a reading has to
  // clear it.
  CancelOnEscapeOrClose(
      *this, [this] { return running_; }, [this] { emit cancelRequested(); });
}

void ModbusWindow::BuildControls() {
  auto* label = new QLabel(QStringLiteral("帧格式："), this);
  framing_ = new QComboBox(this);
  framing_->setObjectName(QStringLiteral("cmbFraming"));
  framing_->setAccessibleName(QStringLiteral("帧格式"));
  // Framing() switches on these positions, so a new or moved item needs the same change there.
  framing_->addItems({QStringLiteral("自动识别"), QStringLiteral("Modbus RTU"),
                      QStringLiteral("Modbus TCP"), QStringLiteral("Modbus ASCII")});
  framing_->setToolTip(
      QStringLiteral("自动识别：按校验码和长度规则判断；也可以强制按 RTU、TCP 或 ASCII 读取"));
  label->setBuddy(framing_);
  read_ = new QPushButton(QStringLiteral("读取"), this);
  read_->setObjectName(QStringLiteral("btRead"));
  read_->setToolTip(QStringLiteral("读取主窗口选中的字节；没有选中时读取全部数据（F5）"));
  // The shortcut clicks the button, so F5 and the mouse reach readRequested through the same
  // connection.
  read_->setShortcut(QKeySequence(Qt::Key_F5));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lblStatus"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status_->setAccessibleName(QStringLiteral("读取状态"));
  selectStop_ = new QPushButton(QStringLiteral("选中该字符"), this);
  selectStop_->setObjectName(QStringLiteral("btSelectStop"));
  selectStop_->setAccessibleName(QStringLiteral("在数据文本中选中读取停止处的字符"));
  // Stays hidden until ShowDecoding is given a decoding whose text has a stop position.
  selectStop_->hide();
  progress_ = NewProgressBar(this, QStringLiteral("barProgress"), QStringLiteral("读取进度"));

  frames_ = NewTable(this, QStringLiteral("gridFrames"), QStringLiteral("Modbus 帧"));
  // The model comes before the widths and the connections below: without it the header has no
  // sections to size, and setting a model gives the view a new selection model, which would leave
  // an earlier connection on the old one.
  frames_->setModel(framesModel_);
  const std::pair<FrameColumn, int> widths[] = {
      {FrameColumn::kNumber, 40},    {FrameColumn::kPosition, 52},    {FrameColumn::kTime, 96},
      {FrameColumn::kDirection, 40}, {FrameColumn::kTransaction, 44}, {FrameColumn::kRole, 64},
      {FrameColumn::kUnit, 36},      {FrameColumn::kFunction, 128},   {FrameColumn::kAddress, 96},
      {FrameColumn::kQuantity, 40},  {FrameColumn::kByteCount, 48},   {FrameColumn::kData, 190},
      {FrameColumn::kCheck, 64}};
  for (const auto& [column, width] : widths) {
    frames_->setColumnWidth(static_cast<int>(column), width);
  }
  // moveSection counts positions on screen, not model columns. No section has moved yet, so the
  // enum values still serve as both. Afterwards the check column stands where the data column was,
  // while model column numbers stay the same, so hiding columns by enum value still works.
  frames_->horizontalHeader()->moveSection(static_cast<int>(FrameColumn::kCheck),
                                           static_cast<int>(FrameColumn::kData));
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("lblRegisters"));
  caption_->setWordWrap(true);
  caption_->setAccessibleName(QStringLiteral("寄存器说明"));
  registers_ = NewTable(this, QStringLiteral("gridRegisters"), QStringLiteral("寄存器"));
  registers_->setModel(registersModel_);
  // Single cells rather than rows, since registerChosen reports a column as well as a row.
  registers_->setSelectionBehavior(QAbstractItemView::SelectItems);
  registers_->horizontalHeader()->setDefaultSectionSize(96);

  auto* lower = new QWidget(this);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->addWidget(caption_);
  lowerLayout->addWidget(registers_, 1);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(frames_);
  splitter->addWidget(lower);
  // Spare height is shared about three to two in favour of the frames.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  // Neither part can be dragged down to nothing.
  splitter->setChildrenCollapsible(false);

  auto* top = new QHBoxLayout;
  top->addWidget(label);
  top->addWidget(framing_);
  top->addWidget(read_);
  top->addStretch(1);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(status_, 1);
  statusRow->addWidget(selectStop_);
  statusRow->addWidget(progress_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(top);
  layout->addLayout(statusRow);
  layout->addWidget(splitter, 1);

  connect(read_, &QPushButton::clicked, this, &ModbusWindow::readRequested);
  // activated comes only from the user, also when the same item is picked again; setting the index
  // from code does not start a reading.
  connect(framing_, &QComboBox::activated, this, &ModbusWindow::readRequested);
  connect(selectStop_, &QPushButton::clicked, this, &ModbusWindow::stopCharacterChosen);
  // A click chooses its row (also the row already current); the keys choose
  // the row they move to.
  connect(frames_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Pressing the mouse moves the current row before clicked arrives. Skipping the change
            // while a button is down keeps one click from reporting its row twice. The index is
            // invalid when no row is current, for example after the model is emptied.
            if (current.isValid() && QGuiApplication::mouseButtons() == Qt::NoButton) {
              emit frameChosen(current.row());
            }
          });
  connect(frames_, &QTableView::clicked, this,
          [this](const QModelIndex& index) { emit frameChosen(index.row()); });
  connect(registers_, &QTableView::clicked, this,
          [this](const QModelIndex& index) { emit registerChosen(index.row(), index.column()); });
}

std::optional<frames::modbus::Framing> ModbusWindow::Framing() const {
  switch (framing_->currentIndex()) {
    case 1:
      return frames::modbus::Framing::kRtu;
    case 2:
      return frames::modbus::Framing::kTcp;
    case 3:
      return frames::modbus::Framing::kAscii;
    // Position 0, and -1 for a box without a choice, both mean recognition from the bytes.
    default:
      return std::nullopt;
  }
}

// The frames and registers of the previous reading stay on view while the new one runs.
void ModbusWindow::ShowRunning() {
  running_ = true;
  status_->setText(QStringLiteral("正在读取…（Esc 取消）"));
  selectStop_->hide();
}

void ModbusWindow::ShowProgress(std::optional<double> fraction) {
  ShowFraction(*progress_, fraction);
}

// Only the running state, the progress and the status change; a decoding already in the model
// remains there.
void ModbusWindow::ShowCancelled() {
  running_ = false;
  ShowProgress(std::nullopt);
  status_->setText(QStringLiteral("已取消读取"));
}

// Accepts a null decoding: the summary is still shown, the frames and registers are emptied, and
// the stop button is hidden.
void ModbusWindow::ShowDecoding(std::shared_ptr<const analysis::ModbusDecoding> decoding,
                                QString summary) {
  running_ = false;
  ShowProgress(std::nullopt);
  status_->setText(summary);
  selectStop_->setVisible(decoding != nullptr && decoding->text.stopAt.has_value());
  // The columns are worked out before the decoding is moved into the model below. Without a
  // decoding they keep their last visibility.
  if (decoding != nullptr) {
    const analysis::FrameColumnsShown shown = analysis::ColumnsShown(*decoding);
    frames_->setColumnHidden(static_cast<int>(FrameColumn::kTime), !shown.time);
    frames_->setColumnHidden(static_cast<int>(FrameColumn::kDirection), !shown.direction);
    frames_->setColumnHidden(static_cast<int>(FrameColumn::kTransaction), !shown.transaction);
  }
  {
    // Replacing the rows can change the current one. With the selection model silenced, that does
    // not reach the handler in BuildControls and go out as a frame the user chose.
    const QSignalBlocker quiet(frames_->selectionModel());
    framesModel_->SetDecoding(std::move(decoding));
  }
  // The registers belonged to a frame of the previous decoding, so an empty table takes their
  // place until a frame is chosen.
  ShowRegisters({});
}

void ModbusWindow::ShowDataChanged() {
  // Cleared ahead of the early return below, so the running state ends even when no frames are on
  // view.
  running_ = false;
  ShowProgress(std::nullopt);
  selectStop_->hide();
  if (framesModel_->Decoding() == nullptr) {
    return;
  }
  {
    const QSignalBlocker quiet(frames_->selectionModel());
    framesModel_->SetDecoding(nullptr);
  }
  ShowRegisters({});
  status_->setText(QStringLiteral("数据文本已改变：按“读取”重新读取"));
}

void ModbusWindow::ShowRegisters(analysis::RegisterTable table) {
  // The caption is read first, because the next line moves the table away.
  caption_->setText(textview::FromView(table.caption));
  registersModel_->SetTable(std::move(table));
}

// Null when no decoding is shown. Do not keep the pointer across ShowDecoding or ShowDataChanged,
// which replace what the model holds.
const analysis::ModbusDecoding* ModbusWindow::Decoding() const {
  return framesModel_->Decoding();
}

const analysis::RegisterTable& ModbusWindow::Registers() const {
  return registersModel_->Table();
}

void ModbusWindow::PlaceBeside(const QWidget& window) {
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function.
  app::PlaceBeside(*this, window);
}

}  // namespace app
