#include "app/status_bar.h"

#include <algorithm>

#include <QLabel>
#include <QSizeGrip>
#include <QToolTip>

#include "app/status_panel.h"

namespace app {
namespace {

constexpr std::array<int, 2> kFixedPanelWidths = {50, 60};
constexpr int kAnnounceMilliseconds = 5000;

}  // namespace

StatusBar::StatusBar(const std::u16string& message, QWidget* parent)
    : QWidget(parent), message_(new StatusPanel(message, this)) {
  for (std::size_t index = 0; index < labels_.size(); ++index) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(index));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(2);
    panel->setTextFormat(Qt::PlainText);
    labels_[index] = panel;
  }
  message_->setObjectName(QStringLiteral("StatusBar1Panel2"));
  grip_ = new QSizeGrip(this);
}

QFrame* StatusBar::Panel(int index) const {
  if (index == 2) {
    return message_;
  }
  return labels_[static_cast<std::size_t>(index)];
}

QString StatusBar::PanelText(int index) const {
  if (index == 2) {
    return QString::fromStdU16String(message_->Message());
  }
  if (index == 0) {
    return source_;
  }
  return labels_[static_cast<std::size_t>(index)]->text();
}

void StatusBar::SetSource(const QString& text, const QString& hint) {
  if (text == source_ && hint == labels_[0]->toolTip()) {
    return;
  }
  source_ = text;
  labels_[0]->setToolTip(hint);
  labels_[0]->setAccessibleDescription(text);
  ShowSource();
  AnnounceSource();
}

void StatusBar::AnnounceSource() {
  // The panel has room for a few characters only: where it cuts the text, the
  // whole of it shows above the panel for a few seconds, as its tooltip would.
  QLabel* label = labels_[0];
  if (source_.isEmpty() || label->text() == source_ || !label->isVisible()) {
    return;
  }
  // Above the bar: the tooltip falls below the point it is given, for a
  // pointer's height, and below the bar is off the window.
  const QPoint above(0, -2 * label->height() - label->fontMetrics().height());
  QToolTip::showText(label->mapToGlobal(above), source_, label, QRect(), kAnnounceMilliseconds);
}

void StatusBar::ShowSource() {
  QLabel* label = labels_[0];
  const int room = label->contentsRect().width() - 2 * label->indent();
  label->setText(label->fontMetrics().elidedText(source_, Qt::ElideRight, std::max(0, room)));
}

void StatusBar::SetPanelText(int index, const QString& text) {
  QLabel* label = labels_[static_cast<std::size_t>(index)];
  label->setText(text);
  // A named panel reads out its name, so its text goes into the description.
  label->setAccessibleDescription(text);
}

void StatusBar::MessageChanged() {
  message_->MessageChanged();
}

void StatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  int left = 0;
  for (std::size_t index = 0; index < kFixedPanelWidths.size(); ++index) {
    labels_[index]->setGeometry(left, 0, kFixedPanelWidths[index], height());
    left += kFixedPanelWidths[index];
  }
  message_->setGeometry(left, 0, std::max(0, width() - left), height());
  ShowSource();
  const QSize grip = grip_->sizeHint().boundedTo(QSize(height(), height()));
  grip_->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
  grip_->raise();
}

}  // namespace app
