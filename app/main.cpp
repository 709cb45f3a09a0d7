#include <QApplication>

#include "app/desktop_file_name.h"
#include "app/digital_tools_window.h"
#include "app/qt_translations.h"
#include "app/start_up.h"

int main(int argc, char* argv[]) {
  // Before anything opens a descriptor, which could take a closed 0's place.
  const analysis::StandardInput input = app::LookAtStandardInput();
  app::FillClosedStandardDescriptors();
  // The command line is read before the window system starts, so that its
  // answers need no display.
  const analysis::CommandLine line = app::ReadCommandLine(argc, argv);
  if (const std::optional<int> code = app::AnswerWithoutWindow(line, input)) {
    return *code;
  }
  app::WindowSystemArguments arguments(argv[0], line);
  QApplication application(arguments.Count(), arguments.Values());
  QGuiApplication::setDesktopFileName(app::DesktopFileName());
  app::InstallQtTranslations(application);
  app::DigitalToolsWindow window;
  window.show();
  app::OpenFromCommandLine(window, line);
  return QApplication::exec();
}
