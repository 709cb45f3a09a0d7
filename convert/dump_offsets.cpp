/*
 * Checks a dump's offset column while its bytes are gathered in a shared sink, and fills in the
 * lines that a "*" leaves out. For a data line the order is Parse, Follow, the line's bytes into
 * the sink, CheckSqueezed where it applies, then LineRead, which moves the expected offset on.
 * Star only marks a repeat as pending; the next Follow or End works out the number of copies and
 * writes them. Finish judges what can be known only once the whole text has been read.
 */
#include "convert/dump_offsets.h"

#include <algorithm>
#include <string>

namespace convert::dump {

OffsetChain::OffsetChain(std::u16string_view text, ByteSink& sink, int radix, std::size_t minDigits,
                         std::u16string_view noun, std::u16string_view prefix, bool anyWidth)
    : text_(text),
      sink_(sink),
      radix_(radix),
      minDigits_(minDigits),
      noun_(noun),
      prefix_(prefix),
      anyWidth_(anyWidth) {}

std::u16string OffsetChain::Text(std::uint64_t value, std::size_t digits) const {
  return std::u16string(prefix_) + NumberText(value, radix_, digits);
}

// The value is parsed before the width is judged, because extra digits are allowed only if the
// value needs them. With a minimum of 8 in hex, "123456789" passes, but "000000010" is refused:
// nine digits for a value that needs two.
std::uint64_t OffsetChain::Parse(std::size_t at, std::size_t digits) const {
  const std::u16string_view written = text_.substr(at, digits);
  std::uint64_t value = 0;
  if (!ParseUnsigned(written, radix_, value)) {
    Fail(text_, at,
         QuotedRun(written) + u"不是" + std::u16string(RadixName(radix_)) + u"进制的" +
             std::u16string(noun_));
  }
  if (digits < minDigits_) {
    Fail(text_, at,
         std::u16string(noun_) + QuotedRun(written) + u"不足 " + GroupedCount(minDigits_) + u" 位");
  }
  if (!anyWidth_ && digits > minDigits_ && digits > DigitCount(value, radix_)) {
    Fail(text_, at,
         std::u16string(noun_) + QuotedRun(written) + u"前面的 0 多了，应为 " +
             GroupedCount(minDigits_) + u" 位");
  }
  return value;
}

void OffsetChain::Follow(std::uint64_t offset, std::size_t at, std::size_t digits) {
  CheckNotEnded(at);
  // The first offset is taken as it is, so a dump may start anywhere; later ones are measured from
  // it.
  if (lines_ == 0) {
    expected_ = offset;
    return;
  }
  afterStar_ = repeat_;
  if (repeat_) {
    repeat_ = false;
    if (offset == expected_) {
      Fail(text_, at,
           u"“*”之后的" + std::u16string(noun_) + u" " + Text(offset, digits) +
               u" 紧接着上一行：“*”没有代替任何一行");
    }
    // With 16-byte lines, 0x20 expected and 0x50 found, the gap of 0x30 gives three copies, 48
    // bytes. The remainder needs a line above that holds at least one byte.
    if (offset < expected_ || (offset - expected_) % lastCount_ != 0) {
      Fail(text_, at,
           u"“*”之后的" + std::u16string(noun_) + u" " + Text(offset, digits) +
               u" 不是重复行的整数倍");
    }
    const std::uint64_t copies = (offset - expected_) / lastCount_;
    // The product is capped at SIZE_MAX instead of wrapping; Expect cuts it to the room left.
    sink_.Expect(copies > SIZE_MAX / lastCount_ ? SIZE_MAX
                                                : static_cast<std::size_t>(copies) * lastCount_);
    for (std::uint64_t copy = 0; copy < copies; ++copy) {
      for (std::size_t index = 0; index < lastCount_; ++index) {
        // The sink may replace its buffer as it grows, so the view is fetched again for each byte.
        // `lastStart_` stays on the line written out, which remains the source.
        sink_.Push(sink_.View()[lastStart_ + index], at);
      }
    }
    expected_ = offset;
    return;
  }
  if (offset != expected_) {
    Fail(text_, at,
         std::u16string(noun_) + u" " + Text(offset, digits) + u" 与前面的数据不符，应为 " +
             Text(expected_, digits));
  }
}

void OffsetChain::LineRead(std::size_t lineStart) {
  lastStart_ = lineStart;
  lastCount_ = sink_.Size() - lineStart;
  expected_ += lastCount_;
  ++lines_;
}

void OffsetChain::Star(std::size_t at) {
  CheckNotEnded(at);
  if (lines_ == 0 || repeat_) {
    Fail(text_, at, u"“*”前面没有可重复的行");
  }
  repeat_ = true;
  starred_ = true;
}

// This must run before LineRead, while `lastStart_` and `lastCount_` still describe the line
// above. Only the first repeat is recorded, and a line directly after a "*" is exempt.
void OffsetChain::CheckSqueezed(std::size_t lineStart, std::size_t at, bool zerosOnly) {
  const std::size_t count = sink_.Size() - lineStart;
  if (lines_ == 0 || afterStar_ || repeatSeen_ || count != lastCount_) {
    return;
  }
  const std::uint8_t* line = sink_.View().data() + lineStart;
  const std::uint8_t* above = sink_.View().data() + lastStart_;
  if ((zerosOnly && std::any_of(line, line + count, [](std::uint8_t b) { return b != 0; })) ||
      !std::equal(line, line + count, above)) {
    return;
  }
  repeatSeen_ = true;
  repeatAt_ = at;
  // The current line is not counted yet, so this is its index from 0; Finish recognises the last
  // line by `repeatLine_ + 1 == lines_`.
  repeatLine_ = lines_;
  zerosOnly_ = zerosOnly;
}

std::uint64_t OffsetChain::End(std::uint64_t offset, std::size_t at, std::size_t digits,
                               std::uint64_t allowedSurplus) {
  CheckNotEnded(at);
  if (repeat_) {
    // Follow writes the pending copies and itself refuses anything after the end, so `ended_` may
    // be set only afterwards.
    Follow(offset, at, digits);
    ended_ = true;
    return 0;
  }
  ended_ = true;
  if (lines_ == 0) {
    return 0;
  }
  // A 17-byte input read as two-byte words gives 18 bytes: 0x12 is expected, 0x11 is written, and
  // with a surplus of 1 allowed the result is 1. The extra byte stays in the sink.
  if (offset > expected_ || expected_ - offset > allowedSurplus) {
    Fail(text_, at,
         u"结束的偏移 " + Text(offset, digits) + u" 与前面的数据不符，应为 " +
             Text(expected_, digits));
  }
  lastPartial_ = offset < expected_;
  return expected_ - offset;
}

void OffsetChain::CheckNotEnded(std::size_t at) const {
  if (ended_) {
    Fail(text_, at, u"结束的偏移之后还有内容");
  }
}

void OffsetChain::Finish() const {
  if (repeat_) {
    Fail(text_, text_.size(), u"“*”之后缺少下一行的偏移");
  }
  // xxd -a writes its last line out, zeros or not; a last line that ends
  // inside its last word is not the same as the one above.
  const bool last = repeatLine_ + 1 == lines_;
  // A repeated line may come before or after the "*" that makes it suspect, so the two are weighed
  // together only here.
  if (starred_ && repeatSeen_ && !(last && (zerosOnly_ || lastPartial_))) {
    Fail(text_, repeatAt_,
         u"这一行与上一行相同，这份输出却在别处把这样的行写成了“*”：中间可能少了一行");
  }
}

void LineWidths::CheckNotAfterShort(std::u16string_view text, std::size_t lineBegin) const {
  if (LastWasShort()) {
    Fail(text, lineBegin,
         u"上一行只有 " + GroupedCount(lastCount_) + u" 字节，不是" + std::u16string(whole_) +
             u"最后一行却比第一行短");
  }
}

// A `first_` of 0 means no line has been measured. Widths 16, 16, 7 pass, but CheckNotAfterShort
// refuses a fourth line, since the 7 was then not the last.
void LineWidths::Took(std::u16string_view text, std::size_t lineBegin, std::size_t count) {
  if (first_ == 0) {
    first_ = count;
  } else if (count > first_) {
    Fail(text, lineBegin,
         u"这一行有 " + GroupedCount(count) + u" 字节，比" + std::u16string(whole_) + u"第一行的 " +
             GroupedCount(first_) + u" 字节多");
  }
  lastCount_ = count;
}

}  // namespace convert::dump
