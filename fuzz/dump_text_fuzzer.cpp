// Reading dump text in any form: it never crashes or hangs; it reads bytes or
// throws DumpTextError at a line and column inside the text; and the bytes it
// reads, written back as plain hex (as 粘贴为十六进制 inserts them), as a C
// array and as a Python bytes literal, read again to the same bytes.
//
// The input is the text itself, one byte a code unit, so that real dumps
// serve as seeds; 0xFF takes the next two bytes as one code unit, for the
// characters beyond Latin-1.
//
// The same input also chooses a form, its options and a damage, and gives
// the bytes: the dump that tests/support's writers make of them, damaged or
// not (a line dropped, an offset changed, a line cut short, blanks at the
// ends of lines lost, CR LF), reads back to the bytes, or is refused; read
// in its own form undamaged, it reads back unless it fits two readings.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "convert/byte_text.h"
#include "convert/dump_text.h"
#include "fuzz/check.h"
#include "tests/support/dump_writers.h"

namespace {

// Small, so that a "*" or an address far away cannot ask for much memory.
constexpr std::size_t kMaxBytes = 1 << 16;

std::u16string TextOf(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t index = 0; index < size; ++index) {
    if (data[index] == 0xFF && index + 2 < size) {
      text.push_back(static_cast<char16_t>(data[index + 1] << 8 | data[index + 2]));
      index += 2;
    } else {
      text.push_back(data[index]);
    }
  }
  return text;
}

void CheckReadsBack(const std::u16string& written, convert::DumpForm form,
                    const convert::Bytes& bytes, const char* what, const std::string& detail) {
  convert::DumpBytes again;
  try {
    again = convert::ReadDumpText(written, kMaxBytes);
  } catch (const convert::DumpTextError& error) {
    fuzz::Fail(what, detail + ": " + fuzz::Escape(error.Message()));
  }
  fuzz::Check(again.bytes == bytes, what, detail);
  // Plain hex of no bytes is the empty text; every other writing names its form.
  fuzz::Check(again.form == form, what, detail + " (the form)");
}

void ReadAnyText(const std::u16string& text) {
  const std::string detail = "text " + fuzz::Escape(text);
  convert::DumpBytes read;
  try {
    read = convert::ReadDumpText(text, kMaxBytes);
  } catch (const convert::DumpTextError& error) {
    // The line's start, and its length up to (not counting) its LF.
    std::size_t start = 0;
    for (std::size_t line = 1; line < error.Line(); ++line) {
      start = text.find(u'\n', start);
      fuzz::Check(start != std::u16string::npos, "the error's line is in the text", detail);
      ++start;
    }
    const std::size_t length = std::min(text.find(u'\n', start), text.size()) - start;
    fuzz::Check(error.Column() >= 1 && error.Column() <= length + 1,
                "the error's column is in its line", detail);
    fuzz::Check(error.Message().starts_with(u"第 "), "the message says where", detail);
    return;
  }
  fuzz::Check(read.bytes.size() <= kMaxBytes, "no more bytes than the limit", detail);
  CheckReadsBack(convert::SpacedHexText(read.bytes), convert::DumpForm::kPlainHex, read.bytes,
                 "plain hex reads back", detail);
  CheckReadsBack(convert::CArrayText(read.bytes), convert::DumpForm::kByteArray, read.bytes,
                 "a C array reads back", detail);
  CheckReadsBack(convert::PythonBytesText(read.bytes), convert::DumpForm::kBytesLiteral, read.bytes,
                 "a Python bytes literal reads back", detail);
}

