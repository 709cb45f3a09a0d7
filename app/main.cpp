#include <QApplication>

#include "app/desktop_file_name.h"
#include "app/digital_tools_window.h"
#include "app/qt_translations.h"
#include "app/start_up.h"

int main(int argc, char* argv[]) {
  if (app::AsksForHelp(argc, argv)) {
    app::PrintUsage();
    return 0;
  }
  QApplication application(argc, argv);
  // Qt has taken its own options (-platform, -style, ...) from the arguments.
  const analysis::CommandLine line = app::ReadCommandLine(QCoreApplication::arguments());
  if (const std::optional<int> code = app::AnswerWithoutWindow(line)) {
    return *code;
  }
  QGuiApplication::setDesktopFileName(app::DesktopFileName());
  app::InstallQtTranslations(application);
  app::DigitalToolsWindow window;
  window.show();
  app::OpenFromCommandLine(window, line);
  return QApplication::exec();
}
