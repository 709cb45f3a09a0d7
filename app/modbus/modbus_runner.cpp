/*
 * Turns a range of the data text into a published decoding in two stages that hand over to each
 * other. Start creates the reader and starts the slices, ReadSlice advances it until it is done,
 * and Split passes the collected bytes to the worker, whose result comes back through SplitDone. A
 * held reader_ marks the first stage and a running worker the second.
 */
#include "app/modbus/modbus_runner.h"

#include <utility>

namespace app {

ModbusRunner::ModbusRunner(const analysis::TextControl& data,
                           std::function<std::uint64_t()> version, QObject* parent)
    : QObject(parent),
      data_(data),
      version_(std::move(version)),
      slices_([this] { return ReadSlice(); }),
      worker_([this](analysis::ModbusDecoding decoding) { SplitDone(std::move(decoding)); }) {}

void ModbusRunner::Start(analysis::TextRange range,
                         std::optional<frames::modbus::Framing> framing) {
  // An earlier reading or split is stopped before its reader and framing are replaced.
  Cancel();
  framing_ = framing;
  reader_.emplace(range.begin, range.end);
  readVersion_ = version_();
  slices_.Start();
}

void ModbusRunner::Cancel() {
  slices_.Stop();
  reader_.reset();
  worker_.Cancel();
}

double ModbusRunner::Progress() const {
  if (reader_) {
    return 0.5 * reader_->Progress();
  }
  return worker_.Running() ? 0.5 + 0.5 * worker_.Done() : 0.0;
}

bool ModbusRunner::ReadSlice() {
  if (!reader_) {
    return false;
  }
  const std::u16string_view text = data_.Text();
  reader_->Continue(text, reader_->Position() + kSliceCharacters);
  if (!reader_->Done()) {
    return true;
  }
  Split(reader_->Finish());
  return false;
}

void ModbusRunner::Split(analysis::CaptureText text) {
  reader_.reset();
  // The worker owns what it reads: the bytes.
  worker_.Run([text = std::make_shared<analysis::CaptureText>(std::move(text)), framing = framing_,
               pause = pause_](const std::atomic<bool>& cancel, std::atomic<double>& done) {
    analysis::ModbusDecoding decoding;
    decoding.capture = analysis::SplitCaptureText(
        *text, framing, cancel, [&](std::size_t count, std::size_t total) {
          // An empty total counts as complete, which avoids dividing by zero.
          done.store(total == 0 ? 1.0 : static_cast<double>(count) / total,
                     std::memory_order_relaxed);
          if (pause) {
            pause(cancel);
          }
        });
    // Moved only now, because the split above reads from it.
    decoding.text = std::move(*text);
    return decoding;
  });
}

void ModbusRunner::SplitDone(analysis::ModbusDecoding decoding) {
  outcome_ = std::make_shared<const analysis::ModbusDecoding>(std::move(decoding));
  // Set before the signal, so that a slot finds the outcome and its version matching.
  outcomeVersion_ = readVersion_;
  emit finished();
}

}  // namespace app
