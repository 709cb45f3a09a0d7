// gdb's x command: lines of an address ("0x4010", perhaps with
// "<symbol+offset>"), ':' and values set off by tabs (blanks once copied
// from a terminal): hex with "0x" and two digits a byte (x, z), or decimal
// (u, d). Each address follows from the values before it. A word is in the
// target's order. The size of a decimal value shows in how far the address
// steps from line to line, or in the command when its "(gdb) x/…" line is
// copied along. gdb writes eight values a line of bytes and halfwords, four
// of words, two of giants; only the last line holds fewer.

#include <optional>

#include "convert/dump_offsets.h"
#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

// Turns the text of gdb's x command back into bytes, in two passes over the same lines. The first
// pass settles how many bytes a value has and stops once it knows; for hex values it may leave the
// size at 0, which the first value read then fills in. The second pass splits each data line,
// checks its address against the chain and decodes its values into the sink in the requested byte
// order. Size, number base and signedness are kept across lines, so a value that disagrees with
// earlier ones is refused.
constexpr std::u16string_view kPrompt = u"(gdb)";

std::size_t SizeOfLetter(char16_t letter) {
  switch (letter) {
    case u'b':
      return 1;
    case u'h':
      return 2;
    case u'w':
      return 4;
    case u'g':
      return 8;
    default:
      // Zero tells Command that the letter is not a size, so it goes on to check it as a format
      // letter.
      return 0;
  }
}

// One data line, split up.
struct GdbLine {
  std::size_t addressAt = 0;  // the first hex digit after "0x"
  std::size_t addressDigits = 0;
  std::size_t valuesAt = 0;  // after ':'
  // Like the other positions, an index into the whole text rather than the line, so it can be
  // passed to Fail as it is.
  std::size_t end = 0;
};

// Holds the state of one reading, which builds up from line to line, so an instance serves for a
// single Read.
class GdbReader {
 public:
  GdbReader(std::u16string_view text, WordOrder order, const DumpLimits& limits)
      : text_(text),
        order_(order),
        check_(limits.stop),
        sink_(text, limits.maxBytes, check_, text.size() / 4),
        chain_(text, sink_, 16, 1, u"地址", u"0x") {}

  DumpBytes Read() {
    // Must come before the values are read: a decimal value cannot be turned into bytes while
    // size_ is 0.
    size_ = SizeFromCommandOrSteps();
    LineReader lines(text_, check_);
    Line line;
    while (lines.Next(line)) {
      line = Trimmed(text_, line, check_);
      if (line.Empty() || Command(line)) {
        continue;
      }
      const GdbLine split = Split(line);
      const std::uint64_t address = chain_.Parse(split.addressAt, split.addressDigits);
      // The flag was set by the previous data line. A short line is an error only once another
      // data line follows it, so the last one may be short.
      if (shortLine_) {
        Fail(text_, line.begin, u"上一行的值比 gdb 每行写的少，却不是最后一行");
      }
      chain_.Follow(address, split.addressAt - 2, split.addressDigits);
      const std::size_t lineStart = sink_.Size();
      ReadValues(split);
      // size_ cannot be 0 here: ReadValues refuses a line without values, a hex value sets the
      // size, and a decimal one fails without it.
      const std::size_t values = (sink_.Size() - lineStart) / size_;
      const std::size_t perLine = size_ == 8 ? 2 : size_ == 4 ? 4 : 8;
      if (values > perLine) {
        Fail(text_, line.begin,
             u"这一行有 " + GroupedCount(values) + u" 个值，gdb 每行只写 " + GroupedCount(perLine) +
                 u" 个这样大的值");
      }
      shortLine_ = values < perLine;
      chain_.LineRead(lineStart);
    }
    return {order_ == WordOrder::kLittleEndian ? DumpForm::kGdb : DumpForm::kGdbBigEndian,
            sink_.Take(), size_};
  }

 private:
  // A "(gdb) x/…" line: its size letter, if any, is the size of the values.
  bool Command(Line line) {
    const std::u16string_view content = text_.substr(line.begin, line.end - line.begin);
    if (!content.starts_with(kPrompt)) {
      return false;
    }
    std::size_t at = line.begin + kPrompt.size();
    at += BlankRun(text_, at, line.end);
    if (line.end - at < 2 || text_[at] != u'x' || text_[at + 1] != u'/') {
      Fail(text_, at, u"只读得了 gdb 的 x 命令的输出");
    }
    // The repeat count is passed over unused. In "x/16xw $sp" the 16 is skipped, x is accepted as
    // a format, w sets the size to 4, and the blank ends the scan before the expression.
    for (at += 2; at < line.end && text_[at] >= u'0' && text_[at] <= u'9'; ++at) {
    }
    for (; at < line.end && !IsBlank(text_[at]); ++at) {
      const char16_t letter = text_[at];
      if (const std::size_t size = SizeOfLetter(letter); size > 0) {
        // Both passes come through here, so the second meets commands whose size is already
        // recorded; only a different size is an error.
        if (commandSize_ != 0 && commandSize_ != size) {
          Fail(text_, at, u"x 命令的单位与前面的命令不同");
        }
        commandSize_ = size;
      } else if (letter != u'x' && letter != u'z' && letter != u'u' && letter != u'd') {
        Fail(text_, at, u"x 命令的格式" + Quoted(letter) + u"读不成字节：只读得了 x、z、u、d");
      }
    }
    return true;
  }

