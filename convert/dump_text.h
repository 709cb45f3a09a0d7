#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion_error.h"

namespace convert {

using Bytes = std::vector<std::uint8_t>;

// The forms of dump text that ReadDumpText recognises.
enum class DumpForm {
  kPlainHex,          // hex digits with any separators, 0x or \x prefixes, h suffixes
  kXxd,               // xxd, also -g, -c, -u, -s, -a
  kXxdLittleEndian,   // xxd -e: each group's bytes in reverse order
  kHexdumpCanonical,  // hexdump -C
  kOd,                // od -t x1 with a hex, octal or decimal offset column, with or without z
  kWireshark,         // Wireshark's "Copy as Hex Dump" (with or without its ASCII column)
  kByteArray,         // a C, C#, Java, Go, Rust or JavaScript array of byte values
  kBytesLiteral,      // a b-prefixed literal: Python bytes, Rust byte string
  kStringLiteral,     // a quoted C, JavaScript or Python string of escapes and ASCII
  kNodeBuffer,        // Node.js's <Buffer 01 02 ...>
  kBase64,
  kIntelHex,
  kSRecord,
};

// The name the window shows for a form: "十六进制", "xxd", "hexdump -C", ...
std::u16string_view DumpFormName(DumpForm form);

struct DumpBytes {
  DumpForm form = DumpForm::kPlainHex;
  Bytes bytes;
};

// Where reading stopped, 1-based, counted in UTF-16 code units; a line ends
// at LF (a CR before it belongs to the break). The message (from Message())
// reads "第 3 行第 5 列：" followed by the reason.
class DumpTextError : public ConversionError {
 public:
  DumpTextError(std::size_t line, std::size_t column, std::u16string_view reason);

  std::size_t Line() const { return line_; }
  std::size_t Column() const { return column_; }
  // Whether reading stopped further into the text than for the other error:
  // of two readings that fail, the one that got further says more.
  bool ReachedFurther(const DumpTextError& other) const {
    return line_ != other.line_ ? line_ > other.line_ : column_ > other.column_;
  }

 private:
  std::size_t line_;
  std::size_t column_;
};

// Reads a dump in whichever form it is; the text's own order of bytes, with
// offsets and printable columns left out. More than maxBytes bytes are
// refused. Throws DumpTextError.
DumpBytes ReadDumpText(std::u16string_view text, std::size_t maxBytes);

// A count with a comma between groups of three digits: 1,048,576.
std::u16string GroupedCount(std::uint64_t count);

}  // namespace convert
