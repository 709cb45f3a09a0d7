#pragma once

#include <array>

#include <QWidget>

class QLabel;
class QSizeGrip;

namespace app {

// A status bar of three text panels, 50 and 60 pixels wide, the last one
// reaching to the right end, with a size grip in the corner.
class StatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit StatusBar(QWidget* parent = nullptr);

  QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text);
  QLabel* Panel(int index) const { return panels_[static_cast<std::size_t>(index)]; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::array<QLabel*, 3> panels_{};
  QSizeGrip* grip_;
};

}  // namespace app
