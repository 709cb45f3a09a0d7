#include "app/digital_tools_window.h"

#include <optional>
#include <string>

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>

#include "app/error_box.h"
#include "app/key_press_line_edit.h"
#include "app/memo_view.h"
#include "app/radio_group.h"
#include "app/splitter_bar.h"
#include "app/status_bar.h"
#include "app/wait_cursor.h"
#include "convert/conversion_error.h"

namespace app {
namespace {

using analysis::TFrmDigitalTools;

// Formatting a text this long takes long enough to show the wait cursor.
constexpr std::size_t kLargeText = std::size_t{1} << 16;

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
  ReadDecimalSeparator();
  BindEvents();
  txtData->setFocus();
}

void DigitalToolsWindow::BindEvents() {
  connect(txtData, &MemoView::mouseReleased, this, [this](bool completesClick) {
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
    const WaitCursor wait(txtData->Model().Text().size() > kLargeText);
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
  txtData->SetContextMenuExtension([this](QMenu& menu) { ExtendDataMenu(menu); });
  auto* openReadings = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this);
  connect(openReadings, &QShortcut::activated, this, &DigitalToolsWindow::OpenReadings);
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
  // The memos need no loading: the logic's text controls are their documents.
  analysis::WindowState& state = logic_.State();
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
  txtData->ApplyLogicChanges();
  txtNote->ApplyLogicChanges();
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
    RefreshReadings();
  }
  QWidget::changeEvent(event);
}

}  // namespace app
