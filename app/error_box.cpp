/*
 * Builds the title and text of a modal error box; ShowErrorBox passes the message through
 * ErrorBoxText, where an empty one stays empty, and blocks until the box closes.
 */
#include "app/error_box.h"

#include <QMessageBox>

namespace app {

QString ApplicationTitle() {
  return QStringLiteral("VexlorHex数字分析工具");
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') {
    return message + u'.';
  }
  return message;
}

void ShowErrorBox(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message), QMessageBox::Ok,
                  parent);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.exec();
}

}  // namespace app
