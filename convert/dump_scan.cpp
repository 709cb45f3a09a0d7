/*
 * Supplies the scanning, error, number and byte-storage helpers that dump readers build on.
 * Searches and copies report their progress to a StopCheck, so long work can be interrupted
 * part-way. A failure is thrown as a Refusal holding a plain text index, which Located later turns
 * into a line and column. ByteSink collects the output under a byte limit, folding the limit, the
 * stop check and the buffer's capacity into a single mark. The column functions test a dump's
 * character column against the bytes already read.
 */
#include "convert/dump_scan.h"

#include <algorithm>

namespace convert::dump {

// `next_` moves a full stride past the work done, and only if StopIfAsked returns.
void StopCheck::Ask() {
  StopIfAsked(*stop_);
  next_ = done_ + kStopStride;
}

std::size_t Find(std::u16string_view text, std::size_t at, std::size_t end,
                 std::u16string_view needle, StopCheck& check) {
  // Clamping `at` to `end` keeps the subtraction from wrapping when the search starts past the
  // end. The needle must not be empty, as its first character is read below.
  if (needle.size() > end - std::min(at, end)) {
    return std::u16string_view::npos;
  }
  // One past the last possible start: with `end` 10 and a needle of 3, matches can begin at 7 at
  // the latest, so `last` is 8.
  const std::size_t last = end - needle.size() + 1;
  while (true) {
    const std::size_t from = at;
    at = Seek(text, at, last, check, [first = needle[0]](char16_t c) { return c == first; });
    // The extra 1 makes a failed candidate count too, so a long run of false starts still reaches
    // the stop check.
    check.Count(at - from + 1);
    if (at == last) {
      return std::u16string_view::npos;
    }
    if (text.substr(at, needle.size()) == needle) {
      return at;
    }
    ++at;
  }
}

std::size_t FindLast(std::u16string_view text, std::size_t begin, std::size_t end,
                     std::u16string_view needle, StopCheck& check) {
  if (needle.size() > end - std::min(begin, end)) {
    return std::u16string_view::npos;
  }
  const char16_t first = needle[0];
  // The positions after the candidates' first characters, from the last one
  // that leaves room for the needle.
  std::size_t after = end - needle.size() + 1;
  // `after` is one past the candidate, so `begin` can mean "none found" even when `begin` is 0.
  while (true) {
    const std::size_t from = after;
    after = LastWhere(begin, after, check, [&](std::size_t index) { return text[index] == first; });
    check.Count(from - after + 1);
    if (after == begin) {
      return std::u16string_view::npos;
    }
    if (text.substr(after - 1, needle.size()) == needle) {
      return after - 1;
    }
    --after;
  }
}

// In "ab\r\ncd" the first line is 0 to 2 and the next starts at 4. A line break at the very end of
// the text does not produce an empty line after it.
bool LineReader::Next(Line& line) {
  if (next_ >= text_.size()) {
    return false;
  }
  const std::size_t end =
      Seek(text_, next_, text_.size(), check_, [](char16_t c) { return c == u'\n'; });
  const std::size_t after = end == text_.size() ? end : end + 1;
  line.begin = next_;
  // The `end > next_` test keeps an empty line from looking at the character before its own start.
  line.end = end > next_ && text_[end - 1] == u'\r' ? end - 1 : end;
  check_.Count(after - next_);
  next_ = after;
  return true;
}

bool LineReader::NextFilled(Line& line) {
  while (Next(line)) {
    if (!Trimmed(text_, line, check_).Empty()) {
      return true;
    }
  }
  return false;
}

// A line of blanks alone comes out empty, with both ends at its old end; NextFilled relies on
// this.
Line Trimmed(std::u16string_view text, Line line, StopCheck& check) {
  line.begin = Seek(text, line.begin, line.end, check, [](char16_t c) { return !IsBlank(c); });
  line.end = LastWhere(line.begin, line.end, check,
                       [&](std::size_t index) { return !IsBlank(text[index]); });
  return line;
}

DumpTextError Located(std::u16string_view text, const Refusal& refusal, StopCheck& check) {
  std::size_t line = 1;
  std::size_t lineStart = 0;
  // FirstWhere serves as a loop that can be stopped. For index 4 in "ab\ncd" it leaves `line` at 2
  // and `lineStart` at 3, which gives column 2.
  FirstWhere(0, refusal.At(), check, [&](std::size_t at) {
    if (text[at] == u'\n') {
      ++line;
      lineStart = at + 1;
    }
    return false;  // every character before
  });
  return DumpTextError(line, refusal.At() - lineStart + 1, refusal.Reason(), refusal.Ambiguous());
}

void Fail(std::u16string_view text, std::size_t at, std::u16string_view reason) {
  throw Refusal(std::min(at, text.size()), reason, false);
}

void FailAmbiguous(std::u16string_view text, std::size_t at, std::u16string_view reason) {
  throw Refusal(std::min(at, text.size()), reason, true);
}

// `length` is the run of hex digits found where a pair was needed. In "2g" the "g" is blamed; in
// "123 " the whole run is, because a blank follows it. With a length of 0 there must be a
// character at `start`, since it is quoted.
void FailPair(std::u16string_view text, std::size_t start, std::size_t length, std::size_t end) {
  const std::size_t after = start + length;
  if (length == 0 || (after < end && !IsBlank(text[after]))) {
    Fail(text, after, Quoted(text[after]) + u"不是十六进制数字");
  }
  Fail(text, start, QuotedRun(text.substr(start, length)) + u"不是一个字节的两位十六进制数");
}

std::u16string Quoted(char16_t c) {
  // Blanks, control characters, lone surrogate halves and the byte order mark would be invisible
  // or broken inside quotes, so they are given by code: a tab becomes U+0009.
  const bool shows = c > 0x20 && c != 0x7F && (c < 0xD800 || c > 0xDFFF) && c != 0xFEFF;
  if (shows) {
    return std::u16string(u"“") + c + u"”";
  }
  return u"U+" + HexNumber(c, 4);
}

std::u16string QuotedRun(std::u16string_view run) {
  constexpr std::size_t kShown = 16;
  std::u16string quoted = u"“";
  quoted += run.substr(0, kShown);
  if (run.size() > kShown) {
    quoted += u"…";
  }
  quoted += u"”";
  return quoted;
}

ByteSink::ByteSink(std::u16string_view text, std::size_t maxBytes, StopCheck& check,
                   std::size_t expected)
    : text_(text), maxBytes_(maxBytes), check_(check) {
  bytes_.reserve(std::min(expected, maxBytes));
  SetMark();
}

void ByteSink::Expect(std::size_t more) {
  // `more` is cut to the room left before the addition, so even SIZE_MAX cannot wrap the sum.
  const std::size_t wanted = bytes_.size() + std::min(more, maxBytes_ - bytes_.size());
  if (wanted > bytes_.capacity()) {
    Grow(wanted);
  }
}

// The mark may have been reached for any of three reasons, and the limit is tested first so that a
// full sink never grows. `counted_` makes sure that only bytes added since the last call are
// reported.
void ByteSink::PassMark(std::size_t at) {
  const std::size_t size = bytes_.size();
  if (size == maxBytes_) {
    Overflow(at);
  }
  check_.Count(size - counted_);
  counted_ = size;
  if (size == bytes_.capacity()) {
    Grow(size + 1);
  }
  SetMark();
}

void ByteSink::Grow(std::size_t wanted) {
  Bytes grown;
  // Capacity doubles but is held to the limit: from 1000 with a limit of 1500, a request for 1001
  // reserves 1500.
  grown.reserve(std::max(wanted, std::min(maxBytes_, 2 * bytes_.capacity())));
  // The copy goes a stride at a time so that a stop can break in; `bytes_` is replaced only at the
  // end and is intact if the check throws.
  for (std::size_t from = 0; from < bytes_.size(); from += kStopStride) {
    const std::size_t to = std::min(bytes_.size(), from + kStopStride);
    grown.insert(grown.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(to));
    check_.Count(to - from);
  }
  bytes_ = std::move(grown);
  SetMark();
}

void ByteSink::SetMark() {
  // The nearest of the three bounds, so that adding a byte needs just one comparison until
  // something has to be done.
  mark_ = std::min({maxBytes_, counted_ + kStopStride, bytes_.capacity()});
}

void ByteSink::PushPairsPastMark(std::size_t at, std::size_t count, bool reversed) {
  const std::size_t room = maxBytes_ - bytes_.size();
  if (count > room) {
    // A byte takes two characters, so with room for 3 and pairs starting at 40, the first one that
    // does not fit is at 46.
    Overflow(at + 2 * room);
  }
  for (std::size_t index = 0; index < count; ++index) {
    // The count was checked against the room above, so PassMark cannot overflow here; it only asks
    // about stopping and grows the buffer.
    if (bytes_.size() == mark_) {
      PassMark(at);
    }
    bytes_.push_back(PairAt(at, count, index, reversed));
  }
}

void ByteSink::Overflow(std::size_t at) const {
  Fail(text_, at, u"数据超过 " + GroupedCount(maxBytes_) + u" 字节的上限");
}

bool ParseUnsigned(std::u16string_view digits, int radix, std::uint64_t& value) {
  if (digits.empty()) {
    return false;
  }
  std::uint64_t result = 0;
  for (const char16_t c : digits) {
    int digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (IsHexDigit(c)) {
      digit = HexDigitValue(c);
    } else {
      return false;
    }
    // Hex letters get past the test above in any radix; this refuses them in decimal, and an 8 in
    // octal.
    if (digit >= radix) {
      return false;
    }
    const auto base = static_cast<std::uint64_t>(radix);
    // Tested before multiplying, as the product would wrap unnoticed. In decimal,
    // 1844674407370955161 may still take a 5, which gives UINT64_MAX, but not a 6. `value` is left
    // untouched on failure.
    if (result > (UINT64_MAX - static_cast<std::uint64_t>(digit)) / base) {
      return false;
    }
    result = result * base + static_cast<std::uint64_t>(digit);
  }
  value = result;
  return true;
}

std::u16string HexNumber(std::uint64_t value, int digits) {
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  std::u16string text;
  // The body runs once even for 0, which gives "0". `digits` is a minimum, so a longer value is
  // never cut: 9 with 4 digits gives "0009".
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(text.size()) < digits) {
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), u'0');
  }
  return text;
}

