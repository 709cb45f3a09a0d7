// Dumps with an offset column: xxd, hexdump -C, od -t x1 and Wireshark's hex
// dump. Each line is an offset, the bytes, and perhaps a printable column,
// which is never read as data: hexdump and od mark it ('|', '>'); xxd and
// Wireshark set it off by two or more blanks, and it is never longer than the
// bytes of its line, while the rest of a line after a gap inside the bytes
// always is. Offsets must follow from the bytes before them; a line "*"
// stands for repeats of the line above it up to the next offset.

#include <algorithm>
#include <optional>
#include <vector>

#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

struct Rules {
  char16_t offsetEnd = 0;  // ':' after xxd's offset; the others end it with blanks
  char16_t column = 0;     // the printable column's mark, or 0 for the gap rule
  bool pairsOnly = true;   // each value two digits; xxd groups any even count
  bool endOffset = false;  // a last line of the offset alone (hexdump, od)
  // Wireshark's older printable column has a blank in its middle.
  std::size_t columnSlack = 0;
};

Rules RulesOf(OffsetLayout layout) {
  switch (layout) {
    case OffsetLayout::kXxd:
      return {u':', 0, false, false, 0};
    case OffsetLayout::kHexdumpCanonical:
      return {0, u'|', true, true, 0};
    case OffsetLayout::kOd:
      return {0, u'>', true, true, 0};
    case OffsetLayout::kWireshark:
      return {0, 0, true, false, 1};
  }
  return {};
}

std::size_t HexRun(std::u16string_view text, std::size_t at, std::size_t end) {
  std::size_t stop = at;
  while (stop < end && IsHexDigit(text[stop])) {
    ++stop;
  }
  return stop - at;
}

std::size_t BlankRun(std::u16string_view text, std::size_t at, std::size_t end) {
  std::size_t stop = at;
  while (stop < end && IsBlank(text[stop])) {
    ++stop;
  }
  return stop - at;
}

std::u16string_view RadixName(int radix) {
  switch (radix) {
    case 8:
      return u"八";
    case 10:
      return u"十";
    default:
      return u"十六";
  }
}

std::u16string OffsetText(std::uint64_t value, int radix, std::size_t width) {
  std::u16string text;
  const auto base = static_cast<std::uint64_t>(radix);
  do {
    text.insert(text.begin(), u"0123456789abcdef"[value % base]);
    value /= base;
  } while (value != 0);
  if (text.size() < width) {
    text.insert(0, width - text.size(), u'0');
  }
  return text;
}

char16_t Printable(std::uint8_t byte) {
  return byte >= 0x20 && byte < 0x7F ? static_cast<char16_t>(byte) : u'.';
}

class Reader {
 public:
  Reader(std::u16string_view text, OffsetLayout layout, int radix, bool littleEndian,
         std::size_t maxBytes)
      : text_(text),
        rules_(RulesOf(layout)),
        xxd_(layout == OffsetLayout::kXxd),
        radix_(radix),
        littleEndian_(littleEndian),
        sink_(text, maxBytes, text.size() / 4) {}

  Bytes Read() {
    LineReader lines(text_);
    Line line;
    while (lines.Next(line)) {
      line = Trimmed(text_, line);
      if (!line.Empty()) {
        ReadLine(line);
      }
    }
    if (repeat_) {
      Fail(text_, text_.size(), u"“*”之后缺少下一行的偏移");
    }
    return sink_.Take();
  }

  // What the printable columns and the groups of xxd's lines say about -e.
  bool WrittenLittleEndian() const {
    return rightAligned_ || (bigEndianContradicted_ && !littleEndianContradicted_);
  }

 private:
  void ReadLine(Line line) {
    if (ended_) {
      Fail(text_, line.begin, u"结束的偏移之后还有内容");
    }
    if (line.end - line.begin == 1 && text_[line.begin] == u'*') {
      if (lineCount_ == 0) {
        Fail(text_, line.begin, u"“*”前面没有可重复的行");
      }
      repeat_ = true;
      return;
    }
    std::size_t at = line.begin;
    const std::size_t digits = HexRun(text_, at, line.end);
    std::uint64_t offset = 0;
    if (digits == 0) {
      Fail(text_, at, u"这一行不以偏移开头");
    }
    if (!ParseUnsigned(text_.substr(at, digits), radix_, offset)) {
      Fail(text_, at,
           QuotedRun(text_.substr(at, digits)) + u"不是" + std::u16string(RadixName(radix_)) +
               u"进制的偏移");
    }
    at += digits;
    if (rules_.offsetEnd != 0) {
      if (at == line.end || text_[at] != rules_.offsetEnd) {
        Fail(text_, at, u"偏移后面应是" + Quoted(rules_.offsetEnd));
      }
      ++at;
    } else if (at < line.end && !IsBlank(text_[at])) {
      Fail(text_, at, Quoted(text_[at]) + u"不是十六进制数字");
    }
    Continue(offset, line.begin, digits);
    if (at == line.end) {
      if (!rules_.endOffset) {
        Fail(text_, at, u"这一行只有偏移，没有数据");
      }
      ended_ = true;
      return;
    }
    const std::size_t lineStart = sink_.Size();
    ReadValues(at, line.end, lineStart);
    const std::size_t count = sink_.Size() - lineStart;
    if (count == 0) {
      Fail(text_, at, u"这一行只有偏移，没有数据");
    }
    lastStart_ = lineStart;
    lastCount_ = count;
    expected_ = offset + count;
    ++lineCount_;
  }

