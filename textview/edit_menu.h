#pragma once

#include <functional>

class QMenu;
class QWidget;

namespace textview {

// What a text box's context menu may offer at the moment it opens.
struct EditMenuState {
  bool canUndo = false;
  bool canRedo = false;
  bool hasSelection = false;
  bool canPaste = false;
  bool canSelectAll = false;
};

struct EditMenuActions {
  std::function<void()> undo;
  std::function<void()> redo;
  std::function<void()> cut;
  std::function<void()> copy;
  std::function<void()> paste;
  std::function<void()> remove;
  std::function<void()> selectAll;
};

// The context menu of the text boxes, in Chinese like the window: 撤销, 重做,
// 剪切, 复制, 粘贴, 删除, 全选, each enabled as its state says and showing its
// key. The menu deletes itself once closed.
QMenu* MakeEditMenu(const EditMenuState& state, const EditMenuActions& actions, QWidget* parent);

}  // namespace textview
