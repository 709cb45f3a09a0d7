#pragma once

// The offset column that most dumps begin their lines with: each line's
// offset must follow from the bytes before it, in the dump's one radix; a
// line "*" stands for copies of the line above it up to the next offset; a
// last line of the offset alone ends the dump. And the rule of the lines'
// widths that goes with it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/dump_scan.h"

namespace convert::dump {

class OffsetChain {
 public:
  // Offsets are written in the radix with at least `minDigits` digits, and
  // with more only where the value needs them (or with any count of leading
  // 0s where `anyWidth`). Messages call them `noun`, written after `prefix`.
  OffsetChain(std::u16string_view text, ByteSink& sink, int radix, std::size_t minDigits,
              std::u16string_view noun = u"偏移", std::u16string_view prefix = u"",
              bool anyWidth = false);

  int Radix() const { return radix_; }

  // The value of the offset of `digits` characters at text[at], written as
  // the tool writes it.
  std::uint64_t Parse(std::size_t at, std::size_t digits) const;
  // A data line's offset: checked against the bytes before it, after the
  // copies that a "*" above stands for.
  void Follow(std::uint64_t offset, std::size_t at, std::size_t digits);
  // After the line's bytes, which start at `lineStart` in the sink.
  void LineRead(std::size_t lineStart);
  // For the tools that write "*" (hexdump, od; xxd -a for lines of zeros
  // only): where the dump has a "*", no line that it stands for is written
  // out. Call before LineRead, with the line's start in the text.
  void CheckSqueezed(std::size_t lineStart, std::size_t at, bool zerosOnly);
  void Star(std::size_t at);
  // The last line's offset alone. Returns how many of the bytes read lie
  // beyond it, which may be up to `allowedSurplus` (the padding of a last
  // word that od and hexdump fill up).
  std::uint64_t End(std::uint64_t offset, std::size_t at, std::size_t digits,
                    std::uint64_t allowedSurplus = 0);
  // A line after the end offset is refused.
  void CheckNotEnded(std::size_t at) const;
  // At the end of the text: a "*" needs an offset after it, and a dump with
  // "*" writes out no line it stands for.
  void Finish() const;

  bool Started() const { return lines_ > 0; }
  bool Ended() const { return ended_; }
  std::size_t Lines() const { return lines_; }
  std::size_t LastStart() const { return lastStart_; }
  std::size_t LastCount() const { return lastCount_; }
  // The line before was a "*".
  bool AfterStar() const { return repeat_; }

 private:
  std::u16string Text(std::uint64_t value, std::size_t digits) const;

  std::u16string_view text_;
  ByteSink& sink_;
  int radix_;
  std::size_t minDigits_;
  std::u16string_view noun_;
  std::u16string_view prefix_;
  bool anyWidth_;
  std::size_t lines_ = 0;
  std::uint64_t expected_ = 0;
  std::size_t lastStart_ = 0;
  std::size_t lastCount_ = 0;
  bool repeat_ = false;
  bool afterStar_ = false;  // the data line being read follows a "*"
  bool starred_ = false;    // the dump has a "*"
  // The first line written out that a "*" could have stood for.
  std::size_t repeatAt_ = 0;
  std::size_t repeatLine_ = 0;
  bool repeatSeen_ = false;
  bool zerosOnly_ = false;
  bool lastPartial_ = false;  // the end offset falls inside the last line's last word
  bool ended_ = false;
};

// Every line of a dump holds as many bytes as its first line; only the last
// may hold fewer. Messages call the lines' run `whole` ("包的" for a packet
// of tcpdump's).
class LineWidths {
 public:
  explicit LineWidths(std::u16string_view whole = u"") : whole_(whole) {}

  // Before a line's bytes: refuses it where the line above was short.
  void CheckNotAfterShort(std::u16string_view text, std::size_t lineBegin) const;
  // After them: refuses a line longer than the first.
  void Took(std::u16string_view text, std::size_t lineBegin, std::size_t count);
  bool LastWasShort() const { return lastCount_ < first_; }
  // A new run of lines (tcpdump's next packet).
  void Restart() { *this = LineWidths(whole_); }

 private:
  std::u16string_view whole_;
  std::size_t first_ = 0;
  std::size_t lastCount_ = 0;
};

}  // namespace convert::dump
