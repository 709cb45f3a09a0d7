#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QObject>

#include "analysis/modbus/modbus_frames.h"
#include "app/companion_work.h"

namespace app {

// Reads the capture's characters on the window's thread, in slices between
// events (the data text is the window's own, which the user may edit at any
// moment), then splits, checks and pairs the bytes on a worker, which sees
// only them. A new start, an edit of the data text and Cancel stop it.
class ModbusRunner : public QObject {
  Q_OBJECT

 public:
  ModbusRunner(const analysis::TextControl& data, std::function<std::uint64_t()> version,
               QObject* parent);

  void Start(analysis::TextRange range, std::optional<frames::modbus::Framing> framing);
  void Cancel();

  // Called on the worker each time a split tells its progress, with the
  // split's flag: a test holds a split there to see the window while it runs.
  using SplitPause = std::function<void(const std::atomic<bool>& cancel)>;
  void SetSplitPause(SplitPause pause) { pause_ = std::move(pause); }

  bool Running() const { return reader_.has_value() || worker_.Running(); }
  double Progress() const;
  // What finished: the decoding and the version of the text it was read from.
  std::shared_ptr<const analysis::ModbusDecoding> Outcome() const { return outcome_; }
  std::uint64_t OutcomeVersion() const { return outcomeVersion_; }

 signals:
  void finished();

 private:
  // Reads one slice; whether more is left.
  bool ReadSlice();
  void Split(analysis::CaptureText text);
  void SplitDone(analysis::ModbusDecoding decoding);

  const analysis::TextControl& data_;
  std::function<std::uint64_t()> version_;
  std::optional<frames::modbus::Framing> framing_;
  std::optional<analysis::CaptureReader> reader_;
  std::uint64_t readVersion_ = 0;
  SliceReading slices_;
  SplitPause pause_;
  // Stops the split and waits for it when the runner goes.
  CompanionWorker<analysis::ModbusDecoding> worker_;
  std::shared_ptr<const analysis::ModbusDecoding> outcome_;
  std::uint64_t outcomeVersion_ = 0;
};

}  // namespace app
