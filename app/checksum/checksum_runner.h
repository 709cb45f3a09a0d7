#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include "analysis/checksum_frames.h"
#include "analysis/checksum_table.h"
#include "analysis/dump_bytes.h"
#include "analysis/text_control.h"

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
  // Stops the worker and waits for it.
  ~ChecksumRunner() override;

  // The table of ChecksumPart.
  void StartTable();
  // 多帧识别 or 求参数 over the frames of FramePart; width 0 for every width.
  void StartFits();
  void StartParameters(int width);
  void Cancel();

  bool Running() const { return phase_ != Phase::kIdle; }
  ChecksumOutcome::Kind RunningKind() const { return kind_; }
  // How far the running computation has got, 0 to 1.
  double Progress() const;
  ChecksumOutcome TakeOutcome() { return std::move(outcome_); }

 signals:
  void finished();

 private:
  enum class Phase { kIdle, kReading, kWorking };

  void ReadSlice();
  void Finish(ChecksumOutcome outcome);
  void Work(std::function<ChecksumOutcome(const std::atomic<bool>&, std::atomic<double>&)> work);
  void WorkerDone();
  std::u16string_view Part() const;

  const analysis::TextControl& data_;
  Phase phase_ = Phase::kIdle;
  ChecksumOutcome::Kind kind_ = ChecksumOutcome::Kind::kTable;

  analysis::DataPart part_;
  bool wholeText_ = false;
  std::uint64_t edits_ = 0;  // the data text's edits when the part was taken
  std::optional<analysis::DumpDecoder> decoder_;
  QTimer slices_;

  QThreadPool pool_;
  QFutureWatcher<ChecksumOutcome> watcher_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::shared_ptr<std::atomic<double>> done_;  // 0 to 1
  ChecksumOutcome outcome_;
};

}  // namespace app
