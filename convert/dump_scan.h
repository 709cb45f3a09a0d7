#pragma once

// What the readers of dump text share: lines, positions turned into line and
// column only when reading fails, quoting for messages, the byte sink that
// enforces the size limit, and the count of work that asks whether to stop.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "convert/dump_text.h"
#include "convert/integer_text.h"

namespace convert::dump {

// How much work a reading does between two questions whether to stop: 64 Ki
// characters passed or bytes given, some tens of microseconds.
inline constexpr std::size_t kStopStride = std::size_t{1} << 16;

// A reading's count of its work, which asks the request to stop each time the
// count passes another stride (ConversionStopped when told to); without a
// request it never asks. What counts: each line (LineReader), each byte given
// (ByteSink), and each pass that may span the text: the choice of form, the
// readers without lines (plain hex, base64, code), blanks at a line's ends,
// the printable columns, the comparison of two readings, the line and column
// of a refusal. The runs within one line of a dump with offsets (HexRun,
// BlankRun) ask nothing, which keeps the readers' inner loops as fast as
// without a stop: only a line far longer than any tool writes one takes them
// tens of milliseconds.
class StopCheck {
 public:
  explicit StopCheck(const StopAsked& stop)
      : stop_(stop ? &stop : nullptr), next_(stop ? kStopStride : kNever) {}
  StopCheck(const StopCheck&) = delete;
  StopCheck& operator=(const StopCheck&) = delete;

  // After `work` more characters passed or bytes given.
  void Count(std::size_t work) {
    done_ += work;
    if (done_ >= next_) {
      Ask();
    }
  }

 private:
  static constexpr std::size_t kNever = SIZE_MAX;

  void Ask();

  const StopAsked* stop_;
  std::size_t done_ = 0;
  std::size_t next_;
};

// The first index from `at` (at most `end`), before `end`, for which `found`
// holds, or `end`. A search longer than a stride counts on `check` stride by
// stride; a shorter one is left to its caller's count (of the line, of the
// bytes it gives). The short search, the common one, is what gets inlined.
template <typename Found>
std::size_t FirstWhere(std::size_t at, std::size_t end, StopCheck& check, Found found);
template <typename Found>
std::size_t FirstWhereInStrides(std::size_t at, std::size_t end, StopCheck& check, Found found);

template <typename Found>
inline std::size_t FirstWhere(std::size_t at, std::size_t end, StopCheck& check, Found found) {
  if (end - at > kStopStride) [[unlikely]] {
    return FirstWhereInStrides(at, end, check, found);
  }
  while (at < end && !found(at)) {
    ++at;
  }
  return at;
}

template <typename Found>
[[gnu::noinline]] std::size_t FirstWhereInStrides(std::size_t at, std::size_t end, StopCheck& check,
                                                  Found found) {
  for (; end - at > kStopStride; check.Count(kStopStride)) {
    const std::size_t limit = at + kStopStride;
    while (at < limit && !found(at)) {
      ++at;
    }
    if (at < limit) {
      return at;
    }
  }
  while (at < end && !found(at)) {
    ++at;
  }
  return at;
}

// The same from `end` back to `begin`: the index after the last one for
// which `found` holds, or `begin`.
template <typename Found>
std::size_t LastWhereInStrides(std::size_t begin, std::size_t end, StopCheck& check, Found found);

template <typename Found>
inline std::size_t LastWhere(std::size_t begin, std::size_t end, StopCheck& check, Found found) {
  if (end - begin > kStopStride) [[unlikely]] {
    return LastWhereInStrides(begin, end, check, found);
  }
  while (end > begin && !found(end - 1)) {
    --end;
  }
  return end;
}

template <typename Found>
[[gnu::noinline]] std::size_t LastWhereInStrides(std::size_t begin, std::size_t end,
                                                 StopCheck& check, Found found) {
  for (; end - begin > kStopStride; check.Count(kStopStride)) {
    const std::size_t limit = end - kStopStride;
    while (end > limit && !found(end - 1)) {
      --end;
    }
    if (end > limit) {
      return end;
    }
  }
  while (end > begin && !found(end - 1)) {
    --end;
  }
  return end;
}

// Where the text from `at` to `end` first holds a character that `found`
// holds for, or `end`.
template <typename Found>
inline std::size_t Seek(std::u16string_view text, std::size_t at, std::size_t end, StopCheck& check,
                        Found found) {
  return FirstWhere(at, end, check,
                    [text, found](std::size_t index) { return found(text[index]); });
}

// Where `needle` first stands in the text from `at` to `end`, or npos; each
// step counts, so that a line of near misses is counted too.
std::size_t Find(std::u16string_view text, std::size_t at, std::size_t end,
                 std::u16string_view needle, StopCheck& check);
// Where `needle` last stands in the text from `begin` to `end`, or npos.
std::size_t FindLast(std::u16string_view text, std::size_t begin, std::size_t end,
                     std::u16string_view needle, StopCheck& check);

// One line of the text: [begin, end), without its LF and a CR before it.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;

