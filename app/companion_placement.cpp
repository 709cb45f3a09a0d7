#include "app/companion_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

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

// The place moved as little as it takes to lie on the screen (its top left
// corner first where the screen is smaller than the window).
QPoint OnScreen(QPoint at, QSize size, const QRect& screenRoom) {
  return {std::clamp(at.x(), screenRoom.left(),
                     std::max(screenRoom.left(), screenRoom.right() + 1 - size.width())),
          std::clamp(at.y(), screenRoom.top(),
                     std::max(screenRoom.top(), screenRoom.bottom() + 1 - size.height()))};
}

std::int64_t Area(const QRect& rect) {
  return rect.isEmpty() ? 0 : std::int64_t{rect.width()} * rect.height();
}

// How much a window there hides of the main window, and of the open
// companions: the main window counts first, as the one the user works in.
std::pair<std::int64_t, std::int64_t> HiddenArea(const QRect& place, const QRect& mainFrame,
                                                 const std::vector<QRect>& openCompanions) {
  std::int64_t companions = 0;
  for (const QRect& open : openCompanions) {
    companions += Area(place & open);
  }
  return {Area(place & mainFrame), companions};
}

}  // namespace

QPoint CompanionPosition(const QRect& mainFrame, QSize size, const QRect& screenRoom,
                         const std::vector<QRect>& openCompanions) {
  // The places a companion may take, nearest first: beside the main window,
  // right then left, below it, then beside and below the companions already
  // open; each moved below the open companions it would overlap.
  std::vector<QPoint> starts{{mainFrame.right() + 1 + kGapToWindow, mainFrame.top()},
                             {mainFrame.left() - kGapToWindow - size.width(), mainFrame.top()},
                             {mainFrame.left(), mainFrame.bottom() + 1 + kGapToWindow}};
  for (const QRect& open : openCompanions) {
    starts.push_back({open.right() + 1 + kGapToWindow, open.top()});
    starts.push_back({open.left() - kGapToWindow - size.width(), open.top()});
    starts.push_back({open.left(), open.bottom() + 1 + kGapToWindow});
  }
  // The first that the screen holds and that hides nothing; where every one
  // hides something (a screen too small for them all), the one that hides
  // least once it is kept on the screen, the main window before the others.
  QPoint best;
  std::pair<std::int64_t, std::int64_t> leastHidden{std::numeric_limits<std::int64_t>::max(), 0};
  for (const QPoint start : starts) {
    const QPoint slid = BelowOpenCompanions(start, size, openCompanions);
    const QPoint at = OnScreen(slid, size, screenRoom);
    const auto hidden = HiddenArea(QRect(at, size), mainFrame, openCompanions);
    if (at == slid && hidden == std::pair<std::int64_t, std::int64_t>{0, 0}) {
      return at;
    }
    if (hidden < leastHidden) {
      leastHidden = hidden;
      best = at;
    }
  }
  return best;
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
