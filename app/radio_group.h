#pragma once

#include <span>
#include <string_view>
#include <vector>

#include <QGroupBox>

class QButtonGroup;
class QRadioButton;

namespace app {

// A captioned group of radio items in one column, spread evenly over its
// height. Tab enters the group on the chosen item. It signals only when the user chooses an item
// other than the current one, and the index is already the new one then. The group and its items
// take their texts as accessible names.
class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  // The items are named after the group: radioTypeItem0, radioTypeItem1, ...
  RadioGroup(const QString& name, const QString& caption,
             std::span<const std::u16string_view> items, int itemIndex, QWidget* parent = nullptr);

  int ItemIndex() const;
  // Chooses an item without signalling.
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const { return items_[static_cast<std::size_t>(index)]; }
  int Count() const { return static_cast<int>(items_.size()); }

 signals:
  void itemChosen();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ArrangeItems();
  // Only the chosen item takes the focus by Tab, as in any radio group: a
  // keyboard user arrives on the current choice and moves with the arrows.
  void LetTabReachTheChosenItem();

  QButtonGroup* group_;
  std::vector<QRadioButton*> items_;
};

}  // namespace app
