#include "app/checksum/checksum_runner.h"

#include <utility>

#include <QtConcurrent/QtConcurrentRun>

namespace app {
namespace {

// Characters read per slice: a few milliseconds.
constexpr std::size_t kSliceCharacters = std::size_t{1} << 21;

// Progress as a fraction, from counts.
auto Reporter(std::atomic<double>& done) {
  return [&done](std::size_t count, std::size_t total) {
    done.store(total == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(total),
               std::memory_order_relaxed);
  };
}

}  // namespace

ChecksumRunner::ChecksumRunner(const analysis::TextControl& data, QObject* parent)
    : QObject(parent), data_(data) {
  pool_.setMaxThreadCount(1);
  slices_.setSingleShot(true);
  slices_.setInterval(0);
  connect(&slices_, &QTimer::timeout, this, &ChecksumRunner::ReadSlice);
  connect(&watcher_, &QFutureWatcher<ChecksumOutcome>::finished, this, &ChecksumRunner::WorkerDone);
}

ChecksumRunner::~ChecksumRunner() {
  Cancel();
  pool_.waitForDone();
}

std::u16string_view ChecksumRunner::Part() const {
  return std::u16string_view(data_.Text()).substr(part_.position, part_.length);
}

void ChecksumRunner::StartTable() {
  Cancel();
  kind_ = ChecksumOutcome::Kind::kTable;
  part_ = analysis::ChecksumPart(data_);
  wholeText_ = data_.SelLength() == 0;
  edits_ = data_.Edits();
  decoder_.emplace();
  phase_ = Phase::kReading;
  ReadSlice();
}

void ChecksumRunner::ReadSlice() {
  if (!decoder_) {
    return;
  }
  // An edit between slices may have taken the part away: whoever edits
  // starts again.
  if (data_.Edits() != edits_) {
    Cancel();
    return;
  }
  const std::u16string_view part = Part();
  decoder_->Continue(part, decoder_->Position() + kSliceCharacters);
  if (!decoder_->Done(part)) {
    slices_.start();
    return;
  }
  auto read = std::make_shared<const analysis::DumpBytes>(decoder_->Finish());
  decoder_.reset();
  if (std::optional<std::u16string> problem =
          analysis::ChecksumReadingProblem(part, part_.position, wholeText_, *read)) {
    ChecksumOutcome outcome;
    outcome.problem = std::move(problem);
    Finish(std::move(outcome));
    return;
  }
  Work([read](const std::atomic<bool>& cancel, std::atomic<double>& done) {
    ChecksumOutcome outcome;
    outcome.table = analysis::MakeChecksumTable(read->bytes, cancel, Reporter(done));
    return outcome;
  });
}

void ChecksumRunner::StartFits() {
  Cancel();
  kind_ = ChecksumOutcome::Kind::kFits;
  auto frames = std::make_shared<analysis::FrameSet>(
      analysis::ReadFrames(data_.Text(), analysis::FramePart(data_)));
  if (frames->problem) {
    ChecksumOutcome outcome;
    outcome.problem = frames->problem;
    Finish(std::move(outcome));
    return;
  }
  Work([frames](const std::atomic<bool>& cancel, std::atomic<double>& done) {
    ChecksumOutcome outcome;
    outcome.fits = analysis::IdentifyFrames(*frames, cancel, Reporter(done));
    outcome.frames = std::move(*frames);
    return outcome;
  });
}

void ChecksumRunner::StartParameters(int width) {
  Cancel();
  kind_ = ChecksumOutcome::Kind::kParameters;
  auto frames = std::make_shared<analysis::FrameSet>(
      analysis::ReadFrames(data_.Text(), analysis::FramePart(data_)));
  if (frames->problem) {
    ChecksumOutcome outcome;
    outcome.problem = frames->problem;
    Finish(std::move(outcome));
    return;
  }
  Work([frames, width](const std::atomic<bool>& cancel, std::atomic<double>& done) {
    ChecksumOutcome outcome;
    outcome.parameters = analysis::FindParameters(*frames, width, cancel, Reporter(done));
    outcome.frames = std::move(*frames);
    return outcome;
  });
}

void ChecksumRunner::Work(
    std::function<ChecksumOutcome(const std::atomic<bool>&, std::atomic<double>&)> work) {
  phase_ = Phase::kWorking;
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  done_ = std::make_shared<std::atomic<double>>(0.0);
  // The worker owns what it reads: its input, its flags.
  watcher_.setFuture(QtConcurrent::run(
      &pool_, [work = std::move(work), cancel = cancel_, done = done_, kind = kind_] {
        ChecksumOutcome outcome = work(*cancel, *done);
        outcome.kind = kind;
        return outcome;
      }));
}

void ChecksumRunner::Cancel() {
  slices_.stop();
  decoder_.reset();
  if (cancel_ != nullptr) {
    cancel_->store(true);
    cancel_.reset();
  }
  phase_ = Phase::kIdle;
}

double ChecksumRunner::Progress() const {
  switch (phase_) {
    case Phase::kReading: {
      const std::size_t size = part_.length;
      return size == 0 || !decoder_
                 ? 0.0
                 : 0.5 * static_cast<double>(decoder_->Position()) / static_cast<double>(size);
    }
    case Phase::kWorking: {
      const double done = done_ == nullptr ? 0.0 : done_->load(std::memory_order_relaxed);
      return kind_ == ChecksumOutcome::Kind::kTable ? 0.5 + 0.5 * done : done;
    }
    case Phase::kIdle:
      break;
  }
  return 0.0;
}

void ChecksumRunner::Finish(ChecksumOutcome outcome) {
  phase_ = Phase::kIdle;
  outcome.kind = kind_;
  outcome_ = std::move(outcome);
  emit finished();
}

void ChecksumRunner::WorkerDone() {
  // One stopped for a newer one reports nothing.
  if (phase_ != Phase::kWorking || cancel_ == nullptr || !watcher_.isFinished()) {
    return;
  }
  cancel_.reset();
  Finish(watcher_.result());
}

}  // namespace app
