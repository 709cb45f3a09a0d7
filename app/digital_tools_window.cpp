/*
 * Connects the widgets to the analysis logic and takes button, mouse and option events through one
 * path. RunHandler reads the option widgets into the window state, runs a handler of the logic and
 * then has the widgets show the result. Texts are not copied on the way, because the views work on
 * the logic's own text controls. Events that analyse the selection go through RunAnalysingHandler,
 * so that the readings can follow. The constructor builds the controls before it binds anything,
 * since the bindings use them.
 */
#include "app/digital_tools_window.h"

#include <optional>
#include <string>

#include <QCheckBox>
#include <QEvent>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>

#include "app/checksum/checksum_companion.h"
#include "app/error_box.h"
#include "app/fields/fields_companion.h"
#include "app/modbus/modbus_companion.h"
#include "app/radio_group.h"
#include "app/splitter_bar.h"
#include "app/status_bar.h"
#include "app/value_search/value_search_window.h"
#include "convert/conversion_error.h"
#include "textview/line_box.h"
#include "textview/memo_view.h"
#include "textview/qt_text.h"
#include "textview/wait_cursor.h"

namespace app {
namespace {

using analysis::TFrmDigitalTools;

// Formatting a text this long takes long enough to show the wait cursor.
constexpr std::size_t kLargeText = std::size_t{1} << 16;

}  // namespace

DigitalToolsWindow::DigitalToolsWindow(QWidget* parent) : QWidget(parent) {
  BuildLayout();
  ReadDecimalSeparator();
  BindEvents();
  BindBytesActions();
  // The companions that bind themselves through the window's hooks.
  auto* modbus = new ModbusCompanion(*this);
  new ChecksumCompanion(*this);
  // Takes the Modbus companion, which therefore has to be created first.
  InstallFieldsTable(*this, modbus);
  txtData->setFocus();
}

// Reading or writing stops before the window goes; its result is dropped.
DigitalToolsWindow::~DigitalToolsWindow() {
  // The QPointer becomes null once its job is destroyed, so without a job this deletes nothing.
  delete bytesJob_;
}

void DigitalToolsWindow::BindEvents() {
  connect(txtData, &textview::MemoView::mouseReleased, this, [this](bool completesClick) {
    // Both calls share one handler run, with the click ahead of the mouse-up; the mouse-up part
    // also runs when the release completes no click.
    RunAnalysingHandler([completesClick](TFrmDigitalTools& form) {
      if (completesClick) {
        form.txtDataClick();
      }
      form.txtDataMouseUp();
    });
  });
  connect(radioType, &RadioGroup::itemChosen, this,
          [this] { RunAnalysingHandler(&TFrmDigitalTools::radioTypeClick); });
  connect(radioRev, &RadioGroup::itemChosen, this,
          [this] { RunAnalysingHandler(&TFrmDigitalTools::radioRevClick); });
  connect(chkIsSign, &QCheckBox::toggled, this,
          [this] { RunAnalysingHandler(&TFrmDigitalTools::chkIsSignClick); });
  connect(btFormat, &QPushButton::clicked, this, [this] {
    // The size is taken before formatting changes the text. Exactly 65,536 units do not count as
    // large; 65,537 do.
    const textview::WaitCursor wait(txtData->Model().Text().size() > kLargeText);
    RunHandler(&TFrmDigitalTools::btFormatClick);
  });
  // This button and the ones below use plain RunHandler, so the readings do not follow them.
  connect(btAdd, &QPushButton::clicked, this,
          [this] { RunHandler(&TFrmDigitalTools::btAddClick); });
  connect(btSearch, &QPushButton::clicked, this,
          [this] { RunHandler(&TFrmDigitalTools::btSearchClick); });
  connect(btConv10to16, &QPushButton::clicked, this,
          [this] { RunHandler(&TFrmDigitalTools::btConv10to16Click); });
  connect(btConv16to10, &QPushButton::clicked, this,
          [this] { RunHandler(&TFrmDigitalTools::btConv16to10Click); });
  // The key travels by reference, so a change the logic makes to it reaches the caller. RunHandler
  // returns only after the handler has run, which keeps the captured reference valid.
  txt10Tools->SetKeyPressHandler([this](char16_t& key) {
    RunHandler([&key](TFrmDigitalTools& form) { form.txt10ToolsKeyPress(key); });
  });
  txtData->SetContextMenuExtension([this](QMenu& menu) {
    ExtendDataMenu(menu);
    AddBytesMenuItems(menu);
  });
  auto* openReadings = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this);
  connect(openReadings, &QShortcut::activated, this, &DigitalToolsWindow::OpenReadings);
  auto* openValueSearch = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), this);
  connect(openValueSearch, &QShortcut::activated, this, &DigitalToolsWindow::OpenValueSearch);
  connect(txtData, &textview::MemoView::textChanged, this, &DigitalToolsWindow::DataTextChanged);
  // Starts from the height shown, not from dataHeight_, which can be larger in a low window: with
  // 399 stored but 355 shown, dragging up by 10 gives 345 at once.
  connect(Splitter1, &SplitterBar::dragStarted, this,
          [this] { dragStartHeight_ = txtData->height(); });
  connect(Splitter1, &SplitterBar::dragged, this, &DigitalToolsWindow::MoveSplitter);
}