// The first bytes of the fuzz input read as a stream of choices.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Next(std::size_t count) { return at_ < size_ ? data_[at_++] % count : 0; }
  bool Flag() { return Next(2) == 1; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// What a damage may leave: the dump of other bytes in another radix of the
// same tool's offsets (xxd's offsets 0, 6, c, 12 less the line c are xxd -d's
// 0, 6, 12), or in values of another size (gdb's decimal bytes less a line
// are halfwords), which no reader can tell from one the tool wrote, also
// with every line written out (-v). The variant is 0 to 7: in its low bits
// the radix x, d, o, or the size 1, 2, 4, 8; 4 for every line written out.
using Rewrite = std::function<support::WrittenDump(const convert::Bytes&, int variant)>;

struct Written {
  support::WrittenDump dump;
  convert::DumpForm form;
  convert::Bytes bytes;  // what the dump holds
  Rewrite rewrite = nullptr;
  // od -A n: without offsets the text is plain hex to ReadDumpText, which
  // checks nothing a damage could break.
  bool plainToo = false;
  // gdb's decimal values have no width of their own: a line cut inside the
  // last one leaves another number.
  bool wholeValues = false;
};

// The value of an offset as it stands, read in another radix (as far as its
// digits are of that radix).
std::uint64_t StartIn(const std::u16string& offset, int radix) {
  return std::stoull(std::string(offset.begin(), offset.end()), nullptr, radix);
}

std::u16string Hex7(std::uint64_t value) {
  std::u16string text;
  for (int shift = 24; shift >= 0; shift -= 4) {
    text.push_back(u"0123456789abcdef"[value >> shift & 0xF]);
  }
  return text;
}

Written Write(Choices& choices, convert::Bytes bytes) {
  switch (choices.Next(7)) {
    case 0: {
      support::XxdOptions options;
      options.bits = choices.Next(4) == 0;
      options.littleEndian = !options.bits && choices.Flag();
      constexpr std::size_t kGroups[] = {1, 2, 4, 8, 0};
      options.group = options.bits ? 1 + choices.Next(2) : kGroups[choices.Next(5)];
      const std::size_t group = options.group == 0 ? 16 : options.group;
      // -e's lines hold whole groups (xxd breaks its column otherwise).
      options.columns =
          options.littleEndian ? group * (1 + choices.Next(3)) : std::size_t{4} + choices.Next(29);
      options.decimal = choices.Next(4) == 0;
      options.autoskip = choices.Flag();
      options.start = choices.Next(3) * 16;
      const convert::DumpForm form = options.bits           ? convert::DumpForm::kXxdBits
                                     : options.littleEndian ? convert::DumpForm::kXxdLittleEndian
                                                            : convert::DumpForm::kXxd;
      // The first offset as it stands, read in the other radix.
      const std::u16string first =
          support::WriteXxd(bytes, options).lines.front().text.substr(0, 8);
      return {support::WriteXxd(bytes, options), form, bytes,
              [options, first](const convert::Bytes& other, int variant) {
                support::XxdOptions again = options;
                again.decimal = (variant & 3) == 1;
                again.autoskip = options.autoskip && (variant & 4) == 0;
                again.start = StartIn(first, again.decimal ? 10 : 16);
                return support::WriteXxd(other, again);
              }};
    }
    case 1: {
      support::HexdumpOptions options;
      options.words = choices.Flag();
      options.wide = options.words && choices.Flag();
      options.bigEndian = options.words && choices.Next(4) == 0;
      options.start = choices.Next(3) * 5;
      const convert::DumpForm form = !options.words      ? convert::DumpForm::kHexdumpCanonical
                                     : options.bigEndian ? convert::DumpForm::kHexdumpWordsBigEndian
                                                         : convert::DumpForm::kHexdumpWords;
      // hexdump's words one blank apart are od -x's in octal.
      Rewrite asOd = nullptr;
      if (options.words && !options.wide) {
        const std::u16string first = Hex7(options.start);
        asOd = [options, first](const convert::Bytes& other, int variant) {
          support::OdOptions od;
          od.radix = "xdoo"[variant & 3];
          od.squeeze = options.squeeze && (variant & 4) == 0;
          od.size = 2;
          od.bigEndian = options.bigEndian;
          od.start = StartIn(first, od.radix == 'x' ? 16 : od.radix == 'd' ? 10 : 8);
          return support::WriteOd(other, od);
        };
      }
      return {support::WriteHexdump(bytes, options), form, bytes, asOd};
    }
    case 2: {
      support::OdOptions options;
      options.radix = "odxn"[choices.Next(4)];
      options.size = std::size_t{1} << choices.Next(4);
      options.printable = choices.Flag();
      options.bigEndian = choices.Next(4) == 0;
      options.width = options.size * (1 + choices.Next(16 / options.size + 1));
      options.squeeze = options.radix != 'n';  // without offsets od's "*" says nothing
      return {support::WriteOd(bytes, options),
              options.bigEndian ? convert::DumpForm::kOdBigEndian : convert::DumpForm::kOd, bytes,
              [options](const convert::Bytes& other, int variant) {
                support::OdOptions again = options;
                again.radix = options.radix == 'n' ? 'n' : "xdoo"[variant & 3];
                again.squeeze = options.squeeze && (variant & 4) == 0;
                return support::WriteOd(other, again);
              },
              options.radix == 'n'};
    }
    case 3: {
      support::GdbOptions options;
      options.format = "xud"[choices.Next(3)];
      options.size = std::size_t{1} << choices.Next(4);
      options.bigEndian = choices.Next(4) == 0;
      options.address = 0x4000 + choices.Next(16) * 0x10;
      if (choices.Flag()) {
        options.symbol = u"buf";
      }
      options.command = choices.Flag();
      bytes.resize(bytes.size() / options.size * options.size);
      Written written{
          support::WriteGdb(bytes, options),
          options.bigEndian ? convert::DumpForm::kGdbBigEndian : convert::DumpForm::kGdb, bytes};
      written.wholeValues = options.format != 'x';
      if (written.wholeValues) {
        written.rewrite = [options](const convert::Bytes& other, int variant) {
          support::GdbOptions again = options;
          again.size = std::size_t{1} << (variant & 3);
          return support::WriteGdb(other, again);
        };
      }
      return written;
    }
    case 4: {
      std::vector<convert::Bytes> packets;
      for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t size = std::min(bytes.size() - at, 1 + choices.Next(80));
        packets.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
      }
      return {support::WriteTcpdump(packets, choices.Flag()), convert::DumpForm::kTcpdump, bytes};
    }
    case 5:
      return {support::WriteObjdump(bytes, choices.Next(4) * 0x1000), convert::DumpForm::kObjdump,
              bytes};
    default:
      return {support::WriteBase64(bytes, choices.Flag() ? 76 : 0), convert::DumpForm::kBase64,
              bytes};
  }
}

