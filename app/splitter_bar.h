#pragma once

#include <QWidget>

namespace app {

// A horizontal bar that the user drags up or down; the owner of the layout
// moves the bar and resizes the controls around it.
class SplitterBar : public QWidget {
  Q_OBJECT

 public:
  explicit SplitterBar(QWidget* parent = nullptr);

 signals:
  void dragStarted();
  // The vertical distance of the pointer from where the drag started.
  void dragged(int distance);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool dragging_ = false;
  double startY_ = 0;
};

}  // namespace app
