#include "frames/fields/csv.h"

#include "convert/conversion_error.h"

namespace frames::fields {
namespace {

bool NeedsQuotes(std::u16string_view cell, char16_t delimiter) {
  return cell.find_first_of(std::u16string{delimiter, u'"', u'\r', u'\n'}) !=
         std::u16string_view::npos;
}

// UTF-8 and UTF-16 alike: a quote is one code unit in both.
template <typename Text>
void AppendCell(Text& out, const Text& cell, bool quoted) {
  if (!quoted) {
    out += cell;
    return;
  }
  out += '"';
  for (const auto c : cell) {
    if (c == '"') {
      out += '"';
    }
    out += c;
  }
  out += '"';
}

}  // namespace

void AppendCsvRow(std::string& out, std::span<const std::u16string> cells) {
  for (std::size_t index = 0; index < cells.size(); ++index) {
    if (index > 0) {
      out += ',';
    }
    AppendCell(out, convert::ToUtf8(cells[index]), NeedsQuotes(cells[index], u','));
  }
  out += "\r\n";
}

void AppendDelimitedRow(std::u16string& out, std::span<const std::u16string> cells,
                        char16_t delimiter) {
  for (std::size_t index = 0; index < cells.size(); ++index) {
    if (index > 0) {
      out += delimiter;
    }
    AppendCell(out, cells[index], NeedsQuotes(cells[index], delimiter));
  }
  out += u"\r\n";
}

}  // namespace frames::fields
