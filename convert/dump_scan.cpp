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

}  // namespace convert::dump
