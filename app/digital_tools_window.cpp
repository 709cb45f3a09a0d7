#include "app/digital_tools_window.h"

#include <optional>
#include <string>

#include <QCheckBox>
#include <QEvent>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/data_text_edit.h"
#include "app/error_box.h"
#include "app/line_box.h"
#include "app/plain_text_binding.h"
#include "app/radio_group.h"
#include "app/splitter_bar.h"
#include "app/status_bar.h"
#include "app/wait_cursor.h"
#include "convert/conversion_error.h"

namespace app {
namespace {

using analysis::TFrmDigitalTools;

// Formatting a text this long takes long enough to show the wait cursor.
constexpr int kLargeText = 1 << 16;

QString FromU16(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

}  // namespace

DigitalToolsWindow::DigitalToolsWindow(QWidget* parent) : QWidget(parent) {
  BuildLayout();
  dataBinding_ = new PlainTextBinding(txtData);
  noteBinding_ = new PlainTextBinding(txtNote);
  ReadDecimalSeparator();
  BindEvents();
  txtData->setFocus();
}

void DigitalToolsWindow::BindEvents() {
  connect(txtData, &DataTextEdit::mouseReleased, this, [this](bool completesClick) {
    RunHandler([completesClick](TFrmDigitalTools& form) {
      if (completesClick) {
        form.txtDataClick();
      }
      form.txtDataMouseUp();
    });
  });
  connect(radioType, &RadioGroup::itemChosen, this,
          [this] { RunHandler(&TFrmDigitalTools::radioTypeClick); });
  connect(radioRev, &RadioGroup::itemChosen, this,
          [this] { RunHandler(&TFrmDigitalTools::radioRevClick); });
  connect(chkIsSign, &QCheckBox::toggled, this,
          [this] { RunHandler(&TFrmDigitalTools::chkIsSignClick); });
  connect(btFormat, &QPushButton::clicked, this, [this] {
    const WaitCursor wait(txtData->document()->characterCount() > kLargeText);
    RunHandler(&TFrmDigitalTools::btFormatClick);
  });
  connect(btAdd, &QPushButton::clicked, this,
          [this] { RunHandler(&TFrmDigitalTools::btAddClick); });
  connect(btSearch, &QPushButton::clicked, this,
          [this] { RunHandler(&TFrmDigitalTools::btSearchClick); });
  connect(btConv10to16, &QPushButton::clicked, this,
          [this] { RunHandler(&TFrmDigitalTools::btConv10to16Click); });
  connect(btConv16to10, &QPushButton::clicked, this,
          [this] { RunHandler(&TFrmDigitalTools::btConv16to10Click); });
  txt10Tools->SetKeyPressHandler([this](char16_t& key) {
    RunHandler([&key](TFrmDigitalTools& form) { form.txt10ToolsKeyPress(key); });
  });
  connect(Splitter1, &SplitterBar::dragStarted, this,
          [this] { dragStartHeight_ = txtData->height(); });
  connect(Splitter1, &SplitterBar::dragged, this, &DigitalToolsWindow::MoveSplitter);
}

void DigitalToolsWindow::RunHandler(const std::function<void(TFrmDigitalTools&)>& handler) {
  LoadState();
  std::optional<QString> error;
  try {
    handler(logic_);
  } catch (const convert::ConversionError& caught) {
    error = FromU16(caught.Message());
  } catch (const std::exception& caught) {
    error = QString::fromUtf8(caught.what());
  }
  ApplyState();
  if (error) {
    ShowErrorBox(this, *error);
  }
}

void DigitalToolsWindow::LoadState() {
  analysis::WindowState& state = logic_.State();
  dataBinding_->Load(state.txtData);
  noteBinding_->Load(state.txtNote);
  state.radioType = radioType->ItemIndex();
  state.radioRev = radioRev->ItemIndex();
  state.chkIsSign = chkIsSign->isChecked();
  // The single-line boxes and the message panel show the state's own texts:
  // nothing to load.
}

void DigitalToolsWindow::ApplyState() {
  analysis::WindowState& state = logic_.State();
  dataBinding_->Apply(state.txtData);
  noteBinding_->Apply(state.txtNote);
  for (LineBox* box : {txtPos, txtSelect, txtTrueSelect, txt10, txt10Tools, txt16Tools}) {
    box->ApplyLogicChanges();
  }
  StatusBar1->MessageChanged();
  // The logic never chooses an option; should it, the widgets follow quietly.
  radioType->SetItemIndex(state.radioType);
  radioRev->SetItemIndex(state.radioRev);
  if (chkIsSign->isChecked() != state.chkIsSign) {
    const QSignalBlocker blocker(chkIsSign);
    chkIsSign->setChecked(state.chkIsSign);
  }
}

void DigitalToolsWindow::ReadDecimalSeparator() {
  const QString separator = QLocale::system().decimalPoint();
  logic_.State().decimalSeparator = separator.isEmpty() ? u'.' : separator.front().unicode();
}

void DigitalToolsWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutControls();
}

void DigitalToolsWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) {
    ReadDecimalSeparator();
  }
  QWidget::changeEvent(event);
}

}  // namespace app
