#include "app/value_search/value_search_runner.h"

#include <utility>

#include <QtConcurrent/QtConcurrentRun>

namespace app {
namespace {

// Characters read per slice: a few milliseconds, so that keys and paints get
// through between slices of a 192-million-character dump.
constexpr std::size_t kSliceCharacters = std::size_t{1} << 21;

}  // namespace

ValueSearchRunner::ValueSearchRunner(const analysis::TextControl& data,
                                     std::function<std::uint64_t()> version, QObject* parent)
    : QObject(parent), data_(data), version_(std::move(version)) {
  // One search at a time; a cancelled one ends within one block of bytes.
  pool_.setMaxThreadCount(1);
  slices_.setSingleShot(true);
  slices_.setInterval(0);
  connect(&slices_, &QTimer::timeout, this, &ValueSearchRunner::ReadSlice);
  connect(&watcher_, &QFutureWatcher<analysis::ValueSearchResult>::finished, this,
          &ValueSearchRunner::WorkerDone);
}

ValueSearchRunner::~ValueSearchRunner() {
  Cancel();
  pool_.waitForDone();
}

void ValueSearchRunner::Start(analysis::ValueQuery query) {
  Cancel();
  query_ = std::move(query);
  if (decoded_ != nullptr && decodedVersion_ == version_()) {
    Search();
    return;
  }
  decoded_.reset();
  decoder_.emplace();
  decoderVersion_ = version_();
  phase_ = Phase::kReading;
  ReadSlice();
}

void ValueSearchRunner::Cancel() {
  slices_.stop();
  decoder_.reset();
  if (cancel_ != nullptr) {
    cancel_->store(true);
    cancel_.reset();
  }
  phase_ = Phase::kIdle;
}

void ValueSearchRunner::DataChanged() {
  Cancel();
  decoded_.reset();
}

double ValueSearchRunner::Progress() const {
  switch (phase_) {
    case Phase::kReading: {
      const std::size_t size = data_.Text().size();
      return size == 0 || !decoder_ ? 0.0 : 0.5 * static_cast<double>(decoder_->Position()) / size;
    }
    case Phase::kSearching: {
      const std::size_t size = decoded_ == nullptr ? 0 : decoded_->bytes.size();
      const double searched =
          size == 0 || !searched_ ? 0.0 : static_cast<double>(searched_->load()) / size;
      return 0.5 + 0.5 * searched;
    }
    case Phase::kIdle:
      break;
  }
  return 0.0;
}

void ValueSearchRunner::ReadSlice() {
  if (!decoder_) {
    return;
  }
  const std::u16string_view text = data_.Text();
  decoder_->Continue(text, decoder_->Position() + kSliceCharacters);
  if (!decoder_->Done(text)) {
    slices_.start();
    return;
  }
  decoded_ = std::make_shared<const analysis::DumpBytes>(decoder_->Finish());
  decodedVersion_ = decoderVersion_;
  decoder_.reset();
  Search();
}

void ValueSearchRunner::Search() {
  phase_ = Phase::kSearching;
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  searched_ = std::make_shared<std::atomic<std::size_t>>(0);
  // The worker owns what it reads: the bytes, the query, its flags.
  watcher_.setFuture(QtConcurrent::run(
      &pool_, [dump = decoded_, query = query_, cancel = cancel_, searched = searched_] {
        return analysis::SearchValues(dump->bytes, query, *cancel,
                                      [&searched](std::size_t done, std::size_t) {
                                        searched->store(done, std::memory_order_relaxed);
                                      });
      }));
}

void ValueSearchRunner::WorkerDone() {
  // A search stopped for a newer one, or by an edit, reports nothing.
  if (phase_ != Phase::kSearching || cancel_ == nullptr) {
    return;
  }
  analysis::ValueSearchResult result = watcher_.result();
  if (result.cancelled) {
    return;
  }
  phase_ = Phase::kIdle;
  cancel_.reset();
  outcome_ = {decoded_, std::move(result), decodedVersion_};
  emit finished();
}

}  // namespace app
