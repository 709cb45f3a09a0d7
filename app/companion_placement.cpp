#include "app/companion_placement.h"

#include <algorithm>

#include <QScreen>
#include <QWidget>

namespace app {
namespace {

constexpr int kGapToWindow = 8;

}  // namespace

QPoint CompanionPosition(const QRect& mainFrame, QSize size, const QRect& screenRoom,
                         const std::vector<QRect>& openCompanions) {
  QPoint at(mainFrame.right() + 1 + kGapToWindow, mainFrame.top());
  if (at.x() + size.width() > screenRoom.right() + 1) {
    const int left = mainFrame.left() - kGapToWindow - size.width();
    at.setX(left >= screenRoom.left()
                ? left
                : std::max(screenRoom.left(), screenRoom.right() + 1 - size.width()));
  }
  // Below every open companion that the place would overlap, one after the
  // other: moving below one may meet the next.
  for (bool moved = true; moved;) {
    moved = false;
    for (const QRect& open : openCompanions) {
      if (open.intersects(QRect(at, size))) {
        at.setY(open.bottom() + 1 + kGapToWindow);
        moved = true;
      }
    }
  }
  // On a screen too small for all of them the last one overlaps rather than
  // leave the screen.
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
