/*
 * Turns the first hex digits of a selection into a table of readings, and maps between the table's
 * cells and the window's options. ReadAll copies a bounded prefix without separators and walks the
 * rows: number rows go through FillNumberRow, which checks the digits once and then calls
 * NumberCell for each byte order, and the STRING row goes through StringCell. OptionsReadingCell
 * leads from options to a cell and ChoiceForCell from a cell to options, while WindowReadingCell
 * also compares the texts shown. Nothing here keeps state between calls.
 */
#include "analysis/all_readings.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "analysis/byte_order.h"
#include "analysis/dump_text.h"
#include "analysis/window_state.h"
#include "convert/digital_util.h"

namespace analysis {
namespace {

enum class Kind { kInteger, kFloat, kDouble, kString };

struct RowShape {
  int bytes;
  bool isSigned;
  Kind kind;
};

// Indexed by the value of ReadingRow, so the entries must stand in the order of that enum.
// isSigned is looked at for integers only.
constexpr std::array<RowShape, kReadingRowCount> kRows = {{
    {1, false, Kind::kInteger},  // BYTE
    {1, true, Kind::kInteger},
    {2, false, Kind::kInteger},  // WORD
    {2, true, Kind::kInteger},
    {4, false, Kind::kInteger},  // DWORD
    {4, true, Kind::kInteger},
    {4, false, Kind::kFloat},
    {8, false, Kind::kInteger},  // QWORD
    {8, true, Kind::kInteger},
    {8, false, Kind::kDouble},
    {0, false, Kind::kString},
}};

// Enough characters for the STRING row's bound, and one piece more to tell
// whether the text goes on.
constexpr std::size_t kStringDigits = 2 * kReadingStringLength + 2;
constexpr std::size_t kLongestNumber = 16;
constexpr std::u16string_view kMore = u"…";

const RowShape& Shape(ReadingRow row) {
  return kRows[static_cast<std::size_t>(row)];
}

// The first characters of the selection that are data, and whether more follow.
struct DataPrefix {
  std::u16string text;
  bool more = false;
};

// Separators do not count against the limit, and the loop ends at the first data character beyond
// it. Only such a character sets more: with a count of 2, "01 " leaves it false and "01 0" sets
// it.
DataPrefix TakeData(std::u16string_view selection, std::size_t count) {
  DataPrefix prefix;
  prefix.text.reserve(count);
  for (const char16_t c : selection) {
    if (IsDumpSeparator(c)) {
      continue;
    }
    if (prefix.text.size() == count) {
      prefix.more = true;
      break;
    }
    prefix.text += c;
  }
  return prefix;
}

template <typename Number>
std::u16string DecimalText(Number value) {
  // 32 characters hold the longest results, 20 for a 64-bit integer and 24 for a double in its
  // shortest form, so the error code is not looked at.
  std::array<char, 32> buffer{};
  const std::to_chars_result result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::u16string(buffer.data(), result.ptr);
}

// Each digit moves the earlier ones up by four bits: "1F" gives 1, then 31. Sixteen digits fill
// the pattern, and a longer text would push its first digits out.
std::uint64_t HexPattern(std::u16string_view digits) {
  std::uint64_t pattern = 0;
  for (const char16_t digit : digits) {
    pattern = pattern << 4 | static_cast<std::uint64_t>(convert::HexDigitValue(digit));
  }
  return pattern;
}

std::u16string IntegerText(std::uint64_t pattern, const RowShape& shape) {
  if (!shape.isSigned) {
    return DecimalText(pattern);
  }
  // The cast to the row's own width makes its top bit the sign: FF38 is 65336 as a pattern and
  // -200 once cast to 16 bits.
  switch (shape.bytes) {
    case 1:
      return DecimalText(static_cast<std::int8_t>(pattern));
    case 2:
      return DecimalText(static_cast<std::int16_t>(pattern));
    case 4:
      return DecimalText(static_cast<std::int32_t>(pattern));
    default:
      return DecimalText(static_cast<std::int64_t>(pattern));
  }
}

// The shortest text that reads back to the same double; infinities and NaN as
// the float display writes them.
std::u16string DoubleText(std::uint64_t pattern, char16_t separator) {
  const auto value = std::bit_cast<double>(pattern);
  // NaN and the infinities must be caught before DecimalText, because to_chars has its own
  // lower-case spelling for them.
  if (std::isnan(value)) {
    return u"NAN";
  }
  if (std::isinf(value)) {
    return value < 0 ? u"-INF" : u"INF";
  }
  // to_chars writes a point whatever the locale, so the separator is put in afterwards.
  std::u16string text = DecimalText(value);
  std::replace(text.begin(), text.end(), u'.', separator);
  return text;
}

// The digits must be hex and as many as the row reads; nothing is checked here. The value is read
// from the rearranged digits, so that it agrees with the hex shown: WORD digits 0102 in order 1
// give the hex 0201 and the value 513.
ReadingCell NumberCell(std::u16string_view digits, const RowShape& shape, int order,
                       char16_t separator) {
  ReadingCell cell;
  cell.empty = EmptyReason::kNone;
  cell.hex = RearrangeByteGroups(std::u16string(digits), order);
  switch (shape.kind) {
    case Kind::kInteger:
      cell.value = IntegerText(HexPattern(cell.hex), shape);
      break;
    case Kind::kFloat:
      cell.value = convert::FloatToDisplayText(convert::HexToSingle(cell.hex), separator);
      break;
    case Kind::kDouble:
      cell.value = DoubleText(HexPattern(cell.hex), separator);
      break;
    case Kind::kString:
      break;
  }
  return cell;
}

std::u16string WithVisibleControls(std::u16string text) {
  for (char16_t& c : text) {
    c = ControlPicture(c);
  }
  return text;
}

// The characters of a whole reading as the STRING row shows them.
std::u16string StringShown(std::u16string_view chars) {
  std::u16string shown = WithVisibleControls(std::u16string(chars.substr(0, kReadingStringLength)));
  if (chars.size() > kReadingStringLength) {
    shown += kMore;
  }
  return shown;
}

// Characters and digits are bounded apart: the value keeps at most 64 characters and the hex at
// most 128 digits. Both get the mark when anything was cut off, be it by TakeData or by the limit
// here.
ReadingCell StringCell(const DataPrefix& prefix) {
  std::u16string chars = convert::HexToChars(prefix.text);
  bool cut = prefix.more;
  if (cut && !chars.empty()) {
    // The last piece may have lost its second digit to the cut.
    chars.pop_back();
  }
  if (chars.size() > kReadingStringLength) {
    chars.resize(kReadingStringLength);
    cut = true;
  }
  ReadingCell cell;
  // Without characters and without a cut, there was either no data at all or data that HexToChars
  // made nothing of; the reason tells the two apart. A cut prefix goes on and shows at least the
  // mark.
  if (chars.empty() && !cut) {
    cell.empty = prefix.text.empty() ? EmptyReason::kTooFewDigits : EmptyReason::kNotHex;
    return cell;
  }
  cell.empty = EmptyReason::kNone;
  cell.value = WithVisibleControls(std::move(chars));
  const std::size_t shownDigits = std::min(prefix.text.size(), 2 * kReadingStringLength);
  cell.hex = prefix.text.substr(0, shownDigits);
  if (cut) {
    cell.value += kMore;
    cell.hex += kMore;
  }
  return cell;
}

// The digits are checked once for all columns, since each order reads the same characters. With
// once set, columns 1 to 3 are left untouched and keep the default reason of ReadingCell,
// kOneValue.
void FillNumberRow(std::array<ReadingCell, kReadingOrderCount>& cells, const RowShape& shape,
                   std::u16string_view data, bool once, char16_t separator) {
  const auto digitCount = static_cast<std::size_t>(shape.bytes) * 2;
  const std::u16string_view digits = data.substr(0, digitCount);
  const int columns = once ? 1 : kReadingOrderCount;
  EmptyReason reason = EmptyReason::kNone;
  // A wrong character outranks a short selection: "1G" in a WORD row is kNotHex, although two
  // digits are missing as well. An empty selection passes this test and ends as kTooFewDigits.
  if (!std::all_of(digits.begin(), digits.end(), convert::IsHexDigit)) {
    reason = EmptyReason::kNotHex;
  } else if (digits.size() < digitCount) {
    reason = EmptyReason::kTooFewDigits;
  }
  for (int order = 0; order < columns; ++order) {
    ReadingCell& cell = cells[static_cast<std::size_t>(order)];
    if (reason != EmptyReason::kNone) {
      // The tooltip still shows what was read, so the user sees what is wrong.
      cell.empty = reason;
      cell.hex = RearrangeByteGroups(std::u16string(digits), order);
    } else {
      cell = NumberCell(digits, shape, order, separator);
    }
  }
}

}  // namespace

int ReadingBytes(ReadingRow row) {
  return Shape(row).bytes;
}

// The limit takes in the one-byte rows and also STRING, whose size in kRows is 0.
bool ReadsOnce(ReadingRow row) {
  return Shape(row).bytes <= 1;
}

AllReadings ReadAll(std::u16string_view selection, char16_t decimalSeparator) {
  // One prefix serves all rows, so it must be long enough for the sixteen digits of the 8-byte
  // rows.
  static_assert(kStringDigits >= kLongestNumber);
  const DataPrefix prefix = TakeData(selection, kStringDigits);
  AllReadings readings;
  for (int index = 0; index < kReadingRowCount; ++index) {
    const auto row = static_cast<ReadingRow>(index);
    auto& cells = readings.cells[static_cast<std::size_t>(index)];
    if (row == ReadingRow::kString) {
      cells[0] = StringCell(prefix);
    } else {
      FillNumberRow(cells, Shape(row), prefix.text, ReadsOnce(row), decimalSeparator);
    }
  }
  return readings;
}

// Order 0 leaves the digits as given. They must already be checked, as NumberCell does not do it,
// and the STRING row would give an empty text.
std::u16string ReadingText(ReadingRow row, std::u16string_view digits, char16_t decimalSeparator) {
  return NumberCell(digits, Shape(row), 0, decimalSeparator).value;
}

std::u16string ReadingInput(std::u16string_view selection) {
  // One character beyond the bound tells ReadAll that the text goes on.
  return TakeData(selection, kStringDigits + 1).text;
}

// The range check comes before the switch, so a radioRev outside 0 to 3 gives no cell even for
// BYTE and STRING, whose cell is in column 0 whatever the order.
std::optional<ReadingCellIndex> OptionsReadingCell(int radioType, int radioRev, bool chkIsSign) {
  if (radioRev < 0 || radioRev >= kReadingOrderCount) {
    return std::nullopt;
  }
  switch (radioType) {
    case kByte:
      return ReadingCellIndex{chkIsSign ? ReadingRow::kByteSigned : ReadingRow::kByteUnsigned, 0};
    case kWord:
      return ReadingCellIndex{chkIsSign ? ReadingRow::kWordSigned : ReadingRow::kWordUnsigned,
                              radioRev};
    case kDword:
      // HexToInt reads eight digits as a signed 32-bit value, box or not.
      return ReadingCellIndex{ReadingRow::kDwordSigned, radioRev};
    case kFloat:
      return ReadingCellIndex{ReadingRow::kFloat, radioRev};
    case kString:
      return ReadingCellIndex{ReadingRow::kString, 0};
    default:
      return std::nullopt;
  }
}

std::optional<ReadingCellIndex> WindowReadingCell(const AllReadings& readings,
                                                  const WindowState& state) {
  const std::optional<ReadingCellIndex> cell =
      OptionsReadingCell(state.radioType, state.radioRev, state.chkIsSign);
  if (!cell) {
    return std::nullopt;
  }
  // The STRING cell holds pictures and perhaps the mark, so txt10's text must go through
  // StringShown before the two can be equal. Numbers are compared as they stand. An empty cell is
  // turned down even if txt10 is empty too.
  const ReadingCell& shown = readings.At(cell->row, cell->order);
  const std::u16string_view value = state.txt10.Text();
  const bool same =
      cell->row == ReadingRow::kString ? shown.value == StringShown(value) : shown.value == value;
  return !shown.Empty() && same ? cell : std::nullopt;
}

// Not an exact inverse of OptionsReadingCell: an unsigned DWORD cell gives a choice with the sign
// off, and those options lead to the signed DWORD cell.
std::optional<ReadingChoice> ChoiceForCell(ReadingCellIndex cell) {
  if (cell.order < 0 || cell.order >= kReadingOrderCount) {
    return std::nullopt;
  }
  // Further columns of a row that reads once hold no reading, so they cannot stand for a choice.
  if (ReadsOnce(cell.row) && cell.order != 0) {
    return std::nullopt;
  }
  switch (cell.row) {
    case ReadingRow::kByteUnsigned:
    case ReadingRow::kByteSigned:
      // A single byte reads the same in every order: the window keeps its own.
      return ReadingChoice{kByte, std::nullopt, cell.row == ReadingRow::kByteSigned};
    case ReadingRow::kWordUnsigned:
    case ReadingRow::kWordSigned:
      return ReadingChoice{kWord, cell.order, cell.row == ReadingRow::kWordSigned};
    case ReadingRow::kDwordUnsigned:
    case ReadingRow::kDwordSigned:
      return ReadingChoice{kDword, cell.order, cell.row == ReadingRow::kDwordSigned};
    case ReadingRow::kFloat:
      // The box does not change a float: the window keeps its own.
      return ReadingChoice{kFloat, cell.order, std::nullopt};
    // The 8-byte rows end here, and so does STRING, although OptionsReadingCell can return its
    // cell.
    default:
      return std::nullopt;
  }
}

}  // namespace analysis