  GdbLine Split(Line line) const {
    GdbLine split;
    split.end = line.end;
    if (line.end - line.begin < 3 || text_[line.begin] != u'0' || text_[line.begin + 1] != u'x') {
      Fail(text_, line.begin, u"这一行不是 gdb 的 x 命令输出的一行（应以地址 0x… 开头）");
    }
    split.addressAt = line.begin + 2;
    split.addressDigits = HexRun(text_, split.addressAt, line.end);
    std::size_t at = split.addressAt + split.addressDigits;
    if (split.addressDigits == 0) {
      Fail(text_, at, u"“0x”后面没有十六进制数字");
    }
    if (at + 1 < line.end && text_[at] == u' ' && text_[at + 1] == u'<') {
      // The symbol may hold anything but the ">:" that ends it.
      const std::size_t close = text_.substr(at, line.end - at).rfind(u">:");
      if (close == std::u16string_view::npos) {
        Fail(text_, at + 1, u"符号“<…”之后缺少“>:”");
      }
      at += close + 1;
    }
    if (at == line.end || text_[at] != u':') {
      Fail(text_, at, u"地址后面应是“:”");
    }
    split.valuesAt = at + 1;
    return split;
  }

  // The size of the values: from the command, from the digits of a hex
  // value, or from the step of the addresses between the first two lines.
  std::size_t SizeFromCommandOrSteps() {
    LineReader lines(text_, check_);
    Line line;
    std::optional<GdbLine> first;
    std::size_t values = 0;
    while (lines.Next(line)) {
      line = Trimmed(text_, line, check_);
      if (line.Empty() || Command(line)) {
        continue;
      }
      const GdbLine split = Split(line);
      if (!first) {
        first = split;
        // Kept for the next data line: eight values followed by an address 16 higher make two
        // bytes each.
        values = CountValues(split);
        if (IsHexValue(split)) {
          return commandSize_;  // the digits say
        }
        continue;
      }
      // A size named by a command takes precedence over the one the addresses suggest.
      if (commandSize_ != 0) {
        return commandSize_;
      }
      std::uint64_t from = 0;
      std::uint64_t to = 0;
      ParseUnsigned(text_.substr(first->addressAt, first->addressDigits), 16, from);
      ParseUnsigned(text_.substr(split.addressAt, split.addressDigits), 16, to);
      const std::size_t step = to > from && values > 0 ? static_cast<std::size_t>(to - from) : 0;
      const std::size_t size = step % values == 0 ? step / values : 0;
      if (size != 1 && size != 2 && size != 4 && size != 8) {
        Fail(text_, split.addressAt - 2,
             u"地址 0x" + std::u16string(text_.substr(split.addressAt, split.addressDigits)) +
                 u" 与上一行的值数对不上：每个值不是 1、2、4 或 8 个字节");
      }
      return size;
    }
    return commandSize_;  // one line: a hex value's digits say, a decimal one's do not
  }

  // Looks at the first value only; ReadValue refuses a line that mixes hex and decimal.
  bool IsHexValue(const GdbLine& split) const {
    const std::size_t at = split.valuesAt + BlankRun(text_, split.valuesAt, split.end);
    return split.end - at > 2 && text_[at] == u'0' && text_[at + 1] == u'x';
  }

  std::size_t CountValues(const GdbLine& split) const {
    std::size_t count = 0;
    for (std::size_t at = split.valuesAt; at < split.end;) {
      at += BlankRun(text_, at, split.end);
      if (at < split.end) {
        ++count;
      }
      while (at < split.end && !IsBlank(text_[at])) {
        ++at;
      }
    }
    return count;
  }

  void ReadValues(const GdbLine& split) {
    std::size_t at = split.valuesAt;
    if (at == split.end) {
      Fail(text_, at, u"这一行只有地址，没有数据");
    }
    while (at < split.end) {
      const std::size_t gap = BlankRun(text_, at, split.end);
      if (gap == 0) {
        Fail(text_, at, u"值之间应有空白（制表符）");
      }
      at += gap;
      std::size_t stop = at;
      while (stop < split.end && !IsBlank(text_[stop])) {
        ++stop;
      }
      ReadValue(at, stop);
      at = stop;
    }
  }