  // Checks the line's offset against the bytes before it and fills in the
  // lines that a "*" stands for.
  void Continue(std::uint64_t offset, std::size_t at, std::size_t width) {
    if (lineCount_ == 0) {
      return;
    }
    if (repeat_) {
      repeat_ = false;
      if (offset >= expected_ && (offset - expected_) % lastCount_ == 0) {
        for (std::uint64_t copies = (offset - expected_) / lastCount_; copies > 0; --copies) {
          for (std::size_t index = 0; index < lastCount_; ++index) {
            sink_.Push(sink_.View()[lastStart_ + index], at);
          }
        }
        return;
      }
      Fail(text_, at,
           u"“*”之后的偏移 " + OffsetText(offset, radix_, width) + u" 不是重复行的整数倍");
    }
    if (offset != expected_) {
      Fail(text_, at,
           u"偏移 " + OffsetText(offset, radix_, width) + u" 与前面的数据不符，应为 " +
               OffsetText(expected_, radix_, width));
    }
  }

  void ReadValues(std::size_t at, std::size_t end, std::size_t lineStart) {
    groups_.clear();
    bool first = true;
    while (true) {
      const std::size_t gap = BlankRun(text_, at, end);
      at += gap;
      if (at == end || (rules_.column != 0 && text_[at] == rules_.column)) {
        break;
      }
      const std::size_t onLine = sink_.Size() - lineStart;
      if (rules_.column == 0 && !first && gap >= 2 && end - at <= onLine + rules_.columnSlack) {
        break;
      }
      // Only xxd -e pads a short group on its left.
      if (xxd_ && gap >= 2) {
        rightAligned_ = true;
      }
      const std::size_t length = HexRun(text_, at, end);
      if (length == 0 || (at + length < end && !IsBlank(text_[at + length]) &&
                          text_[at + length] != rules_.column)) {
        const std::size_t bad = at + length;
        Fail(text_, bad, Quoted(text_[bad]) + u"不是十六进制数字");
      }
      if (length % 2 == 1) {
        Fail(text_, at, QuotedRun(text_.substr(at, length)) + u"的十六进制数字个数是奇数");
      }
      if (rules_.pairsOnly && length != 2) {
        Fail(text_, at, QuotedRun(text_.substr(at, length)) + u"不是一个字节的两位十六进制数");
      }
      sink_.PushPairs(at, length / 2, littleEndian_);
      groups_.push_back(length / 2);
      at += length;
      first = false;
    }
    if (xxd_) {
      CheckPrintable(text_.substr(at, end - at), lineStart);
    }
  }

  // Compares xxd's printable column with the line's bytes read in either
  // order of each group.
  void CheckPrintable(std::u16string_view column, std::size_t lineStart) {
    const Bytes& bytes = sink_.View();
    std::size_t index = 0;
    std::size_t groupStart = lineStart;
    for (const std::size_t group : groups_) {
      for (std::size_t k = 0; k < group && index < column.size(); ++k, ++index) {
        const std::uint8_t asRead = bytes[groupStart + k];
        const std::uint8_t reversed = bytes[groupStart + group - 1 - k];
        bigEndianContradicted_ =
            bigEndianContradicted_ || column[index] != Printable(littleEndian_ ? reversed : asRead);
        littleEndianContradicted_ = littleEndianContradicted_ ||
                                    column[index] != Printable(littleEndian_ ? asRead : reversed);
      }
      groupStart += group;
    }
  }

  std::u16string_view text_;
  Rules rules_;
  bool xxd_;
  int radix_;
  bool littleEndian_;
  ByteSink sink_;
  std::size_t lineCount_ = 0;
  std::uint64_t expected_ = 0;
  std::size_t lastStart_ = 0;
  std::size_t lastCount_ = 0;
  bool repeat_ = false;
  bool ended_ = false;
  std::vector<std::size_t> groups_;
  bool rightAligned_ = false;
  bool bigEndianContradicted_ = false;
  bool littleEndianContradicted_ = false;
};

