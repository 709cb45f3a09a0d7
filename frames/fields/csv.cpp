/*
 * Appends rows of UTF-16 cells to a growing string as delimited text, in UTF-8 with commas or in
 * UTF-16 with a delimiter of the caller's choice. NeedsQuotes scans a cell first, and its answer
 * decides both the enclosing quotes and the doubling of inner ones. The output is not cleared, so
 * successive calls build up a table.
 */
#include "frames/fields/csv.h"

#include <algorithm>
#include <cstdint>

namespace frames::fields {
namespace {

bool NeedsQuotes(std::u16string_view cell, char16_t delimiter) {
  return std::any_of(cell.begin(), cell.end(), [delimiter](char16_t c) {
    return c == delimiter || c == u'"' || c == u'\r' || c == u'\n';
  });
}

// The cell's UTF-8 appended in place (a table has millions of cells); an
// unpaired surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, std::u16string_view text, bool doubleQuotes) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::uint32_t c = text[at];
    if (c < 0x80) {
      if (c == u'"' && doubleQuotes) {
        out += '"';
      }
      out += static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      const bool pair =
          c <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
      // For D83D DE00 this gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the ++at consumes the low
      // half, so the loop does not meet it again.
      c = pair ? 0x10000 + ((c - 0xD800) << 10) + (text[++at] - 0xDC00) : 0xFFFD;
    }
    if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    }
    // The low six bits form the final byte of each multi-byte length, so the branches above write
    // only what precedes it.
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void AppendCsvRow(std::string& out, std::span<const std::u16string> cells) {
  for (std::size_t index = 0; index < cells.size(); ++index) {
    if (index > 0) {
      out += ',';
    }
    const bool quoted = NeedsQuotes(cells[index], u',');
    if (quoted) {
      out += '"';
    }
    AppendUtf8(out, cells[index], quoted);
    if (quoted) {
      out += '"';
    }
  }
  out += "\r\n";
}

void AppendDelimitedRow(std::u16string& out, std::span<const std::u16string> cells,
                        char16_t delimiter) {
  for (std::size_t index = 0; index < cells.size(); ++index) {
    if (index > 0) {
      out += delimiter;
    }
    if (!NeedsQuotes(cells[index], delimiter)) {
      // Copied as it is: an unpaired surrogate stays in the UTF-16 here, unlike in AppendCsvRow.
      out += cells[index];
      continue;
    }
    out += u'"';
    for (const char16_t c : cells[index]) {
      if (c == u'"') {
        out += u'"';
      }
      out += c;
    }
    out += u'"';
  }
  out += u"\r\n";
}

}  // namespace frames::fields
