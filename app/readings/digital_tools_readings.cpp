// The companion window of every reading, bound to the main window.

#include <algorithm>
#include <string_view>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>

#include "analysis/all_readings.h"
#include "app/digital_tools_window.h"
#include "app/radio_group.h"
#include "app/readings/readings_window.h"

namespace app {

void DigitalToolsWindow::RunAnalysingHandler(
    const std::function<void(analysis::TFrmDigitalTools&)>& handler) {
  RunHandler(handler);
  const analysis::TextControl& data = logic_.State().txtData;
  // With nothing selected the analysis changes nothing, so the last one stands.
  // What the readings need of the selection is kept, not where it lay: an edit
  // or 格式化 may rewrite the text before the window opens.
  if (data.SelLength() > 0) {
    analysedInput_ =
        analysis::ReadingInput(std::u16string_view(data.Text())
                                   .substr(static_cast<std::size_t>(data.SelStart()),
                                           static_cast<std::size_t>(data.SelLength())));
  }
  RefreshReadings();
}

void DigitalToolsWindow::OpenReadings() {
  if (readings_ == nullptr) {
    readings_ = new ReadingsWindow(this);
    connect(readings_, &ReadingsWindow::cellChosen, this, &DigitalToolsWindow::ChooseReading);
    readings_->PlaceBeside(*this);
  }
  readings_->show();
  RefreshReadings();
  readings_->raise();
  readings_->activateWindow();
}

void DigitalToolsWindow::RefreshReadings() {
  // A closed window shows nothing: opening it reads the model afresh.
  if (readings_ == nullptr || !readings_->isVisible()) {
    return;
  }
  const analysis::WindowState& state = logic_.State();
  const analysis::AllReadings readings = analysis::ReadAll(analysedInput_, state.decimalSeparator);
  readings_->ShowReadings(readings, analysis::WindowReadingCell(readings, state));
}

void DigitalToolsWindow::ChooseReading(int row, int order) {
  const std::optional<analysis::ReadingChoice> choice =
      analysis::ChoiceForCell({static_cast<analysis::ReadingRow>(row), order});
  if (!choice) {
    return;
  }
  // The options are set together and then analysed once, as a click on the
  // option that changed would: a click per option would analyse up to three
  // times, twice on options half set. A cell of the options as they stand
  // changes nothing.
  if (!SetOptionsQuietly(*choice)) {
    return;
  }
  RunAnalysingHandler(&analysis::TFrmDigitalTools::radioTypeClick);
}

bool DigitalToolsWindow::SetOptionsQuietly(const analysis::ReadingChoice& choice) {
  const bool changed = radioType->ItemIndex() != choice.radioType ||
                       (choice.radioRev && radioRev->ItemIndex() != *choice.radioRev) ||
                       (choice.chkIsSign && chkIsSign->isChecked() != *choice.chkIsSign);
  radioType->SetItemIndex(choice.radioType);
  if (choice.radioRev) {
    radioRev->SetItemIndex(*choice.radioRev);
  }
  if (choice.chkIsSign) {
    const QSignalBlocker quiet(chkIsSign);
    chkIsSign->setChecked(*choice.chkIsSign);
  }
  return changed;
}

void DigitalToolsWindow::ExtendDataMenu(QMenu& menu) {
  menu.addSeparator();
  QAction* open = menu.addAction(QStringLiteral("全部读数…"));
  open->setObjectName(QStringLiteral("actOpenReadings"));
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  open->setShortcutContext(Qt::WidgetShortcut);
  open->setShortcutVisibleInContextMenu(true);
  connect(open, &QAction::triggered, this, &DigitalToolsWindow::OpenReadings);
  QAction* find = menu.addAction(QStringLiteral("查找数值…"));
  find->setObjectName(QStringLiteral("actOpenValueSearch"));
  find->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  find->setShortcutContext(Qt::WidgetShortcut);
  find->setShortcutVisibleInContextMenu(true);
  connect(find, &QAction::triggered, this, &DigitalToolsWindow::OpenValueSearch);
  for (const CompanionEntry& entry : companionEntries_) {
    QAction* action = menu.addAction(entry.text);
    action->setObjectName(entry.objectName);
    action->setShortcut(entry.keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, entry.open);
  }
}

void DigitalToolsWindow::AddCompanionEntry(const QString& text, const QString& objectName,
                                           const QKeySequence& keys,
                                           const std::function<void()>& open) {
  companionEntries_.push_back({text, objectName, keys, open});
  if (!keys.isEmpty()) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, open);
  }
}

}  // namespace app
