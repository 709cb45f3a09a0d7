#pragma once

#include <QString>

class QWidget;

namespace app {

// The caption of the tool's own message boxes; the window's caption differs
// from it in one word.
QString ApplicationTitle();

// The message as the error box shows it: a full stop is added when the last
// character's code is above that of the full stop.
QString ErrorBoxText(const QString& message);

// A modal box with the application title, an error icon and one OK button.
void ShowErrorBox(QWidget* parent, const QString& message);

}  // namespace app
