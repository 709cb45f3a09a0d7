#pragma once

// The reader of each form of dump text, for ReadDumpText and its tests. Each
// reads the whole text in its one form or throws DumpTextError where reading
// stopped.

#include <cstddef>
#include <string_view>

#include "convert/dump_text.h"

namespace convert::dump {

Bytes ReadPlainHex(std::u16string_view text, std::size_t maxBytes);
Bytes ReadBase64(std::u16string_view text, std::size_t maxBytes);
// Only base64 symbols and '=' between the blanks at the ends of its lines.
bool CouldBeBase64(std::u16string_view text);

// The layouts of dumps with an offset column.
enum class OffsetLayout { kXxd, kHexdumpCanonical, kOd, kWireshark };
// The layout of the text's first line that is not blank, if it has one;
// a guess that the reader then holds the whole text to.
bool LooksLikeOffsetDump(std::u16string_view text, OffsetLayout& layout);
// kXxd comes back as kXxdLittleEndian when the dump's own printable column,
// or a group standing to the right, shows that it was written with -e.
DumpBytes ReadOffsetDump(std::u16string_view text, OffsetLayout layout, std::size_t maxBytes);

// Code: an array of byte values, or quoted literals of escapes and ASCII.
enum class CodeLiteral { kNone, kArray, kString, kHexString, kNodeBuffer };
CodeLiteral LooksLikeCode(std::u16string_view text);
Bytes ReadByteArray(std::u16string_view text, std::size_t maxBytes);
// Sets `bytesPrefix` when the first literal has a b prefix.
Bytes ReadStringLiterals(std::u16string_view text, std::size_t maxBytes, bool& bytesPrefix);
Bytes ReadNodeBuffer(std::u16string_view text, std::size_t maxBytes);
// Python's bytes.fromhex('01 02'): the quoted text is plain hex.
Bytes ReadHexString(std::u16string_view text, std::size_t maxBytes);

// Records with a checksum each, data placed by address.
enum class RecordFormat { kNone, kIntelHex, kSRecord };
RecordFormat LooksLikeRecords(std::u16string_view text);
Bytes ReadIntelHex(std::u16string_view text, std::size_t maxBytes);
Bytes ReadSRecords(std::u16string_view text, std::size_t maxBytes);

}  // namespace convert::dump
