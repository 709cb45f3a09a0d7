#pragma once

#include <memory>

#include <QPoint>
#include <QString>
#include <QWidget>

#include "bench/samples.h"

class QAbstractScrollArea;
class QPlainTextEdit;
class QRadioButton;
class QRect;

namespace bench {

// How far a resize step moves the edge, in pixels.
inline constexpr int kResizeStep = 100;

// Where the caret stands before a Page Down: a few pages before the end.
int PageDownStart(int length);

// One notch of the mouse wheel over the middle of the widget.
void SendWheel(QWidget& viewport, bool down);

// One notch of the wheel from the middle of the text, timed until the view is
// idle; it must scroll.
Timing WheelStepOn(QAbstractScrollArea& view, bool down);

// The point a user clicks on to put the caret where it stands at `caret`.
QPoint ClickPoint(const QRect& caret);

// A radio item clicked on its indicator: a wide item's centre can lie beyond
// its text.
void ClickItem(QRadioButton& item);

// The text of a window's text box by its name, whatever widget shows it.
QString FieldText(const QWidget& window, const QString& name);

// A window's control by its name; there must be one.
template <typename Control>
Control* FindControl(const QWidget& window, const char* name) {
  auto* control = window.findChild<Control*>(QString::fromLatin1(name));
  if (control == nullptr) {
    qFatal("benchmark: no control %s", name);
  }
  return control;
}

// A bare QPlainTextEdit set up as the data text `likeThis` is (size, font,
// wrapping, scroll bars), shown and exposed; unless `takesFocus`, it never
// takes the focus.
std::unique_ptr<QPlainTextEdit> MakeReferenceEdit(const QWidget& likeThis, bool takesFocus);

}  // namespace bench
