#include "app/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

#include "textview/qt_text.h"

namespace app {
namespace {

constexpr int kItemLeft = 8;  // the items' indent from the group's left edge

}  // namespace

RadioGroup::RadioGroup(const QString& name, const QString& caption,
                       std::span<const std::u16string_view> items, int itemIndex, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  setObjectName(name);
  // A screen reader names the group and each item by what they show.
  setAccessibleName(caption);
  for (const std::u16string_view item : items) {
    const int index = static_cast<int>(items_.size());
    auto* button = new QRadioButton(textview::FromView(item), this);
    button->setObjectName(name + QStringLiteral("Item%1").arg(index));
    button->setAccessibleName(button->text());
    group_->addButton(button, index);
    items_.push_back(button);
  }
  SetItemIndex(itemIndex);
  connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) {
      LetTabReachTheChosenItem();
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
  LetTabReachTheChosenItem();
}

void RadioGroup::LetTabReachTheChosenItem() {
  const int chosen = ItemIndex();
  for (int index = 0; index < Count(); ++index) {
    QRadioButton* item = Item(index);
    const Qt::FocusPolicy policy = item->focusPolicy();
    item->setFocusPolicy(index == chosen || chosen < 0
                             ? static_cast<Qt::FocusPolicy>(policy | Qt::TabFocus)
                             : static_cast<Qt::FocusPolicy>(policy & ~Qt::TabFocus));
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
  // Inside the frame the rows share the height equally; what does not divide
  // evenly goes half above the first row. The style puts the frame below the
  // caption at the caption's scaled height; a new font or style moves the
  // frame and comes here as a resize.
  const QRect inside = contentsRect();
  const int rowHeight = inside.height() / Count();
  const int top = inside.top() + (inside.height() % Count()) / 2;
  for (int row = 0; row < Count(); ++row) {
    Item(row)->setGeometry(kItemLeft, top + row * rowHeight, inside.right() + 1 - kItemLeft,
                           rowHeight);
  }
}

}  // namespace app
