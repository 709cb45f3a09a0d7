#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace app {

// Where a companion window of this size goes: beside the main window's frame,
// on its right where the screen has room, else on its left; its top level with
// the main window's, or below the companions already open there, so that one
// does not hide another. A column that has no room left below them gives way
// to the next: the other side, then beside the open companions. Where no
// column has room it overlaps, against the screen's right edge if need be,
// but stays on the screen.
QPoint CompanionPosition(const QRect& mainFrame, QSize size, const QRect& screenRoom,
                         const std::vector<QRect>& openCompanions);

// Moves a companion window of the main window to its CompanionPosition among
// the main window's other companions that are open.
void PlaceBeside(QWidget& companion, const QWidget& window);

}  // namespace app
