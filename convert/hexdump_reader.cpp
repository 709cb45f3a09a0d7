// hexdump -C: an offset of 8 hex digits, two blanks, pairs (two blanks
// after the eighth), and the printable column between '|' marks; hexdump
// and hexdump -x: an offset of 7 digits and 16-bit words in the machine's
// order, set off by one blank or by four. Every line but the last holds as
// many bytes as the first; "*" stands for repeats of the line above; the
// last line is the offset of the end, which tells where a last word that
// hexdump filled up with 0 really ends.

#include <algorithm>

#include "convert/dump_offsets.h"
#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

enum class Column { kUnknown, kPresent, kAbsent };

// What the two layouts share: lines, offsets, "*", the end, and the rule that
// only the last line may be short.
class HexdumpReader {
 public:
  HexdumpReader(std::u16string_view text, const DumpLimits& limits, std::size_t offsetDigits)
      : text_(text),
        check_(limits.stop),
        sink_(text, limits.maxBytes, check_, text.size() / 3),
        chain_(text, sink_, 16, offsetDigits) {}
  virtual ~HexdumpReader() = default;

  Bytes Read() {
    LineReader lines(text_, check_);
    Line line;
    while (lines.Next(line)) {
      line = Trimmed(text_, line, check_);
      if (line.Empty()) {
        continue;
      }
      if (line.end - line.begin == 1 && text_[line.begin] == u'*') {
        chain_.Star(line.begin);
        continue;
      }
      ReadLine(line);
    }
    chain_.Finish();
    Finish();
    return sink_.Take();
  }

 protected:
  // The line's data from text[at] (just after the offset) on.
  virtual void ReadData(std::size_t at, std::size_t end, std::size_t lineStart) = 0;
  // The end offset: how many bytes read lie beyond it.
  virtual void End(std::uint64_t offset, std::size_t at, std::size_t digits) {
    chain_.End(offset, at, digits);
  }
  virtual void Finish() {}

  std::u16string_view text_;
  StopCheck check_;
  ByteSink sink_;
  OffsetChain chain_;

 private:
  void ReadLine(Line line) {
    const std::size_t digits = HexRun(text_, line.begin, line.end);
    if (digits == 0) {
      Fail(text_, line.begin, u"这一行不以偏移开头");
    }
    const std::uint64_t offset = chain_.Parse(line.begin, digits);
    const std::size_t at = line.begin + digits;
    if (at == line.end) {
      End(offset, line.begin, digits);
      return;
    }
    if (!IsBlank(text_[at])) {
      Fail(text_, at, u"偏移后面应是空格");
    }
    widths_.CheckNotAfterShort(text_, line.begin);
    chain_.Follow(offset, line.begin, digits);
    const std::size_t lineStart = sink_.Size();
    ReadData(at, line.end, lineStart);
    const std::size_t count = sink_.Size() - lineStart;
    widths_.Took(text_, line.begin, count);
    chain_.CheckSqueezed(lineStart, line.begin, false);
    chain_.LineRead(lineStart);
  }

  LineWidths widths_;
};

class CanonicalReader : public HexdumpReader {
 public:
  CanonicalReader(std::u16string_view text, const DumpLimits& limits)
      : HexdumpReader(text, limits, 8) {}

 private:
  void ReadData(std::size_t at, std::size_t end, std::size_t lineStart) override {
    for (std::size_t pair = 0;; ++pair) {
      const std::size_t gap = BlankRun(text_, at, end);
      const std::size_t start = at + gap;
      if (start == end || text_[start] == u'|') {
        if (pair == 0) {
          Fail(text_, start, u"这一行只有偏移，没有数据");
        }
        ReadColumn(start, end, lineStart);
        return;
      }
      const std::size_t expected = pair == 0 || pair == 8 ? 2 : 1;
      if (gap != expected) {
        Fail(text_, start,
             pair == 0 ? u"偏移后面应是两个空格"
                       : (pair == 8 ? u"第 8 个字节之后应是两个空格" : u"字节之间应是一个空格"));
      }
      const std::size_t length = HexRun(text_, start, end);
      if (length != 2 || (start + 2 < end && !IsBlank(text_[start + 2]))) {
        FailPair(text_, start, length, end);
      }
      sink_.PushPair(start);
      at = start + 2;
    }
  }

