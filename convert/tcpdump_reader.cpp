// tcpdump -x, -xx, -X, -XX: each packet's bytes in lines that start with a
// tab (blanks once copied), an offset "0x0000:" counting from the packet's
// start, two blanks and groups of two bytes set off by one blank; -X adds the
// printable column, where tcpdump shows the space as '.'. The packet's own
// line (time, addresses) and any line that is not such a line of bytes stand
// between packets, never among a packet's lines, and are never data. The
// packets' bytes follow one another.

#include <optional>

#include "convert/dump_offsets.h"
#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

enum class Column { kUnknown, kPresent, kAbsent };

class TcpdumpReader {
 public:
  TcpdumpReader(std::u16string_view text, const DumpLimits& limits)
      : text_(text), check_(limits.stop), sink_(text, limits.maxBytes, check_, text.size() / 3) {}

  DumpBytes Read() {
    LineReader lines(text_, check_);
    Line line;
    while (lines.Next(line)) {
      const Line trimmed = Trimmed(text_, line, check_);
      if (trimmed.Empty()) {
        continue;
      }
      if (IsBytesLine(text_, line, check_)) {
        ReadBytesLine(trimmed);
      } else {
        packetOpen_ = false;  // a packet's header line, or what else tcpdump says
      }
    }
    if (parts_ == 0) {
      Fail(text_, text_.size(), u"没有 tcpdump 以 0x0000 开始的十六进制行");
    }
    return {DumpForm::kTcpdump, sink_.Take(), 0, parts_};
  }

  static bool IsBytesLine(std::u16string_view text, Line line, StopCheck& check) {
    const Line trimmed = Trimmed(text, line, check);
    return IsBlank(text[line.begin]) && trimmed.end - trimmed.begin > 3 &&
           text[trimmed.begin] == u'0' && text[trimmed.begin + 1] == u'x' &&
           IsHexDigit(text[trimmed.begin + 2]);
  }

 private:
  void ReadBytesLine(Line line) {
    const std::size_t at = line.begin + 2;
    const std::size_t digits = HexRun(text_, at, line.end);
    if (at + digits == line.end || text_[at + digits] != u':') {
      Fail(text_, at + digits, u"偏移后面应是“:”");
    }
    std::uint64_t offset = 0;
    ParseUnsigned(text_.substr(at, digits), 16, offset);
    if (offset == 0) {
      // A packet begins after its own line: without one, this may be the same
      // packet printed again (tcpdump does so for a link type it cannot decode).
      if (packetOpen_) {
        Fail(text_, line.begin,
             u"偏移又从 0x0000 开始，前面却没有新包的首行：是下一个包，还是同一个包又输出了一次？");
      }
      StartPacket();
    } else if (!packetOpen_) {
      Fail(text_, line.begin, u"包的第一行应从偏移 0x0000 开始");
    }
    offset = chain_->Parse(at, digits);
    widths_.CheckNotAfterShort(text_, line.begin);
    chain_->Follow(offset, line.begin, digits);
    const std::size_t lineStart = sink_.Size();
    const std::size_t after = ReadGroups(at + digits + 1, line.end);
    const std::size_t count = sink_.Size() - lineStart;
    CheckColumn(after, line.end, lineStart, count);
    widths_.Took(text_, line.begin, count);
    chain_->LineRead(lineStart);
  }

  void StartPacket() {
    chain_.emplace(text_, sink_, 16, 4, u"偏移", u"0x");
    packetOpen_ = true;
    widths_.Restart();
    ++parts_;
  }

  // Groups of four digits after two blanks, a short last group of two.
  std::size_t ReadGroups(std::size_t at, std::size_t end) {
    bool first = true;
    bool shortGroup = false;
    while (true) {
      const std::size_t gap = BlankRun(text_, at, end);
      const std::size_t start = at + gap;
      if (start == end || (!first && gap >= 2)) {
        if (first) {
          Fail(text_, start, u"这一行只有偏移，没有数据");
        }
        return at;
      }
      if (gap != (first ? 2 : 1)) {
        Fail(text_, start, first ? u"“:”后面应是两个空格" : u"组之间应是一个空格");
      }
      if (shortGroup) {
        Fail(text_, start, u"两位的短组之后不应再有组");
      }
      const std::size_t length = HexRun(text_, start, end);
      if ((length != 4 && length != 2) ||
          (start + length < end && !IsBlank(text_[start + length]))) {
        if (length > 0 && (start + length == end || IsBlank(text_[start + length]))) {
          Fail(text_, start, QuotedRun(text_.substr(start, length)) + u"不是 tcpdump 的两字节一组");
        }
        Fail(text_, start + length, Quoted(text_[start + length]) + u"不是十六进制数字");
      }
      shortGroup = length == 2;
      sink_.PushPairs(start, length / 2, false);
      at = start + length;
      first = false;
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
    if (!ColumnShows(text_.substr(at, end - at), sink_.View().data() + lineStart, count, check_,
                     u'!')) {
      Fail(text_, start,
           u"文字栏" + QuotedRun(text_.substr(start, end - start)) + u"与这一行的字节不符");
    }
  }

  std::u16string_view text_;
  StopCheck check_;
  ByteSink sink_;
  std::optional<OffsetChain> chain_;
  bool packetOpen_ = false;
  std::size_t parts_ = 0;
  LineWidths widths_{u"包的"};
  Column column_ = Column::kUnknown;
};

}  // namespace

bool IsTcpdumpBytesLine(std::u16string_view text, Line line, StopCheck& check) {
  return TcpdumpReader::IsBytesLine(text, line, check);
}

DumpBytes ReadTcpdump(std::u16string_view text, const DumpLimits& limits) {
  return TcpdumpReader(text, limits).Read();
}

}  // namespace convert::dump
