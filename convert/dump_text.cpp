// Which form a dump text is in. The marks of the first lines name the forms
// it could be; each of them reads the whole text strictly, and the text is
// taken in the one that fits, or refused (see OnlyReading):
//  1. records: the first line that is not blank starts with ':' and a hex
//     digit (Intel HEX), or with 'S', a digit and a hex digit (S-record);
//  2. a dump with offsets or addresses, by the shape of its first lines:
//     gdb's x ("0x4010 <buf>:\t0x01"), tcpdump ("\t0x0000:  0102"), objdump -s
//     (its headings, or " 0000 01020304 ...  ...."), xxd ("00000000:"),
//     hexdump -C, hexdump's and od's words and bytes, Wireshark. A line that
//     could also be plain hex is taken for a dump only when another line
//     confirms it; a lone offset, which some tools print for no bytes, could
//     be either, and fits both;
//  3. code: "<Buffer", or a quote before any array (the quoted hex of
//     bytes.fromhex(...) is plain hex), or an array's '{' or '[' that a value
//     follows;
//  4. plain hex; when that fails and the text holds nothing but base64
//     symbols in lines as encoders write them, base64. When both fail, the
//     error of the one that read further stands.
// A form once chosen reads the whole text; its error is the answer, so a bad
// record or offset is reported, never read as plain hex.

#include "convert/dump_text.h"

#include <array>
#include <optional>
#include <vector>

#include "convert/dump_choice.h"
#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert {
namespace {

using dump::Line;
using dump::WordOrder;

constexpr std::u16string_view kChooseForm = u"请在“粘贴为十六进制”的子菜单中选择格式";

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
    Bytes bytes = dump::ReadBase64(text, maxBytes);
    if (const std::optional<dump::Doubt> doubt = dump::Base64Doubt(text)) {
      if (doubt->ambiguous) {
        dump::FailAmbiguous(text, doubt->at, doubt->reason);
      }
      // Not base64 as encoders write it: hex's error says more.
      throw *hexError;
    }
    return {DumpForm::kBase64, std::move(bytes)};
  } catch (const DumpTextError& error) {
    if (error.Ambiguous() || error.ReachedFurther(*hexError)) {
      throw;
    }
  }
  throw *hexError;
}

DumpBytes ReadCode(std::u16string_view text, dump::CodeLiteral code, std::size_t maxBytes) {
  switch (code) {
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

// The first lines that are not blank, untrimmed, and the last one.
struct Opening {
  std::size_t count = 0;  // up to 2
  Line first;
  Line second;
  Line last;
};

Opening OpeningOf(std::u16string_view text) {
  Opening opening;
  dump::LineReader lines(text);
  Line line;
  while (opening.count < 2 && lines.NextFilled(line)) {
    (opening.count == 0 ? opening.first : opening.second) = line;
    ++opening.count;
  }
  // The last line from the end, not by reading every line.
  std::size_t end = text.size();
  while (end > 0 &&
         (dump::IsBlank(text[end - 1]) || text[end - 1] == u'\r' || text[end - 1] == u'\n')) {
    --end;
  }
  const std::size_t lineBreak = end == 0 ? std::u16string_view::npos : text.rfind(u'\n', end - 1);
  opening.last = {lineBreak == std::u16string_view::npos ? 0 : lineBreak + 1, end};
  return opening;
}

std::u16string_view Content(std::u16string_view text, Line line) {
  const Line trimmed = dump::Trimmed(text, line);
  return text.substr(trimmed.begin, trimmed.end - trimmed.begin);
}

// The shape of a line: its leading hex-digit run, the blanks after it, and
// the run of hex digits after them.
struct Shape {
  std::size_t digits = 0;
  std::size_t blanks = 0;
  std::size_t next = 0;  // the hex digits of the value after the blanks
  bool alone = false;    // nothing after the run
  char16_t after = 0;    // the character after the run, if any
};

Shape ShapeOf(std::u16string_view line) {
  Shape shape;
  const std::size_t end = line.size();
  shape.digits = dump::HexRun(line, 0, end);
  shape.alone = shape.digits > 0 && shape.digits == end;
  if (shape.digits < end) {
    shape.after = line[shape.digits];
  }
  shape.blanks = dump::BlankRun(line, shape.digits, end);
  const std::size_t at = shape.digits + shape.blanks;
  shape.next = dump::HexRun(line, at, end);
  if (at + shape.next < end && !dump::IsBlank(line[at + shape.next])) {
    shape.next = 0;  // not a value of its own
  }
  return shape;
}

bool IsStar(std::u16string_view line) {
  return line == u"*";
}

// A lone offset of hexdump, od or hexdump -C: digits and lower-case hex
// digits, led by 0 as offsets below 256 MiB are.
std::size_t LoneOffset(std::u16string_view text, const Opening& opening) {
  if (opening.count != 1) {
    return 0;
  }
  const std::u16string_view line = Content(text, opening.first);
  if (line.size() < 6 || line.size() > 8 || line[0] != u'0') {
    return 0;
  }
  for (const char16_t c : line) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) {
      return 0;
    }
  }
  return line.size();
}

