#pragma once

// Plain, slow restatements of the rules that the tests and the fuzz targets
// check the real code against. Written from the behaviour, not from the code
// under test (nothing here links it), and kept obviously simple.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace support {

bool IsHex(char16_t c);
int HexValue(char16_t c);

// The integer text parse: spaces, sign, "$" / "x" / "X" / "0x" / "0X" hex or
// decimal digits to the end, 32-bit range, at most eight significant hex digits.
std::optional<std::int32_t> ReferenceParseInteger(std::u16string_view text);

// The message of the integer text parse for a rejected text.
std::u16string IntegerMessage(std::u16string_view text);
std::u16string FloatMessage(std::u16string_view text);
inline constexpr std::u16string_view kOverflowMessage = u"Floating point overflow";

// The data text without spaces, CR and LF.
std::u16string CompactText(std::u16string_view text);

// A text with a line added as the logic adds one (the notes take their lines
// so): into an empty text or after a final CR LF, the line then CR LF;
// otherwise CR LF then the line. Only a final CR LF ends the last line, not a
// bare CR or LF.
std::u16string WithLineAdded(std::u16string_view text, std::u16string_view line);

// Formatting: the formatted text, or on failure how many characters of the
// data text, from its start, run through the second character of the first
// pair that is not two hex digits: the selection that shows the bad pair.
struct FormatOutcome {
  std::optional<std::u16string> formatted;
  int failSelection = 0;
};
FormatOutcome ReferenceFormat(std::u16string_view dataText);

// ReorderBytes for a type index and a byte order.
std::u16string ReferenceReorder(std::u16string_view text, int type, int order);

// The bit pattern that HexToSingle gives, as a double; no value when a
// character other than a space is not a hex digit.
std::optional<double> ReferenceHexToSingle(std::u16string_view text);

// The last character that is neither a hex digit nor a space, if any.
std::optional<char16_t> LastNonHexNonSpace(std::u16string_view text);

std::u16string ReferenceHexToChars(std::u16string_view text);

std::u16string DecimalText(std::int64_t value);

}  // namespace support
