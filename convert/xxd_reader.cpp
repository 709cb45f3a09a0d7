// xxd: an offset, ':', groups of hex digits (or of binary digits, -b) and a
// printable column. Every line but the last holds as many bytes as the
// first; groups are set off by one blank, and a short last group stands to
// the left, except under -e, where each group's bytes are reversed and a
// short group stands to the right. The column starts where it does on the
// first line, two blanks after its groups, and must show the line's bytes,
// which settles -e for the whole dump; a dump may lack the column on every
// line. Offsets are hex, or decimal (-d); "*" (-a) stands for lines of 0.

#include <algorithm>

#include "convert/dump_choice.h"
#include "convert/dump_offsets.h"
#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

enum class Column { kUnknown, kPresent, kAbsent };

class XxdReader {
 public:
  XxdReader(std::u16string_view text, XxdKind kind, int radix, const DumpLimits& limits)
      : text_(text),
        kind_(kind),
        digitRadix_(kind == XxdKind::kBits ? 2 : 16),
        digitsPerByte_(kind == XxdKind::kBits ? 8 : 2),
        check_(limits.stop),
        sink_(text, limits.maxBytes, check_, text.size() / 4),
        chain_(text, sink_, radix, 8) {}

  Bytes Read() {
    LineReader lines(text_, check_);
    Line line;
    while (lines.Next(line)) {
      line = Trimmed(text_, line, check_);
      if (!line.Empty()) {
        ReadLine(line);
      }
    }
    chain_.Finish();
    return sink_.Take();
  }

 private:
  void ReadLine(Line line) {
    if (line.end - line.begin == 1 && text_[line.begin] == u'*') {
      Star(line.begin);
      return;
    }
    const std::size_t digits = HexRun(text_, line.begin, line.end);
    if (digits == 0) {
      Fail(text_, line.begin, u"这一行不以偏移开头");
    }
    std::size_t at = line.begin + digits;
    if (at == line.end || text_[at] != u':') {
      Fail(text_, at, u"偏移后面应是“:”");
    }
    const std::uint64_t offset = chain_.Parse(line.begin, digits);
    widths_.CheckNotAfterShort(text_, line.begin);
    if (firstColumnAt_ != 0) {
      // The first line was a whole one, so its column stands where the rest do.
      FailColumn(firstColumnAt_, firstLineEnd_);
    }
    chain_.Follow(offset, line.begin, digits);
    const std::size_t lineStart = sink_.Size();
    const std::size_t colon = at;
    at = ReadGroups(colon, line.end, lineStart);
    const std::size_t count = sink_.Size() - lineStart;
    if (count == 0) {
      Fail(text_, at, u"这一行只有偏移，没有数据");
    }
    CheckColumn(colon, at, line.end, lineStart, count);
    widths_.Took(text_, line.begin, count);
    chain_.CheckSqueezed(lineStart, line.begin, true);
    chain_.LineRead(lineStart);
  }

