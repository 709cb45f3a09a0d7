#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include <QObject>
#include <QString>
#include <QTimer>

class QProgressDialog;
class QWidget;

namespace app {

// What the work of a BackgroundJob sees of the window: whether the user
// cancelled, and where to report how far it got.
class JobControl {
 public:
  bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  // Per mille of the work done; below 0 while unknown.
  void SetProgress(int perMille) { progress_.store(perMille, std::memory_order_relaxed); }
  int Progress() const { return progress_.load(std::memory_order_relaxed); }
  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }

 private:
  std::atomic<bool> cancelled_{false};
  std::atomic<int> progress_{-1};
};

// Work off the window's thread, so the window never freezes. Past 200 ms it
// shows the busy cursor and a window-modal progress dialog with 取消; a
// cancelled job's result is dropped. The work returns what to do with its
// result, which then runs on the window's thread; an exception it throws
// goes to `failed` as its message instead. The job deletes itself once the
// worker has ended.
class BackgroundJob : public QObject {
  Q_OBJECT

 public:
  using Finish = std::function<void()>;
  using Work = std::function<Finish(JobControl&)>;

  static BackgroundJob* Start(QWidget* window, const QString& label, Work work,
                              std::function<void(const QString&)> failed);
  ~BackgroundJob() override;

  // Whether the job still counts: it has neither ended nor been cancelled.
  bool Active() const { return active_; }
  void Cancel();

 signals:
  // The result was applied, the failure shown, or the job cancelled.
  void ended();

 private:
  BackgroundJob(QWidget* window, const QString& label);
  void ShowBusy();
  void ShowProgress();
  void Complete(const Finish& finish, const QString& error);
  void StopShowingBusy();

  QWidget* window_;
  QString label_;
  JobControl control_;
  std::thread worker_;
  QTimer delay_;
  QTimer progressTimer_;
  QProgressDialog* dialog_ = nullptr;
  bool cursorShown_ = false;
  bool active_ = true;
  std::function<void(const QString&)> failed_;
};

}  // namespace app
