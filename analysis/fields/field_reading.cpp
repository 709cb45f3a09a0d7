/*
 * Reads fields out of frames as cell text, as numbers for the plot and as spans of characters in
 * the source text. Each of these readings first asks Locate whether the frame holds the field's
 * bytes, so they agree on which cells have a value. Text comes either from the hex digits or from
 * the bytes packed into one integer, while numbers come from the packed integer alone. FieldTable
 * lays the frames out in rows and columns and reads a cell when it is asked for, and the exports
 * and the cell summary go through the same cells. The table summary reports what was skipped, left
 * unread or out of reach.
 */
#include "analysis/fields/field_reading.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "analysis/byte_order.h"
#include "analysis/line_prefix.h"
#include "analysis/window_state.h"
#include "convert/byte_text.h"
#include "convert/control_picture.h"
#include "convert/conversion_error.h"
#include "convert/digital_util.h"
#include "convert/integer_text.h"
#include "frames/fields/csv.h"

namespace analysis {
namespace {

using frames::fields::Addressing;
using frames::fields::Decimal;
using frames::fields::FieldType;
using frames::fields::Int128;

// How many frames pass between two looks at the cancel request and two progress reports, both here
// and in the CSV export.
constexpr std::size_t kFramesPerBlock = 4096;

using convert::UnsignedToDecimalText;

// The field's bytes in a frame, or why it has none.
struct Located {
  // The bytes are filled in only for kValue; with another state the span is empty.
  CellState state = CellState::kValue;
  // A view into the FieldFrames, which must outlive it.
  std::span<const std::uint8_t> bytes;
  std::uint32_t column = 0;  // of the problem in the line
};

// Asks first whether the bytes fit and only then looks at the frame's problem. A line that breaks
// off at a bad digit therefore still gives the fields that lie wholly before it: with 4 good
// bytes, a field at 0 of length 2 reads, while one at 4 reports the bad column.
Located Locate(const FieldFrames& set, const FrameRecord& frame, const Field& field) {
  std::uint64_t first = field.at;
  const bool registers = set.addressing == Addressing::kRegister;
  if (registers) {
    // Must come before the subtraction, which is unsigned and would wrap to a huge offset.
    if (field.at < frame.firstAddress) {
      return {CellState::kNotInFrame, {}, 0};
    }
    // A register takes two bytes: address 105 in a frame that starts at 100 begins at byte 10.
    first = std::uint64_t{field.at - frame.firstAddress} * 2;
  }
  if (first + field.length <= frame.byteCount) {
    // These two problems put the whole frame in doubt, so even bytes that are present are not
    // read.
    if (frame.problem == FrameProblem::kCheckFailed) {
      return {CellState::kCheckFailed, {}, 0};
    }
    if (frame.problem == FrameProblem::kRecordLength) {
      return {CellState::kRecordLength, {}, 0};
    }
    return {CellState::kValue, set.BytesOf(frame).subspan(first, field.length)};
  }
  if (registers) {
    return {CellState::kNotInFrame, {}, 0};
  }
  // The field runs past the bytes of the frame; the problem that cut the line short explains it
  // better than "too short" would.
  switch (frame.problem) {
    case FrameProblem::kNotHex:
      return {CellState::kNotHex, {}, frame.problemColumn};
    case FrameProblem::kOddDigit:
      return {CellState::kOddDigit, {}, frame.problemColumn};
    case FrameProblem::kAmbiguousTime:
      return {CellState::kAmbiguousTime, {}, frame.problemColumn};
    case FrameProblem::kRecordLength:
      return {CellState::kRecordLength, {}, 0};
    case FrameProblem::kNone:
    case FrameProblem::kCheckFailed:
      break;
  }
  return {CellState::kTooShort, {}, 0};
}

// States that are not handled here give an empty text; the readers that set kOverflow and kNotBcd
// supply their own.
std::u16string StateText(const Located& located) {
  switch (located.state) {
    case CellState::kTooShort:
      return u"帧太短";
    case CellState::kNotHex:
      return u"第 " + UnsignedToDecimalText(located.column) + u" 列不是十六进制数字";
    case CellState::kOddDigit:
      return u"第 " + UnsignedToDecimalText(located.column) + u" 列的数字不成对";
    case CellState::kNotInFrame:
      return u"不在本帧";
    case CellState::kAmbiguousTime:
      return u"行首是时间戳还是字节无法确定";
    case CellState::kCheckFailed:
      return u"校验错误";
    case CellState::kRecordLength:
      return u"与 socat 记录的长度不符";
    default:
      return {};
  }
}

// The bytes as one number, most significant first, rearranged by the byte
// order as ReorderBytes rearranges their digits.
std::uint64_t Pattern(std::span<const std::uint8_t> bytes, int order) {
  // Each group entry names the source byte for the next place: bytes 12 34 with groups 1, 0 give
  // 0x3412. No groups means the bytes stand as they are. The result holds 8 bytes; with more, the
  // first would be shifted out.
  const std::span<const int> groups = ByteGroupOrder(static_cast<int>(bytes.size()), order);
  std::uint64_t pattern = 0;
  if (groups.empty()) {
    for (const std::uint8_t byte : bytes) {
      pattern = pattern << 8 | byte;
    }
  } else {
    for (const int group : groups) {
      pattern = pattern << 8 | bytes[static_cast<std::size_t>(group)];
    }
  }
  return pattern;
}

// Moves the field's top bit to bit 63, then shifts back so that the sign fills the upper bits:
// 0xFE of one byte becomes -2. The length must be 1 to 8, since 0 would shift by 64.
std::int64_t SignExtended(std::uint64_t pattern, std::size_t bytes) {
  const int shift = 64 - 8 * static_cast<int>(bytes);
  return static_cast<std::int64_t>(pattern << shift) >> shift;
}

// The integer of a pattern as the field reads it.
Int128 IntegerOf(std::uint64_t pattern, const Field& field) {
  // The wider type keeps an unsigned 64-bit value positive where a signed 64-bit integer would
  // turn it negative.
  return field.isSigned ? Int128{SignExtended(pattern, field.length)} : Int128{pattern};
}

// The decimal value of packed BCD digits, or none when a digit is above 9.
std::optional<std::uint64_t> BcdValue(std::uint64_t pattern, std::size_t bytes) {
  // Goes from the highest digit down: 0x1234 gives 1234, while 0x12A4 gives none. Eight bytes make
  // at most 16 digits, which fit in 64 bits.
  std::uint64_t value = 0;
  for (int nibble = 2 * static_cast<int>(bytes) - 1; nibble >= 0; --nibble) {
    const auto digit = static_cast<unsigned>(pattern >> (4 * nibble) & 0xF);
    if (digit > 9) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

// Types without a case of their own are read as QWORD, so types that are not integers must be
// dealt with before the call.
ReadingRow IntegerRow(const Field& field) {
  switch (field.type) {
    case FieldType::kByte:
      return field.isSigned ? ReadingRow::kByteSigned : ReadingRow::kByteUnsigned;
    case FieldType::kWord:
      return field.isSigned ? ReadingRow::kWordSigned : ReadingRow::kWordUnsigned;
    case FieldType::kDword:
      return field.isSigned ? ReadingRow::kDwordSigned : ReadingRow::kDwordUnsigned;
    default:
      return field.isSigned ? ReadingRow::kQwordSigned : ReadingRow::kQwordUnsigned;
  }
}

// The names of the set bits, bit 0 first; a set bit without a name by its
// number.
std::u16string FlagsText(std::uint64_t word, const Field& field) {
  // The list of names may be shorter than the word: with only bit 0 named Run, the word 5 gives
  // "Run、位2". A word with no set bit gives 无, so the cell is not left blank.
  std::u16string text;
  for (std::size_t bit = 0; bit < frames::fields::NameableBits(field.type); ++bit) {
    if ((word >> bit & 1) == 0) {
      continue;
    }
    text += text.empty() ? u"" : u"、";
    const bool named = bit < field.bitNames.size() && !field.bitNames[bit].empty();
    text += named ? field.bitNames[bit] : u"位" + UnsignedToDecimalText(bit);
  }
  return text.empty() ? u"无" : text;
}

// No text from the scaling means that the result is out of range; the cell then says so in place
// of a number.
FieldCell Scaled(Int128 value, const Field& field, char16_t separator) {
  std::optional<std::u16string> text =
      frames::fields::ScaledIntegerText(value, field.scale, field.offset, separator);
  if (!text) {
    return {CellState::kOverflow, u"缩放后超出范围"};
  }
  return {CellState::kValue, std::move(*text)};
}

// A FLOAT fills only the low 32 bits of the pattern, so it is cut to that size before its bits are
// reinterpreted.
long double FloatOf(std::uint64_t pattern, FieldType type) {
  if (type == FieldType::kFloat) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
  }
  return std::bit_cast<double>(pattern);
}

// Plain values are read from the rearranged hex digits through ReadingText; BCD, flags and scaled
// values need the number itself and use the pattern. The conversions may throw ConversionError,
// which ReadFieldCell catches.
FieldCell ReadValue(std::span<const std::uint8_t> bytes, const Field& field, char16_t separator) {
  const std::u16string digits = convert::CompactHexText(bytes);
  // STRING is read from its digits alone, so no number is packed for it.
  const std::uint64_t pattern = field.type == FieldType::kString ? 0 : Pattern(bytes, field.order);
  switch (field.type) {
    case FieldType::kBit:
      // The window reads BIT in the order of the data.
      return {CellState::kValue, convert::IntToBin(convert::HexToInt(digits))};
    case FieldType::kString: {
      std::u16string chars = convert::HexToChars(digits);
      std::transform(chars.begin(), chars.end(), chars.begin(), convert::ControlPicture);
      return {CellState::kValue, std::move(chars)};
    }
    case FieldType::kBcd: {
      // Checked before the scaling, so that a digit above 9 is reported as such and never takes
      // part in the arithmetic.
      const std::optional<std::uint64_t> value = BcdValue(pattern, bytes.size());
      if (!value) {
        return {CellState::kNotBcd, u"不是 BCD 码"};
      }
      return frames::fields::IsScaled(field)
                 ? Scaled(Int128{*value}, field, separator)
                 : FieldCell{CellState::kValue, UnsignedToDecimalText(*value)};
    }
    case FieldType::kFloat:
    case FieldType::kDouble: {
      if (frames::fields::IsScaled(field)) {
        const long double value =
            frames::fields::ScaledFloat(FloatOf(pattern, field.type), field.scale, field.offset);
        return {CellState::kValue, convert::FloatToDisplayText(value, separator)};
      }
      const ReadingRow row =
          field.type == FieldType::kFloat ? ReadingRow::kFloat : ReadingRow::kDouble;
      return {CellState::kValue,
              ReadingText(row, RearrangeByteGroups(digits, field.order), separator)};
    }
    default:
      break;
  }
  // Comes before the scaling: a field with flags shows its bits even if it also has a scale.
  // FieldNumber keeps the same order.
  if (frames::fields::HasFlags(field)) {
    return {CellState::kValue, FlagsText(pattern, field)};
  }
  if (frames::fields::IsScaled(field)) {
    return Scaled(IntegerOf(pattern, field), field, separator);
  }
  return {CellState::kValue,
          ReadingText(IntegerRow(field), RearrangeByteGroups(digits, field.order), separator)};
}

}  // namespace

// Puts both kinds of failure into the cell: a field without bytes gets the reason from Locate, and
// a failed conversion its own message. The frame index is not checked.
FieldCell ReadFieldCell(const FieldFrames& frames, std::size_t frame, const Field& field,
                        char16_t decimalSeparator) {
  const Located located = Locate(frames, frames.frames[frame], field);
  if (located.state != CellState::kValue) {
    return {located.state, StateText(located)};
  }
  try {
    return ReadValue(located.bytes, field, decimalSeparator);
  } catch (const convert::ConversionError& error) {
    return {CellState::kFailed, error.Message()};
  }
}

// The number for the same cell that ReadFieldCell writes as text. NaN stands for "no value", which
// SeriesOf leaves out of the plot.
double FieldNumber(const FieldFrames& frames, std::size_t frame, const Field& field) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  if (!frames::fields::IsNumeric(field.type)) {
    return kNone;
  }
  const Located located = Locate(frames, frames.frames[frame], field);
  if (located.state != CellState::kValue) {
    return kNone;
  }
  const std::uint64_t pattern = Pattern(located.bytes, field.order);
  long double value = 0;
  switch (field.type) {
    case FieldType::kFloat:
    case FieldType::kDouble:
      value = FloatOf(pattern, field.type);
      // An infinity or NaN held in the data counts as no value, though the cell still shows it as
      // text.
      if (!std::isfinite(value)) {
        return kNone;
      }
      break;
    case FieldType::kBcd: {
      const std::optional<std::uint64_t> bcd = BcdValue(pattern, located.bytes.size());
      if (!bcd) {
        return kNone;
      }
      value = static_cast<long double>(*bcd);
      break;
    }
    default:
      if (frames::fields::HasFlags(field)) {
        // Flags are returned as the raw word, without sign or scale.
        return static_cast<double>(pattern);
      }
      value = field.isSigned ? static_cast<long double>(SignExtended(pattern, field.length))
                             : static_cast<long double>(pattern);
  }
  // A double holds whole numbers exactly only up to 2^53, so larger QWORD values may be rounded
  // here while their cell text is not.
  return static_cast<double>(frames::fields::ScaledFloat(value, field.scale, field.offset));
}

// Fills one vector for each field. Those of non-numeric fields stay empty, so that the index in
// numbers still matches the index in fields.
FieldColumns ReadFieldColumns(const FieldFrames& frames, std::span<const Field> fields,
                              const std::atomic<bool>& cancel, const FieldProgress& progress) {
  FieldColumns columns;
  columns.numbers.resize(fields.size());
  const std::size_t count = frames.frames.size();
  for (std::size_t field = 0; field < fields.size(); ++field) {
    if (frames::fields::IsNumeric(fields[field].type)) {
      // Entries start as 0, not NaN. After a cancel the blocks not yet read still hold 0, so a
      // caller has to look at `cancelled` before using the numbers.
      columns.numbers[field].resize(count);
    }
  }
  // Blocks of frames are the outer loop and fields the inner one, so that the fields advance
  // together and a cancel takes effect within one block.
  for (std::size_t block = 0; block < count; block += kFramesPerBlock) {
    // Relaxed order is enough: the flag only asks for a stop and no other data is handed over
    // through it.
    if (cancel.load(std::memory_order_relaxed)) {
      columns.cancelled = true;
      return columns;
    }
    const std::size_t end = std::min(count, block + kFramesPerBlock);
    for (std::size_t field = 0; field < fields.size(); ++field) {
      std::vector<double>& numbers = columns.numbers[field];
      if (numbers.empty()) {
        continue;
      }
      for (std::size_t frame = block; frame < end; ++frame) {
        numbers[frame] = FieldNumber(frames, frame, fields[field]);
      }
    }
    if (progress) {
      progress(end, count);
    }
  }
  return columns;
}

namespace {

// The characters of `count` bytes of the frame from its byte `first`.
std::optional<CharSpan> Characters(std::u16string_view text, const FieldFrames& frames,
                                   const FrameRecord& record, std::uint64_t first,
                                   std::uint64_t count) {
  // Without this, count - 1 below would wrap around.
  if (count == 0) {
    return std::nullopt;
  }
  if (!frames.byteChars.empty()) {
    // Byte positions are kept for all frames in one list, and byteStart is where this frame's
    // begin. The span runs from the start of the first byte to the end of the last, with whatever
    // stands between them.
    const CharSpan& from = frames.byteChars[record.byteStart + first];
    const CharSpan& to = frames.byteChars[record.byteStart + first + count - 1];
    return CharSpan{from.start, to.start + to.length - from.start};
  }
  // The digits of a line's bytes stand from firstChar on, with spaces only
  // between them.
  std::uint64_t digit = 0;
  std::size_t start = 0;
  // Counts hex digits, two to a byte, and skips the rest. In "01 A2 3F" byte 1 has digits 2 and 3,
  // at characters 3 and 4, so the span starts at 3 with length 2.
  for (std::size_t at = record.firstChar; at < text.size(); ++at) {
    if (!convert::IsHexDigit(text[at])) {
      continue;
    }
    if (digit == 2 * first) {
      start = at;
    }
    if (digit == 2 * (first + count) - 1) {
      return CharSpan{static_cast<std::uint32_t>(start),
                      static_cast<std::uint32_t>(at + 1 - start)};
    }
    ++digit;
  }
  return std::nullopt;
}

}  // namespace

// The text must be the one the frames were read from, since the stored positions point into it. A
// field without a value gets the characters of its whole frame instead.
std::optional<CharSpan> FieldCharacters(std::u16string_view text, const FieldFrames& frames,
                                        std::size_t frame, const Field& field) {
  const FrameRecord& record = frames.frames[frame];
  if (Locate(frames, record, field).state != CellState::kValue) {
    return FrameCharacters(text, frames, frame);
  }
  // The same offset as in Locate, whose kValue has already shown that the address is not below the
  // frame's first.
  const std::uint64_t first = frames.addressing == Addressing::kRegister
                                  ? std::uint64_t{field.at - record.firstAddress} * 2
                                  : field.at;
  return Characters(text, frames, record, first, field.length);
}

std::optional<CharSpan> FrameCharacters(std::u16string_view text, const FieldFrames& frames,
                                        std::size_t frame) {
  const FrameRecord& record = frames.frames[frame];
  if (record.problem == FrameProblem::kAmbiguousTime) {
    // The time in doubt, where the line's bytes would begin.
    std::u16string_view head = text.substr(record.firstChar, 80);
    // Keeps the next line out of the search. With no line end, find_first_of returns npos, and the
    // minimum leaves the head whole.
    head = head.substr(0, std::min(head.size(), head.find_first_of(u"\r\n")));
    const std::optional<LinePrefix> prefix = ReadLinePrefix(head);
    // stampAt counts from the start of the head, so firstChar is added to get a position in the
    // text.
    return prefix ? std::optional<CharSpan>(
                        CharSpan{record.firstChar + static_cast<std::uint32_t>(prefix->stampAt),
                                 static_cast<std::uint32_t>(prefix->stampLength)})
                  : std::nullopt;
  }
  return Characters(text, frames, record, 0, record.byteCount);
}

std::optional<ReadingChoice> ChoiceForFieldIn(const FieldFrames& frames, const Field& field) {
  // The characters of a Modbus ASCII frame: STRING shows them as they read,
  // as the Modbus window's registers do.
  if (frames.asciiCharacters) {
    return ReadingChoice{kString, std::nullopt, std::nullopt};
  }
  return ChoiceForField(field);
}

std::optional<ReadingChoice> ChoiceForField(const Field& field) {
  // Where the byte order has no meaning for the field, 0 stands in for whatever order it carries.
  const int order = frames::fields::OrderApplies(field.type, field.length) ? field.order : 0;
  switch (field.type) {
    case FieldType::kBit:
      return ReadingChoice{kBit, std::nullopt, std::nullopt};
    case FieldType::kByte:
      return ReadingChoice{kByte, std::nullopt, field.isSigned};
    case FieldType::kWord:
      return ReadingChoice{kWord, order, field.isSigned};
    case FieldType::kDword:
      // The window reads every DWORD signed, whatever its box says.
      return ReadingChoice{kDword, order, std::nullopt};
    case FieldType::kFloat:
      return ReadingChoice{kFloat, order, std::nullopt};
    case FieldType::kString:
      return ReadingChoice{kString, std::nullopt, std::nullopt};
    default:
      // BCD and DOUBLE, among others, end here, so callers have to handle the absence of a choice.
      return std::nullopt;
  }
}

FieldTable::FieldTable(std::shared_ptr<const FieldFrames> frames, std::vector<Field> fields,
                       char16_t decimalSeparator)
    : frames_(std::move(frames)), fields_(std::move(fields)), separator_(decimalSeparator) {}

// Column 0 is the line number, then comes the time if there is one, then the fields. FieldOfColumn
// and ColumnOfField rely on the same layout and must change with it.
int FieldTable::ColumnCount() const {
  return 1 + (HasTimeColumn() ? 1 : 0) + static_cast<int>(fields_.size());
}

// None for the line number, the time and columns out of range.
std::optional<std::size_t> FieldTable::FieldOfColumn(int column) const {
  const int first = 1 + (HasTimeColumn() ? 1 : 0);
  if (column < first || column >= ColumnCount()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(column - first);
}

int FieldTable::ColumnOfField(std::size_t field) const {
  return 1 + (HasTimeColumn() ? 1 : 0) + static_cast<int>(field);
}

std::u16string FieldTable::Header(int column) const {
  if (const std::optional<std::size_t> field = FieldOfColumn(column)) {
    return frames::fields::FieldHeader(fields_[*field]);
  }
  if (column != 0) {
    return u"时间";
  }
  // Allows for a table without frames, so a header can be asked for even then; Cell, by contrast,
  // needs them.
  return frames_ && frames_->addressing == Addressing::kRegister ? u"Modbus 行" : u"行";
}

// Reads the cell anew at each call and stores nothing. The row is not checked and must be below
// the number of frames.
FieldCell FieldTable::Cell(std::size_t row, int column) const {
  if (const std::optional<std::size_t> field = FieldOfColumn(column)) {
    return ReadFieldCell(*frames_, row, fields_[*field], separator_);
  }
  const FrameRecord& frame = frames_->frames[row];
  if (column == 0) {
    return {CellState::kValue, UnsignedToDecimalText(frame.number)};
  }
  return {CellState::kValue, std::u16string(frames_->StampOf(frame))};
}

// Rows and columns come out in the order given, without a header row. One vector of cells is
// reused for the rows.
std::u16string FieldTable::CellsAsTsv(std::span<const std::size_t> rows,
                                      std::span<const int> columns) const {
  std::u16string text;
  std::vector<std::u16string> cells(columns.size());
  for (const std::size_t row : rows) {
    for (std::size_t index = 0; index < columns.size(); ++index) {
      cells[index] = Cell(row, columns[index]).text;
    }
    frames::fields::AppendDelimitedRow(text, cells, u'\t');
  }
  return text;
}

// An empty string means cancelled: a finished export has at least the byte order mark and the
// header row, even for a table with no rows.
std::string FieldTable::Csv(const std::function<bool()>& cancelled,
                            const FieldProgress& progress) const {
  std::string out(frames::fields::kUtf8ByteOrderMark);
  std::vector<std::u16string> cells(static_cast<std::size_t>(ColumnCount()));
  for (int column = 0; column < ColumnCount(); ++column) {
    cells[static_cast<std::size_t>(column)] = Header(column);
  }
  frames::fields::AppendCsvRow(out, cells);
  const std::size_t count = RowCount();
  for (std::size_t row = 0; row < count; ++row) {
    // Row 0 counts too, so a cancel made before the start is noticed and progress begins at 0. The
    // full count is not reported at the end.
    if (row % kFramesPerBlock == 0) {
      if (cancelled && cancelled()) {
        return {};
      }
      if (progress) {
        progress(row, count);
      }
    }
    for (int column = 0; column < ColumnCount(); ++column) {
      cells[static_cast<std::size_t>(column)] = Cell(row, column).text;
    }
    frames::fields::AppendCsvRow(out, cells);
  }
  return out;
}

namespace {

// The summary of frames that are Modbus responses.
std::u16string RegisterSummary(const FieldTable& table) {
  const FieldFrames& frames = table.Frames();
  std::u16string text = frames.frames.empty()
                            ? u"没有帧：Modbus 帧窗口中没有带寄存器值的响应"
                            : u"共 " + UnsignedToDecimalText(frames.frames.size()) +
                                  u" 帧：Modbus 帧窗口中带寄存器值的响应";
  if (frames.skippedLines > 0) {
    text += u"；" + UnsignedToDecimalText(frames.skippedLines) + u" 个响应未列出（Modbus 第 " +
            UnsignedToDecimalText(frames.firstSkippedLine) +
            u" 行起）：它们的值是线圈或离散输入，或没有配对的请求而不知地址";
  }
  std::size_t failed = 0;
  for (const FrameRecord& frame : frames.frames) {
    failed += frame.problem == FrameProblem::kCheckFailed ? 1 : 0;
  }
  if (failed > 0) {
    text += u"；" + UnsignedToDecimalText(failed) + u" 帧校验错误，未读取";
  }
  std::u16string outside;
  for (const Field& field : table.Fields()) {
    // The same test of the range as in Locate, but without regard to the frame's problem: a
    // response that failed its check still counts as holding the field.
    const bool held = std::any_of(frames.frames.begin(), frames.frames.end(), [&](const auto& f) {
      return field.at >= f.firstAddress &&
             std::uint64_t{field.at - f.firstAddress} * 2 + field.length <= f.byteCount;
    });
    // With no frames at all every field would be listed, which the opening sentence already
    // explains.
    if (!held && !frames.frames.empty()) {
      outside += (outside.empty() ? u"“" : u"、“") + field.name + u"”";
    }
  }
  if (!outside.empty()) {
    text += u"；字段" + outside + u"不在任何响应中";
  }
  return text;
}

}  // namespace

// Frames from Modbus have a summary of their own. For lines of text the notes on skipped and
// ambiguous lines are added even when there are no frames, since they tell why the table is empty.
std::u16string TableSummary(const FieldTable& table, bool selectedLines) {
  const FieldFrames& frames = table.Frames();
  if (frames.addressing == Addressing::kRegister) {
    return RegisterSummary(table);
  }
  const std::size_t count = frames.frames.size();
  std::u16string text;
  if (count == 0) {
    text =
        selectedLines ? u"选中的行中没有帧：没有可读的字节" : u"没有帧：数据文本中没有可读的字节";
  } else {
    text = u"共 " + UnsignedToDecimalText(count) + u" 帧";
    if (selectedLines) {
      // The numbers are those of the first and last frames listed; selected lines without bytes at
      // either end are not included.
      text += u"（选中的第 " + UnsignedToDecimalText(frames.frames.front().number) + u"–" +
              UnsignedToDecimalText(frames.frames.back().number) + u" 行）";
    }
  }
  if (frames.skippedLines > 0) {
    text += u"；" + UnsignedToDecimalText(frames.skippedLines) + u" 行没有字节，未列出（第 " +
            UnsignedToDecimalText(frames.firstSkippedLine) + u" 行起）";
  }
  if (frames.ambiguousFrames > 0) {
    text += u"；" + UnsignedToDecimalText(frames.ambiguousFrames) + u" 行未读取（第 " +
            UnsignedToDecimalText(frames.firstAmbiguousFrame) + u" 行起）：" +
            AmbiguousTimeMessage(frames.firstAmbiguousTime);
  }
  const auto unlike = std::find_if(frames.frames.begin(), frames.frames.end(), [](const auto& f) {
    return f.problem == FrameProblem::kRecordLength;
  });
  // The count can start at the first match, since there is none before it.
  if (unlike != frames.frames.end()) {
    text += u"；" +
            UnsignedToDecimalText(static_cast<std::uint64_t>(std::count_if(
                unlike, frames.frames.end(),
                [](const auto& f) { return f.problem == FrameProblem::kRecordLength; }))) +
            u" 行的字节数与其前一行 socat 记录写明的长度不符，未读取（第 " +
            UnsignedToDecimalText(unlike->number) + u" 行起）";
  }
  // Without frames the longest length would be 0, and every field would be named as out of reach.
  if (count == 0) {
    return text;
  }
  std::uint32_t longest = 0;
  for (const FrameRecord& frame : frames.frames) {
    longest = std::max(longest, frame.byteCount);
  }
  std::u16string beyond;
  for (const Field& field : table.Fields()) {
    // Only fields that even the longest frame cannot hold are named: with 8 bytes at most, a field
    // at 6 of length 4 ends at 10 and is listed. One that fits only some frames shows the reason
    // in its cells instead.
    if (std::uint64_t{field.at} + field.length > longest) {
      beyond += (beyond.empty() ? u"“" : u"、“") + field.name + u"”";
    }
  }
  if (!beyond.empty()) {
    text += u"；字段" + beyond + u"超出所有帧（最长 " + UnsignedToDecimalText(longest) + u" 字节）";
  }
  return text;
}

// Takes the index of a field, not of a column, and a row index, but writes the frame's own line
// number, which can differ from the row when lines were skipped. The stamp is left out when the
// frame has none.
std::u16string CellSummary(const FieldTable& table, std::size_t row, std::size_t field) {
  const FrameRecord& frame = table.Frames().frames[row];
  std::u16string text =
      (table.Frames().addressing == Addressing::kRegister ? u"Modbus 第 " : u"第 ") +
      UnsignedToDecimalText(frame.number) + u" 行";
  if (frame.stampLength > 0) {
    text += u" " + std::u16string(table.Frames().StampOf(frame));
  }
  const int column = table.ColumnOfField(field);
  return text + u" " + table.Header(column) + u"：" + table.Cell(row, column).text;
}

}  // namespace analysis
