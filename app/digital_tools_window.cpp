#include "app/digital_tools_window.h"

#include <optional>
#include <string>

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/data_text_edit.h"
#include "app/error_box.h"
#include "app/key_press_line_edit.h"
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

std::u16string ToU16(const QString& text) {
  return text.toStdU16String();
}

QString FromU16(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

void LoadLineEdit(const QLineEdit& edit, analysis::TextControl& control) {
  const bool selected = edit.hasSelectedText();
  control.Load(ToU16(edit.text()), selected ? edit.selectionStart() : edit.cursorPosition(),
               selected ? edit.selectionLength() : 0);
}

void ApplyLineEdit(analysis::TextControl& control, QLineEdit& edit) {
  const analysis::TextChanges changes = control.TakeChanges();
  if (changes.text) {
    edit.setText(FromU16(control.Text()));
  }
  if (changes.text || changes.selection) {
    edit.setSelection(control.SelStart(), control.SelLength());
  }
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
  connect(Splitter1, &SplitterBar::dragStarted, this, [this] { dragStartHeight_ = dataHeight_; });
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
  LoadLineEdit(*txtPos, state.txtPos);
  LoadLineEdit(*txtSelect, state.txtSelect);
  LoadLineEdit(*txtTrueSelect, state.txtTrueSelect);
  LoadLineEdit(*txt10, state.txt10);
  LoadLineEdit(*txt10Tools, state.txt10Tools);
  LoadLineEdit(*txt16Tools, state.txt16Tools);
  state.statusPanel2 = ToU16(StatusBar1->PanelText(2));
}

void DigitalToolsWindow::ApplyState() {
  analysis::WindowState& state = logic_.State();
  dataBinding_->Apply(state.txtData);
  noteBinding_->Apply(state.txtNote);
  ApplyLineEdit(state.txtPos, *txtPos);
  ApplyLineEdit(state.txtSelect, *txtSelect);
  ApplyLineEdit(state.txtTrueSelect, *txtTrueSelect);
  ApplyLineEdit(state.txt10, *txt10);
  ApplyLineEdit(state.txt10Tools, *txt10Tools);
  ApplyLineEdit(state.txt16Tools, *txt16Tools);
  const QString panel = FromU16(state.statusPanel2);
  if (panel != StatusBar1->PanelText(2)) {
    StatusBar1->SetPanelText(2, panel);
  }
  // The logic never chooses an option; should it, the widgets follow quietly.
  radioType->SetItemIndex(state.radioType);
  radioRev->SetItemIndex(state.radioRev);
  if (chkIsSign->isChecked() != state.chkIsSign) {
    const QSignalBlocker blocker(chkIsSign);
    chkIsSign->setChecked(state.chkIsSign);
  }
}

// The window's locale follows the application's default, which is the
// system's regional settings unless changed; a change reaches the window as a
// LocaleChange event.
void DigitalToolsWindow::ReadDecimalSeparator() {
  const QString separator = locale().decimalPoint();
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
