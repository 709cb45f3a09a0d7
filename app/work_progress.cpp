/*
 * Reports and cancels long work for companion windows. A timer polls a progress callback and
 * passes the value on once the work has lasted a while, and a shortcut and an event filter ask the
 * same `running` callback whether to cancel.
 */
#include "app/work_progress.h"

#include <utility>

#include <QEvent>
#include <QKeySequence>
#include <QProgressBar>
#include <QShortcut>
#include <QWidget>

namespace app {
namespace {

// Work that takes longer than this shows its progress.
constexpr int kQuietMilliseconds = 200;
// The bar can first appear at about the fourth look, 4 × 50 = 200 ms after Start.
constexpr int kLookMilliseconds = 50;

// Cancels running work when its window closes.
class CancelOnClose : public QObject {
 public:
  // The window is the parent and so deletes this filter with itself.
  CancelOnClose(QWidget& window, std::function<bool()> running, std::function<void()> cancel)
      : QObject(&window), running_(std::move(running)), cancel_(std::move(cancel)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Close && running_()) {
      // The event still goes on afterwards, so the window closes as well.
      cancel_();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<bool()> running_;
  std::function<void()> cancel_;
};

}  // namespace

ProgressWatch::ProgressWatch(std::function<std::optional<double>()> progress,
                             std::function<void(double)> show, QObject* parent)
    : QObject(parent), progress_(std::move(progress)), show_(std::move(show)) {
  timer_.setInterval(kLookMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &ProgressWatch::Look);
}

// Calling it again restarts the clock, and with it the quiet time.
void ProgressWatch::Start() {
  clock_.start();
  timer_.start();
}

void ProgressWatch::Stop() {
  timer_.stop();
}

void ProgressWatch::Look() {
  const std::optional<double> progress = progress_();
  // No value means the work has ended, so the polling stops itself.
  if (!progress) {
    timer_.stop();
    return;
  }
  if (clock_.elapsed() >= kQuietMilliseconds) {
    show_(*progress);
  }
}

QProgressBar* NewProgressBar(QWidget* parent, const QString& name, const QString& accessibleName) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setAccessibleName(accessibleName);
  bar->setRange(0, 1000);
  bar->setTextVisible(false);
  bar->hide();
  return bar;
}

void ShowFraction(QProgressBar& bar, std::optional<double> fraction) {
  bar.setVisible(fraction.has_value());
  if (fraction) {
    // A fraction of 0.25 gives 250 of 1000; decimals are cut off.
    bar.setValue(static_cast<int>(*fraction * bar.maximum()));
  }
}

void CancelOnEscapeOrClose(QWidget& window, std::function<bool()> running,
                           std::function<void()> cancel) {
  auto* escape = new QShortcut(QKeySequence::Cancel, &window);
  // Takes copies of both callbacks, since the originals are moved into the close filter below.
  QObject::connect(escape, &QShortcut::activated, &window, [&window, running, cancel] {
    if (running()) {
      cancel();
    } else {
      window.close();
    }
  });
  new CancelOnClose(window, std::move(running), std::move(cancel));
}

}  // namespace app
