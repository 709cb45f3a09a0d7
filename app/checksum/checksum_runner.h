#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <QObject>

#include "analysis/checksum/checksum_frames.h"
#include "analysis/checksum/checksum_table.h"
#include "analysis/dump_bytes.h"
#include "analysis/text_control.h"
#include "app/companion_work.h"

namespace app {

// What one computation of 校验 gave: its results, or why there are none.
struct ChecksumOutcome {
  enum class Kind { kTable, kFits, kParameters };
  Kind kind = Kind::kTable;
  std::optional<std::u16string> problem;
  analysis::ChecksumTable table;
  analysis::FitReport fits;
  analysis::ParameterReport parameters;
  analysis::FrameSet frames;
};

// Runs 校验's computations without holding up the window, one at a time. The
// selection's bytes are read on the window's thread (the text is the
// window's own), in slices of a few milliseconds between events; the lines
// of the frames at once (at most kMostFrames of them). The work runs on a
// worker thread over a copy of those bytes. Starting another, Cancel and the
// runner's end stop the running one.
class ChecksumRunner : public QObject {
  Q_OBJECT

 public:
  ChecksumRunner(const analysis::TextControl& data, QObject* parent);

  // The table of ChecksumPart.
  void StartTable();
  // 多帧识别 or 求参数 over the frames of FramePart; width 0 for every width.
  void StartFits();
  void StartParameters(int width);
  void Cancel();

  bool Running() const { return decoder_.has_value() || worker_.Running(); }
  ChecksumOutcome::Kind RunningKind() const { return kind_; }
  // How far the running computation has got, 0 to 1.
  double Progress() const;
  ChecksumOutcome TakeOutcome() { return std::move(outcome_); }

 signals:
  void finished();

 private:
  using FramesWork =
      std::function<ChecksumOutcome(const analysis::FrameSet& frames,
                                    const std::atomic<bool>& cancel, std::atomic<double>& done)>;

  // Reads one slice of the part; whether more is left.
  bool ReadSlice();
  // `work` over the frames of FramePart, which are read at once.
  void StartOnFrames(ChecksumOutcome::Kind kind, FramesWork work);
  void Finish(ChecksumOutcome outcome);
  std::u16string_view Part() const;

  const analysis::TextControl& data_;
  ChecksumOutcome::Kind kind_ = ChecksumOutcome::Kind::kTable;

  analysis::DataPart part_;
  bool wholeText_ = false;
  std::uint64_t edits_ = 0;  // the data text's edits when the part was taken
  std::optional<analysis::DumpDecoder> decoder_;
  SliceReading slices_;
  // Stops the computation and waits for it when the runner goes.
  CompanionWorker<ChecksumOutcome> worker_;
  ChecksumOutcome outcome_;
};

}  // namespace app
