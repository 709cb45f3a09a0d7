#pragma once

// Rows of cells as delimited text (RFC 4180): a cell that holds the
// delimiter, a double quote, CR or LF is quoted, its quotes doubled; rows end
// with CR LF. CSV files are UTF-8 behind a byte-order mark, so that a
// spreadsheet opens Chinese headers right.

#include <span>
#include <string>
#include <string_view>

namespace frames::fields {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// One row of a CSV file, as UTF-8.
void AppendCsvRow(std::string& out, std::span<const std::u16string> cells);

// One row of text with the delimiter (a tab for the clipboard) and the same
// quoting, as UTF-16.
void AppendDelimitedRow(std::u16string& out, std::span<const std::u16string> cells,
                        char16_t delimiter);

}  // namespace frames::fields
