#pragma once

// 校验: the table of every checksum over the bytes of the selection (or of
// the whole data text when nothing is selected), read as 全部读数 reads a
// selection; the algorithms whose check the last bytes are, listed first and
// marked; the line at the top that says what matched. Plain functions of
// the bytes, run off the window's thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/bytes_out.h"
#include "analysis/text_control.h"
#include "frames/checksum/trailing_checks.h"

namespace analysis {

using frames::checksum::CheckForm;
using frames::checksum::WideValue;

// The part of the data text that 校验 reads: the selection, or the whole
// text when nothing is selected.
DataPart ChecksumPart(const TextControl& data);

// One row: an algorithm's value over the bytes [first, end) of the part.
// A row of a match is the check that the bytes after `end` hold in `match`.
struct ChecksumRow {
  std::size_t algorithm = 0;  // an index into frames::checksum::Algorithms()
  std::size_t first = 0;
  std::size_t end = 0;
  WideValue value;
  std::optional<CheckForm> match;

  bool operator==(const ChecksumRow&) const = default;
};

struct ChecksumTable {
  std::size_t byteCount = 0;
  std::vector<ChecksumRow> rows;  // the matches (widest first), then every algorithm
  std::size_t matchCount = 0;
  std::u16string verdict;  // what the last bytes are the check of, or that they are none
  bool cancelled = false;
};

// Told how many of the algorithms are done, and of how many.
using ChecksumProgress = frames::checksum::CheckProgress;

// The table of the part's bytes; looks at `cancel` between algorithms.
ChecksumTable MakeChecksumTable(std::span<const std::uint8_t> bytes,
                                const std::atomic<bool>& cancel,
                                const ChecksumProgress& progress = {});

// Why a part has no bytes to check, given what was read of it: a character
// that is not hex, a digit left alone, or no bytes at all. `wholeText` says
// whether the part is the whole data text (nothing was selected).
std::optional<std::u16string> ChecksumReadingProblem(std::u16string_view part, std::size_t position,
                                                     bool wholeText, const DumpBytes& read);

// The row's texts, as the table shows and copies them.
std::u16string AlgorithmName(std::size_t algorithm);
int AlgorithmWidth(std::size_t algorithm);
// What the algorithm is: a CRC's parameters, a sum's rule.
std::u16string AlgorithmDetails(std::size_t algorithm);
// The value's bytes as they stand in a frame, "E4 09".
std::u16string ValueHex(WideValue value, int width, CheckForm order);
std::u16string ValueDecimal(WideValue value);
// The bytes the row covers, 0-based as 位置 counts: "字节 0–5".
std::u16string RowRange(const ChecksumRow& row);
// "低字节在前：✔", "跳过前 1 字节，高字节在前：✔"; empty for a row that is no match.
std::u16string RowMark(const ChecksumRow& row);
// "高字节在前", "低字节在前", "单字节", "Modbus ASCII 字符帧".
std::u16string FormName(CheckForm form, int width);

// Whether the row stays when the filter is typed: every word of the filter
// is in the name (any case), or is the width in digits ("16").
bool RowPassesFilter(const ChecksumRow& row, std::u16string_view filter);

}  // namespace analysis
