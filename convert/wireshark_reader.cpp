// Wireshark's "Copy as Hex Dump": an offset of four or more hex digits, three
// blanks (two in older versions, which also set off the ninth byte by two),
// pairs set off by one blank, and perhaps the printable column after two or
// more blanks (in older versions with a blank after its eighth character).
// Every line but the last holds as many bytes as the first.

#include "convert/dump_offsets.h"
#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

// Stays kUnknown until the first line of bytes settles it; later lines must then agree.
enum class Column { kUnknown, kPresent, kAbsent };

// Reads each non-empty line as offset, gap, pairs and column, in that order. The first line fixes
// the layout and whether there is a column, and later lines are held to both.
class WiresharkReader {
 public:
  WiresharkReader(std::u16string_view text, const DumpLimits& limits)
      : text_(text),
        check_(limits.stop),
        sink_(text, limits.maxBytes, check_, text.size() / 4),
        chain_(text, sink_, 16, 4) {}

  Bytes Read() {
    LineReader lines(text_, check_);
    Line line;
    while (lines.Next(line)) {
      line = Trimmed(text_, line, check_);
      if (!line.Empty()) {
        ReadLine(line);
      }
    }
    return sink_.Take();
  }

 private:
  void ReadLine(Line line) {
    const std::size_t digits = HexRun(text_, line.begin, line.end);
    if (digits == 0) {
      Fail(text_, line.begin, u"这一行不以偏移开头");
    }
    const std::uint64_t offset = chain_.Parse(line.begin, digits);
    const std::size_t at = line.begin + digits;
    const std::size_t gap = BlankRun(text_, at, line.end);
    // The hex run stopped at something that is neither a digit nor a blank, as at the colon in
    // "0010:".
    if (gap == 0 && at < line.end) {
      Fail(text_, at, Quoted(text_[at]) + u"不是十六进制数字");
    }
    if (at + gap == line.end) {
      Fail(text_, at, u"这一行只有偏移，没有数据");
    }
    // Any first gap other than two counts as the newer layout, and the check below then demands
    // exactly three.
    if (older_ == Layout::kUnknown) {
      older_ = gap == 2 ? Layout::kOlder : Layout::kNewer;
    }
    if (gap != (older_ == Layout::kOlder ? 2 : 3)) {
      Fail(text_, at + gap, u"偏移后面的空格数与第一行不同");
    }
    widths_.CheckNotAfterShort(text_, line.begin);
    chain_.Follow(offset, line.begin, digits);
    // Noted before ReadPairs pushes anything, so that the difference afterwards is this line's own
    // byte count.
    const std::size_t lineStart = sink_.Size();
    const std::size_t after = ReadPairs(at + gap, line.end);
    const std::size_t count = sink_.Size() - lineStart;
    CheckColumn(after, line.end, lineStart, count);
    widths_.Took(text_, line.begin, count);
    chain_.LineRead(lineStart);
  }

  // Returns the position right after the last pair, before any blanks, so CheckColumn can tell a
  // line that ends there from one with a column.
  std::size_t ReadPairs(std::size_t start, std::size_t end) {
    for (std::size_t pair = 0;; ++pair) {
      const std::size_t length = HexRun(text_, start, end);
      if (length != 2 || (start + 2 < end && !IsBlank(text_[start + 2]))) {
        FailPair(text_, start, length, end);
      }
      sink_.PushPair(start);
      const std::size_t after = start + 2;
      const std::size_t gap = BlankRun(text_, after, end);
      // Pair index 7 is the eighth byte. In the older layout exactly two blanks after it lead to
      // the ninth byte; three or more still end the pairs.
      const bool middle = older_ == Layout::kOlder && pair == 7 && gap == 2;
      if (after + gap == end || (gap >= 2 && !middle)) {
        return after;
      }
      start = after + gap;
    }
  }

  void CheckColumn(std::size_t at, std::size_t end, std::size_t lineStart, std::size_t count) {
    if (at == end) {
      if (column_ == Column::kPresent) {
        Fail(text_, end, u"这一行缺少其他行都有的文字栏");
      }
      column_ = Column::kAbsent;
      return;
    }
    const std::size_t start = at + BlankRun(text_, at, end);
    if (column_ == Column::kAbsent) {
      Fail(text_, start, u"前面的行没有文字栏，这一行却有");
    }
    column_ = Column::kPresent;
    // Starts at the blanks after the last pair, because a column's own first characters may be
    // spaces standing for 0x20 bytes.
    const std::u16string_view column = text_.substr(at, end - at);
    const std::uint8_t* bytes = sink_.View().data() + lineStart;
    // The plain column is tried first, so an older dump passes with or without the blank after the
    // eighth character.
    if (!ColumnShows(column, bytes, count, check_) &&
        !(older_ == Layout::kOlder && ColumnShows(column, bytes, count, check_, u' ', 8))) {
      Fail(text_, start,
           u"文字栏" + QuotedRun(text_.substr(start, end - start)) + u"与这一行的字节不符");
    }
  }

  enum class Layout { kUnknown, kOlder, kNewer };

  // Members are initialised in the order declared here: sink_ is built from check_, and chain_
  // from sink_, so they must stay in this order.
  std::u16string_view text_;
  StopCheck check_;
  ByteSink sink_;
  OffsetChain chain_;
  Layout older_ = Layout::kUnknown;
  LineWidths widths_;
  Column column_ = Column::kUnknown;
};

}  // namespace

DumpBytes ReadWireshark(std::u16string_view text, const DumpLimits& limits) {
  return {DumpForm::kWireshark, WiresharkReader(text, limits).Read()};
}

}  // namespace convert::dump
