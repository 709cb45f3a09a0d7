// od with hex types (-t x1, x2, x4, x8, -x): an offset in octal (the
// default), decimal or hex (-A o, d, x), or none (-A n), then the values,
// words in the machine's order, and with z the printable column between
// '>' and '<'. The line of each further -t type follows its data line,
// indented; it must show the same bytes (as x, o, u or d of any size), or
// the text is refused. The values stand one blank apart, or, with further
// types, as far apart as their widest field needs. Every line but the last holds as many bytes as
// the first; "*" stands for repeats of the line above; the last line is the offset of the end,
// which tells where a last word that od filled up with 0 really ends.

#include <algorithm>
#include <optional>
#include <vector>

#include "convert/dump_choice.h"
#include "convert/dump_offsets.h"
#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

enum class Column { kUnknown, kPresent, kAbsent };

// The word of `size` bytes from bytes[at] (0 past `count`), in the order.
std::uint64_t WordAt(const std::uint8_t* bytes, std::size_t count, std::size_t at, std::size_t size,
                     WordOrder order) {
  std::uint64_t value = 0;
  for (std::size_t index = 0; index < size; ++index) {
    const std::size_t byte = order == WordOrder::kLittleEndian ? at + size - 1 - index : at + index;
    value = value << 8 | (byte < count ? bytes[byte] : 0);
  }
  return value;
}

constexpr std::size_t OctalDigits(std::size_t size) {
  return (size * 8 + 2) / 3;
}

// Whether the token writes the value of `size` bytes as od writes one of its
// types: x (hex of 2 digits a byte), o (octal, padded), u or d (decimal).
bool Writes(std::u16string_view token, std::uint64_t value, std::size_t size) {
  std::uint64_t read = 0;
  if (token.size() == size * 2 && ParseUnsigned(token, 16, read) && read == value) {
    return true;
  }
  if (token.size() == OctalDigits(size) && ParseUnsigned(token, 8, read) && read == value) {
    return true;
  }
  if (ParseUnsigned(token, 10, read) && read == value) {
    return true;
  }
  if (token.size() > 1 && token[0] == u'-' && ParseUnsigned(token.substr(1), 10, read) &&
      read > 0) {
    const std::uint64_t modulus = size == 8 ? 0 : std::uint64_t{1} << (size * 8);
    const std::uint64_t half = std::uint64_t{1} << (size * 8 - 1);
    return read <= half && value == modulus - read;  // 0 - read for 8 bytes
  }
  return false;
}

class OdReader {
 public:
  // radix 0: -A n, no offsets.
  OdReader(std::u16string_view text, WordOrder order, int radix, const DumpLimits& limits)
      : text_(text),
        order_(order),
        radix_(radix),
        check_(limits.stop),
        sink_(text, limits.maxBytes, check_, text.size() / 3),
        chain_(text, sink_, radix == 0 ? 16 : radix, radix == 16 ? 6 : 7) {}

  DumpBytes Read() {
    LineReader lines(text_, check_);
    Line line;
    while (lines.Next(line)) {
      const Line trimmed = Trimmed(text_, line, check_);
      if (trimmed.Empty()) {
        continue;
      }
      if (trimmed.end - trimmed.begin == 1 && text_[trimmed.begin] == u'*') {
        Star(trimmed.begin);
      } else if (radix_ == 0) {
        ReadDataLine(line.begin, trimmed.end, trimmed.begin);
      } else if (IsBlank(text_[line.begin])) {
        ReadOtherType(trimmed);
      } else {
        ReadOffsetLine(trimmed);
      }
    }
    chain_.Finish();
    CheckSpacing();
    FinishWithoutEnd();
    return {order_ == WordOrder::kLittleEndian ? DumpForm::kOd : DumpForm::kOdBigEndian,
            sink_.Take(), wordBytes_};
  }

 private:
  // With one -t type, od sets its values one blank apart.
  void CheckSpacing() const {
    if (!otherTypes_ && fieldGap_ > 1) {
      Fail(text_, firstGapAt_, u"只有一种 -t 格式时，od 的值之间只有一个空格");
    }
  }

