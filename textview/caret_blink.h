#pragma once

#include <QApplication>
#include <QBasicTimer>
#include <QObject>
#include <QTimerEvent>

namespace textview {

// A text view's caret: shown at once after every move or edit, then blinking
// at the platform's rate while the view has the focus.
class CaretBlink {
 public:
  bool Shown() const { return shown_; }

  // Shows the caret and starts blinking again; the timer events go to owner.
  void Restart(QObject* owner, bool focused) {
    shown_ = true;
    const int period = QApplication::cursorFlashTime();
    if (focused && period > 0) {
      timer_.start(period / 2, owner);
    } else {
      timer_.stop();
    }
  }

  void Stop() {
    timer_.stop();
    shown_ = false;
  }

  // Turns the caret on or off for the blink's own timer event; false for any
  // other event.
  bool Blink(const QTimerEvent& event) {
    if (event.timerId() != timer_.timerId()) {
      return false;
    }
    shown_ = !shown_;
    return true;
  }

 private:
  QBasicTimer timer_;
  bool shown_ = false;
};

}  // namespace textview
