#include "app/modbus/modbus_runner.h"

#include <utility>

#include <QtConcurrent/QtConcurrentRun>

namespace app {
namespace {

// Characters read per slice: a few milliseconds, so that keys and paints get
// through between slices of a large capture.
constexpr std::size_t kSliceCharacters = std::size_t{1} << 21;

}  // namespace

ModbusRunner::ModbusRunner(const analysis::TextControl& data,
                           std::function<std::uint64_t()> version, QObject* parent)
    : QObject(parent), data_(data), version_(std::move(version)) {
  // One split at a time; a cancelled one ends within 64 KiB of bytes.
  pool_.setMaxThreadCount(1);
  slices_.setSingleShot(true);
  slices_.setInterval(0);
  connect(&slices_, &QTimer::timeout, this, &ModbusRunner::ReadSlice);
  connect(&watcher_, &QFutureWatcher<analysis::ModbusDecoding>::finished, this,
          &ModbusRunner::WorkerDone);
}

ModbusRunner::~ModbusRunner() {
  Cancel();
  pool_.waitForDone();
}

void ModbusRunner::Start(analysis::TextRange range,
                         std::optional<frames::modbus::Framing> framing) {
  Cancel();
  framing_ = framing;
  reader_.emplace(range.begin, range.end);
  readVersion_ = version_();
  phase_ = Phase::kReading;
  ReadSlice();
}

void ModbusRunner::Cancel() {
  slices_.stop();
  reader_.reset();
  if (cancel_ != nullptr) {
    cancel_->store(true);
    cancel_.reset();
  }
  phase_ = Phase::kIdle;
}

double ModbusRunner::Progress() const {
  switch (phase_) {
    case Phase::kReading:
      return reader_ ? 0.5 * reader_->Progress() : 0.0;
    case Phase::kSplitting:
      return split_ ? 0.5 + 0.5 * split_->load() : 0.5;
    case Phase::kIdle:
      break;
  }
  return 0.0;
}

void ModbusRunner::ReadSlice() {
  if (!reader_) {
    return;
  }
  const std::u16string_view text = data_.Text();
  reader_->Continue(text, reader_->Position() + kSliceCharacters);
  if (!reader_->Done()) {
    slices_.start();
    return;
  }
  Split(reader_->Finish());
}

void ModbusRunner::Split(analysis::CaptureText text) {
  reader_.reset();
  phase_ = Phase::kSplitting;
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  split_ = std::make_shared<std::atomic<double>>(0.0);
  // The worker owns what it reads: the bytes and its flags.
  watcher_.setFuture(QtConcurrent::run(
      &pool_, [text = std::make_shared<analysis::CaptureText>(std::move(text)), framing = framing_,
               cancel = cancel_, split = split_, pause = pause_] {
        analysis::ModbusDecoding decoding;
        decoding.capture = analysis::SplitCaptureText(
            *text, framing, *cancel, [&](std::size_t done, std::size_t total) {
              split->store(total == 0 ? 1.0 : static_cast<double>(done) / total,
                           std::memory_order_relaxed);
              if (pause) {
                pause(*cancel);
              }
            });
        decoding.text = std::move(*text);
        return decoding;
      }));
}

void ModbusRunner::WorkerDone() {
  // A split stopped for a newer one, or by an edit, reports nothing.
  if (phase_ != Phase::kSplitting || cancel_ == nullptr) {
    return;
  }
  analysis::ModbusDecoding decoding = watcher_.future().takeResult();
  if (decoding.capture.cancelled) {
    return;
  }
  phase_ = Phase::kIdle;
  cancel_.reset();
  outcome_ = std::make_shared<const analysis::ModbusDecoding>(std::move(decoding));
  outcomeVersion_ = readVersion_;
  emit finished();
}

}  // namespace app
