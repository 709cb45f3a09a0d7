// 字段表 on any input, read two ways. As a field list file: it reads to a
// valid list that writes back to itself, or gives a message. As a data text
// (one byte a code unit): its lines read to the same frames in one pass and
// in slices, and every cell that reads a value stands on characters of the
// data text that hold exactly the field's bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fields/field_reading.h"
#include "analysis/fields/line_frames.h"
#include "convert/integer_text.h"
#include "frames/fields/field_json.h"
#include "fuzz/check.h"

namespace {

using frames::fields::Field;
using frames::fields::FieldType;

// Enough frames to reach every kind of line the input has.
constexpr std::size_t kMostFrames = 64;

// The text is written out only when the check fails: escaping it is slow.
void Require(bool ok, const char* what, const std::u16string& text) {
  if (!ok) {
    fuzz::Fail(what, fuzz::Escape(text));
  }
}

void CheckFieldList(std::string_view input) {
  const frames::fields::FieldListRead read = frames::fields::ReadFieldList(input);
  if (!read.list) {
    fuzz::Check(!read.message.empty(), "a refused field list says why");
    return;
  }
  fuzz::Check(!frames::fields::ListProblem(*read.list), "a field list read is valid");
  const std::string written = frames::fields::WriteFieldList(*read.list);
  const frames::fields::FieldListRead again = frames::fields::ReadFieldList(written);
  fuzz::Check(again.list && *again.list == *read.list, "a field list writes back to itself",
              written);
}

std::vector<Field> SomeFields() {
  const auto make = [](FieldType type, std::uint32_t at, std::uint32_t length, int order) {
    Field field = frames::fields::WithType({}, type);
    field.name = u"f";
    field.at = at;
    field.length = length;
    field.order = order;
    return field;
  };
  std::vector<Field> fields = {
      make(FieldType::kWord, 0, 2, 1),   make(FieldType::kByte, 1, 1, 0),
      make(FieldType::kString, 0, 3, 0), make(FieldType::kDword, 1, 4, 3),
      make(FieldType::kBcd, 2, 2, 0),    make(FieldType::kDouble, 3, 8, 2),
  };
  fields[1].bitNames = {u"a", u"", u"b"};
  fields[3].scale = {1, 1};
  fields[3].offset = {-5, 0};
  return fields;
}

void CheckFrames(const std::u16string& text) {
  const analysis::FieldFrames frames = analysis::DecodeLineFrames(text);
  analysis::LineFrameDecoder sliced;
  for (std::size_t until = 7; !sliced.Done(text); until += 7) {
    sliced.Continue(text, until);
  }
  const analysis::FieldFrames again = sliced.Finish();
  Require(again.bytes == frames.bytes && again.frames.size() == frames.frames.size() &&
              again.stamps == frames.stamps,
          "lines read in slices read as in one pass", text);
  const std::vector<Field> fields = SomeFields();
  for (std::size_t frame = 0; frame < frames.frames.size() && frame < kMostFrames; ++frame) {
    const std::span<const std::uint8_t> bytes = frames.BytesOf(frames.frames[frame]);
    for (const Field& field : fields) {
      const analysis::FieldCell cell = analysis::ReadFieldCell(frames, frame, field, u'.');
      const std::optional<analysis::CharSpan> span =
          analysis::FieldCharacters(text, frames, frame, field);
      Require(span.has_value(), "a frame's cell has characters", text);
      Require(span->start + span->length <= text.size(), "a cell's characters are in the text",
              text);
      if (cell.state != analysis::CellState::kValue) {
        continue;
      }
      std::u16string digits;
      for (std::size_t at = span->start; at < span->start + span->length; ++at) {
        const char16_t c = text[at];
        Require(convert::IsHexDigit(c) || c == u' ', "a cell's characters are its digits", text);
        if (c != u' ') {
          digits += c;
        }
      }
      Require(digits.size() == 2 * std::size_t{field.length}, "a cell's digits are its bytes",
              text);
      for (std::uint32_t k = 0; k < field.length; ++k) {
        const int value =
            convert::HexDigitValue(digits[2 * k]) << 4 | convert::HexDigitValue(digits[2 * k + 1]);
        Require(value == bytes[field.at + k], "a cell's digits are its bytes", text);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckFieldList({reinterpret_cast<const char*>(data), size});
  CheckFrames(std::u16string(data, data + size));
  return 0;
}
