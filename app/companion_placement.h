#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace app {

// Where a companion window of this size goes: beside the main window's frame,
// on its right where the screen has room, else on its left, else below it;
// its top level with the main window's, or below the companions already open
// there, so that one does not hide another; then beside or below the open
// companions. Where no such place is free (a screen too small for them all),
// the place on the screen that hides the least of the main window, then of
// the open companions.
QPoint CompanionPosition(const QRect& mainFrame, QSize size, const QRect& screenRoom,
                         const std::vector<QRect>& openCompanions);

// Moves a companion window of the main window to its CompanionPosition among
// the main window's other companions that are open.
void PlaceBeside(QWidget& companion, const QWidget& window);

}  // namespace app
