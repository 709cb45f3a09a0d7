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

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "convert/dump_choice.h"
#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert {
namespace {

using dump::Line;
using dump::StopCheck;
using dump::WordOrder;

constexpr std::u16string_view kChooseForm = u"请在“粘贴为十六进制”的子菜单中选择格式";

std::u16string Located(std::size_t line, std::size_t column, std::u16string_view reason) {
  std::u16string message =
      u"第 " + GroupedCount(line) + u" 行第 " + GroupedCount(column) + u" 列：";
  message += reason;
  return message;
}

DumpBytes ReadHexOrBase64(std::u16string_view text, const DumpLimits& limits) {
  std::optional<dump::Refusal> hexError;
  try {
    return {DumpForm::kPlainHex, dump::ReadPlainHex(text, limits)};
  } catch (const dump::Refusal& error) {
    hexError = error;
  }
  StopCheck check(limits.stop);
  if (!dump::CouldBeBase64(text, check)) {
    throw *hexError;
  }
  try {
    Bytes bytes = dump::ReadBase64(text, limits);
    if (const std::optional<dump::Doubt> doubt = dump::Base64Doubt(text, check)) {
      if (doubt->ambiguous) {
        dump::FailAmbiguous(text, doubt->at, doubt->reason);
      }
      // Not base64 as encoders write it: hex's error says more.
      throw *hexError;
    }
    return {DumpForm::kBase64, std::move(bytes)};
  } catch (const dump::Refusal& error) {
    if (error.Ambiguous() || error.ReachedFurther(*hexError)) {
      throw;
    }
  }
  throw *hexError;
}

DumpBytes ReadCode(std::u16string_view text, dump::CodeLiteral code, const DumpLimits& limits) {
  switch (code) {
    case dump::CodeLiteral::kArray:
      return {DumpForm::kByteArray, dump::ReadByteArray(text, limits)};
    case dump::CodeLiteral::kString: {
      bool bytesPrefix = false;
      Bytes bytes = dump::ReadStringLiterals(text, limits, bytesPrefix);
      return {bytesPrefix ? DumpForm::kBytesLiteral : DumpForm::kStringLiteral, std::move(bytes)};
    }
    case dump::CodeLiteral::kHexString:
      return {DumpForm::kPlainHex, dump::ReadHexString(text, limits)};
    case dump::CodeLiteral::kNodeBuffer:
      return {DumpForm::kNodeBuffer, dump::ReadNodeBuffer(text, limits)};
    case dump::CodeLiteral::kNone:
      break;
  }
  return ReadHexOrBase64(text, limits);
}

// The first lines that are not blank, untrimmed, and the last one.
struct Opening {
  std::size_t count = 0;  // up to 2
  Line first;
  Line second;
  Line last;
};

Opening OpeningOf(std::u16string_view text, StopCheck& check) {
  Opening opening;
  dump::LineReader lines(text, check);
  Line line;
  while (opening.count < 2 && lines.NextFilled(line)) {
    (opening.count == 0 ? opening.first : opening.second) = line;
    ++opening.count;
  }
  // The last line from the end, not by reading every line.
  const std::size_t end = dump::LastWhere(0, text.size(), check, [&](std::size_t at) {
    return !dump::IsBlank(text[at]) && text[at] != u'\r' && text[at] != u'\n';
  });
  opening.last = {dump::LastWhere(0, end, check, [&](std::size_t at) { return text[at] == u'\n'; }),
                  end};
  return opening;
}

std::u16string_view Content(std::u16string_view text, Line line, StopCheck& check) {
  const Line trimmed = dump::Trimmed(text, line, check);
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

Shape ShapeOf(std::u16string_view line, StopCheck& check) {
  Shape shape;
  const std::size_t end = line.size();
  shape.digits = dump::HexRun(line, 0, end, check);
  shape.alone = shape.digits > 0 && shape.digits == end;
  if (shape.digits < end) {
    shape.after = line[shape.digits];
  }
  shape.blanks = dump::BlankRun(line, shape.digits, end, check);
  const std::size_t at = shape.digits + shape.blanks;
  shape.next = dump::HexRun(line, at, end, check);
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
std::size_t LoneOffset(std::u16string_view text, const Opening& opening, StopCheck& check) {
  if (opening.count != 1) {
    return 0;
  }
  const std::u16string_view line = Content(text, opening.first, check);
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
bool Confirmed(std::u16string_view text, const Opening& opening, const Shape& first,
               StopCheck& check) {
  if (opening.count < 2) {
    return false;
  }
  const std::u16string_view second = Content(text, opening.second, check);
  const Shape next = ShapeOf(second, check);
  if (IsStar(second) || dump::IsBlank(text[opening.second.begin]) ||
      (next.digits == first.digits && next.blanks == first.blanks && next.next > 0)) {
    return true;
  }
  const Shape last = ShapeOf(Content(text, opening.last, check), check);
  return last.alone && last.digits == first.digits;
}

bool IsGdbLine(std::u16string_view line, StopCheck& check) {
  if (line.starts_with(u"(gdb)")) {
    return true;
  }
  if (!line.starts_with(u"0x")) {
    return false;
  }
  std::size_t at = 2 + dump::HexRun(line, 2, line.size(), check);
  if (at == 2 || (line[2] == u'0' && at > 3)) {
    return false;  // gdb writes no 0 in front of an address
  }
  if (line.substr(at).starts_with(u" <")) {
    const std::size_t close = dump::FindLast(line, 0, line.size(), u">:", check);
    if (close == std::u16string_view::npos || close < at) {
      return false;
    }
    at = close + 1;
  }
  if (at + 2 >= line.size() || line[at] != u':' || !dump::IsBlank(line[at + 1])) {
    return false;
  }
  at += 1 + dump::BlankRun(line, at + 1, line.size(), check);
  return at < line.size() && (line[at] == u'-' || (line[at] >= u'0' && line[at] <= u'9'));
}

bool IsTcpdumpLine(std::u16string_view text, Line line, StopCheck& check) {
  if (!dump::IsTcpdumpBytesLine(text, line, check)) {
    return false;
  }
  const std::u16string_view content = Content(text, line, check);
  const std::size_t digits = dump::HexRun(content, 2, content.size(), check);
  return digits >= 4 && content.substr(2 + digits).starts_with(u":  ");
}

// objdump -s's data line: one blank, an address of four digits or more, a
// blank, groups of up to four bytes, two blanks and the printable column.
bool IsObjdumpLine(std::u16string_view text, Line line, StopCheck& check) {
  if (line.end - line.begin < 2 || text[line.begin] != u' ' ||
      dump::IsBlank(text[line.begin + 1])) {
    return false;
  }
  const std::u16string_view content = Content(text, line, check);
  const Shape shape = ShapeOf(content, check);
  if (shape.digits < 4 || shape.blanks != 1 || shape.next == 0 || shape.next > 8 ||
      shape.next % 2 == 1) {
    return false;
  }
  return dump::Find(content, shape.digits + 1, content.size(), u"  ", check) !=
             std::u16string_view::npos &&
         !content.ends_with(u'<');  // od -A n's z column
}

bool HasZColumn(std::u16string_view line, StopCheck& check) {
  return line.ends_with(u'<') &&
         dump::Find(line, 0, line.size(), u"  >", check) != std::u16string_view::npos;
}

// od -A n: one blank, then values of 4, 8 or 16 digits, which plain hex would
// read in the order of their digits, or any values with the z column.
bool IsOdWithoutOffsets(std::u16string_view text, Line line, StopCheck& check) {
  if (line.end - line.begin < 2 || text[line.begin] != u' ' ||
      dump::IsBlank(text[line.begin + 1])) {
    return false;
  }
  const std::u16string_view content = Content(text, line, check);
  const Shape shape = ShapeOf(content, check);
  return shape.digits == 4 || shape.digits == 8 || shape.digits == 16 ||
         (shape.digits == 2 && HasZColumn(content, check));
}

// The values of a line without offsets: hex digits of one width, after
// blanks.
struct OdFields {
  std::size_t lead = 0;    // the blanks before the first value
  std::size_t digits = 0;  // of each value
  // od's default (-t o2) as od writes it: one blank before each value of six
  // octal digits, the first 0 or 1.
  bool octalWords = true;
};

std::optional<OdFields> OdFieldsOf(std::u16string_view text, Line line, StopCheck& check) {
  std::u16string_view content = text.substr(line.begin, line.end - line.begin);
  if (content.ends_with(u'\r')) {
    content.remove_suffix(1);
  }
  OdFields fields;
  fields.lead = dump::BlankRun(content, 0, content.size());
  std::size_t at = fields.lead;
  while (at < content.size()) {
    const std::size_t digits = dump::HexRun(content, at, content.size(), check);
    if (digits == 0 || (fields.digits != 0 && digits != fields.digits)) {
      return std::nullopt;
    }
    fields.digits = digits;
    fields.octalWords = fields.octalWords && fields.lead == 1 && digits == 6 &&
                        content[at] <= u'1' &&
                        std::all_of(content.begin() + static_cast<std::ptrdiff_t>(at),
                                    content.begin() + static_cast<std::ptrdiff_t>(at + digits),
                                    [](char16_t c) { return c >= u'0' && c <= u'7'; });
    at += digits;
    const std::size_t gap = dump::BlankRun(content, at, content.size());
    fields.octalWords = fields.octalWords && (gap == 1 || at + gap == content.size());
    at += gap;
  }
  if (fields.lead == 0 || fields.digits == 0) {
    return std::nullopt;
  }
  return fields;
}

// od -A n without a hex type (its default octal words), or with a second
// type, whose lines plain hex would read as bytes: only od may claim them,
// and od refuses what it cannot read. A second type pads the first line's
// values to its fields, so that more than one blank begins the line, and
// the next line holds that type's values: another layout.
bool IsOdOnlyWithoutOffsets(std::u16string_view text, const Opening& opening, StopCheck& check) {
  const std::optional<OdFields> first = OdFieldsOf(text, opening.first, check);
  if (!first) {
    return false;
  }
  if (first->lead == 1) {
    return first->octalWords;
  }
  const std::size_t digits = first->digits;
  if (opening.count < 2 || (digits != 2 && digits != 4 && digits != 8 && digits != 16)) {
    return false;
  }
  const std::optional<OdFields> second = OdFieldsOf(text, opening.second, check);
  return !second || second->digits != digits || second->lead != first->lead;
}

// objdump's file line followed by a section's heading, or a heading followed
// by a line of its data: alone, either shape is too common to go by.
bool IsObjdumpHeading(std::u16string_view text, const Opening& opening, StopCheck& check) {
  if (opening.count < 2 || dump::IsBlank(text[opening.first.begin])) {
    return false;
  }
  const std::u16string_view first = Content(text, opening.first, check);
  const bool secondIsHeading = !dump::IsBlank(text[opening.second.begin]) &&
                               dump::IsObjdumpSectionHeading(Content(text, opening.second, check));
  return (dump::IsObjdumpFileLine(first, check) && secondIsHeading) ||
         (dump::IsObjdumpSectionHeading(first) && IsObjdumpLine(text, opening.second, check));
}

// The forms that the text's first lines point to, in the order of
// preference when several read the same bytes.
std::vector<DumpForm> Candidates(std::u16string_view text, StopCheck& check) {
  const Opening opening = OpeningOf(text, check);
  if (opening.count == 0) {
    return {};
  }
  const std::u16string_view first = Content(text, opening.first, check);
  const bool indented = dump::IsBlank(text[opening.first.begin]);
  if (!indented && IsGdbLine(first, check)) {
    return {DumpForm::kGdb};
  }
  if (IsTcpdumpLine(text, opening.first, check) ||
      (!indented && opening.count == 2 && IsTcpdumpLine(text, opening.second, check))) {
    return {DumpForm::kTcpdump};
  }
  if (IsObjdumpHeading(text, opening, check) || IsObjdumpLine(text, opening.first, check)) {
    return {DumpForm::kObjdump};
  }
  if (IsOdOnlyWithoutOffsets(text, opening, check)) {
    return {DumpForm::kOd};
  }
  if (IsOdWithoutOffsets(text, opening.first, check)) {
    if (HasZColumn(first, check)) {
      return {DumpForm::kOd, DumpForm::kOdBigEndian};  // the column shows the order
    }
    return {DumpForm::kPlainHex, DumpForm::kOd};
  }
  if (indented) {
    return {};
  }
  const Shape shape = ShapeOf(first, check);
  if (shape.digits >= 8 && shape.after == u':') {
    return {DumpForm::kXxd, DumpForm::kXxdLittleEndian, DumpForm::kXxdBits};
  }
  switch (LoneOffset(text, opening, check)) {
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
      (dump::Seek(first, 0, first.size(), check, [](char16_t c) { return c == u'|'; }) <
           first.size() ||
       Confirmed(text, opening, shape, check))) {
    return {DumpForm::kHexdumpCanonical};
  }
  const bool zColumn = HasZColumn(first, check);
  if (shape.digits >= 6 &&
      (shape.digits == 7 || zColumn || Confirmed(text, opening, shape, check))) {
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

namespace {

// The readings, which throw a Refusal where they stop.
DumpBytes ReadInForm(std::u16string_view text, DumpForm form, const DumpLimits& limits) {
  switch (form) {
    case DumpForm::kPlainHex:
      return {form, dump::ReadPlainHex(text, limits)};
    case DumpForm::kBase64:
      return {form, dump::ReadBase64(text, limits)};
    case DumpForm::kXxd:
      return dump::ReadXxd(text, dump::XxdKind::kPlain, limits);
    case DumpForm::kXxdLittleEndian:
      return dump::ReadXxd(text, dump::XxdKind::kLittleEndian, limits);
    case DumpForm::kXxdBits:
      return dump::ReadXxd(text, dump::XxdKind::kBits, limits);
    case DumpForm::kHexdumpCanonical:
      return dump::ReadHexdumpCanonical(text, limits);
    case DumpForm::kHexdumpWords:
      return dump::ReadHexdumpWords(text, WordOrder::kLittleEndian, limits);
    case DumpForm::kHexdumpWordsBigEndian:
      return dump::ReadHexdumpWords(text, WordOrder::kBigEndian, limits);
    case DumpForm::kOd:
      return dump::ReadOd(text, WordOrder::kLittleEndian, limits);
    case DumpForm::kOdBigEndian:
      return dump::ReadOd(text, WordOrder::kBigEndian, limits);
    case DumpForm::kOdOctalOffsets:
      return dump::ReadOdInRadix(text, 8, limits);
    case DumpForm::kOdDecimalOffsets:
      return dump::ReadOdInRadix(text, 10, limits);
    case DumpForm::kGdb:
      return dump::ReadGdb(text, WordOrder::kLittleEndian, limits);
    case DumpForm::kGdbBigEndian:
      return dump::ReadGdb(text, WordOrder::kBigEndian, limits);
    case DumpForm::kTcpdump:
      return dump::ReadTcpdump(text, limits);
    case DumpForm::kObjdump:
      return dump::ReadObjdump(text, limits);
    case DumpForm::kWireshark:
      return dump::ReadWireshark(text, limits);
    case DumpForm::kByteArray:
      return {form, dump::ReadByteArray(text, limits)};
    case DumpForm::kBytesLiteral:
    case DumpForm::kStringLiteral:
      return ReadCode(text, dump::CodeLiteral::kString, limits);
    case DumpForm::kNodeBuffer:
      return {form, dump::ReadNodeBuffer(text, limits)};
    case DumpForm::kIntelHex:
      return {form, dump::ReadIntelHex(text, limits)};
    case DumpForm::kSRecord:
      return {form, dump::ReadSRecords(text, limits)};
  }
  return {};
}

DumpBytes ReadInAnyForm(std::u16string_view text, const DumpLimits& limits) {
  StopCheck check(limits.stop);
  switch (dump::LooksLikeRecords(text, check)) {
    case dump::RecordFormat::kIntelHex:
      return {DumpForm::kIntelHex, dump::ReadIntelHex(text, limits)};
    case dump::RecordFormat::kSRecord:
      return {DumpForm::kSRecord, dump::ReadSRecords(text, limits)};
    case dump::RecordFormat::kNone:
      break;
  }
  const std::vector<DumpForm> forms = Candidates(text, check);
  if (!forms.empty()) {
    std::vector<dump::Reading> readings;
    for (const DumpForm form : forms) {
      readings.push_back(
          {std::u16string(DumpFormName(form)), [text, form](const DumpLimits& readingLimits) {
             return ReadInForm(text, form, readingLimits);
           }});
    }
    return dump::OnlyReading(readings, limits, kChooseForm);
  }
  return ReadCode(text, dump::LooksLikeCode(text, check), limits);
}

// The refusal that stands, at its line and column.
template <typename Read>
DumpBytes LocatingRefusal(std::u16string_view text, const DumpLimits& limits, Read read) {
  try {
    return read();
  } catch (const dump::Refusal& refusal) {
    StopCheck check(limits.stop);
    throw dump::Located(text, refusal, check);
  }
}

}  // namespace

DumpBytes ReadDumpTextAs(std::u16string_view text, DumpForm form, const DumpLimits& limits) {
  return LocatingRefusal(text, limits, [&] { return ReadInForm(text, form, limits); });
}

DumpBytes ReadDumpText(std::u16string_view text, const DumpLimits& limits) {
  return LocatingRefusal(text, limits, [&] { return ReadInAnyForm(text, limits); });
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
