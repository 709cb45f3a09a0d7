#include "convert/dump_scan.h"

#include <algorithm>

namespace convert::dump {

bool LineReader::Next(Line& line) {
  if (next_ >= text_.size()) {
    return false;
  }
  std::size_t end = text_.find(u'\n', next_);
  const std::size_t after = end == std::u16string_view::npos ? text_.size() : end + 1;
  if (end == std::u16string_view::npos) {
    end = text_.size();
  }
  line.begin = next_;
  line.end = end > next_ && text_[end - 1] == u'\r' ? end - 1 : end;
  next_ = after;
  return true;
}

bool LineReader::NextFilled(Line& line) {
  while (Next(line)) {
    if (!Trimmed(text_, line).Empty()) {
      return true;
    }
  }
  return false;
}

Line Trimmed(std::u16string_view text, Line line) {
  while (line.begin < line.end && IsBlank(text[line.begin])) {
    ++line.begin;
  }
  while (line.end > line.begin && IsBlank(text[line.end - 1])) {
    --line.end;
  }
  return line;
}

void Fail(std::u16string_view text, std::size_t at, std::u16string_view reason) {
  at = std::min(at, text.size());
  const std::u16string_view before = text.substr(0, at);
  const auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), u'\n')) + 1;
  const std::size_t lineStart = before.rfind(u'\n');
  const std::size_t column = lineStart == std::u16string_view::npos ? at + 1 : at - lineStart;
  throw DumpTextError(line, column, reason);
}

void FailAmbiguous(std::u16string_view text, std::size_t at, std::u16string_view reason) {
  try {
    Fail(text, at, reason);
  } catch (const DumpTextError& error) {
    throw DumpTextError(error.Line(), error.Column(), reason, true);
  }
}

void FailPair(std::u16string_view text, std::size_t start, std::size_t length, std::size_t end) {
  const std::size_t after = start + length;
  if (length == 0 || (after < end && !IsBlank(text[after]))) {
    Fail(text, after, Quoted(text[after]) + u"不是十六进制数字");
  }
  Fail(text, start, QuotedRun(text.substr(start, length)) + u"不是一个字节的两位十六进制数");
}

std::u16string Quoted(char16_t c) {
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

ByteSink::ByteSink(std::u16string_view text, std::size_t maxBytes, std::size_t expected)
    : text_(text), maxBytes_(maxBytes) {
  bytes_.reserve(std::min(expected, maxBytes));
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
    if (digit >= radix) {
      return false;
    }
    const auto base = static_cast<std::uint64_t>(radix);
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

bool ColumnShows(std::u16string_view column, const std::uint8_t* bytes, std::size_t count,
                 char16_t first, std::size_t middleBlank) {
  const bool split = middleBlank > 0 && count > middleBlank;
  const std::size_t length = count + (split ? 1 : 0);
  const auto shown = [&](std::size_t index) -> char16_t {
    if (split && index >= middleBlank) {
      return index == middleBlank ? u' ' : Printable(bytes[index - 1], first);
    }
    return Printable(bytes[index], first);
  };
  std::size_t begin = 0;
  std::size_t end = length;
  while (begin < end && shown(begin) == u' ') {
    ++begin;
  }
  while (end > begin && shown(end - 1) == u' ') {
    --end;
  }
  std::size_t from = 0;
  std::size_t to = column.size();
  while (from < to && IsBlank(column[from])) {
    ++from;
  }
  while (to > from && IsBlank(column[to - 1])) {
    --to;
  }
  if (to - from != end - begin) {
    return false;
  }
  for (std::size_t index = 0; index < end - begin; ++index) {
    if (column[from + index] != shown(begin + index)) {
      return false;
    }
  }
  return true;
}

bool ColumnFrom(std::u16string_view column, const std::uint8_t* bytes, std::size_t count) {
  if (column.size() > count) {
    return false;
  }
  for (std::size_t index = 0; index < column.size(); ++index) {
    if (column[index] != Printable(bytes[index])) {
      return false;
    }
  }
  for (std::size_t index = column.size(); index < count; ++index) {
    if (bytes[index] != 0x20) {
      return false;
    }
  }
  return true;
}

bool ColumnIs(std::u16string_view column, const std::uint8_t* bytes, std::size_t count) {
  if (column.size() != count) {
    return false;
  }
  for (std::size_t index = 0; index < count; ++index) {
    if (column[index] != Printable(bytes[index])) {
      return false;
    }
  }
  return true;
}

}  // namespace convert::dump
