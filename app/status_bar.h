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
// to the right end, with a size grip in the corner. The first says where the
// data's bytes came from, the second holds a fixed caption; the last shows
// the message that the logic keeps, read in place.
class StatusBar : public QWidget {
  Q_OBJECT

 public:
  StatusBar(const std::u16string& message, QWidget* parent = nullptr);

  // Panel 0's whole text, even where the panel shows it cut.
  QString PanelText(int index) const;
  // Panel 1's fixed caption.
  void SetPanelText(int index, const QString& text);
  // Panel 0: where the last bytes came from. It shows as much of the text as
  // its width takes, ending in "…" when cut, and then the whole text for a
  // few seconds above it; the tooltip shows the hint.
  void SetSource(const QString& text, const QString& hint);
  QFrame* Panel(int index) const;
  StatusPanel* MessagePanel() const { return message_; }
  // Shows the message again after the logic may have written it.
  void MessageChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowSource();
  void AnnounceSource();

  std::array<QLabel*, 2> labels_{};
  QString source_;
  StatusPanel* message_;
  QSizeGrip* grip_;
};

}  // namespace app
