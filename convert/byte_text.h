#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "convert/conversion_error.h"

namespace convert {

using ByteView = std::span<const std::uint8_t>;

// Upper-case byte pairs joined by single spaces, as 格式化 writes them:
// "01 03 1F".
std::u16string SpacedHexText(ByteView bytes);
// One byte's pair: "1F".
std::u16string HexPairText(std::uint8_t byte);
// The same pairs appended to a text of pairs, with a space between the two
// when the text is not empty: bytes that come in pieces make one text.
void AppendSpacedHex(std::u16string& text, ByteView bytes);
// The texts that 复制为 writes. Each also comes with `stop`, which it asks
// between blocks of bytes, ending with ConversionStopped when told to.
//
// Upper-case byte pairs without separators: "01031F".
std::u16string CompactHexText(ByteView bytes);
std::u16string CompactHexText(ByteView bytes, const StopAsked& stop);
// A C array's initialiser, sixteen values a line when longer:
// "{0x01, 0x03, 0x1F}".
std::u16string CArrayText(ByteView bytes);
std::u16string CArrayText(ByteView bytes, const StopAsked& stop);
// A Python bytes literal of \x escapes: b'\x01\x03\x1f'.
std::u16string PythonBytesText(ByteView bytes);
std::u16string PythonBytesText(ByteView bytes, const StopAsked& stop);
// Standard base64 with padding, on one line.
std::u16string Base64Text(ByteView bytes);
std::u16string Base64Text(ByteView bytes, const StopAsked& stop);

}  // namespace convert
