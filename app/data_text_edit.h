#pragma once

#include <functional>

#include "app/memo_edit.h"

class QMenu;

namespace app {

// The data text area. It reports each mouse-button release once the text area
// has finished its own handling of it, so that the selection is final, and
// says whether the release completes a click: a left press that was not the
// second press of a double-click, released inside the viewport (the frame and
// the scroll bars lie outside it). The standard context menu opens after the
// release has been reported, not on the press.
class DataTextEdit : public MemoEdit {
  Q_OBJECT

 public:
  explicit DataTextEdit(QWidget* parent = nullptr);

  // Called with the context menu, whether opened by mouse or keyboard, after
  // the standard items are in and before it opens.
  void SetContextMenuExtension(std::function<void(QMenu&)> extend);

 signals:
  void mouseReleased(bool completesClick);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void OpenContextMenu(const QPoint& globalPosition);

  // A single left press awaits its release. The second press of a double-click
  // reaches mouseDoubleClickEvent instead and does not set it.
  bool pressed_ = false;
  std::function<void(QMenu&)> extendMenu_;
};

}  // namespace app