using Kind = support::DumpLine::Kind;

bool IsData(const std::vector<support::DumpLine>& lines, std::size_t index) {
  return index < lines.size() && lines[index].kind == Kind::kData;
}

// Damages one line that a reader can tell was damaged: one with data lines
// on both sides (dropped, or cut short), or after a data line (its offset
// changed). Lines next to a "*" or a packet's first line could lose or change
// bytes that no dump shows twice. Returns whether anything was damaged.
bool Damage(Choices& choices, Written& written) {
  std::vector<support::DumpLine>& lines = written.dump.lines;
  const std::size_t kind = choices.Next(4);
  if (kind == 0 || written.form == convert::DumpForm::kBase64 || lines.empty()) {
    return false;  // base64 says nothing of its own length
  }
  const std::size_t index = choices.Next(lines.size());
  const bool between =
      index > 0 && IsData(lines, index - 1) && IsData(lines, index) && IsData(lines, index + 1);
  support::DumpLine& line = lines[index];
  if (kind == 1 && between && line.offsetDigits > 0) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  }
  if (kind == 2 && index > 0 && IsData(lines, index - 1) && IsData(lines, index) &&
      line.offsetDigits > 0) {
    char16_t& digit = line.text[line.offsetAt + choices.Next(line.offsetDigits)];
    const char16_t other = u"0123456789abcdef"[choices.Next(16)];
    if (other == digit) {
      return false;
    }
    digit = other;
    return true;
  }
  if (kind == 3 && between && line.text.size() > 1) {
    // A line cut down to blanks is a blank line, which od -A n cannot miss.
    const std::size_t keep = 1 + choices.Next(line.text.size() - 1);
    if (line.text.find_first_not_of(u" \t") >= keep ||
        (written.wholeValues && line.text[keep] != u'\t')) {
      return false;
    }
    line.text.resize(keep);
    return true;
  }
  return false;
}

// How the dump's text was made from its lines.
struct Finish {
  bool trimmed = false;
  std::u16string_view lineBreak = u"\n";

  std::u16string Text(support::WrittenDump dump) const;
};

void TrimLineEnds(support::WrittenDump& dump) {
  for (support::DumpLine& line : dump.lines) {
    while (!line.text.empty() && (line.text.back() == u' ' || line.text.back() == u'\t')) {
      line.text.pop_back();
    }
  }
}

std::u16string Finish::Text(support::WrittenDump dump) const {
  if (trimmed) {
    TrimLineEnds(dump);
  }
  return dump.Text(lineBreak);
}

