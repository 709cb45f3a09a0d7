#include "app/companion_placement.h"

#include <algorithm>

#include <QScreen>
#include <QWidget>

namespace app {
namespace {

constexpr int kGapToWindow = 8;

// Below every open companion that the place would overlap, one after the
// other: moving below one may meet the next.
QPoint BelowOpenCompanions(QPoint at, QSize size, const std::vector<QRect>& openCompanions) {
  for (bool moved = true; moved;) {
    moved = false;
    for (const QRect& open : openCompanions) {
      if (open.intersects(QRect(at, size))) {
        at.setY(open.bottom() + 1 + kGapToWindow);
        moved = true;
      }
    }
  }
  return at;
}

}  // namespace

QPoint CompanionPosition(const QRect& mainFrame, QSize size, const QRect& screenRoom,
                         const std::vector<QRect>& openCompanions) {
  // The columns a companion may stand in, nearest first: beside the main
  // window, right then left, then beside the companions already open.
  std::vector<int> columns{mainFrame.right() + 1 + kGapToWindow,
                           mainFrame.left() - kGapToWindow - size.width()};
  for (const QRect& open : openCompanions) {
    columns.push_back(open.right() + 1 + kGapToWindow);
    columns.push_back(open.left() - kGapToWindow - size.width());
  }
  for (const int x : columns) {
    if (x < screenRoom.left() || x + size.width() > screenRoom.right() + 1) {
      continue;
    }
    const QPoint at = BelowOpenCompanions(QPoint(x, mainFrame.top()), size, openCompanions);
    if (at.y() + size.height() <= screenRoom.bottom() + 1 &&
        !mainFrame.intersects(QRect(at, size))) {
      return at;
    }
  }
  // No column has room: the first one that fits across, against the screen's
  // right edge if none does, and on a screen too small for all of them the
  // last one overlaps rather than leave the screen.
  QPoint at(columns.front(), mainFrame.top());
  if (at.x() + size.width() > screenRoom.right() + 1) {
    const int left = columns[1];
    at.setX(left >= screenRoom.left()
                ? left
                : std::max(screenRoom.left(), screenRoom.right() + 1 - size.width()));
  }
  at = BelowOpenCompanions(at, size, openCompanions);
  at.setY(std::clamp(at.y(), screenRoom.top(),
                     std::max(screenRoom.top(), screenRoom.bottom() + 1 - size.height())));
  return at;
}

void PlaceBeside(QWidget& companion, const QWidget& window) {
  std::vector<QRect> open;
  for (const QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other != &companion && other->isWindow() && other->isVisible()) {
      open.push_back(other->frameGeometry());
    }
  }
  const QScreen* screen = window.screen();
  const QRect room =
      screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
  companion.move(
      CompanionPosition(window.frameGeometry(), companion.frameGeometry().size(), room, open));
}

}  // namespace app
