#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>

#include "analysis/dump_bytes.h"
#include "analysis/text_control.h"
#include "analysis/value_search/value_search.h"
#include "app/companion_work.h"

namespace app {

// What a search found, with the bytes it searched and the version of the data
// text they were read from.
struct ValueSearchOutcome {
  std::shared_ptr<const analysis::DumpBytes> dump;
  analysis::ValueSearchResult result;
  std::uint64_t textVersion = 0;
};

// Runs 查找数值 without holding up the window. The bytes of the data text are
// read on the window's thread, in slices of a few milliseconds between
// events (the text is the window's own, which the user may edit at any
// moment), once per version of the text; the search runs on a worker thread
// over those bytes, which nothing changes. A new search, an edit of the data
// text and Cancel stop the running one.
class ValueSearchRunner : public QObject {
  Q_OBJECT

 public:
  // `version` tells whether the text of `data` has changed.
  ValueSearchRunner(const analysis::TextControl& data, std::function<std::uint64_t()> version,
                    QObject* parent);

  void Start(analysis::ValueQuery query);
  void Cancel();
  // The data text changed: the running search stops, the bytes read are dropped.
  void DataChanged();

  bool Running() const { return decoder_.has_value() || worker_.Running(); }
  // How far the running search has got, 0 to 1: reading the text, then searching.
  double Progress() const;
  ValueSearchOutcome TakeOutcome() { return std::move(outcome_); }

 signals:
  void finished();

 private:
  // Reads one slice; whether more is left.
  bool ReadSlice();
  void Search();
  void Searched(analysis::ValueSearchResult result);

  const analysis::TextControl& data_;
  std::function<std::uint64_t()> version_;
  analysis::ValueQuery query_;

  // The bytes of the text as it was at decodedVersion_.
  std::shared_ptr<const analysis::DumpBytes> decoded_;
  std::uint64_t decodedVersion_ = 0;
  std::optional<analysis::DumpDecoder> decoder_;
  std::uint64_t decoderVersion_ = 0;
  SliceReading slices_;
  // Stops the search and waits for it when the runner goes.
  CompanionWorker<analysis::ValueSearchResult> worker_;
  ValueSearchOutcome outcome_;
};

}  // namespace app