  void Star(std::size_t at) {
    chain_.Star(at);
    const Bytes& bytes = sink_.View();
    if (std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(chain_.LastStart()), bytes.end(),
                    [](std::uint8_t byte) { return byte != 0; })) {
      Fail(text_, at, u"xxd 的“*”只代替全为 0 的行，上一行却不全是 0");
    }
  }

  // The groups from text[at] (just after ':'); returns where they end.
  std::size_t ReadGroups(std::size_t colon, std::size_t end, std::size_t lineStart) {
    std::size_t at = colon + 1;
    bool first = true;
    while (true) {
      const std::size_t gap = BlankRun(text_, at, end);
      const std::size_t start = at + gap;
      if (start == end) {
        return at;
      }
      const std::size_t length = DigitRun(text_, start, end, digitRadix_);
      const bool token = length > 0 && (start + length == end || IsBlank(text_[start + length]));
      if (gap == 0) {
        Fail(text_, start, u"“:”后面应有空格");
      }
      if (!first && gap >= 2 &&
          !ShortGroupAt(colon, at, start, gap, length, token, end, lineStart)) {
        return at;  // the printable column
      }
      if (!token) {
        const std::size_t bad = start + length;
        Fail(text_, bad,
             Quoted(text_[bad]) + u"不是" + std::u16string(RadixName(digitRadix_)) + u"进制数字");
      }
      if (first && groupDigits_ == 0) {
        // Under -e the first group may stand short and to the right.
        groupDigits_ = kind_ == XxdKind::kLittleEndian ? length + gap - 1 : length;
      }
      CheckGroup(start, length, gap, start + length, end);
      PushGroup(start, length);
      at = start + length;
      first = false;
    }
  }

  // Whether what stands after a gap of two blanks or more is -e's short last
  // group, not the column: before the place of the column, where that is
  // known; else where the rest would not show the bytes read so far.
  bool ShortGroupAt(std::size_t colon, std::size_t at, std::size_t start, std::size_t gap,
                    std::size_t length, bool token, std::size_t end, std::size_t lineStart) {
    if (!RightAligned(gap, length, token, start + length, end)) {
      return false;
    }
    if (columnAt_ != 0) {
      return start < colon + columnAt_;
    }
    return !ColumnShows(text_.substr(at, end - at), sink_.View().data() + lineStart,
                        sink_.Size() - lineStart, check_);
  }

  // Under -e, a short last group that stands to the right of its place.
  bool RightAligned(std::size_t gap, std::size_t length, bool token, std::size_t after,
                    std::size_t end) const {
    return kind_ == XxdKind::kLittleEndian && token && length < groupDigits_ &&
           length % digitsPerByte_ == 0 && gap == 1 + groupDigits_ - length &&
           (after == end || BlankRun(text_, after, end) >= 2);
  }

  void CheckGroup(std::size_t start, std::size_t length, std::size_t gap, std::size_t after,
                  std::size_t end) const {
    const std::u16string_view group = text_.substr(start, length);
    if (length % digitsPerByte_ != 0) {
      Fail(text_, start,
           QuotedRun(group) + (kind_ == XxdKind::kBits ? u"的二进制数字个数不是 8 的倍数"
                                                       : u"的十六进制数字个数是奇数"));
    }
    if (length > groupDigits_) {
      Fail(text_, start, QuotedRun(group) + u"比这份输出的其他组长");
    }
    const bool last = after == end || BlankRun(text_, after, end) >= 2;
    if (length < groupDigits_ && !last) {
      Fail(text_, start, QuotedRun(group) + u"比其他组短，却不是这一行的最后一组");
    }
    const std::size_t expectedGap =
        kind_ == XxdKind::kLittleEndian && length < groupDigits_ ? 1 + groupDigits_ - length : 1;
    if (gap != expectedGap) {
      Fail(text_, start,
           kind_ == XxdKind::kLittleEndian ? u"xxd -e 的组之间应是一个空格，短的组靠右"
                                           : u"组之间应是一个空格（xxd -e 的短组才靠右）");
    }
  }

  void PushGroup(std::size_t at, std::size_t length) {
    if (kind_ != XxdKind::kBits) {
      sink_.PushPairs(at, length / 2, kind_ == XxdKind::kLittleEndian);
      return;
    }
    for (std::size_t bit = 0; bit < length; bit += 8) {
      std::uint64_t value = 0;
      ParseUnsigned(text_.substr(at + bit, 8), 2, value);
      sink_.Push(static_cast<std::uint8_t>(value), at + bit);
    }
  }

  // The column from `at`, where the groups end.
  void CheckColumn(std::size_t colon, std::size_t at, std::size_t end, std::size_t lineStart,
                   std::size_t count) {
    const std::uint8_t* bytes = sink_.View().data() + lineStart;
    if (at == end) {
      // A line of blanks shows them all lost; any other line shows a column.
      if (std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0x20; })) {
        return;
      }
      if (column_ == Column::kPresent) {
        Fail(text_, end, u"这一行缺少其他行都有的文字栏");
      }
      column_ = Column::kAbsent;
      return;
    }
    if (column_ == Column::kAbsent) {
      Fail(text_, at + BlankRun(text_, at, end), u"前面的行没有文字栏，这一行却有");
    }
    column_ = Column::kPresent;
    const bool firstLine = columnAt_ == 0;
    if (firstLine) {
      columnAt_ = at + 2 - colon;
    }
    const std::size_t start = colon + columnAt_;
    const bool exact =
        start >= at + 2 && (start >= end || BlankRun(text_, at, start) == start - at) &&
        ColumnFrom(start < end ? text_.substr(start, end - start) : u"", bytes, count, check_);
    if (exact) {
      return;
    }
    // A first line that is the only one may be short, its column further
    // on, but never nearer than two blanks after the groups.
    const std::size_t shown = at + BlankRun(text_, at, end);
    const auto leading = static_cast<std::size_t>(
        std::find_if(bytes, bytes + count, [](std::uint8_t b) { return b != 0x20; }) - bytes);
    if (firstLine && shown >= at + 2 + leading &&
        ColumnShows(text_.substr(at, end - at), bytes, count, check_)) {
      firstColumnAt_ = shown;
      firstLineEnd_ = end;
      return;
    }
    FailColumn(at + BlankRun(text_, at, end), end);
  }

  [[noreturn]] void FailColumn(std::size_t start, std::size_t end) const {
    Fail(text_, start,
         u"文字栏" + QuotedRun(text_.substr(start, end - start)) +
             (kind_ == XxdKind::kLittleEndian ? u"与每组倒过来读（-e）的字节不符"
                                              : u"与这一行的字节不符"));
  }

  std::u16string_view text_;
  XxdKind kind_;
  int digitRadix_;
  std::size_t digitsPerByte_;
  StopCheck check_;
  ByteSink sink_;
  OffsetChain chain_;
  std::size_t groupDigits_ = 0;
  LineWidths widths_;
  Column column_ = Column::kUnknown;
  std::size_t columnAt_ = 0;  // where the column starts, counted from the ':'
  // A first line whose column fitted only where blanks were lost.
  std::size_t firstColumnAt_ = 0;
  std::size_t firstLineEnd_ = 0;
};

DumpForm FormOf(XxdKind kind) {
  switch (kind) {
    case XxdKind::kLittleEndian:
      return DumpForm::kXxdLittleEndian;
    case XxdKind::kBits:
      return DumpForm::kXxdBits;
    case XxdKind::kPlain:
      break;
  }
  return DumpForm::kXxd;
}

}  // namespace

DumpBytes ReadXxd(std::u16string_view text, XxdKind kind, const DumpLimits& limits) {
  const DumpForm form = FormOf(kind);
  const std::u16string name(DumpFormName(form));
  const auto reading = [&](int radix) {
    return [text, kind, radix, form](const DumpLimits& readingLimits) {
      return DumpBytes{form, XxdReader(text, kind, radix, readingLimits).Read()};
    };
  };
  const Reading readings[] = {
      {name + u"（偏移为十六进制）", reading(16)},
      {name + u" -d（偏移为十进制）", reading(10)},
  };
  return OnlyReading(readings, limits, u"请不加 -a 重新输出（不省略全为 0 的行）");
}

}  // namespace convert::dump
