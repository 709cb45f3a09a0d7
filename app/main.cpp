#include <QApplication>

#include "app/digital_tools_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  app::DigitalToolsWindow window;
  window.show();
  return QApplication::exec();
}