  void Star(std::size_t at) {
    CheckSpacing();
    if (radix_ == 0) {
      Fail(text_, at, u"没有偏移（-A n），“*”代替了多少行无从知道");
    }
    chain_.Star(at);
    groupOpen_ = false;
  }

  void ReadOffsetLine(Line line) {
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
    chain_.Follow(offset, line.begin, digits);
    ReadDataLine(at, line.end, line.begin);
  }

  void ReadDataLine(std::size_t at, std::size_t end, std::size_t lineBegin) {
    if (widths_.LastWasShort() || lineSurplus_ > 0) {
      Fail(text_, lineBegin, u"上一行不是最后一行，却比第一行短");
    }
    if (chain_.Lines() > 0) {
      CheckSpacing();
    }
    chain_.CheckNotEnded(lineBegin);
    lineKnown_ = false;
    const std::size_t lineStart = sink_.Size();
    while (true) {
      const std::size_t gap = BlankRun(text_, at, end);
      const std::size_t start = at + gap;
      if (start == end) {
        break;
      }
      if (text_[start] == u'>') {
        ReadColumn(start, end, lineStart);
        break;
      }
      if (gap == 0) {
        Fail(text_, start, Quoted(text_[start]) + u"不是十六进制数字");
      }
      if (fieldGap_ == 0) {
        fieldGap_ = gap;
        firstGapAt_ = start;
      } else if (gap != fieldGap_) {
        Fail(text_, start, u"值之间的空格数与前面的值不同");
      }
      ReadValue(start, end);
      at = start + tokenDigits_;
    }
    const std::size_t count = sink_.Size() - lineStart;
    if (count == 0) {
      Fail(text_, at, u"这一行只有偏移，没有数据");
    }
    if (column_ == Column::kPresent && !lineHasColumn_) {
      Fail(text_, end, u"这一行缺少其他行都有的“>…<”文字栏");
    }
    if (lineHasColumn_) {
      column_ = Column::kPresent;
    } else if (column_ == Column::kUnknown) {
      column_ = Column::kAbsent;
    }
    lineHasColumn_ = false;
    widths_.Took(text_, lineBegin, count);
    chain_.CheckSqueezed(lineStart, lineBegin, false);
    chain_.LineRead(lineStart);
    groupOpen_ = true;
  }

  void ReadValue(std::size_t start, std::size_t end) {
    const std::size_t length = HexRun(text_, start, end);
    if (length == 0 || (start + length < end && !IsBlank(text_[start + length]))) {
      const std::size_t bad = start + length;
      Fail(text_, bad, Quoted(text_[bad]) + u"不是十六进制数字");
    }
    if (tokenDigits_ == 0) {
      if (length != 2 && length != 4 && length != 8 && length != 16) {
        Fail(text_, start,
             QuotedRun(text_.substr(start, length)) + u"不是 od 的 -t x1、x2、x4 或 x8 的值");
      }
      tokenDigits_ = length;
      wordBytes_ = length / 2;
    }
    if (length != tokenDigits_) {
      Fail(text_, start,
           QuotedRun(text_.substr(start, length)) + u"不是 " + GroupedCount(tokenDigits_) +
               u" 位，与第一个值不同");
    }
    sink_.PushPairs(start, wordBytes_, order_ == WordOrder::kLittleEndian);
    lastWord_ = start;
  }

  // The z column between '>' and '<': it shows the line's real bytes, which
  // may end inside the last word.
  void ReadColumn(std::size_t at, std::size_t end, std::size_t lineStart) {
    if (column_ == Column::kAbsent) {
      Fail(text_, at, u"前面的行没有文字栏，这一行却有");
    }
    lineHasColumn_ = true;
    if (end - at < 2 || text_[end - 1] != u'<') {
      Fail(text_, end, u"文字栏缺少结尾的“<”");
    }
    const std::u16string_view column = text_.substr(at + 1, end - at - 2);
    CheckRealCount(column.size(), lineStart, at + 1, [&](std::size_t real) {
      return ColumnIs(column, sink_.View().data() + lineStart, real, check_);
    });
  }

