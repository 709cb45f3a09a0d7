#pragma once

// What the companions' runners share: the data text read in slices on the
// window's thread, then a computation on a worker of its own over what was
// read, with a cancel flag and its progress.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace app {

// Characters read per slice: a few milliseconds, so that keys and paints get
// through between the slices of a text of many megabytes.
inline constexpr std::size_t kSliceCharacters = std::size_t{1} << 21;

// Reads on the window's thread a slice at a time: the data text is the
// window's own, which the user may edit at any moment, so no other thread
// may read it. `slice` reads one slice and says whether more is left; the
// next comes after the events that arrived meanwhile.
class SliceReading {
 public:
  explicit SliceReading(std::function<bool()> slice);

  // The first slice at once.
  void Start();
  void Stop();

 private:
  void Next();

  std::function<bool()> slice_;
  QTimer next_;
};

// A progress callback (count done of total) that keeps the fraction in `done`.
inline auto FractionInto(std::atomic<double>& done) {
  return [&done](std::size_t count, std::size_t total) {
    done.store(total == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(total),
               std::memory_order_relaxed);
  };
}

// Runs one computation at a time on a worker thread of its own. The work sees
// only what it captured, its cancel flag and where it tells its progress (0 to
// 1). A new Run and Cancel stop the running work, whose result is dropped; the
// result of the work not stopped goes to `finished` on the window's thread.
template <typename Result>
class CompanionWorker {
 public:
  using Work = std::function<Result(const std::atomic<bool>& cancel, std::atomic<double>& done)>;

  explicit CompanionWorker(std::function<void(Result)> finished) : finished_(std::move(finished)) {
    // A stopped computation ends at its next look at the flag; the next one
    // waits for it.
    pool_.setMaxThreadCount(1);
    QObject::connect(&watcher_, &QFutureWatcherBase::finished, &watcher_, [this] { WorkDone(); });
  }
  // Stops the work and waits for it.
  ~CompanionWorker() {
    Cancel();
    pool_.waitForDone();
  }
  CompanionWorker(const CompanionWorker&) = delete;
  CompanionWorker& operator=(const CompanionWorker&) = delete;

  void Run(Work work) {
    Cancel();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    done_ = std::make_shared<std::atomic<double>>(0.0);
    // The worker owns its flags: a stopped one may still run when the next starts.
    watcher_.setFuture(QtConcurrent::run(&pool_, [work = std::move(work), cancel = cancel_,
                                                  done = done_] { return work(*cancel, *done); }));
  }
  void Cancel() {
    if (cancel_ != nullptr) {
      cancel_->store(true);
      cancel_.reset();
    }
  }
  bool Running() const { return cancel_ != nullptr; }
  // How far the work has got, 0 to 1, as it last told.
  double Done() const { return done_ == nullptr ? 0.0 : done_->load(std::memory_order_relaxed); }

 private:
  void WorkDone() {
    // Work stopped for a newer one, or by Cancel, reports nothing.
    if (cancel_ == nullptr || !watcher_.isFinished()) {
      return;
    }
    cancel_.reset();
    finished_(watcher_.future().takeResult());
  }

  std::function<void(Result)> finished_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::shared_ptr<std::atomic<double>> done_;
  QThreadPool pool_;
  QFutureWatcher<Result> watcher_;
};

}  // namespace app
