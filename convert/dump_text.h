#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/conversion_error.h"

namespace convert {

using Bytes = std::vector<std::uint8_t>;

// The forms of dump text that ReadDumpText recognises, and that
// ReadDumpTextAs reads when the user names one.
enum class DumpForm {
  kPlainHex,  // hex digits with any separators, 0x or \x prefixes, h suffixes
  kBase64,
  kXxd,               // xxd, also -g, -c, -u, -s, -o, -a, -d
  kXxdLittleEndian,   // xxd -e: each group's bytes in reverse order
  kXxdBits,           // xxd -b: each byte as eight binary digits
  kHexdumpCanonical,  // hexdump -C
  kHexdumpWords,      // hexdump, hexdump -x: 16-bit words, little-endian
  kHexdumpWordsBigEndian,
  kOd,           // od -t x1, x2, x4, x8 (words little-endian), offsets -A o, d, x, n, with z
  kOdBigEndian,  // od of words written big-endian
  // od whose offsets are read in one radix, where octal and decimal both fit
  // (a dump whose only whole lines are set apart by '*').
  kOdOctalOffsets,
  kOdDecimalOffsets,
  kGdb,  // gdb's x/N{x,z,u,d}{b,h,w,g}, words little-endian
  kGdbBigEndian,
  kTcpdump,        // tcpdump -x, -xx, -X, -XX
  kObjdump,        // objdump -s
  kWireshark,      // Wireshark's "Copy as Hex Dump" (with or without its ASCII column)
  kByteArray,      // a C, C#, Java, Go, Rust or JavaScript array of byte values
  kBytesLiteral,   // a b-prefixed literal: Python bytes, Rust byte string
  kStringLiteral,  // a quoted C, JavaScript or Python string of escapes and ASCII
  kNodeBuffer,     // Node.js's <Buffer 01 02 ...>
  kIntelHex,
  kSRecord,
};

// The name of a form as the user chooses it: "十六进制", "xxd", "hexdump（16 位小端字）", ...
std::u16string_view DumpFormName(DumpForm form);

// The forms that 粘贴为十六进制 offers by name, in the order it lists them
// (the b-prefixed literals are read by kStringLiteral, so not listed apart).
std::span<const DumpForm> ChoosableDumpForms();

struct DumpBytes {
  DumpForm form = DumpForm::kPlainHex;
  Bytes bytes;
  // The size of the words the dump is written in (od -t x4: 4), or 0 where
  // the form writes bytes.
  std::size_t wordBytes = 0;
  // How many packets (tcpdump) or sections (objdump -s) the bytes came in.
  std::size_t parts = 0;
};

// The name of what was read, for the status panel: the form's name with its
// words ("od（32 位小端字）") or its packets ("tcpdump（2 个包）").
std::u16string DumpReadingName(const DumpBytes& dump);

// Where reading stopped, 1-based, counted in UTF-16 code units; a line ends
// at LF (a CR before it belongs to the break). The message (from Message())
// reads "第 3 行第 5 列：" followed by the reason.
class DumpTextError : public ConversionError {
 public:
  DumpTextError(std::size_t line, std::size_t column, std::u16string_view reason,
                bool ambiguous = false);

  std::size_t Line() const { return line_; }
  std::size_t Column() const { return column_; }
  // Whether the text fits more than one reading that gives other bytes,
  // rather than none.
  bool Ambiguous() const { return ambiguous_; }
  // Whether reading stopped further into the text than for the other error:
  // of two readings that fail, the one that got further says more.
  bool ReachedFurther(const DumpTextError& other) const {
    return line_ != other.line_ ? line_ > other.line_ : column_ > other.column_;
  }

 private:
  std::size_t line_;
  std::size_t column_;
  bool ambiguous_;
};

// What bounds a reading: more than maxBytes bytes are refused, and `stop`,
// asked after every 64 Ki characters passed or bytes given (a fraction of a
// millisecond of work; see dump::StopCheck), ends it with ConversionStopped.
// A bare size stands for limits without a stop.
struct DumpLimits {
  DumpLimits(std::size_t maxBytes, StopAsked stop = {})
      : maxBytes(maxBytes), stop(std::move(stop)) {}

  std::size_t maxBytes;
  StopAsked stop;
};

// Reads a dump in whichever form the whole text agrees with; the text's own
// order of bytes, with offsets, addresses and printable columns left out.
// A text that fits no form, or two that give different bytes, is refused.
// More bytes than the limit are refused. Throws DumpTextError, or
// ConversionStopped when asked to stop.
DumpBytes ReadDumpText(std::u16string_view text, const DumpLimits& limits);

// Reads the text strictly in the one form. Throws as ReadDumpText does.
DumpBytes ReadDumpTextAs(std::u16string_view text, DumpForm form, const DumpLimits& limits);

// A count with a comma between groups of three digits: 1,048,576.
std::u16string GroupedCount(std::uint64_t count);

}  // namespace convert
