/*
 * Runs one job at a time and hands its result over through outcome_ and the finished signal. A
 * table job decodes its part in slices, then passes the bytes to the worker; jobs on frames read
 * them in one go and pass them on. Every start cancels the previous job and sets kind_ before
 * anything can finish, because Finish stamps the outcome with it.
 */
#include "app/checksum/checksum_runner.h"

#include <memory>
#include <utility>

namespace app {

ChecksumRunner::ChecksumRunner(const analysis::TextControl& data, QObject* parent)
    : QObject(parent),
      data_(data),
      slices_([this] { return ReadSlice(); }),
      worker_([this](ChecksumOutcome outcome) { Finish(std::move(outcome)); }) {}

// A view into the text, not a copy, so ReadSlice takes it anew for each slice and only after
// comparing the edit count: on a shortened text substr could throw.
std::u16string_view ChecksumRunner::Part() const {
  return std::u16string_view(data_.Text()).substr(part_.position, part_.length);
}

void ChecksumRunner::StartTable() {
  Cancel();
  kind_ = ChecksumOutcome::Kind::kTable;
  part_ = analysis::ChecksumPart(data_);
  wholeText_ = data_.SelLength() == 0;
  edits_ = data_.Edits();
  // A decoder that is set marks the reading stage, for ReadSlice and Progress alike; it must come
  // after Cancel, which clears it.
  decoder_.emplace();
  slices_.Start();
}

// Returns true to be called for another slice, false when reading has ended, whether done, stopped
// or failed.
bool ChecksumRunner::ReadSlice() {
  if (!decoder_) {
    return false;
  }
  // An edit between slices may have taken the part away: whoever edits
  // starts again.
  if (data_.Edits() != edits_) {
    Cancel();
    return false;
  }
  const std::u16string_view part = Part();
  decoder_->Continue(part, decoder_->Position() + kSliceCharacters);
  if (!decoder_->Done(part)) {
    return true;
  }
  auto read = std::make_shared<const analysis::DumpBytes>(decoder_->Finish());
  decoder_.reset();
  if (std::optional<std::u16string> problem =
          analysis::ChecksumReadingProblem(part, part_.position, wholeText_, *read)) {
    ChecksumOutcome outcome;
    outcome.problem = std::move(problem);
    Finish(std::move(outcome));
    return false;
  }
  // The worker owns what it reads: its copy of the bytes.
  worker_.Run([read](const std::atomic<bool>& cancel, std::atomic<double>& done) {
    ChecksumOutcome outcome;
    outcome.table = analysis::MakeChecksumTable(read->bytes, cancel, FractionInto(done));
    return outcome;
  });
  return false;
}

void ChecksumRunner::StartFits() {
  StartOnFrames(ChecksumOutcome::Kind::kFits,
                [](const analysis::FrameSet& frames, const std::atomic<bool>& cancel,
                   std::atomic<double>& done) {
                  ChecksumOutcome outcome;
                  outcome.fits = analysis::IdentifyFrames(frames, cancel, FractionInto(done));
                  return outcome;
                });
}

void ChecksumRunner::StartParameters(int width) {
  StartOnFrames(ChecksumOutcome::Kind::kParameters, [width](const analysis::FrameSet& frames,
                                                            const std::atomic<bool>& cancel,
                                                            std::atomic<double>& done) {
    ChecksumOutcome outcome;
    outcome.parameters = analysis::FindParameters(frames, width, cancel, FractionInto(done));
    return outcome;
  });
}

void ChecksumRunner::StartOnFrames(ChecksumOutcome::Kind kind, FramesWork work) {
  Cancel();
  kind_ = kind;
  auto frames = std::make_shared<analysis::FrameSet>(
      analysis::ReadFrames(data_.Text(), analysis::FramePart(data_)));
  if (frames->problem) {
    ChecksumOutcome outcome;
    outcome.problem = frames->problem;
    // Emits finished before the start call returns, so callers must be ready for the result
    // beforehand.
    Finish(std::move(outcome));
    return;
  }
  // The worker owns what it reads: the frames, which the outcome takes along.
  worker_.Run(
      [frames, work = std::move(work)](const std::atomic<bool>& cancel, std::atomic<double>& done) {
        ChecksumOutcome outcome = work(*frames, cancel, done);
        // Moved only after work has returned, since work reads the same frames.
        outcome.frames = std::move(*frames);
        return outcome;
      });
}

// A job may be in the slices or on the worker, so both are stopped; each start calls this even
// when nothing runs.
void ChecksumRunner::Cancel() {
  slices_.Stop();
  decoder_.reset();
  worker_.Cancel();
}

double ChecksumRunner::Progress() const {
  // Reading fills the first half of a table job and the worker the second: 50 of 200 characters
  // read give 0.125, and a worker at 0.4 gives 0.7. Jobs on frames have no slices and use the
  // worker's fraction as it is.
  if (decoder_) {
    const std::size_t size = part_.length;
    return size == 0 ? 0.0
                     : 0.5 * static_cast<double>(decoder_->Position()) / static_cast<double>(size);
  }
  if (!worker_.Running()) {
    return 0.0;
  }
  return kind_ == ChecksumOutcome::Kind::kTable ? 0.5 + 0.5 * worker_.Done() : worker_.Done();
}

void ChecksumRunner::Finish(ChecksumOutcome outcome) {
  outcome.kind = kind_;
  // Stored before the signal, because a directly connected slot takes the outcome during the emit.
  outcome_ = std::move(outcome);
  emit finished();
}

}  // namespace app