std::u16string NumberText(std::uint64_t value, int radix, std::size_t digits) {
  std::u16string text;
  const auto base = static_cast<std::uint64_t>(radix);
  do {
    text.insert(text.begin(), u"0123456789abcdef"[value % base]);
    value /= base;
  } while (value != 0);
  if (text.size() < digits) {
    text.insert(0, digits - text.size(), u'0');
  }
  return text;
}

// Zero counts as one digit, matching what NumberText writes; 255 in hex gives 2.
std::size_t DigitCount(std::uint64_t value, int radix) {
  std::size_t count = 1;
  while (value >= static_cast<std::uint64_t>(radix)) {
    value /= static_cast<std::uint64_t>(radix);
    ++count;
  }
  return count;
}

std::u16string_view RadixName(int radix) {
  switch (radix) {
    case 2:
      return u"二";
    case 8:
      return u"八";
    case 10:
      return u"十";
    default:
      return u"十六";
  }
}

// Blanks at the ends of a column cannot be told from padding, so both sides are trimmed before
// comparing: the bytes 20 41 20 match a bare "A".
bool ColumnShows(std::u16string_view column, const std::uint8_t* bytes, std::size_t count,
                 StopCheck& check, char16_t first, std::size_t middleBlank) {
  const bool split = middleBlank > 0 && count > middleBlank;
  const std::size_t length = count + (split ? 1 : 0);
  const auto shown = [&](std::size_t index) -> char16_t {
    // With a middle blank at 8 and 16 bytes, 17 characters are expected: index 8 is the blank and
    // index 9 shows byte 8.
    if (split && index >= middleBlank) {
      return index == middleBlank ? u' ' : Printable(bytes[index - 1], first);
    }
    return Printable(bytes[index], first);
  };
  const auto showsSomething = [&](std::size_t index) { return shown(index) != u' '; };
  const std::size_t begin = FirstWhere(0, length, check, showsSomething);
  const std::size_t end = LastWhere(begin, length, check, showsSomething);
  const Line written = Trimmed(column, {0, column.size()}, check);
  if (written.end - written.begin != end - begin) {
    return false;
  }
  return FirstWhere(0, end - begin, check, [&](std::size_t index) {
           return column[written.begin + index] != shown(begin + index);
         }) == end - begin;
}

// Accepts a column whose trailing spaces were cut off: "ab" matches 61 62 20 but not 61 62 00. The
// leading characters must match without any trimming.
bool ColumnFrom(std::u16string_view column, const std::uint8_t* bytes, std::size_t count,
                StopCheck& check) {
  if (column.size() > count) {
    return false;
  }
  return FirstWhere(0, column.size(), check,
                    [&](std::size_t index) { return column[index] != Printable(bytes[index]); }) ==
             column.size() &&
         FirstWhere(column.size(), count, check,
                    [&](std::size_t index) { return bytes[index] != 0x20; }) == count;
}

bool ColumnIs(std::u16string_view column, const std::uint8_t* bytes, std::size_t count,
              StopCheck& check) {
  // The sizes are compared first, which also keeps `column[index]` within the column.
  return column.size() == count && FirstWhere(0, count, check, [&](std::size_t index) {
                                     return column[index] != Printable(bytes[index]);
                                   }) == count;
}

}  // namespace convert::dump
