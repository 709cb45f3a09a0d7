#pragma once

// How long work shows in a companion window: past 200 ms its progress, and
// Escape or closing the window cancels it.

#include <functional>
#include <optional>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QProgressBar;
class QWidget;

namespace app {

// Looks at running work every 50 ms from Start until it ends or Stop, and
// from 200 ms after Start on shows its progress.
class ProgressWatch : public QObject {
 public:
  // `progress` says how far the work has got, 0 to 1, or nothing once it has
  // ended; `show` shows it.
  ProgressWatch(std::function<std::optional<double>()> progress, std::function<void(double)> show,
                QObject* parent = nullptr);

  void Start();
  void Stop();

 private:
  void Look();

  std::function<std::optional<double>()> progress_;
  std::function<void(double)> show_;
  QTimer timer_;
  QElapsedTimer clock_;  // since Start
};

// What a ProgressWatch looks at of a runner (Running, Progress).
template <typename Runner>
std::optional<double> ProgressOf(const Runner& runner) {
  return runner.Running() ? std::optional<double>(runner.Progress()) : std::nullopt;
}

// A hidden progress bar from 0 to 1000 without text, for ShowFraction.
QProgressBar* NewProgressBar(QWidget* parent, const QString& name, const QString& accessibleName);
// The bar at the fraction, or hidden for none.
void ShowFraction(QProgressBar& bar, std::optional<double> fraction);

// While `running` says so, Escape and closing `window` call `cancel`; at other
// times Escape closes the window, as it does a dialog.
void CancelOnEscapeOrClose(QWidget& window, std::function<bool()> running,
                           std::function<void()> cancel);

}  // namespace app
