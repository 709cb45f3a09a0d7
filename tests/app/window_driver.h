#pragma once

#include <memory>

#include <QPoint>
#include <QString>
#include <QWidget>

#include "app/digital_tools_window.h"

class QPlainTextEdit;

namespace app::testing {

// A multi-line box's text with its selection marked, for readable failures:
// "AA [BB] CC" is the selection BB, "AA |BB" a caret; "⏎" is a line break,
// which the document holds as one character.
QString Marked(const QPlainTextEdit& edit);

// The same notation for a text with CR LF breaks, as the logic counts them.
QString Marked(const QString& text, int start, int end);

// Shows one window and drives it the way a user does: presses and releases
// at the points of characters, clicks on items and buttons.
class WindowDriver {
 public:
  WindowDriver();
  ~WindowDriver();

  DigitalToolsWindow& Window() const { return *window_; }

  // The control of that objectName; a missing one ends the test run.
  template <typename Control = QWidget>
  Control* Find(const QString& name) const {
    auto* control = window_->findChild<Control*>(name);
    if (control == nullptr) {
      Missing(name);
    }
    return control;
  }

  QPlainTextEdit* Data() const;
  // Replaces the data text as a paste into the empty box would; caret at 0.
  void SetData(const QString& text) const;
  // Where the caret stands before the character at a shown position, in the
  // viewport's coordinates.
  QPoint PointAt(int shownPosition) const;

  void ClickAt(int shownPosition) const;
  void PressAt(int shownPosition) const;
  void MoveTo(const QPoint& viewportPoint) const;
  void ReleaseAt(const QPoint& viewportPoint) const;
  void DoubleClickAt(int shownPosition) const;
  void RightClickAt(int shownPosition) const;
  // Selects shown positions as the keyboard would: no mouse event.
  void SelectWithKeyboard(int start, int end) const;

  void Choose(const QString& groupName, int index) const;
  void Click(const QString& controlName) const;

  // A single-line box's whole text; a program's write of it.
  QString Text(const QString& lineBoxName) const;
  void SetText(const QString& lineBoxName, const QString& text) const;
  QString StatusPanel(int index) const;

 private:
  [[noreturn]] static void Missing(const QString& name);
  QWidget* Viewport() const;

  std::unique_ptr<DigitalToolsWindow> window_;
};

}  // namespace app::testing
