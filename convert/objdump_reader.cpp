// objdump -s: sections, each under a heading ("Contents of section NAME:"), in lines of
// a blank, the address (as many digits on every line of the section), a
// blank, up to four groups of four bytes and the printable column. The file
// name line ("x.o:     file format elf64-x86-64") is not data either. The
// headings' words are the language's objdump ran in, so only their shape is
// read. The sections' bytes follow one another.

#include <optional>

#include "convert/dump_offsets.h"
#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

class ObjdumpReader {
 public:
  ObjdumpReader(std::u16string_view text, const DumpLimits& limits)
      : text_(text), check_(limits.stop), sink_(text, limits.maxBytes, check_, text.size() / 3) {}

  DumpBytes Read() {
    LineReader lines(text_, check_);
    Line line;
    while (lines.Next(line)) {
      const Line trimmed = Trimmed(text_, line, check_);
      if (trimmed.Empty()) {
        continue;
      }
      const std::u16string_view content = text_.substr(trimmed.begin, trimmed.end - trimmed.begin);
      if (!IsBlank(text_[line.begin]) && IsObjdumpFileLine(content, check_)) {
        continue;
      }
      if (!IsBlank(text_[line.begin]) && IsObjdumpSectionHeading(content)) {
        chain_.reset();
        continue;
      }
      if (!IsBlank(text_[line.begin]) || !IsHexDigit(text_[trimmed.begin])) {
        Fail(text_, trimmed.begin, u"这一行不是 objdump -s 的输出");
      }
      ReadDataLine(trimmed);
    }
    if (parts_ == 0) {
      Fail(text_, text_.size(), u"没有 objdump -s 的数据行");
    }
    return {DumpForm::kObjdump, sink_.Take(), 0, parts_};
  }

 private:
  void ReadDataLine(Line line) {
    const std::size_t digits = HexRun(text_, line.begin, line.end);
    if (!chain_) {
      chain_.emplace(text_, sink_, 16, 4, u"地址", u"", true);
      width_ = digits;
      widths_.Restart();
      ++parts_;
    }
    const std::uint64_t address = chain_->Parse(line.begin, digits);
    if (digits != width_) {
      Fail(text_, line.begin, u"地址的位数与这一节的第一行不同");
    }
    widths_.CheckNotAfterShort(text_, line.begin);
    chain_->Follow(address, line.begin, digits);
    const std::size_t lineStart = sink_.Size();
    const std::size_t after = ReadGroups(line.begin + digits, line.end);
    const std::size_t count = sink_.Size() - lineStart;
    const std::uint8_t* bytes = sink_.View().data() + lineStart;
    if (!ColumnShows(text_.substr(after, line.end - after), bytes, count, check_)) {
      const std::size_t start = after + BlankRun(text_, after, line.end);
      Fail(text_, start,
           u"文字栏" + QuotedRun(text_.substr(start, line.end - start)) + u"与这一行的字节不符");
    }
    widths_.Took(text_, line.begin, count);
    chain_->LineRead(lineStart);
  }

  // Up to four groups of eight digits after one blank; a shorter last group.
  std::size_t ReadGroups(std::size_t at, std::size_t end) {
    bool shortGroup = false;
    for (std::size_t group = 0;; ++group) {
      const std::size_t gap = BlankRun(text_, at, end);
      const std::size_t start = at + gap;
      if (start == end || (group > 0 && gap >= 2) || group == 4) {
        if (group == 0) {
          Fail(text_, start, u"这一行只有地址，没有数据");
        }
        return at;
      }
      if (gap != 1) {
        Fail(text_, start, group == 0 ? u"地址后面应是一个空格" : u"组之间应是一个空格");
      }
      if (shortGroup) {
        Fail(text_, start, u"短的组之后不应再有组");
      }
      const std::size_t length = HexRun(text_, start, end);
      if (length == 0 || length > 8 || length % 2 == 1 ||
          (start + length < end && !IsBlank(text_[start + length]))) {
        Fail(text_, start,
             QuotedRun(text_.substr(start, std::max<std::size_t>(length, 1))) +
                 u"不是 objdump -s 的一组（至多四个字节）");
      }
      shortGroup = length < 8;
      sink_.PushPairs(start, length / 2, false);
      at = start + length;
    }
  }

  std::u16string_view text_;
  StopCheck check_;
  ByteSink sink_;
  std::optional<OffsetChain> chain_;
  std::size_t width_ = 0;
  std::size_t parts_ = 0;
  LineWidths widths_{u"这一节的"};
};

}  // namespace

bool IsObjdumpFileLine(std::u16string_view content, StopCheck& check) {
  for (const std::u16string_view colon :
       {std::u16string_view(u":     "), std::u16string_view(u"：     ")}) {
    const std::size_t at = Find(content, 0, content.size(), colon, check);
    if (at != std::u16string_view::npos && at > 0 && at + colon.size() < content.size() &&
        !IsBlank(content[at + colon.size()])) {
      return true;
    }
  }
  return false;
}

bool IsObjdumpSectionHeading(std::u16string_view content) {
  return content.ends_with(u':') || content.ends_with(u'：');
}

DumpBytes ReadObjdump(std::u16string_view text, const DumpLimits& limits) {
  return ObjdumpReader(text, limits).Read();
}

}  // namespace convert::dump
