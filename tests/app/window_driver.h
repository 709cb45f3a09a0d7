#pragma once

#include <memory>

#include <QPoint>
#include <QString>
#include <QWidget>

#include "app/digital_tools_window.h"
#include "tests/textview/support/marked_memo.h"
#include "textview/memo_view.h"

namespace app::testing {

using textview::testing::Marked;

// The data type, byte order and sign as the window's radio items and check
// box show them (indexes of radioType and radioRev).
struct ShownOptions {
  int type;
  int order;
  bool isSigned;

  friend bool operator==(const ShownOptions&, const ShownOptions&) = default;
};
char* toString(const ShownOptions& options);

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

  textview::MemoView* Data() const;
  // The data text as the logic reads it: line breaks are CR LF.
  QString DataText() const;
  // Replaces the data text as a paste over the whole box would (LF becomes CR
  // LF); caret at 0.
  void SetData(const QString& text) const;
  // Where the caret stands before the character at a position (CR LF counts
  // two), in the viewport's coordinates.
  QPoint PointAt(int position) const;

  void ClickAt(int position) const;
  void PressAt(int position) const;
  void MoveTo(const QPoint& viewportPoint) const;
  void ReleaseAt(const QPoint& viewportPoint) const;
  void DoubleClickAt(int position) const;
  void RightClickAt(int position) const;
  // Selects as the keyboard would: no mouse event.
  void SelectWithKeyboard(int start, int end) const;

  void Choose(const QString& groupName, int index) const;
  void Click(const QString& controlName) const;
  ShownOptions Options() const;
  // Chooses them with clicks, as a user does.
  void SetOptions(const ShownOptions& options) const;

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
