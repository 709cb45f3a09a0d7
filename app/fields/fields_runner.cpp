/*
 * Turns the data text into field columns in two stages. ReadSlice advances whichever of decoder_
 * and responses_ Start has set, at most one at a time, until the frames are complete in decoded_;
 * ReadFields then hands them to the worker, and FieldsRead stores the result before emitting
 * finished. decoded_ is kept with its version and source, so a Start that changes only the fields
 * skips the first stage.
 */
#include "app/fields/fields_runner.h"

#include <utility>

namespace app {
namespace {

// Responses read per slice: each finds its bytes' characters in the text.
constexpr std::size_t kSliceResponses = std::size_t{1} << 12;

}  // namespace

FieldsRunner::FieldsRunner(const analysis::TextControl& data,
                           std::function<std::uint64_t()> version, QObject* parent)
    : QObject(parent),
      data_(data),
      version_(std::move(version)),
      slices_([this] { return ReadSlice(); }),
      worker_([this](analysis::FieldColumns columns) { FieldsRead(std::move(columns)); }) {}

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
  slices_.Start();
}

// Leaves decoded_ alone, unlike DataChanged, so frames already completed can serve the next Start;
// half-read ones are lost.
void FieldsRunner::Cancel() {
  slices_.Stop();
  decoder_.reset();
  responses_.reset();
  worker_.Cancel();
}

void FieldsRunner::DataChanged() {
  Cancel();
  decoded_.reset();
}

// Each stage fills half the range: 1024 of 4096 responses gives 0.125, and a worker half done
// gives 0.75.
double FieldsRunner::Progress() const {
  if (responses_) {
    const std::size_t total = responses_->Total();
    return total == 0 ? 0.0 : 0.5 * static_cast<double>(responses_->Position()) / total;
  }
  if (decoder_) {
    const std::size_t size = data_.Text().size();
    return size == 0 ? 0.0 : 0.5 * static_cast<double>(decoder_->Position()) / size;
  }
  return worker_.Running() ? 0.5 + 0.5 * worker_.Done() : 0.0;
}

bool FieldsRunner::ReadSlice() {
  // A text changed under the reading (its edit stops it first) is not read on.
  if (version_() != decoderVersion_) {
    Cancel();
    return false;
  }
  const std::u16string_view text = data_.Text();
  if (responses_) {
    responses_->Continue(text, responses_->Position() + kSliceResponses);
    if (!responses_->Done()) {
      return true;
    }
    decoded_ = std::make_shared<const analysis::FieldFrames>(responses_->Finish());
    responses_.reset();
  } else if (decoder_) {
    decoder_->Continue(text, decoder_->Position() + kSliceCharacters);
    if (!decoder_->Done(text)) {
      return true;
    }
    decoded_ = std::make_shared<const analysis::FieldFrames>(decoder_->Finish());
    decoder_.reset();
  } else {
    return false;
  }
  // Stamped with the version noted in Start, which the check at the top has just matched against
  // the current text.
  decodedVersion_ = decoderVersion_;
  decodedSource_ = source_;
  ReadFields();
  return false;
}

// The lambda's shared pointer keeps the frames alive even if DataChanged resets decoded_ while the
// worker is still reading.
void FieldsRunner::ReadFields() {
  // The worker owns what it reads: the frames and the fields.
  worker_.Run([frames = decoded_, fields = fields_](const std::atomic<bool>& cancel,
                                                    std::atomic<double>& done) {
    return analysis::ReadFieldColumns(*frames, fields, cancel, FractionInto(done));
  });
}

void FieldsRunner::FieldsRead(analysis::FieldColumns columns) {
  // Set before the signal, so a slot connected directly can call TakeOutcome, which moves the
  // result out.
  outcome_ = {decoded_, fields_, std::move(columns), decodedVersion_, decodedSource_};
  emit finished();
}

}  // namespace app
