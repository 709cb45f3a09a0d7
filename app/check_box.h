#pragma once

#include <QCheckBox>

namespace app {

// A check box whose whole laid-out area takes the click, not only its mark
// and text.
class CheckBox : public QCheckBox {
  Q_OBJECT

 public:
  CheckBox(const QString& text, QWidget* parent = nullptr) : QCheckBox(text, parent) {}

 protected:
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};

}  // namespace app
