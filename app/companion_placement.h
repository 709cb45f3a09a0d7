#pragma once

class QWidget;

namespace app {

// Moves a companion window beside the main window: on its right where the
// screen has room, else on its left, else against the screen's right edge;
// its top level with the main window's, kept on the screen.
void PlaceBeside(QWidget& companion, const QWidget& window);

}  // namespace app
