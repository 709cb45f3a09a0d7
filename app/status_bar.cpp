#include "app/status_bar.h"

#include <algorithm>

#include <QLabel>
#include <QSizeGrip>

namespace app {
namespace {

constexpr std::array<int, 2> kFixedPanelWidths = {50, 60};

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
  for (std::size_t index = 0; index < panels_.size(); ++index) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(index));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(2);
    panel->setTextFormat(Qt::PlainText);
    panels_[index] = panel;
  }
  grip_ = new QSizeGrip(this);
}

QString StatusBar::PanelText(int index) const {
  return Panel(index)->text();
}

void StatusBar::SetPanelText(int index, const QString& text) {
  Panel(index)->setText(text);
  // A named panel reads out its name, so its text goes into the description.
  Panel(index)->setAccessibleDescription(text);
}

void StatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  int left = 0;
  for (std::size_t index = 0; index < kFixedPanelWidths.size(); ++index) {
    panels_[index]->setGeometry(left, 0, kFixedPanelWidths[index], height());
    left += kFixedPanelWidths[index];
  }
  panels_.back()->setGeometry(left, 0, std::max(0, width() - left), height());
  const QSize grip = grip_->sizeHint().boundedTo(QSize(height(), height()));
  grip_->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
  grip_->raise();
}

}  // namespace app
