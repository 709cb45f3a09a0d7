/*
 * Takes a query through two stages, decoding the data text in slices and then searching the bytes
 * on a worker, and ends with finished(). The decoded bytes are kept with their version, so another
 * query on unchanged text goes straight to the search.
 */
#include "app/value_search/value_search_runner.h"

#include <utility>

namespace app {

ValueSearchRunner::ValueSearchRunner(const analysis::TextControl& data,
                                     std::function<std::uint64_t()> version, QObject* parent)
    : QObject(parent),
      data_(data),
      version_(std::move(version)),
      slices_([this] { return ReadSlice(); }),
      worker_([this](analysis::ValueSearchResult result) { Searched(std::move(result)); }) {}

void ValueSearchRunner::Start(analysis::ValueQuery query) {
  Cancel();
  query_ = std::move(query);
  if (decoded_ != nullptr && decodedVersion_ == version_()) {
    Search();
    return;
  }
  decoded_.reset();
  decoder_.emplace();
  // Noted before the first slice, so the bytes are filed under the version at which reading began.
  decoderVersion_ = version_();
  slices_.Start();
}

void ValueSearchRunner::Cancel() {
  slices_.Stop();
  // An engaged decoder_ marks the reading stage for Running and Progress.
  decoder_.reset();
  worker_.Cancel();
}

void ValueSearchRunner::DataChanged() {
  Cancel();
  decoded_.reset();
}

double ValueSearchRunner::Progress() const {
  if (decoder_) {
    const std::size_t size = data_.Text().size();
    // Reading fills the first half: 1000 of 4000 characters give 0.125.
    return size == 0 ? 0.0 : 0.5 * static_cast<double>(decoder_->Position()) / size;
  }
  return worker_.Running() ? 0.5 + 0.5 * worker_.Done() : 0.0;
}

bool ValueSearchRunner::ReadSlice() {
  if (!decoder_) {
    return false;
  }
  const std::u16string_view text = data_.Text();
  decoder_->Continue(text, decoder_->Position() + kSliceCharacters);
  if (!decoder_->Done(text)) {
    return true;
  }
  decoded_ = std::make_shared<const analysis::DumpBytes>(decoder_->Finish());
  decodedVersion_ = decoderVersion_;
  decoder_.reset();
  Search();
  return false;
}

// The captured shared pointer keeps the bytes alive even if DataChanged drops decoded_ meanwhile.
void ValueSearchRunner::Search() {
  // The worker owns what it reads: the bytes and the query.
  worker_.Run([dump = decoded_, query = query_](const std::atomic<bool>& cancel,
                                                std::atomic<double>& done) {
    return analysis::SearchValues(dump->bytes, query, cancel, FractionInto(done));
  });
}

void ValueSearchRunner::Searched(analysis::ValueSearchResult result) {
  // Stored before the signal, so a slot can call TakeOutcome.
  outcome_ = {decoded_, std::move(result), decodedVersion_};
  emit finished();
}

}  // namespace app
