#pragma once

#include <functional>

#include <QLineEdit>

namespace app {

// A single-line text box that hands every typed character to a handler before
// its own handling. The handler may change the character; a character it
// sets to 0 is dropped.
class KeyPressLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  using KeyPressHandler = std::function<void(char16_t& key)>;

  explicit KeyPressLineEdit(QWidget* parent = nullptr);
  void SetKeyPressHandler(KeyPressHandler handler);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  KeyPressHandler handler_;
};

}  // namespace app