  bool Empty() const { return begin == end; }
};

// The lines of a text in order, each counting on `check`; a text that ends
// with a break has no empty line after it.
class LineReader {
 public:
  LineReader(std::u16string_view text, StopCheck& check) : text_(text), check_(check) {}

  bool Next(Line& line);
  // The next line that holds more than spaces and tabs, if any.
  bool NextFilled(Line& line);

 private:
  std::u16string_view text_;
  StopCheck& check_;
  std::size_t next_ = 0;
};

constexpr bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// The line without spaces and tabs at either end.
Line Trimmed(std::u16string_view text, Line line, StopCheck& check);

// Where and why a reading stopped, as the readers throw it. Its position
// becomes a line and a column only for the refusal that stands, at the end
// (Located): that takes a pass over the text before it, which the readings
// that fail on the way to the one that fits need not pay.
class Refusal : public std::exception {
 public:
  Refusal(std::size_t at, std::u16string_view reason, bool ambiguous)
      : at_(at), reason_(reason), ambiguous_(ambiguous) {}

  std::size_t At() const { return at_; }
  const std::u16string& Reason() const { return reason_; }
  // As DumpTextError's.
  bool Ambiguous() const { return ambiguous_; }
  bool ReachedFurther(const Refusal& other) const { return at_ > other.at_; }
  const char* what() const noexcept override { return "dump text refused"; }

 private:
  std::size_t at_;
  std::u16string reason_;
  bool ambiguous_;
};

// The refusal at its line and column of the text.
DumpTextError Located(std::u16string_view text, const Refusal& refusal, StopCheck& check);

// Throws a Refusal at the code unit `at` of the text (at most its end).
[[noreturn]] void Fail(std::u16string_view text, std::size_t at, std::u16string_view reason);
// The same for a text that fits more than one reading.
[[noreturn]] void FailAmbiguous(std::u16string_view text, std::size_t at,
                                std::u16string_view reason);

// “c”, or a code such as U+0009 for a character that does not show.
std::u16string Quoted(char16_t c);
// “run”, cut after 16 code units with "…".
std::u16string QuotedRun(std::u16string_view run);

// The value of each ASCII hex digit, by its code; only read for characters
// already known to be hex digits.
inline constexpr auto kDigitValue = [] {
  std::array<std::uint8_t, 128> values{};
  for (char16_t c = 0; c < 128; ++c) {
    values[c] = IsHexDigit(c) ? static_cast<std::uint8_t>(HexDigitValue(c)) : 0;
  }
  return values;
}();

// Bytes as they are read, refusing more than the limit, with room for the
// `expected` count at once. The bytes given count on the reading's
// StopCheck, and so does the copy when they outgrow their room: one pass
// over them all, long for many megabytes.
class ByteSink {
 public:
  ByteSink(std::u16string_view text, std::size_t maxBytes, StopCheck& check, std::size_t expected);

  void Push(std::uint8_t byte, std::size_t at) {
    if (bytes_.size() == mark_) {
      PassMark(at);
    }
    bytes_.push_back(byte);
  }
  // The byte of the two hex digits at text[at] and text[at + 1].
  void PushPair(std::size_t at) { PushPairs(at, 1, false); }
  // The bytes of `count` pairs of hex digits from text[at] on, in their order
  // or reversed (a group of xxd -e).
  void PushPairs(std::size_t at, std::size_t count, bool reversed) {
    if (count > mark_ - bytes_.size()) {
      PushPairsPastMark(at, count, reversed);
      return;
    }
    // Byte by byte into the room reserved: a resize would clear the bytes
    // first, for every group of every line.
    for (std::size_t index = 0; index < count; ++index) {
      bytes_.push_back(PairAt(at, count, index, reversed));
    }
  }
  // Room for `more` bytes now: the copies that a "*" stands for.
  void Expect(std::size_t more);
  std::size_t Size() const { return bytes_.size(); }
  // Drops the bytes from `size` on (the padding of a last word).
  void Truncate(std::size_t size) {
    bytes_.resize(size);
    counted_ = std::min(counted_, size);
  }
  const Bytes& View() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  std::uint8_t PairAt(std::size_t at, std::size_t count, std::size_t index, bool reversed) const {
    const std::size_t pair = at + 2 * (reversed ? count - 1 - index : index);
    return static_cast<std::uint8_t>(kDigitValue[text_[pair] & 0x7F] << 4 |
                                     kDigitValue[text_[pair + 1] & 0x7F]);
  }
  // At the mark: the limit, past which bytes are refused, the end of the
  // room, or another stride of bytes given, which counts.
  void PassMark(std::size_t at);
  void PushPairsPastMark(std::size_t at, std::size_t count, bool reversed);
  // Room for `wanted` bytes, twice as much as before at least.
  void Grow(std::size_t wanted);
  void SetMark();
  [[noreturn]] void Overflow(std::size_t at) const;

