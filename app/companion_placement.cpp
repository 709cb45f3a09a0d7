#include "app/companion_placement.h"

#include <algorithm>

#include <QScreen>
#include <QWidget>

namespace app {
namespace {

constexpr int kGapToWindow = 8;

}  // namespace

void PlaceBeside(QWidget& companion, const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QSize size = companion.frameGeometry().size();
  QPoint at(frame.right() + 1 + kGapToWindow, frame.top());
  const QScreen* screen = window.screen();
  if (screen != nullptr) {
    const QRect room = screen->availableGeometry();
    if (at.x() + size.width() > room.right() + 1) {
      const int left = frame.left() - kGapToWindow - size.width();
      at.setX(left >= room.left() ? left : std::max(room.left(), room.right() + 1 - size.width()));
    }
    at.setY(
        std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
  }
  companion.move(at);
}

}  // namespace app
