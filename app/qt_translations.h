#pragma once

class QCoreApplication;

namespace app {

// Loads Qt's own Chinese texts (standard buttons, the memos' context menus,
// dialogs), so that every text the window shows is Chinese like its labels.
// Where the translations are not installed, Qt's English texts stay.
bool InstallQtTranslations(QCoreApplication& application);

}  // namespace app
