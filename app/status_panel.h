#pragma once

#include <string>

#include <QFrame>

namespace app {

// The status bar's message panel. It shows the logic's message, which it
// reads where the logic keeps it, on one line: control characters as their
// visible pictures (a line break as ␍␊) and a message wider than the panel
// cut with "…". Only a prefix of the message is ever measured, so a message
// of millions of characters shows as fast as a short one. Screen readers get
// the message as the description, its first 65536 characters for a longer one.
class StatusPanel : public QFrame {
  Q_OBJECT

 public:
  StatusPanel(const std::u16string& message, QWidget* parent = nullptr);

  const std::u16string& Message() const { return message_; }
  // The line as drawn.
  const QString& Shown() const { return shown_; }
  // Shows the message again after the logic may have written it.
  void MessageChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QRect LineRect() const;
  void Elide();

  const std::u16string& message_;
  QString shown_;
};

// The accessible description of a message: the message itself, or its first
// 65536 characters and a note that it was cut.
QString MessageDescription(const std::u16string& message);

}  // namespace app
