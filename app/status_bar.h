#pragma once

#include <array>
#include <string>

#include <QWidget>

class QFrame;
class QLabel;
class QSizeGrip;

namespace app {

class StatusPanel;

// A status bar of three panels, 50 and 60 pixels wide, the last one reaching
// to the right end, with a size grip in the corner. The first two hold fixed
// texts; the last shows the message that the logic keeps, read in place.
class StatusBar : public QWidget {
  Q_OBJECT

 public:
  StatusBar(const std::u16string& message, QWidget* parent = nullptr);

  QString PanelText(int index) const;
  // Panels 0 and 1.
  void SetPanelText(int index, const QString& text);
  QFrame* Panel(int index) const;
  StatusPanel* MessagePanel() const { return message_; }
  // Shows the message again after the logic may have written it.
  void MessageChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::array<QLabel*, 2> labels_{};
  StatusPanel* message_;
  QSizeGrip* grip_;
};

}  // namespace app