// Another line confirms an offset layout whose first line could also be
// plain hex: a second line with an offset of the same width, a "*", od's line
// of a further type, or a last line of the offset alone.
bool Confirmed(std::u16string_view text, const Opening& opening, const Shape& first) {
  if (opening.count < 2) {
    return false;
  }
  const std::u16string_view second = Content(text, opening.second);
  const Shape next = ShapeOf(second);
  if (IsStar(second) || dump::IsBlank(text[opening.second.begin]) ||
      (next.digits == first.digits && next.blanks == first.blanks && next.next > 0)) {
    return true;
  }
  const Shape last = ShapeOf(Content(text, opening.last));
  return last.alone && last.digits == first.digits;
}

bool IsGdbLine(std::u16string_view line) {
  if (line.starts_with(u"(gdb)")) {
    return true;
  }
  if (!line.starts_with(u"0x")) {
    return false;
  }
  std::size_t at = 2 + dump::HexRun(line, 2, line.size());
  if (at == 2 || (line[2] == u'0' && at > 3)) {
    return false;  // gdb writes no 0 in front of an address
  }
  if (line.substr(at).starts_with(u" <")) {
    const std::size_t close = line.rfind(u">:");
    if (close == std::u16string_view::npos || close < at) {
      return false;
    }
    at = close + 1;
  }
  if (at + 2 >= line.size() || line[at] != u':' || !dump::IsBlank(line[at + 1])) {
    return false;
  }
  at += 1 + dump::BlankRun(line, at + 1, line.size());
  return at < line.size() && (line[at] == u'-' || (line[at] >= u'0' && line[at] <= u'9'));
}

bool IsTcpdumpLine(std::u16string_view text, Line line) {
  if (!dump::IsTcpdumpBytesLine(text, line)) {
    return false;
  }
  const std::u16string_view content = Content(text, line);
  const std::size_t digits = dump::HexRun(content, 2, content.size());
  return digits >= 4 && content.substr(2 + digits).starts_with(u":  ");
}

// objdump -s's data line: one blank, an address of four digits or more, a
// blank, groups of up to four bytes, two blanks and the printable column.
bool IsObjdumpLine(std::u16string_view text, Line line) {
  if (line.end - line.begin < 2 || text[line.begin] != u' ' ||
      dump::IsBlank(text[line.begin + 1])) {
    return false;
  }
  const std::u16string_view content = Content(text, line);
  const Shape shape = ShapeOf(content);
  if (shape.digits < 4 || shape.blanks != 1 || shape.next == 0 || shape.next > 8 ||
      shape.next % 2 == 1) {
    return false;
  }
  return content.find(u"  ", shape.digits + 1) != std::u16string_view::npos &&
         !content.ends_with(u'<');  // od -A n's z column
}

bool HasZColumn(std::u16string_view line) {
  return line.find(u"  >") != std::u16string_view::npos && line.ends_with(u'<');
}

// od -A n: one blank, then values of 4, 8 or 16 digits, which plain hex would
// read in the order of their digits, or any values with the z column.
bool IsOdWithoutOffsets(std::u16string_view text, Line line) {
  if (line.end - line.begin < 2 || text[line.begin] != u' ' ||
      dump::IsBlank(text[line.begin + 1])) {
    return false;
  }
  const std::u16string_view content = Content(text, line);
  const Shape shape = ShapeOf(content);
  return shape.digits == 4 || shape.digits == 8 || shape.digits == 16 ||
         (shape.digits == 2 && HasZColumn(content));
}

// objdump's file line followed by a section's heading, or a heading followed
// by a line of its data: alone, either shape is too common to go by.
bool IsObjdumpHeading(std::u16string_view text, const Opening& opening) {
  if (opening.count < 2 || dump::IsBlank(text[opening.first.begin])) {
    return false;
  }
  const std::u16string_view first = Content(text, opening.first);
  const bool secondIsHeading = !dump::IsBlank(text[opening.second.begin]) &&
                               dump::IsObjdumpSectionHeading(Content(text, opening.second));
  return (dump::IsObjdumpFileLine(first) && secondIsHeading) ||
         (dump::IsObjdumpSectionHeading(first) && IsObjdumpLine(text, opening.second));
}