void DigitalToolsWindow::RunHandler(const std::function<void(TFrmDigitalTools&)>& handler) {
  LoadState();
  // An optional keeps an error with an empty message apart from no error.
  std::optional<QString> error;
  try {
    handler(logic_);
  } catch (const convert::ConversionError& caught) {
    // Caught ahead of std::exception so that the error's own Message() is shown.
    error = textview::FromView(caught.Message());
  } catch (const std::exception& caught) {
    error = QString::fromUtf8(caught.what());
  }
  ApplyState();
  if (error) {
    ShowErrorBox(this, *error);
  }
}

void DigitalToolsWindow::LoadState() {
  // The memos need no loading: the logic's text controls are their documents.
  analysis::WindowState& state = logic_.State();
  state.radioType = radioType->ItemIndex();
  state.radioRev = radioRev->ItemIndex();
  state.chkIsSign = chkIsSign->isChecked();
  // The single-line boxes and the message panel show the state's own texts:
  // nothing to load.
}

void DigitalToolsWindow::ApplyState() {
  analysis::WindowState& state = logic_.State();
  // The logic writes to the documents directly, so each view has to be told to catch up.
  txtData->ApplyLogicChanges();
  txtNote->ApplyLogicChanges();
  // A new single-line box must be added to this list, or it would not be told of the logic's
  // changes.
  for (textview::LineBox* box : {txtPos, txtSelect, txtTrueSelect, txt10, txt10Tools, txt16Tools}) {
    box->ApplyLogicChanges();
  }
  StatusBar1->MessageChanged();
  StatusBar1->SetSource(textview::FromView(state.statusPanel0),
                        textview::FromView(state.statusPanel0Hint));
  // The logic never chooses an option; should it, the widgets follow quietly.
  radioType->SetItemIndex(state.radioType);
  radioRev->SetItemIndex(state.radioRev);
  if (chkIsSign->isChecked() != state.chkIsSign) {
    // QCheckBox emits toggled for changes made by code too; unblocked, this would start another
    // analysing run from inside ApplyState.
    const QSignalBlocker blocker(chkIsSign);
    chkIsSign->setChecked(state.chkIsSign);
  }
}

// The window's locale follows the application's default, which is the
// system's regional settings unless changed; a change reaches the window as a
// LocaleChange event.
void DigitalToolsWindow::ReadDecimalSeparator() {
  const QString separator = locale().decimalPoint();
  // Only the first UTF-16 unit is kept, and the empty case is tested first because front() needs a
  // character.
  logic_.State().decimalSeparator = separator.isEmpty() ? u'.' : separator.front().unicode();
}

void DigitalToolsWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutControls();
}

void DigitalToolsWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) {
    // The new separator must be in the state before the readings are refreshed and the search
    // window, if it was ever opened, receives it.
    ReadDecimalSeparator();
    RefreshReadings();
    if (valueSearch_ != nullptr) {
      valueSearch_->SetDecimalSeparator(logic_.State().decimalSeparator);
    }
  }
  QWidget::changeEvent(event);
}

}  // namespace app
