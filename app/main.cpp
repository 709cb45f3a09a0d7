#include <QApplication>

#include "app/desktop_file_name.h"
#include "app/digital_tools_window.h"
#include "app/qt_translations.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(app::DesktopFileName());
  app::InstallQtTranslations(application);
  app::DigitalToolsWindow window;
  window.show();
  return QApplication::exec();
}
