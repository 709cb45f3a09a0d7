/*
 * Keeps a reference to a message owned elsewhere, which must outlive the panel, and draws one
 * shortened line of it. Nothing watches the string, so MessageChanged has to be called after it is
 * written. Elide prepares shown_ whenever the message, size, font or style changes, and painting
 * only draws that result.
 */
#include "app/status_panel.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "textview/engine/text_units.h"
#include "textview/qt_text.h"

namespace app {
namespace {

constexpr int kIndent = 2;
constexpr std::size_t kDescribedUnits = 65536;
constexpr char16_t kEllipsis = u'…';
// Characters narrower than a pixel are rare: a prefix of as many characters
// as the panel has pixels, and some more, is wider than the panel.
constexpr int kExtraUnits = 64;

}  // namespace

QString MessageDescription(const std::u16string& message) {
  if (message.size() <= kDescribedUnits) {
    return QString::fromStdU16String(message);
  }
  std::size_t kept = kDescribedUnits;
  // A cut between the halves of a surrogate pair would leave a broken character, so 65535 units
  // are kept then.
  if (textview::engine::IsSurrogatePairAt(message, static_cast<int>(kept) - 1)) {
    --kept;
  }
  return textview::FromView(std::u16string_view(message).substr(0, kept)) +
         QStringLiteral("…（信息共 %1 个字符，此处只含前 %2 个）").arg(message.size()).arg(kept);
}

StatusPanel::StatusPanel(const std::u16string& message, QWidget* parent)
    : QFrame(parent), message_(message) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void StatusPanel::MessageChanged() {
  const QString description = MessageDescription(message_);
  if (description != accessibleDescription()) {
    setAccessibleDescription(description);
  }
  Elide();
}

QRect StatusPanel::LineRect() const {
  return contentsRect().adjusted(kIndent, 0, -kIndent, 0);
}

void StatusPanel::Elide() {
  const int width = std::max(0, LineRect().width());
  std::size_t measured = std::min(message_.size(), static_cast<std::size_t>(width + kExtraUnits));
  if (measured < message_.size() &&
      textview::engine::IsSurrogatePairAt(message_, static_cast<int>(measured) - 1)) {
    --measured;
  }
  QString line = QString::fromStdU16String(
      textview::engine::DisplayText(std::u16string_view(message_).substr(0, measured)));
  if (measured < message_.size()) {
    // The rest is not measured; should the prefix fit, it still shows that
    // more follows.
    line += kEllipsis;
  }
  const QString elided = fontMetrics().elidedText(line, Qt::ElideRight, width);
  // An unchanged line needs no repaint.
  if (elided != shown_) {
    shown_ = elided;
    update();
  }
}

void StatusPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(LineRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown_);
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Elide();
}

void StatusPanel::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  // Either change can alter the text's width, so the old cut may no longer fit.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    Elide();
  }
}

}  // namespace app
