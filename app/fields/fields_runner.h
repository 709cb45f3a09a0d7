#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>

#include "analysis/fields/field_reading.h"
#include "analysis/fields/line_frames.h"
#include "analysis/fields/modbus_field_frames.h"
#include "analysis/text_control.h"
#include "app/companion_work.h"

namespace app {

// Where the frames come from: the lines of the data text (those of a range,
// or every line), or the responses that the Modbus window read from it.
struct FieldSource {
  std::optional<analysis::LineRange> lines;
  // Set: its responses, not the lines. It must be of the data text as it is.
  std::shared_ptr<const analysis::ModbusDecoding> modbus;

  bool operator==(const FieldSource&) const = default;
};

// What a reading of the fields found: the frames, the fields read in them,
// their numbers, and the version of the data text and the source they are of.
struct FieldsOutcome {
  std::shared_ptr<const analysis::FieldFrames> frames;
  std::vector<analysis::Field> fields;
  analysis::FieldColumns columns;
  std::uint64_t textVersion = 0;
  FieldSource source;
};

// Reads the fields in the frames of the data text without holding up the
// window. The frames are read on the window's thread, in slices of a few
// milliseconds between events (the text is the window's own, which the user
// may edit at any moment), once per version of the text and source; the
// fields are read on a worker thread over those frames, which nothing
// changes. A new reading, an edit of the data text and Cancel stop the one
// running.
class FieldsRunner : public QObject {
  Q_OBJECT

 public:
  // `version` tells whether the text of `data` has changed.
  FieldsRunner(const analysis::TextControl& data, std::function<std::uint64_t()> version,
               QObject* parent);

  // The fields in the frames of the source.
  void Start(FieldSource source, std::vector<analysis::Field> fields);
  void Cancel();
  // The data text changed: the running reading stops, the frames read are dropped.
  void DataChanged();

  bool Running() const {
    return decoder_.has_value() || responses_.has_value() || worker_.Running();
  }
  // How far the running reading has got, 0 to 1: the frames, then the fields.
  double Progress() const;
  FieldsOutcome TakeOutcome() { return std::move(outcome_); }

 signals:
  void finished();

 private:
  // Reads one slice of frames; whether more is left.
  bool ReadSlice();
  void ReadFields();
  void FieldsRead(analysis::FieldColumns columns);

  const analysis::TextControl& data_;
  std::function<std::uint64_t()> version_;
  FieldSource source_;
  std::vector<analysis::Field> fields_;

  // The frames of the text as it was at decodedVersion_, of decodedSource_.
  std::shared_ptr<const analysis::FieldFrames> decoded_;
  std::uint64_t decodedVersion_ = 0;
  FieldSource decodedSource_;
  // The one reading frames: of lines, or of source_'s responses.
  std::optional<analysis::LineFrameDecoder> decoder_;
  std::optional<analysis::ModbusFrameReader> responses_;
  std::uint64_t decoderVersion_ = 0;
  SliceReading slices_;
  // Stops the reading and waits for it when the runner goes.
  CompanionWorker<analysis::FieldColumns> worker_;
  FieldsOutcome outcome_;
};

}  // namespace app
