/*
 * Builds the context menu of the text boxes: a state says what may be offered, a set of functions
 * says what each item runs, and one helper joins the two into an item. The functions are copied
 * into the menu's connections, so whatever they refer to must live as long as the menu does.
 */
#include "textview/edit_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace textview {
namespace {

void AddItem(QMenu& menu, const QString& text, const QKeySequence& keys, bool enabled,
             const std::function<void()>& run) {
  QAction* action = menu.addAction(text);
  if (!keys.isEmpty()) {
    // Text after the tab is only shown in the key column; it registers no shortcut, so pressing
    // the keys does not trigger the item.
    action->setText(text + u'\t' + keys.toString(QKeySequence::NativeText));
  }
  action->setEnabled(enabled && run != nullptr);
  if (run) {
    QObject::connect(action, &QAction::triggered, &menu, [run] { run(); });
  }
}

}  // namespace

QMenu* MakeEditMenu(const EditMenuState& state, const EditMenuActions& actions, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("EditMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  AddItem(*menu, QStringLiteral("撤销(&U)"), QKeySequence::Undo, state.canUndo, actions.undo);
  AddItem(*menu, QStringLiteral("重做(&R)"), QKeySequence::Redo, state.canRedo, actions.redo);
  menu->addSeparator();
  AddItem(*menu, QStringLiteral("剪切(&T)"), QKeySequence::Cut, state.hasSelection, actions.cut);
  AddItem(*menu, QStringLiteral("复制(&C)"), QKeySequence::Copy, state.hasSelection, actions.copy);
  AddItem(*menu, QStringLiteral("粘贴(&P)"), QKeySequence::Paste, state.canPaste, actions.paste);
  AddItem(*menu, QStringLiteral("删除"), {}, state.hasSelection, actions.remove);
  menu->addSeparator();
  AddItem(*menu, QStringLiteral("全选(&A)"), QKeySequence::SelectAll, state.canSelectAll,
          actions.selectAll);
  return menu;
}

}  // namespace textview