  std::u16string_view text_;
  std::size_t maxBytes_;
  StopCheck& check_;
  Bytes bytes_;
  std::size_t counted_ = 0;  // the bytes given when they last counted
  // The size where Push stops next: the limit, the end of the room or a
  // stride past counted_, whichever comes first.
  std::size_t mark_ = 0;
};

// The value of a run of digits in the radix (16, 10, 8 or 2), or none when a
// character is not such a digit or the value needs more than 64 bits.
bool ParseUnsigned(std::u16string_view digits, int radix, std::uint64_t& value);

// A number as upper-case hex with at least `digits` digits.
std::u16string HexNumber(std::uint64_t value, int digits);
// A number in the radix, lower case, with at least `digits` digits.
std::u16string NumberText(std::uint64_t value, int radix, std::size_t digits);
// How many digits the value has in the radix (1 for 0).
std::size_t DigitCount(std::uint64_t value, int radix);
// "十六", "十", "八", "二": the radix in words, for messages.
std::u16string_view RadixName(int radix);

// The length of the run of hex digits, or of blanks, from text[at] up to end.
// Inline: the readers call them for every group of every line, and ask
// nothing on the way; the line that holds the run counts as a whole.
inline std::size_t HexRun(std::u16string_view text, std::size_t at, std::size_t end) {
  std::size_t stop = at;
  while (stop < end && IsHexDigit(text[stop])) {
    ++stop;
  }
  return stop - at;
}

inline std::size_t BlankRun(std::u16string_view text, std::size_t at, std::size_t end) {
  std::size_t stop = at;
  while (stop < end && IsBlank(text[stop])) {
    ++stop;
  }
  return stop - at;
}

// The run of digits of the radix from text[at] up to end.
inline std::size_t DigitRun(std::u16string_view text, std::size_t at, std::size_t end, int radix) {
  if (radix == 16) {
    return HexRun(text, at, end);
  }
  std::size_t stop = at;
  while (stop < end && text[stop] >= u'0' && text[stop] < u'0' + radix) {
    ++stop;
  }
  return stop - at;
}

// The same for a run that may span the whole text (a text of one line, read
// before any reader), counting on `check` as it goes.
inline std::size_t HexRun(std::u16string_view text, std::size_t at, std::size_t end,
                          StopCheck& check) {
  return Seek(text, at, end, check, [](char16_t c) { return !IsHexDigit(c); }) - at;
}

inline std::size_t BlankRun(std::u16string_view text, std::size_t at, std::size_t end,
                            StopCheck& check) {
  return Seek(text, at, end, check, [](char16_t c) { return !IsBlank(c); }) - at;
}

// How a dump's printable column shows a byte: itself from `first` to '~',
// '.' for the rest. Most tools show the space (first ' '); tcpdump does not.
constexpr char16_t Printable(std::uint8_t byte, char16_t first = u' ') {
  return byte >= first && byte < 0x7F ? static_cast<char16_t>(byte) : u'.';
}

// Refuses what stands at text[start] where a pair of hex digits belongs: a
// run of `length` hex digits that is not two, or the character after them.
[[noreturn]] void FailPair(std::u16string_view text, std::size_t start, std::size_t length,
                           std::size_t end);

// Whether `column`, as it stands on a line whose blanks at either end may be
// lost, shows the bytes. `middleBlank` allows one blank after the first
// `middleBlank` bytes' characters (an older Wireshark's column).
bool ColumnShows(std::u16string_view column, const std::uint8_t* bytes, std::size_t count,
                 StopCheck& check, char16_t first = u' ', std::size_t middleBlank = 0);
// Whether `column`, from where the column starts to the line's end, shows
// the bytes; blanks at its end may be lost.
bool ColumnFrom(std::u16string_view column, const std::uint8_t* bytes, std::size_t count,
                StopCheck& check);
// Whether a column between marks (hexdump's '|', od's '>' and '<') shows the
// bytes, character for character.
bool ColumnIs(std::u16string_view column, const std::uint8_t* bytes, std::size_t count,
              StopCheck& check);

}  // namespace convert::dump