  void ReadColumn(std::size_t at, std::size_t end, std::size_t lineStart) {
    const std::size_t count = sink_.Size() - lineStart;
    if (at == end) {
      if (column_ == Column::kPresent) {
        Fail(text_, end, u"这一行缺少其他行都有的“|”文字栏");
      }
      column_ = Column::kAbsent;
      return;
    }
    if (column_ == Column::kAbsent) {
      Fail(text_, at, u"前面的行没有文字栏，这一行却有");
    }
    column_ = Column::kPresent;
    if (end - at < 2 || text_[end - 1] != u'|') {
      Fail(text_, end, u"文字栏缺少结尾的“|”");
    }
    if (!ColumnIs(text_.substr(at + 1, end - at - 2), sink_.View().data() + lineStart, count,
                  check_)) {
      Fail(text_, at + 1,
           u"文字栏" + QuotedRun(text_.substr(at + 1, end - at - 2)) + u"与这一行的字节不符");
    }
  }

  Column column_ = Column::kUnknown;
};

class WordsReader : public HexdumpReader {
 public:
  WordsReader(std::u16string_view text, WordOrder order, const DumpLimits& limits)
      : HexdumpReader(text, limits, 7), order_(order) {}

 private:
  void ReadData(std::size_t at, std::size_t end, std::size_t) override {
    bool first = true;
    while (at < end) {
      const std::size_t gap = BlankRun(text_, at, end);
      const std::size_t start = at + gap;
      if (first && spacing_ == 0) {
        spacing_ = gap;
        if (gap != 1 && gap != 4) {
          Fail(text_, start, u"hexdump 的字之间是一个空格（-x 是四个）");
        }
      }
      if (gap != spacing_) {
        Fail(text_, start,
             spacing_ == 1 ? u"字之间应是一个空格（与第一行相同）"
                           : u"字之间应是四个空格（与第一行相同）");
      }
      const std::size_t length = HexRun(text_, start, end);
      if (length != 4 || (start + 4 < end && !IsBlank(text_[start + 4]))) {
        if (length > 0 && (start + length == end || IsBlank(text_[start + length]))) {
          Fail(text_, start,
               QuotedRun(text_.substr(start, length)) + u"不是 4 位十六进制的 16 位字");
        }
        const std::size_t bad = start + length;
        Fail(text_, bad, Quoted(text_[bad]) + u"不是十六进制数字");
      }
      sink_.PushPairs(start, 2, order_ == WordOrder::kLittleEndian);
      lastWord_ = start;
      at = start + 4;
      first = false;
    }
  }

  void End(std::uint64_t offset, std::size_t at, std::size_t digits) override {
    const std::uint64_t surplus = chain_.End(offset, at, digits, 1);
    if (surplus > 0) {
      // An odd count: hexdump filled the last word up with a byte of 0.
      if (sink_.View().back() != 0) {
        Fail(text_, lastWord_,
             u"结束的偏移落在最后一个字" + QuotedRun(text_.substr(lastWord_, 4)) +
                 u"中间，而它多出的字节不是 0");
      }
      sink_.Truncate(sink_.Size() - 1);
    }
  }

  void Finish() override {
    if (chain_.Started() && !chain_.Ended() && sink_.Size() > 0 && sink_.View().back() == 0) {
      FailAmbiguous(text_, lastWord_,
                    u"没有结束偏移的一行，看不出最后一个字" +
                        QuotedRun(text_.substr(lastWord_, 4)) + u"是 1 个还是 2 个字节");
    }
  }

  WordOrder order_;
  std::size_t spacing_ = 0;
  std::size_t lastWord_ = 0;
};

}  // namespace

DumpBytes ReadHexdumpCanonical(std::u16string_view text, const DumpLimits& limits) {
  return {DumpForm::kHexdumpCanonical, CanonicalReader(text, limits).Read()};
}

DumpBytes ReadHexdumpWords(std::u16string_view text, WordOrder order, const DumpLimits& limits) {
  return {order == WordOrder::kLittleEndian ? DumpForm::kHexdumpWords
                                            : DumpForm::kHexdumpWordsBigEndian,
          WordsReader(text, order, limits).Read(), 2};
}

}  // namespace convert::dump
