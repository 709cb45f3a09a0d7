#pragma once

// The reader of each form of dump text, for ReadDumpText and its tests. Each
// reads the whole text in its one form or throws DumpTextError where reading
// stopped, or ConversionStopped when asked to stop. What looks at the text
// without reading it counts on a StopCheck.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "convert/dump_scan.h"
#include "convert/dump_text.h"

namespace convert::dump {

Bytes ReadPlainHex(std::u16string_view text, const DumpLimits& limits);
Bytes ReadBase64(std::u16string_view text, const DumpLimits& limits);
// Only base64 symbols and '=' between the blanks at the ends of its lines.
bool CouldBeBase64(std::u16string_view text, StopCheck& check);
// Why a text of base64 symbols is still not taken for base64 unless the user
// says so (lines of uneven length, the letters of base32), and where.
struct Doubt {
  std::size_t at;
  std::u16string reason;
  bool ambiguous;
};
std::optional<Doubt> Base64Doubt(std::u16string_view text, StopCheck& check);

// Words in the machine's order: od, hexdump, gdb on a little-endian machine
// write them little-endian.
enum class WordOrder { kLittleEndian, kBigEndian };

enum class XxdKind { kPlain, kLittleEndian, kBits };
DumpBytes ReadXxd(std::u16string_view text, XxdKind kind, const DumpLimits& limits);
DumpBytes ReadHexdumpCanonical(std::u16string_view text, const DumpLimits& limits);
DumpBytes ReadHexdumpWords(std::u16string_view text, WordOrder order, const DumpLimits& limits);
DumpBytes ReadOd(std::u16string_view text, WordOrder order, const DumpLimits& limits);
// od with its offsets in the given radix (8 or 10), little-endian words.
DumpBytes ReadOdInRadix(std::u16string_view text, int radix, const DumpLimits& limits);
DumpBytes ReadWireshark(std::u16string_view text, const DumpLimits& limits);
DumpBytes ReadGdb(std::u16string_view text, WordOrder order, const DumpLimits& limits);
DumpBytes ReadTcpdump(std::u16string_view text, const DumpLimits& limits);
// A line of a packet's bytes: blanks, then "0x" and a hex digit.
bool IsTcpdumpBytesLine(std::u16string_view text, Line line, StopCheck& check);
DumpBytes ReadObjdump(std::u16string_view text, const DumpLimits& limits);
// objdump -s's headings, in whatever language it was run (their words are
// translated): the file line keeps "NAME:" and just five blanks before its words
// ("x.o:     file format elf64-x86-64", "x.o：     文件格式 binary"); a
// section's heading ends in a colon ("Contents of section .data:",
// "Contenu de la section .data :"). Both stand at the start of a line.
bool IsObjdumpFileLine(std::u16string_view content, StopCheck& check);
bool IsObjdumpSectionHeading(std::u16string_view content);

// Code: an array of byte values, or quoted literals of escapes and ASCII.
enum class CodeLiteral { kNone, kArray, kString, kHexString, kNodeBuffer };
CodeLiteral LooksLikeCode(std::u16string_view text, StopCheck& check);
Bytes ReadByteArray(std::u16string_view text, const DumpLimits& limits);
// Sets `bytesPrefix` when the first literal has a b prefix.
Bytes ReadStringLiterals(std::u16string_view text, const DumpLimits& limits, bool& bytesPrefix);
Bytes ReadNodeBuffer(std::u16string_view text, const DumpLimits& limits);
// Python's bytes.fromhex('01 02'): the quoted text is plain hex.
Bytes ReadHexString(std::u16string_view text, const DumpLimits& limits);

// Records with a checksum each, data placed by address.
enum class RecordFormat { kNone, kIntelHex, kSRecord };
RecordFormat LooksLikeRecords(std::u16string_view text, StopCheck& check);
Bytes ReadIntelHex(std::u16string_view text, const DumpLimits& limits);
Bytes ReadSRecords(std::u16string_view text, const DumpLimits& limits);

}  // namespace convert::dump