// The shape of a line: its leading hex-digit run, the blanks after it, and
// whether a pair of hex digits follows them.
struct Shape {
  std::size_t digits = 0;
  std::size_t blanks = 0;
  bool pair = false;
  bool alone = false;  // nothing after the run
};

Shape ShapeOf(std::u16string_view text, Line line) {
  Shape shape;
  shape.digits = HexRun(text, line.begin, line.end);
  std::size_t at = line.begin + shape.digits;
  shape.alone = shape.digits > 0 && at == line.end;
  shape.blanks = BlankRun(text, at, line.end);
  at += shape.blanks;
  shape.pair = HexRun(text, at, line.end) >= 2 && (at + 2 == line.end || !IsHexDigit(text[at + 2]));
  return shape;
}

std::optional<Line> LastFilledLine(std::u16string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (IsBlank(text[end - 1]) || text[end - 1] == u'\r' || text[end - 1] == u'\n')) {
    --end;
  }
  if (end == 0) {
    return std::nullopt;
  }
  const std::size_t lineBreak = text.rfind(u'\n', end - 1);
  const Line line{lineBreak == std::u16string_view::npos ? 0 : lineBreak + 1, end};
  return Trimmed(text, line);
}

// A layout whose first line could also be plain hex is taken only when
// another line confirms it: a second line of the same shape or a "*", or a
// last line of the offset alone.
bool Confirmed(std::u16string_view text, LineReader lines, const Shape& first) {
  Line second;
  if (lines.NextFilled(second)) {
    second = Trimmed(text, second);
    const Shape next = ShapeOf(text, second);
    if ((second.end - second.begin == 1 && text[second.begin] == u'*') ||
        (next.digits == first.digits && next.blanks == first.blanks && next.pair)) {
      return true;
    }
  }
  const std::optional<Line> last = LastFilledLine(text);
  return last && ShapeOf(text, *last).alone && last->end - last->begin == first.digits;
}

}  // namespace

bool LooksLikeOffsetDump(std::u16string_view text, OffsetLayout& layout) {
  LineReader lines(text);
  Line line;
  if (!lines.NextFilled(line)) {
    return false;
  }
  line = Trimmed(text, line);
  const Shape shape = ShapeOf(text, line);
  const std::size_t afterDigits = line.begin + shape.digits;
  if (shape.digits >= 8 && afterDigits < line.end && text[afterDigits] == u':' &&
      (afterDigits + 1 == line.end || IsBlank(text[afterDigits + 1]))) {
    layout = OffsetLayout::kXxd;
    return true;
  }
  if (!shape.pair) {
    return false;
  }
  const std::u16string_view content = text.substr(line.begin, line.end - line.begin);
  if (shape.digits >= 8 && shape.blanks == 2 &&
      (content.find(u'|') != std::u16string_view::npos || Confirmed(text, lines, shape))) {
    layout = OffsetLayout::kHexdumpCanonical;
    return true;
  }
  if (shape.digits >= 6 && shape.blanks == 1 &&
      (content.find(u"  >") != std::u16string_view::npos || Confirmed(text, lines, shape))) {
    layout = OffsetLayout::kOd;
    return true;
  }
  if (shape.digits == 4 && content.starts_with(u"0000") &&
      (shape.blanks == 2 || shape.blanks == 3)) {
    layout = OffsetLayout::kWireshark;
    return true;
  }
  return false;
}

DumpBytes ReadOffsetDump(std::u16string_view text, OffsetLayout layout, std::size_t maxBytes) {
  switch (layout) {
    case OffsetLayout::kXxd: {
      Reader reader(text, layout, 16, false, maxBytes);
      Bytes bytes = reader.Read();
      if (!reader.WrittenLittleEndian()) {
        return {DumpForm::kXxd, std::move(bytes)};
      }
      Reader again(text, layout, 16, true, maxBytes);
      return {DumpForm::kXxdLittleEndian, again.Read()};
    }
    case OffsetLayout::kOd: {
      // od writes its offsets in hex, octal or decimal (-A x, o, d); the
      // radix under which they follow from the bytes is the one. When none
      // fits, the error of the radix that read furthest stands.
      std::optional<DumpTextError> furthest;
      for (const int radix : {16, 8, 10}) {
        try {
          return {DumpForm::kOd, Reader(text, layout, radix, false, maxBytes).Read()};
        } catch (const DumpTextError& error) {
          if (!furthest || error.ReachedFurther(*furthest)) {
            furthest = error;
          }
        }
      }
      throw *furthest;
    }
    case OffsetLayout::kHexdumpCanonical:
      return {DumpForm::kHexdumpCanonical, Reader(text, layout, 16, false, maxBytes).Read()};
    case OffsetLayout::kWireshark:
      return {DumpForm::kWireshark, Reader(text, layout, 16, false, maxBytes).Read()};
  }
  return {};
}

}  // namespace convert::dump
