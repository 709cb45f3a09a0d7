#pragma once

// What the readers of dump text share: lines, positions turned into line and
// column only when reading fails, quoting for messages, and the byte sink that
// enforces the size limit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/dump_text.h"
#include "convert/integer_text.h"

namespace convert::dump {

// One line of the text: [begin, end), without its LF and a CR before it.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;

  bool Empty() const { return begin == end; }
};

// The lines of a text in order; a text that ends with a break has no empty
// line after it.
class LineReader {
 public:
  explicit LineReader(std::u16string_view text) : text_(text) {}

  bool Next(Line& line);
  // The next line that holds more than spaces and tabs, if any.
  bool NextFilled(Line& line);

 private:
  std::u16string_view text_;
  std::size_t next_ = 0;
};

constexpr bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// The line without spaces and tabs at either end.
Line Trimmed(std::u16string_view text, Line line);

// Throws DumpTextError at the code unit `at` of the text.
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

// Bytes as they are read, refusing more than the limit.
class ByteSink {
 public:
  ByteSink(std::u16string_view text, std::size_t maxBytes, std::size_t expected);

  void Push(std::uint8_t byte, std::size_t at) {
    if (bytes_.size() == maxBytes_) {
      Overflow(at);
    }
    bytes_.push_back(byte);
  }
  // The byte of the two hex digits at text[at] and text[at + 1].
  void PushPair(std::size_t at) { PushPairs(at, 1, false); }
  // The bytes of `count` pairs of hex digits from text[at] on, in their order
  // or reversed (a group of xxd -e).
  void PushPairs(std::size_t at, std::size_t count, bool reversed) {
    const std::size_t room = maxBytes_ - bytes_.size();
    if (count > room) {
      Overflow(at + 2 * room);
    }
    // Byte by byte into the room reserved: a resize would clear the bytes
    // first, for every group of every line.
    for (std::size_t index = 0; index < count; ++index) {
      const std::size_t pair = at + 2 * (reversed ? count - 1 - index : index);
      bytes_.push_back(static_cast<std::uint8_t>(kDigitValue[text_[pair] & 0x7F] << 4 |
                                                 kDigitValue[text_[pair + 1] & 0x7F]));
    }
  }
  std::size_t Size() const { return bytes_.size(); }
  // Drops the bytes from `size` on (the padding of a last word).
  void Truncate(std::size_t size) { bytes_.resize(size); }
  const Bytes& View() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  [[noreturn]] void Overflow(std::size_t at) const;

  std::u16string_view text_;
  std::size_t maxBytes_;
  Bytes bytes_;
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
// Inline: the readers call them for every group of every line.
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
                 char16_t first = u' ', std::size_t middleBlank = 0);
// Whether `column`, from where the column starts to the line's end, shows
// the bytes; blanks at its end may be lost.
bool ColumnFrom(std::u16string_view column, const std::uint8_t* bytes, std::size_t count);
// Whether a column between marks (hexdump's '|', od's '>' and '<') shows the
// bytes, character for character.
bool ColumnIs(std::u16string_view column, const std::uint8_t* bytes, std::size_t count);

}  // namespace convert::dump