// The forms that the text's first lines point to, in the order of
// preference when several read the same bytes.
std::vector<DumpForm> Candidates(std::u16string_view text) {
  const Opening opening = OpeningOf(text);
  if (opening.count == 0) {
    return {};
  }
  const std::u16string_view first = Content(text, opening.first);
  const bool indented = dump::IsBlank(text[opening.first.begin]);
  if (!indented && IsGdbLine(first)) {
    return {DumpForm::kGdb};
  }
  if (IsTcpdumpLine(text, opening.first) ||
      (!indented && opening.count == 2 && IsTcpdumpLine(text, opening.second))) {
    return {DumpForm::kTcpdump};
  }
  if (IsObjdumpHeading(text, opening) || IsObjdumpLine(text, opening.first)) {
    return {DumpForm::kObjdump};
  }
  if (IsOdWithoutOffsets(text, opening.first)) {
    if (HasZColumn(first)) {
      return {DumpForm::kOd, DumpForm::kOdBigEndian};  // the column shows the order
    }
    return {DumpForm::kPlainHex, DumpForm::kOd};
  }
  if (indented) {
    return {};
  }
  const Shape shape = ShapeOf(first);
  if (shape.digits >= 8 && shape.after == u':') {
    return {DumpForm::kXxd, DumpForm::kXxdLittleEndian, DumpForm::kXxdBits};
  }
  switch (LoneOffset(text, opening)) {
    case 6:
      return {DumpForm::kOd, DumpForm::kPlainHex};
    case 7:
      return {DumpForm::kHexdumpWords, DumpForm::kOd};
    case 8:
      return {DumpForm::kHexdumpCanonical, DumpForm::kPlainHex};
    default:
      break;
  }
  if (shape.next == 0) {
    return {};
  }
  if (shape.digits >= 8 && shape.blanks == 2 && shape.next == 2 &&
      (first.find(u'|') != std::u16string_view::npos || Confirmed(text, opening, shape))) {
    return {DumpForm::kHexdumpCanonical};
  }
  const bool zColumn = HasZColumn(first);
  if (shape.digits >= 6 && (shape.digits == 7 || zColumn || Confirmed(text, opening, shape))) {
    std::vector<DumpForm> forms;
    if (shape.digits >= 7 && !zColumn) {
      forms.push_back(DumpForm::kHexdumpWords);
    }
    forms.push_back(DumpForm::kOd);
    if (zColumn) {
      forms.push_back(DumpForm::kOdBigEndian);  // the column shows the order
    }
    return forms;
  }
  if (shape.digits == 4 && first.starts_with(u"0000") && shape.next == 2 &&
      (shape.blanks == 2 || shape.blanks == 3)) {
    return {DumpForm::kWireshark};
  }
  return {};
}

}  // namespace

DumpTextError::DumpTextError(std::size_t line, std::size_t column, std::u16string_view reason,
                             bool ambiguous)
    : ConversionError(Located(line, column, reason)),
      line_(line),
      column_(column),
      ambiguous_(ambiguous) {}

std::u16string_view DumpFormName(DumpForm form) {
  switch (form) {
    case DumpForm::kPlainHex:
      return u"十六进制";
    case DumpForm::kBase64:
      return u"base64";
    case DumpForm::kXxd:
      return u"xxd";
    case DumpForm::kXxdLittleEndian:
      return u"xxd -e";
    case DumpForm::kXxdBits:
      return u"xxd -b";
    case DumpForm::kHexdumpCanonical:
      return u"hexdump -C";
    case DumpForm::kHexdumpWords:
      return u"hexdump（16 位小端字）";
    case DumpForm::kHexdumpWordsBigEndian:
      return u"hexdump（16 位大端字）";
    case DumpForm::kOd:
      return u"od";
    case DumpForm::kOdBigEndian:
      return u"od（大端字）";
    case DumpForm::kOdOctalOffsets:
      return u"od（偏移为八进制）";
    case DumpForm::kOdDecimalOffsets:
      return u"od -A d（偏移为十进制）";
    case DumpForm::kGdb:
      return u"gdb x";
    case DumpForm::kGdbBigEndian:
      return u"gdb x（大端字）";
    case DumpForm::kTcpdump:
      return u"tcpdump";
    case DumpForm::kObjdump:
      return u"objdump -s";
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
    case DumpForm::kIntelHex:
      return u"Intel HEX";
    case DumpForm::kSRecord:
      return u"S 记录";
  }
  return {};
}

std::span<const DumpForm> ChoosableDumpForms() {
  static constexpr std::array kForms = {
      DumpForm::kPlainHex,
      DumpForm::kBase64,
      DumpForm::kXxd,
      DumpForm::kXxdLittleEndian,
      DumpForm::kXxdBits,
      DumpForm::kHexdumpCanonical,
      DumpForm::kHexdumpWords,
      DumpForm::kHexdumpWordsBigEndian,
      DumpForm::kOd,
      DumpForm::kOdBigEndian,
      DumpForm::kOdOctalOffsets,
      DumpForm::kOdDecimalOffsets,
      DumpForm::kGdb,
      DumpForm::kGdbBigEndian,
      DumpForm::kTcpdump,
      DumpForm::kObjdump,
      DumpForm::kWireshark,
      DumpForm::kByteArray,
      DumpForm::kStringLiteral,
      DumpForm::kNodeBuffer,
      DumpForm::kIntelHex,
      DumpForm::kSRecord,
  };
  return kForms;
}

