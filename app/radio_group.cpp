#include "app/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

namespace app {

RadioGroup::RadioGroup(const QString& name, const QString& caption,
                       std::span<const std::u16string_view> items, int itemIndex, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  setObjectName(name);
  // A screen reader names the group and each item by what they show.
  setAccessibleName(caption);
  for (const std::u16string_view item : items) {
    const int index = static_cast<int>(items_.size());
    auto* button = new QRadioButton(
        QString::fromUtf16(item.data(), static_cast<qsizetype>(item.size())), this);
    button->setObjectName(name + QStringLiteral("Item%1").arg(index));
    button->setAccessibleName(button->text());
    group_->addButton(button, index);
    items_.push_back(button);
  }
  SetItemIndex(itemIndex);
  connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) {
      emit itemChosen();
    }
  });
}

int RadioGroup::ItemIndex() const {
  return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
  const QSignalBlocker blocker(group_);
  if (index >= 0 && index < Count()) {
    Item(index)->setChecked(true);
  }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeItems();
}

void RadioGroup::ArrangeItems() {
  if (items_.empty()) {
    return;
  }
  // Below the caption's line the rows share the height equally; what does not
  // divide evenly goes half above the first row.
  const int captionHeight = fontMetrics().height();
  const int available = height() - captionHeight - 5;
  const int rowHeight = available / Count();
  const int top = captionHeight + 1 + (available % Count()) / 2;
  for (int row = 0; row < Count(); ++row) {
    Item(row)->setGeometry(8, top + row * rowHeight, width() - 10, rowHeight);
  }
}

}  // namespace app
