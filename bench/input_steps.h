#pragma once

#include <QString>

class QWidget;

namespace bench {

// How far a resize step moves the edge, in pixels.
inline constexpr int kResizeStep = 100;

// Where the caret stands before a Page Down: a few pages before the end.
int PageDownStart(int length);

// One notch of the mouse wheel over the middle of the widget.
void SendWheel(QWidget& viewport, bool down);

// The text of a window's text box by its name, whatever widget shows it.
QString FieldText(const QWidget& window, const QString& name);

}  // namespace bench
