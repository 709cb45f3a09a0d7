#include "app/fields/fields_runner.h"

#include <utility>

#include <QtConcurrent/QtConcurrentRun>

namespace app {
namespace {

// Characters read per slice: a few milliseconds, so that keys and paints get
// through between slices of a log of many megabytes.
constexpr std::size_t kSliceCharacters = std::size_t{1} << 21;
// Responses read per slice: each finds its bytes' characters in the text.
constexpr std::size_t kSliceResponses = std::size_t{1} << 12;

}  // namespace

FieldsRunner::FieldsRunner(const analysis::TextControl& data,
                           std::function<std::uint64_t()> version, QObject* parent)
    : QObject(parent), data_(data), version_(std::move(version)) {
  // One reading at a time; a cancelled one ends within one block of frames.
  pool_.setMaxThreadCount(1);
  slices_.setSingleShot(true);
  slices_.setInterval(0);
  connect(&slices_, &QTimer::timeout, this, &FieldsRunner::ReadSlice);
  connect(&watcher_, &QFutureWatcher<analysis::FieldColumns>::finished, this,
          &FieldsRunner::WorkerDone);
}

FieldsRunner::~FieldsRunner() {
  Cancel();
  pool_.waitForDone();
}

void FieldsRunner::Start(FieldSource source, std::vector<analysis::Field> fields) {
  Cancel();
  source_ = std::move(source);
  fields_ = std::move(fields);
  if (decoded_ != nullptr && decodedVersion_ == version_() && decodedSource_ == source_) {
    ReadFields();
    return;
  }
  decoded_.reset();
  if (source_.modbus != nullptr) {
    responses_.emplace(*source_.modbus);
  } else {
    decoder_.emplace(source_.lines.value_or(analysis::LineRange{}));
  }
  decoderVersion_ = version_();
  phase_ = Phase::kReadingFrames;
  ReadSlice();
}

void FieldsRunner::Cancel() {
  slices_.stop();
  decoder_.reset();
  responses_.reset();
  if (cancel_ != nullptr) {
    cancel_->store(true);
    cancel_.reset();
  }
  phase_ = Phase::kIdle;
}

void FieldsRunner::DataChanged() {
  Cancel();
  decoded_.reset();
}

double FieldsRunner::Progress() const {
  switch (phase_) {
    case Phase::kReadingFrames: {
      if (responses_) {
        const std::size_t total = responses_->Total();
        return total == 0 ? 0.0 : 0.5 * static_cast<double>(responses_->Position()) / total;
      }
      const std::size_t size = data_.Text().size();
      return size == 0 || !decoder_ ? 0.0 : 0.5 * static_cast<double>(decoder_->Position()) / size;
    }
    case Phase::kReadingFields: {
      const std::size_t count = decoded_ == nullptr ? 0 : decoded_->frames.size();
      const double read = count == 0 || !done_ ? 0.0 : static_cast<double>(done_->load()) / count;
      return 0.5 + 0.5 * read;
    }
    case Phase::kIdle:
      break;
  }
  return 0.0;
}

void FieldsRunner::ReadSlice() {
  // A text changed under the reading (its edit stops it first) is not read on.
  if (version_() != decoderVersion_) {
    Cancel();
    return;
  }
  const std::u16string_view text = data_.Text();
  if (responses_) {
    responses_->Continue(text, responses_->Position() + kSliceResponses);
    if (!responses_->Done()) {
      slices_.start();
      return;
    }
    decoded_ = std::make_shared<const analysis::FieldFrames>(responses_->Finish());
    responses_.reset();
  } else if (decoder_) {
    decoder_->Continue(text, decoder_->Position() + kSliceCharacters);
    if (!decoder_->Done(text)) {
      slices_.start();
      return;
    }
    decoded_ = std::make_shared<const analysis::FieldFrames>(decoder_->Finish());
    decoder_.reset();
  } else {
    return;
  }
  decodedVersion_ = decoderVersion_;
  decodedSource_ = source_;
  ReadFields();
}

void FieldsRunner::ReadFields() {
  phase_ = Phase::kReadingFields;
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  done_ = std::make_shared<std::atomic<std::size_t>>(0);
  // The worker owns what it reads: the frames, the fields, its flags.
  watcher_.setFuture(QtConcurrent::run(
      &pool_, [frames = decoded_, fields = fields_, cancel = cancel_, done = done_] {
        return analysis::ReadFieldColumns(*frames, fields, *cancel,
                                          [&done](std::size_t read, std::size_t) {
                                            done->store(read, std::memory_order_relaxed);
                                          });
      }));
}

void FieldsRunner::WorkerDone() {
  // A reading stopped for a newer one, or by an edit, reports nothing.
  if (phase_ != Phase::kReadingFields || cancel_ == nullptr) {
    return;
  }
  analysis::FieldColumns columns = watcher_.future().takeResult();
  if (columns.cancelled) {
    return;
  }
  phase_ = Phase::kIdle;
  cancel_.reset();
  outcome_ = {decoded_, fields_, std::move(columns), decodedVersion_, decodedSource_};
  emit finished();
}

}  // namespace app
