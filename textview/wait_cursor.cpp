/*
 * Pushes a wait cursor on Qt's override stack and pops it on destruction, so nested ones pair up.
 */
#include "textview/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace textview {

WaitCursor::WaitCursor(bool show) : shown_(show) {
  if (shown_) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
}

WaitCursor::~WaitCursor() {
  if (shown_) {
    QGuiApplication::restoreOverrideCursor();
  }
}

}  // namespace textview
