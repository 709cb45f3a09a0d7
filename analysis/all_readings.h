#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace analysis {

// The readings of a selection, one row per way of reading its first bytes.
enum class ReadingRow : int {
  kByteUnsigned,
  kByteSigned,
  kWordUnsigned,
  kWordSigned,
  kDwordUnsigned,
  kDwordSigned,
  kFloat,
  kQwordUnsigned,
  kQwordSigned,
  kDouble,
  kString,
};
inline constexpr int kReadingRowCount = 11;
// One column per radioRev item.
inline constexpr int kReadingOrderCount = 4;
// The STRING row shows at most this many characters of the selection.
inline constexpr std::size_t kReadingStringLength = 64;

// How many bytes a row reads from the start of the selection; 0 for STRING,
// which reads them all (up to its bound).
int ReadingBytes(ReadingRow row);
// One-byte rows and STRING read the same in every byte order: they have one
// cell, in the first column.
bool ReadsOnce(ReadingRow row);

enum class EmptyReason {
  kNone,          // the cell has a value
  kTooFewDigits,  // the selection holds fewer hex digits than the row reads
  kNotHex,        // a character the row reads is not a hex digit
  kOneValue,      // a further column of a row that reads once
};

struct ReadingCell {
  std::u16string value;  // the text shown
  std::u16string hex;    // the characters read, in the cell's byte order, as typed
  EmptyReason empty = EmptyReason::kOneValue;

  bool Empty() const { return empty != EmptyReason::kNone; }
  bool operator==(const ReadingCell&) const = default;
};

struct AllReadings {
  std::array<std::array<ReadingCell, kReadingOrderCount>, kReadingRowCount> cells;

  const ReadingCell& At(ReadingRow row, int order) const {
    return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(order)];
  }
  bool operator==(const AllReadings&) const = default;
};

// Every reading of the selection's text. Spaces, CR and LF are left out (in a
// dump they are not data); only the first characters that the rows need are
// looked at, so the selection may be as large as the data text.
AllReadings ReadAll(std::u16string_view selection, char16_t decimalSeparator);

// The text of one number row's reading of hex digits already in the byte
// order wanted (as many as the row reads), as its cell shows it.
std::u16string ReadingText(ReadingRow row, std::u16string_view digits, char16_t decimalSeparator);

// All that ReadAll reads of a selection, a few dozen characters however long
// the selection: ReadAll of it gives the readings of the selection itself, so
// a view may keep the readings' input of an analysis after the text changed.
std::u16string ReadingInput(std::u16string_view selection);

struct ReadingCellIndex {
  ReadingRow row;
  int order;

  bool operator==(const ReadingCellIndex&) const = default;
};

// The cell that reads as the window does under these options, if any: the
// sign the window applies decides the row (DWORD always reads signed); BIT has
// no cell.
std::optional<ReadingCellIndex> OptionsReadingCell(int radioType, int radioRev, bool chkIsSign);

struct WindowState;

// The cell that shows the window's own reading: the cell of the window's
// options, only when it shows the value that txt10 shows (a STRING as its
// cell shows it: control characters as pictures, cut after 64 characters).
// None where they differ: the window read more of the selection than the
// cell, its conversion failed and txt10 kept an earlier value, or the user
// typed into txt10.
std::optional<ReadingCellIndex> WindowReadingCell(const AllReadings& readings,
                                                  const WindowState& state);

// The options that choosing a cell stands for; an option left empty keeps
// whatever the window has, because the reading does not depend on it.
struct ReadingChoice {
  int radioType;
  std::optional<int> radioRev;
  std::optional<bool> chkIsSign;

  bool operator==(const ReadingChoice&) const = default;
};

// Only cells that the window can read itself (BYTE, WORD, DWORD, FLOAT) can be
// chosen.
std::optional<ReadingChoice> ChoiceForCell(ReadingCellIndex cell);

}  // namespace analysis
