// Which form a dump text is in, decided in this order:
//  1. records: the first line that is not blank starts with ':' and a hex
//     digit (Intel HEX), or with 'S', a digit and a hex digit (S-record);
//  2. an offset column (xxd, hexdump -C, od, Wireshark), by the first line's
//     shape, confirmed by another line where plain hex could look the same;
//  3. code: "<Buffer", or a quote before any array (the quoted hex of
//     bytes.fromhex(...) is plain hex), or an array's '{' or '[' that a value
//     follows;
//  4. plain hex; when that fails and the text holds nothing but base64
//     symbols (blanks only at the ends of lines), base64. When both fail, the
//     error of the one that read further stands.
// A form once chosen reads the whole text; its error is the answer, so a bad
// record or offset is reported, never read as plain hex.

#include "convert/dump_text.h"

#include <optional>

#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert {
namespace {

std::u16string Located(std::size_t line, std::size_t column, std::u16string_view reason) {
  std::u16string message =
      u"第 " + GroupedCount(line) + u" 行第 " + GroupedCount(column) + u" 列：";
  message += reason;
  return message;
}

DumpBytes ReadHexOrBase64(std::u16string_view text, std::size_t maxBytes) {
  std::optional<DumpTextError> hexError;
  try {
    return {DumpForm::kPlainHex, dump::ReadPlainHex(text, maxBytes)};
  } catch (const DumpTextError& error) {
    hexError = error;
  }
  if (!dump::CouldBeBase64(text)) {
    throw *hexError;
  }
  try {
    return {DumpForm::kBase64, dump::ReadBase64(text, maxBytes)};
  } catch (const DumpTextError& error) {
    if (error.ReachedFurther(*hexError)) {
      throw;
    }
  }
  throw *hexError;
}

}  // namespace

DumpTextError::DumpTextError(std::size_t line, std::size_t column, std::u16string_view reason)
    : ConversionError(Located(line, column, reason)), line_(line), column_(column) {}

std::u16string_view DumpFormName(DumpForm form) {
  switch (form) {
    case DumpForm::kPlainHex:
      return u"十六进制";
    case DumpForm::kXxd:
      return u"xxd";
    case DumpForm::kXxdLittleEndian:
      return u"xxd -e";
    case DumpForm::kHexdumpCanonical:
      return u"hexdump -C";
    case DumpForm::kOd:
      return u"od";
    case DumpForm::kWireshark:
      return u"Wireshark";
    case DumpForm::kByteArray:
      return u"数组";
    case DumpForm::kBytesLiteral:
      return u"bytes 字面量";
    case DumpForm::kStringLiteral:
      return u"字符串字面量";
    case DumpForm::kNodeBuffer:
      return u"Node.js Buffer";
    case DumpForm::kBase64:
      return u"base64";
    case DumpForm::kIntelHex:
      return u"Intel HEX";
    case DumpForm::kSRecord:
      return u"S 记录";
  }
  return {};
}

DumpBytes ReadDumpText(std::u16string_view text, std::size_t maxBytes) {
  switch (dump::LooksLikeRecords(text)) {
    case dump::RecordFormat::kIntelHex:
      return {DumpForm::kIntelHex, dump::ReadIntelHex(text, maxBytes)};
    case dump::RecordFormat::kSRecord:
      return {DumpForm::kSRecord, dump::ReadSRecords(text, maxBytes)};
    case dump::RecordFormat::kNone:
      break;
  }
  dump::OffsetLayout layout{};
  if (dump::LooksLikeOffsetDump(text, layout)) {
    return dump::ReadOffsetDump(text, layout, maxBytes);
  }
  switch (dump::LooksLikeCode(text)) {
    case dump::CodeLiteral::kArray:
      return {DumpForm::kByteArray, dump::ReadByteArray(text, maxBytes)};
    case dump::CodeLiteral::kString: {
      bool bytesPrefix = false;
      Bytes bytes = dump::ReadStringLiterals(text, maxBytes, bytesPrefix);
      return {bytesPrefix ? DumpForm::kBytesLiteral : DumpForm::kStringLiteral, std::move(bytes)};
    }
    case dump::CodeLiteral::kHexString:
      return {DumpForm::kPlainHex, dump::ReadHexString(text, maxBytes)};
    case dump::CodeLiteral::kNodeBuffer:
      return {DumpForm::kNodeBuffer, dump::ReadNodeBuffer(text, maxBytes)};
    case dump::CodeLiteral::kNone:
      break;
  }
  return ReadHexOrBase64(text, maxBytes);
}

std::u16string GroupedCount(std::uint64_t count) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + count % 10));
    count /= 10;
  } while (count != 0);
  std::u16string grouped;
  for (std::size_t index = 0; index < digits.size(); ++index) {
    if (index > 0 && (digits.size() - index) % 3 == 0) {
      grouped.push_back(u',');
    }
    grouped.push_back(digits[index]);
  }
  return grouped;
}

}  // namespace convert
