#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <QObject>
#include <QString>
#include <QTimer>

class QProgressDialog;
class QWidget;

namespace app {

// What the work of a BackgroundJob sees of the window: whether the user
// cancelled, and where to report how far it got. Work that changes something
// outside (a save's rename) marks its point of no return with Commit: a
// cancel before it is honoured, one after it is refused.
class JobControl {
 public:
  bool Cancelled() const { return state_.load() == State::kCancelled; }
  // The work goes past its point of no return; false when it was cancelled
  // first, and it must then stop.
  bool Commit() {
    State running = State::kRunning;
    return state_.compare_exchange_strong(running, State::kCommitted);
  }
  // Whether the cancel takes: the work had not committed.
  bool Cancel() {
    State running = State::kRunning;
    return state_.compare_exchange_strong(running, State::kCancelled) ||
           running == State::kCancelled;
  }
  // For the conversions, which stop when asked (ConversionStopped).
  std::function<bool()> StopAsked() const {
    return [this] { return Cancelled(); };
  }
  // Per mille of the work done; below 0 while unknown.
  void SetProgress(int perMille) { progress_.store(perMille, std::memory_order_relaxed); }
  int Progress() const { return progress_.load(std::memory_order_relaxed); }

 private:
  enum class State { kRunning, kCancelled, kCommitted };
  std::atomic<State> state_{State::kRunning};
  std::atomic<int> progress_{-1};
};

// How a job ended.
enum class JobOutcome { kDone, kFailed, kCancelled };

// Work off the window's thread, so the window never freezes. Past 200 ms it
// shows the busy cursor and a window-modal progress dialog with 取消. The
// work returns what to do with its result, which then runs on the window's
// thread; an exception it throws goes to `failed` as its message instead.
//
// A job that only reads or converts ends at once on 取消 and when it is
// destroyed: its worker, which may be blocked in a read on a hung file
// system, is left to end by itself and sees nothing of the window again. A
// job that writes (`waitsForWork`) ends only with its worker, so that nothing
// is left half done: 取消 waits for the work to stop, the destruction too,
// and a 取消 after the work's point of no return is refused and the job
// ends as done. The job deletes itself once it has ended.
class BackgroundJob : public QObject {
  Q_OBJECT

 public:
  using Finish = std::function<void()>;
  using Work = std::function<Finish(JobControl&)>;

  struct Request {
    QString label;
    Work work;
    std::function<void(const QString&)> failed;
    bool waitsForWork = false;
    // Shown when 取消 comes after the work's point of no return.
    QString committedLabel;
  };

  static BackgroundJob* Start(QWidget* window, Request request);
  ~BackgroundJob() override;

  // Whether the job still counts: it has not ended. A cancelled job that
  // waits for its work counts until the work has stopped.
  bool Active() const { return active_; }
  bool WaitsForWork() const { return waitsForWork_; }
  // Whether a 取消 came after the point of no return.
  bool CancelRefused() const { return cancelRefused_; }
  void Cancel();
  // Shows the progress dialog now, with this label (a close that waits).
  void ShowProgressNow(const QString& label);

 signals:
  // The result was applied, the failure shown, or the job cancelled.
  void ended(app::JobOutcome outcome);

 private:
  struct Shared;

  BackgroundJob(QWidget* window, Request request);
  void ShowBusy();
  void ShowProgress();
  void Complete(const Finish& finish, const QString& error);
  void End(JobOutcome outcome);
  void StopShowingBusy();

  QWidget* window_;
  QString label_;
  QString committedLabel_;
  bool waitsForWork_;
  std::function<void(const QString&)> failed_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
  QTimer delay_;
  QTimer progressTimer_;
  QProgressDialog* dialog_ = nullptr;
  bool cursorShown_ = false;
  bool active_ = true;
  bool cancelRefused_ = false;
};

}  // namespace app