  void ReadValue(std::size_t at, std::size_t stop) {
    const std::u16string_view value = text_.substr(at, stop - at);
    const bool hex = value.size() > 2 && value[0] == u'0' && value[1] == u'x';
    // The first value of the dump fixes the base for all later ones, across lines too.
    if (hex_ && *hex_ != hex) {
      Fail(text_, at,
           QuotedRun(value) + (*hex_ ? u"不是十六进制的值（前面的值都以 0x 开头）"
                                     : u"是十六进制的值，前面的值却是十进制"));
    }
    hex_ = hex;
    if (hex) {
      ReadHexValue(at + 2, stop);
    } else {
      ReadDecimalValue(at, stop);
    }
  }

  void ReadHexValue(std::size_t at, std::size_t stop) {
    const std::size_t digits = HexRun(text_, at, stop);
    if (at + digits != stop) {
      Fail(text_, at + digits, Quoted(text_[at + digits]) + u"不是十六进制数字");
    }
    // Leading zeros count, since they show the width: 0x00001234 has eight digits and so is four
    // bytes.
    const std::size_t size = digits / 2;
    if (digits % 2 == 1 || (size != 1 && size != 2 && size != 4 && size != 8)) {
      Fail(text_, at - 2,
           QuotedRun(text_.substr(at - 2, stop - at + 2)) +
               u"不是 1、2、4 或 8 个字节的值（x 命令的值写满位数）");
    }
    if (size_ == 0) {
      size_ = size;
    }
    if (size != size_) {
      Fail(text_, at - 2,
           QuotedRun(text_.substr(at - 2, stop - at + 2)) +
               (commandSize_ != 0 ? u"的字节数与 x 命令的单位不同" : u"的字节数与前面的值不同"));
    }
    sink_.PushPairs(at, size, order_ == WordOrder::kLittleEndian);
  }

  void ReadDecimalValue(std::size_t at, std::size_t stop) {
    if (size_ == 0) {
      FailAmbiguous(
          text_, at,
          u"只有一行 gdb 的十进制输出，看不出每个值是几个字节；请连同“(gdb) x/…”这一行一起复制");
    }
    const bool negative = text_[at] == u'-';
    const std::size_t from = at + (negative ? 1 : 0);
    const std::u16string_view digits = text_.substr(from, stop - from);
    std::uint64_t magnitude = 0;
    if (!ParseUnsigned(digits, 10, magnitude) || (digits.size() > 1 && digits[0] == u'0')) {
      Fail(text_, at, QuotedRun(text_.substr(at, stop - at)) + u"不是十进制的整数");
    }
    const unsigned bits = static_cast<unsigned>(size_ * 8);
    const std::uint64_t half = std::uint64_t{1} << (bits - 1);
    // Shifting a 64-bit one by 64 is undefined, so the eight-byte maximum is given directly.
    const std::uint64_t max = bits == 64 ? UINT64_MAX : (std::uint64_t{1} << bits) - 1;
    // For one byte this admits -128 to 255; which half of that range the dump uses is settled
    // below.
    if (negative ? magnitude > half : magnitude > max) {
      Fail(text_, at,
           QuotedRun(text_.substr(at, stop - at)) + u"超出 " + GroupedCount(size_) +
               u" 个字节的范围");
    }
    // Values from 0 up to half - 1 fit both readings and set neither flag. With one-byte values,
    // -1 and 200 in the same dump set both, and the second of them is refused.
    if (negative && magnitude > 0) {
      signed_ = true;
    } else if (magnitude >= half) {
      unsigned_ = true;
    }
    if (signed_ && unsigned_) {
      Fail(text_, at, u"既有负数又有超出有符号范围的数：不是同一种 x/d 或 x/u 的输出");
    }
    // Two's complement cut to the value's width: -2 in two bytes becomes 0xFFFE, which is pushed
    // as FE FF in little-endian order and FF FE in big-endian.
    const std::uint64_t value = negative ? (~magnitude + 1) & max : magnitude;
    for (std::size_t index = 0; index < size_; ++index) {
      const std::size_t shift = order_ == WordOrder::kLittleEndian ? index : size_ - 1 - index;
      sink_.Push(static_cast<std::uint8_t>(value >> (shift * 8)), at);
    }
  }

  std::u16string_view text_;
  WordOrder order_;
  // Declaration order matters from here: members are initialised in this order, and the
  // constructor passes check_ to sink_ and sink_ to chain_.
  StopCheck check_;
  ByteSink sink_;
  OffsetChain chain_;
  // Stays 0 until a command names a size; size_ may also come from address steps or hex digits.
  std::size_t commandSize_ = 0;
  std::size_t size_ = 0;
  std::optional<bool> hex_;
  bool shortLine_ = false;
  bool signed_ = false;
  bool unsigned_ = false;
};

}  // namespace

DumpBytes ReadGdb(std::u16string_view text, WordOrder order, const DumpLimits& limits) {
  return GdbReader(text, order, limits).Read();
}

}  // namespace convert::dump