  // A count of the line's real bytes, which another type's line or the
  // column shows: at most a word short of what was read, the rest 0.
  template <typename Shows>
  bool RealCountFits(std::size_t real, std::size_t lineStart, Shows shows) const {
    const std::size_t count = sink_.Size() - lineStart;
    if (real > count || count - real >= std::max<std::size_t>(wordBytes_, 1)) {
      return false;
    }
    const std::uint8_t* bytes = sink_.View().data() + lineStart;
    return std::all_of(bytes + real, bytes + count, [](std::uint8_t b) { return b == 0; }) &&
           shows(real);
  }

  template <typename Shows>
  void CheckRealCount(std::size_t real, std::size_t lineStart, std::size_t at, Shows shows) {
    if (!RealCountFits(real, lineStart, shows)) {
      Fail(text_, at, u"文字栏" + QuotedRun(text_.substr(at, real)) + u"与这一行的字节不符");
    }
    Know(sink_.Size() - lineStart - real, at);
  }

  // A column or another type's line showed how many of the line's bytes are
  // real.
  void Know(std::size_t surplus, std::size_t at) {
    if (lineKnown_ && surplus != lineSurplus_) {
      Fail(text_, at, u"这一行与上一行显示的字节数不同");
    }
    lineKnown_ = true;
    lineSurplus_ = surplus;
  }

  // The line of a further -t type: the bytes of the data line above it.
  void ReadOtherType(Line line) {
    if (!groupOpen_) {
      Fail(text_, line.begin, u"这一行没有偏移");
    }
    otherTypes_ = true;
    std::vector<std::u16string_view> tokens;
    std::size_t at = line.begin;
    std::size_t end = line.end;
    const std::size_t mark = text_.substr(at, end - at).find(u'>');
    if (mark != std::u16string_view::npos) {
      end = at + mark;
    }
    const std::size_t lineStart = chain_.LastStart();
    const std::uint8_t* bytes = sink_.View().data() + lineStart;
    const std::size_t count = sink_.Size() - lineStart;
    // No type writes more values than the line has bytes.
    while (at < end && tokens.size() <= count) {
      const std::size_t start = at + BlankRun(text_, at, end);
      std::size_t stop = start;
      while (stop < end && !IsBlank(text_[stop])) {
        ++stop;
      }
      if (stop > start) {
        tokens.push_back(text_.substr(start, stop - start));
      }
      at = stop;
    }
    for (const std::size_t size : {1, 2, 4, 8}) {
      const auto writes = [&](std::size_t real) {
        if (tokens.size() != (real + size - 1) / size) {
          return false;
        }
        for (std::size_t index = 0; index < tokens.size(); ++index) {
          if (!Writes(tokens[index], WordAt(bytes, real, index * size, size, order_), size)) {
            return false;
          }
        }
        return true;
      };
      // The counts of real bytes that this type's values show; only a type
      // of smaller values than the data's tells one count.
      std::size_t fits = 0;
      std::size_t fitting = 0;
      for (std::size_t real = count; real + std::max<std::size_t>(wordBytes_, 1) > count; --real) {
        if (RealCountFits(real, lineStart, writes)) {
          ++fits;
          fitting = real;
        }
        if (real == 0) {
          break;
        }
      }
      if (fits == 0) {
        continue;
      }
      if (fits == 1) {
        Know(count - fitting, line.begin);
      }
      if (mark != std::u16string_view::npos) {
        ReadColumnOf(line.begin + mark, line.end, lineStart, fitting);
      }
      return;
    }
    Fail(text_, line.begin,
         u"这一行应是上一行的字节的另一种 -t 格式，却对不上（只核对得了 x、o、u、d；"
         u"-t c、a、f 的行请不要一起复制）");
  }