// Whether the damaged text is what the tool writes for the bytes read.
bool WrittenFor(const Written& written, const Finish& finish, const std::u16string& text,
                const convert::Bytes& bytes) {
  if (!written.rewrite) {
    return false;
  }
  // Blanks at the ends of lines are lost to a reader.
  const auto trimmed = [](const std::u16string& lines) {
    std::u16string kept;
    for (const char16_t c : lines) {
      if (c == u'\r' || c == u'\n') {
        while (!kept.empty() && (kept.back() == u' ' || kept.back() == u'\t')) {
          kept.pop_back();
        }
      }
      kept.push_back(c);
    }
    return kept;
  };
  const std::u16string seen = trimmed(text);
  for (int variant = 0; variant < 8; ++variant) {
    if (trimmed(finish.Text(written.rewrite(bytes, variant))) == seen) {
      return true;
    }
  }
  return false;
}

bool IsBigEndian(convert::DumpForm form) {
  return form == convert::DumpForm::kHexdumpWordsBigEndian ||
         form == convert::DumpForm::kOdBigEndian || form == convert::DumpForm::kGdbBigEndian;
}

bool ReadsAsPlainHex(const std::u16string& text) {
  try {
    convert::ReadDumpTextAs(text, convert::DumpForm::kPlainHex, kMaxBytes);
    return true;
  } catch (const convert::DumpTextError&) {
    return false;
  }
}

// Reads the text; a refusal is nullopt, after its message was checked to say
// where.
std::optional<convert::DumpBytes> Read(const std::u16string& text,
                                       std::optional<convert::DumpForm> form, bool& ambiguous,
                                       std::u16string& message) {
  try {
    return form ? convert::ReadDumpTextAs(text, *form, kMaxBytes)
                : convert::ReadDumpText(text, kMaxBytes);
  } catch (const convert::DumpTextError& error) {
    fuzz::Check(error.Message().starts_with(u"第 "), "the message says where", fuzz::Escape(text));
    ambiguous = error.Ambiguous();
    message = error.Message();
    return std::nullopt;
  }
}

// The first 16 bytes choose, the rest (at most 600) are the dump's bytes.
void ReadWrittenDump(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kChoices = 16;
  if (size <= kChoices) {
    return;
  }
  Choices choices(data, kChoices);
  Written written =
      Write(choices, convert::Bytes(data + kChoices, data + std::min<std::size_t>(size, 616)));
  if (written.bytes.empty()) {
    return;
  }
  const std::u16string whole = written.dump.Text();
  const bool damaged = Damage(choices, written);
  Finish finish;
  finish.trimmed = choices.Next(4) == 0;
  finish.lineBreak = choices.Flag() ? u"\r\n" : u"\n";
  const std::u16string text = finish.Text(written.dump);
  const std::string detail = std::string(damaged ? "damaged " : "") + "text " + fuzz::Escape(text) +
                             " of " + convert::ToUtf8(convert::SpacedHexText(written.bytes)) +
                             (damaged ? ", before the damage " + fuzz::Escape(whole) : "");
  bool ambiguous = false;
  std::u16string message;
  const std::optional<convert::DumpBytes> chosen = Read(text, written.form, ambiguous, message);
  if (chosen) {
    fuzz::Check(chosen->bytes == written.bytes ||
                    (damaged && WrittenFor(written, finish, text, chosen->bytes)),
                "read in its form, the dump gives its bytes", detail);
  } else {
    fuzz::Check(damaged || ambiguous, "read in its form, the whole dump reads",
                detail + ": " + fuzz::Escape(message));
  }
  // base64 that plain hex reads is hex, by the rule that makes ABCD two bytes.
  if ((written.form == convert::DumpForm::kBase64 && ReadsAsPlainHex(text)) ||
      (damaged && written.plainToo)) {
    return;
  }
  const std::optional<convert::DumpBytes> found = Read(text, std::nullopt, ambiguous, message);
  // Words of a big-endian machine read, unless the user says so, as the
  // little-endian words of the machines engineers use, and are named so.
  if (found && IsBigEndian(written.form) && found->wordBytes >= 2 &&
      (found->form == convert::DumpForm::kHexdumpWords || found->form == convert::DumpForm::kOd ||
       found->form == convert::DumpForm::kGdb)) {
    return;
  }
  if (found) {
    fuzz::Check(found->bytes == written.bytes ||
                    (damaged && WrittenFor(written, finish, text, found->bytes)),
                "read in any form, the dump gives its bytes",
                detail + " read as " + convert::ToUtf8(convert::DumpReadingName(*found)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadAnyText(TextOf(data, size));
  ReadWrittenDump(data, size);
  return 0;
}