std::u16string DumpReadingName(const DumpBytes& dump) {
  const auto words = [&](std::u16string_view tool, std::u16string_view order) {
    if (dump.wordBytes < 2) {
      return std::u16string(tool);
    }
    return std::u16string(tool) + u"（" + GroupedCount(dump.wordBytes * 8) + u" 位" +
           std::u16string(order) + u"字）";
  };
  switch (dump.form) {
    case DumpForm::kOd:
      return words(u"od", u"小端");
    case DumpForm::kOdBigEndian:
      return words(u"od", u"大端");
    case DumpForm::kGdb:
      return words(u"gdb x", u"小端");
    case DumpForm::kGdbBigEndian:
      return words(u"gdb x", u"大端");
    case DumpForm::kTcpdump:
      return dump.parts > 1 ? u"tcpdump（" + GroupedCount(dump.parts) + u" 个包）"
                            : std::u16string(u"tcpdump");
    case DumpForm::kObjdump:
      return dump.parts > 1 ? u"objdump -s（" + GroupedCount(dump.parts) + u" 个节）"
                            : std::u16string(u"objdump -s");
    default:
      return std::u16string(DumpFormName(dump.form));
  }
}

DumpBytes ReadDumpTextAs(std::u16string_view text, DumpForm form, std::size_t maxBytes) {
  switch (form) {
    case DumpForm::kPlainHex:
      return {form, dump::ReadPlainHex(text, maxBytes)};
    case DumpForm::kBase64:
      return {form, dump::ReadBase64(text, maxBytes)};
    case DumpForm::kXxd:
      return dump::ReadXxd(text, dump::XxdKind::kPlain, maxBytes);
    case DumpForm::kXxdLittleEndian:
      return dump::ReadXxd(text, dump::XxdKind::kLittleEndian, maxBytes);
    case DumpForm::kXxdBits:
      return dump::ReadXxd(text, dump::XxdKind::kBits, maxBytes);
    case DumpForm::kHexdumpCanonical:
      return dump::ReadHexdumpCanonical(text, maxBytes);
    case DumpForm::kHexdumpWords:
      return dump::ReadHexdumpWords(text, WordOrder::kLittleEndian, maxBytes);
    case DumpForm::kHexdumpWordsBigEndian:
      return dump::ReadHexdumpWords(text, WordOrder::kBigEndian, maxBytes);
    case DumpForm::kOd:
      return dump::ReadOd(text, WordOrder::kLittleEndian, maxBytes);
    case DumpForm::kOdBigEndian:
      return dump::ReadOd(text, WordOrder::kBigEndian, maxBytes);
    case DumpForm::kOdOctalOffsets:
      return dump::ReadOdInRadix(text, 8, maxBytes);
    case DumpForm::kOdDecimalOffsets:
      return dump::ReadOdInRadix(text, 10, maxBytes);
    case DumpForm::kGdb:
      return dump::ReadGdb(text, WordOrder::kLittleEndian, maxBytes);
    case DumpForm::kGdbBigEndian:
      return dump::ReadGdb(text, WordOrder::kBigEndian, maxBytes);
    case DumpForm::kTcpdump:
      return dump::ReadTcpdump(text, maxBytes);
    case DumpForm::kObjdump:
      return dump::ReadObjdump(text, maxBytes);
    case DumpForm::kWireshark:
      return dump::ReadWireshark(text, maxBytes);
    case DumpForm::kByteArray:
      return {form, dump::ReadByteArray(text, maxBytes)};
    case DumpForm::kBytesLiteral:
    case DumpForm::kStringLiteral:
      return ReadCode(text, dump::CodeLiteral::kString, maxBytes);
    case DumpForm::kNodeBuffer:
      return {form, dump::ReadNodeBuffer(text, maxBytes)};
    case DumpForm::kIntelHex:
      return {form, dump::ReadIntelHex(text, maxBytes)};
    case DumpForm::kSRecord:
      return {form, dump::ReadSRecords(text, maxBytes)};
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
  const std::vector<DumpForm> forms = Candidates(text);
  if (!forms.empty()) {
    std::vector<dump::Reading> readings;
    for (const DumpForm form : forms) {
      readings.push_back({std::u16string(DumpFormName(form)), [text, form](std::size_t limit) {
                            return ReadDumpTextAs(text, form, limit);
                          }});
    }
    return dump::OnlyReading(readings, maxBytes, kChooseForm);
  }
  return ReadCode(text, dump::LooksLikeCode(text), maxBytes);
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
