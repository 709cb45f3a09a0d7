/*
 * Passes typed text through a replaceable handler and hands QLineEdit either the untouched key
 * event or a new one carrying the changed text.
 */
#include "app/key_press_line_edit.h"

#include <utility>

#include <QKeyEvent>

namespace app {

KeyPressLineEdit::KeyPressLineEdit(QWidget* parent) : QLineEdit(parent) {}

void KeyPressLineEdit::SetKeyPressHandler(KeyPressHandler handler) {
  handler_ = std::move(handler);
}

void KeyPressLineEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // Keys that produce no text, such as the arrows, bypass the handler.
  if (!handler_ || typed.isEmpty()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QString passed;
  for (const QChar character : typed) {
    char16_t key = character.unicode();
    handler_(key);
    if (key != 0) {
      passed += QChar(key);
    }
  }
  if (passed == typed) {
    QLineEdit::keyPressEvent(event);
  } else if (!passed.isEmpty()) {
    // Key_unknown keeps the original key from being matched against the changed text.
    QKeyEvent changed(event->type(), Qt::Key_unknown, event->modifiers(), passed,
                      event->isAutoRepeat(), static_cast<quint16>(passed.size()));
    QLineEdit::keyPressEvent(&changed);
  }
}

}  // namespace app
