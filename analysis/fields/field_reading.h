#pragma once

// Fields read in frames (字段表). A cell's text is the window's own reading
// of the field's bytes (ReadingText, IntToBin, HexToChars), so that before
// its scale it equals what 十进制, or 全部读数 for QWORD and DOUBLE, shows
// for the same bytes; then scaled exactly, or named by its set bits. A frame
// that does not hold a field's bytes says why, never reads other bytes.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/all_readings.h"
#include "analysis/fields/field_frames.h"
#include "frames/fields/field.h"

namespace analysis {

using frames::fields::Field;

enum class CellState : std::uint8_t {
  kValue,
  kTooShort,       // the frame ends before the field does
  kNotHex,         // reading the line stopped at a character before the field's end
  kOddDigit,       // ... at a digit without its partner
  kAmbiguousTime,  // the line's time may as well be bytes: none of it is read
  kCheckFailed,    // the Modbus response's CRC or LRC is wrong
  kRecordLength,   // the bytes are not as many as the socat record before them says
  kNotInFrame,     // the frame of registers does not hold the field's register
  kNotBcd,         // a digit of the BCD is above 9
  kOverflow,       // the scaled value does not fit
  kFailed,         // a conversion failed: the text is its message
};

struct FieldCell {
  CellState state = CellState::kValue;
  std::u16string text;

  bool operator==(const FieldCell&) const = default;
};

FieldCell ReadFieldCell(const FieldFrames& frames, std::size_t frame, const Field& field,
                        char16_t decimalSeparator);

// The number a numeric field reads in a frame, scaled, for the plot; NaN
// where it has none (the frame does not hold it, not BCD, NaN, infinite).
// Fields of named bits give their word.
double FieldNumber(const FieldFrames& frames, std::size_t frame, const Field& field);

// One column of numbers per field, empty for BIT and STRING.
struct FieldColumns {
  std::vector<std::vector<double>> numbers;
  bool cancelled = false;
};

// Told how many frames have been read, and of how many.
using FieldProgress = std::function<void(std::size_t done, std::size_t total)>;

// Looks at `cancel` between blocks of frames and stops, marked cancelled.
FieldColumns ReadFieldColumns(const FieldFrames& frames, std::span<const Field> fields,
                              const std::atomic<bool>& cancel, const FieldProgress& progress);

// The characters of the field's bytes in the frame; where the frame does not
// hold them, those of the frame's own bytes, so that the user sees why.
std::optional<CharSpan> FieldCharacters(std::u16string_view text, const FieldFrames& frames,
                                        std::size_t frame, const Field& field);

// The characters of all the frame's bytes; of a line refused for its time,
// that time.
std::optional<CharSpan> FrameCharacters(std::u16string_view text, const FieldFrames& frames,
                                        std::size_t frame);

// The options under which the window reads the field's bytes as the cell
// does before its scale: BIT, BYTE, WORD, DWORD, FLOAT, STRING; none for
// QWORD, DOUBLE and BCD, which the window cannot read itself.
std::optional<ReadingChoice> ChoiceForField(const Field& field);
// The same for the field in those frames: where their bytes stand as ASCII
// characters, STRING, which reads those characters.
std::optional<ReadingChoice> ChoiceForFieldIn(const FieldFrames& frames, const Field& field);

// The table of 字段表: a row per frame; columns for the line number (a
// response's row in the Modbus window), the time stamp where any frame has
// one, then one per field.
class FieldTable {
 public:
  FieldTable() = default;
  FieldTable(std::shared_ptr<const FieldFrames> frames, std::vector<Field> fields,
             char16_t decimalSeparator);

  const FieldFrames& Frames() const { return *frames_; }
  const std::shared_ptr<const FieldFrames>& SharedFrames() const { return frames_; }
  const std::vector<Field>& Fields() const { return fields_; }
  std::size_t RowCount() const { return frames_ ? frames_->frames.size() : 0; }
  int ColumnCount() const;
  bool HasTimeColumn() const { return frames_ && frames_->HasStamps(); }
  // The field that a column shows; none for the line number and the time.
  std::optional<std::size_t> FieldOfColumn(int column) const;
  int ColumnOfField(std::size_t field) const;

  std::u16string Header(int column) const;
  FieldCell Cell(std::size_t row, int column) const;

  // The cells of the rows and columns (each sorted), a tab between columns
  // and CR LF after each row: copied cells for a spreadsheet.
  std::u16string CellsAsTsv(std::span<const std::size_t> rows, std::span<const int> columns) const;
  // The whole table as a CSV file: UTF-8 behind a byte-order mark, the
  // header row first. Empty when `cancelled` says so, asked between blocks
  // of rows.
  std::string Csv(const std::function<bool()>& cancelled, const FieldProgress& progress) const;

 private:
  std::shared_ptr<const FieldFrames> frames_;
  std::vector<Field> fields_;
  char16_t separator_ = u'.';
};

// What the table holds, for the window's status line: how many frames, of
// which lines, the lines that are no frames, the fields that no frame holds.
std::u16string TableSummary(const FieldTable& table, bool selectedLines);

// A cell named for the status line: "第 12 行 10:00:01.5 温度（°C）：23.5".
std::u16string CellSummary(const FieldTable& table, std::size_t row, std::size_t field);

}  // namespace analysis
