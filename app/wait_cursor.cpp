/*
 * Holds the application's wait cursor while the object lives; shown_ pairs the push with one pop.
 */
#include "app/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace app {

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

}  // namespace app