  void ReadColumnOf(std::size_t at, std::size_t end, std::size_t lineStart, std::size_t real) {
    if (end - at < 2 || text_[end - 1] != u'<' ||
        !ColumnIs(text_.substr(at + 1, end - at - 2), sink_.View().data() + lineStart, real,
                  check_)) {
      Fail(text_, at + 1, u"文字栏与上一行的字节不符");
    }
  }

  void End(std::uint64_t offset, std::size_t at, std::size_t digits) {
    CheckSpacing();
    const std::uint64_t surplus =
        chain_.End(offset, at, digits, wordBytes_ > 0 ? wordBytes_ - 1 : 0);
    groupOpen_ = false;
    if (lineKnown_ && surplus != lineSurplus_) {
      Fail(text_, at, u"结束的偏移与最后一行显示的字节数不符");
    }
    DropPadding(static_cast<std::size_t>(surplus), at);
  }

  void DropPadding(std::size_t surplus, std::size_t at) {
    if (surplus == 0) {
      return;
    }
    const Bytes& bytes = sink_.View();
    if (std::any_of(bytes.end() - static_cast<std::ptrdiff_t>(surplus), bytes.end(),
                    [](std::uint8_t b) { return b != 0; })) {
      Fail(text_, at, u"结束的偏移落在最后一个字中间，而它多出的字节不是 0");
    }
    sink_.Truncate(sink_.Size() - surplus);
  }

  // Without the end offset, a last word that ends in 0 may hold fewer bytes
  // than its size, unless a column or another type's line showed how many.
  void FinishWithoutEnd() {
    if (chain_.Ended() || sink_.Size() == 0 || wordBytes_ < 2) {
      return;
    }
    if (lineKnown_) {
      DropPadding(lineSurplus_, lastWord_);
    } else if (sink_.View().back() == 0) {
      FailAmbiguous(text_, lastWord_,
                    u"没有结束偏移的一行，看不出最后一个值" +
                        QuotedRun(text_.substr(lastWord_, tokenDigits_)) + u"有几个字节");
    }
  }

  std::u16string_view text_;
  WordOrder order_;
  int radix_;
  StopCheck check_;
  ByteSink sink_;
  OffsetChain chain_;
  std::size_t tokenDigits_ = 0;
  std::size_t wordBytes_ = 0;
  LineWidths widths_;
  std::size_t lastWord_ = 0;
  std::size_t fieldGap_ = 0;  // the blanks before each value
  std::size_t firstGapAt_ = 0;
  bool otherTypes_ = false;
  bool lineKnown_ = false;
  std::size_t lineSurplus_ = 0;
  bool groupOpen_ = false;
  bool lineHasColumn_ = false;
  Column column_ = Column::kUnknown;
};

bool FirstLineIndented(std::u16string_view text, StopCheck& check) {
  LineReader lines(text, check);
  Line line;
  return lines.NextFilled(line) && IsBlank(text[line.begin]);
}

}  // namespace

DumpBytes ReadOd(std::u16string_view text, WordOrder order, const DumpLimits& limits) {
  StopCheck check(limits.stop);
  if (FirstLineIndented(text, check)) {
    return OdReader(text, order, 0, limits).Read();
  }
  const auto reading = [&](int radix) {
    return [text, order, radix](const DumpLimits& readingLimits) {
      return OdReader(text, order, radix, readingLimits).Read();
    };
  };
  const Reading readings[] = {
      {u"od（偏移为八进制）", reading(8)},
      {u"od -A d（偏移为十进制）", reading(10)},
      {u"od -A x（偏移为十六进制）", reading(16)},
  };
  return OnlyReading(
      readings, limits,
      u"请在“粘贴为十六进制”的子菜单中选择偏移的进制，或加 -v 重新输出（不省略重复的行）");
}

DumpBytes ReadOdInRadix(std::u16string_view text, int radix, const DumpLimits& limits) {
  return OdReader(text, WordOrder::kLittleEndian, radix, limits).Read();
}

}  // namespace convert::dump
