/*
 * Returns a compile-time literal, so it works before a QApplication exists.
 */
#include "app/desktop_file_name.h"

namespace app {

QString DesktopFileName() {
  return QStringLiteral("io.github.vexlorhex.VexlorHex");
}

}  // namespace app
