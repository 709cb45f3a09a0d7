// Bytes written as code: an array of byte values (C, C#, Java, Go, Rust,
// JavaScript, Python), quoted literals of escapes and ASCII characters
// (Python bytes, C and JavaScript strings), or the way Node.js shows a Buffer.
// The declaration around an array or a literal is not read.

#include <array>

#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

constexpr bool IsSpace(char16_t c) {
  return IsBlank(c) || c == u'\r' || c == u'\n';
}

constexpr bool IsIdentifier(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_';
}

constexpr bool IsDecimalDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Skips white space and // and /* */ comments.
std::size_t SkipSpace(std::u16string_view text, std::size_t at, StopCheck& check) {
  while (at < text.size()) {
    if (IsSpace(text[at])) {
      check.Count(1);
      ++at;
    } else if (text.substr(at, 2) == u"//") {
      at = Seek(text, at, text.size(), check, [](char16_t c) { return c == u'\n'; });
      check.Count(1);
    } else if (text.substr(at, 2) == u"/*") {
      const std::size_t close = Find(text, at + 2, text.size(), u"*/", check);
      if (close == kNone) {
        Fail(text, at, u"注释没有结束");
      }
      at = close + 2;
    } else {
      break;
    }
  }
  return at;
}

// Where an array's values begin: the first '{', else the first '[' that a
// value follows (so that "x[16] = {" and "[u8; 4] = [" find the right one).
std::size_t ArrayOpener(std::u16string_view text, StopCheck& check) {
  const std::size_t size = text.size();
  const std::size_t brace = Seek(text, 0, size, check, [](char16_t c) { return c == u'{'; });
  if (brace != size) {
    return brace;
  }
  for (std::size_t at = 0;; ++at) {
    at = Seek(text, at, size, check, [](char16_t c) { return c == u'['; });
    if (at == size) {
      return kNone;
    }
    const std::size_t next =
        Seek(text, at + 1, size, check, [](char16_t c) { return !IsSpace(c); });
    check.Count(next - at);
    if (next < size && (IsDecimalDigit(text[next]) || text[next] == u'-' || text[next] == u'(' ||
                        text[next] == u'\'')) {
      return at;
    }
  }
}

std::size_t FirstQuote(std::u16string_view text, StopCheck& check) {
  const std::size_t quote =
      Seek(text, 0, text.size(), check, [](char16_t c) { return c == u'\'' || c == u'"'; });
  return quote == text.size() ? kNone : quote;
}

// The value of `count` digits of the radix at text[at], or -1 when one is
// missing.
int FixedDigits(std::u16string_view text, std::size_t at, std::size_t count, int radix) {
  std::uint64_t value = 0;
  if (at + count > text.size() || !ParseUnsigned(text.substr(at, count), radix, value)) {
    return -1;
  }
  return static_cast<int>(value);
}

// One character of a quoted literal at text[at] (not its closing quote): its
// byte, and where the next character starts. A backslash and a line break
// together give no byte (a continued line): the byte is then -1.
struct Character {
  int byte;
  std::size_t next;
};

Character ReadCharacter(std::u16string_view text, std::size_t at) {
  const char16_t c = text[at];
  if (c == u'\r' || c == u'\n') {
    Fail(text, at, u"字符串没有结束");
  }
  if (c != u'\\') {
    if ((c < 0x20 && c != u'\t') || c >= 0x7F) {
      Fail(text, at, Quoted(c) + u"不是 ASCII 字符，不是一个字节");
    }
    return {c, at + 1};
  }
  if (at + 1 == text.size()) {
    Fail(text, at, u"字符串没有结束");
  }
  const char16_t escape = text[at + 1];
  switch (escape) {
    case u'x': {
      const int value = FixedDigits(text, at + 2, 2, 16);
      if (value < 0) {
        Fail(text, at, u"“\\x”后面应是两位十六进制数字");
      }
      return {value, at + 4};
    }
    case u'u': {
      const int value = FixedDigits(text, at + 2, 4, 16);
      if (value < 0 || value > 0xFF) {
        Fail(text, at, QuotedRun(text.substr(at, 6)) + u"不是一个字节");
      }
      return {value, at + 6};
    }
    case u'n':
      return {0x0A, at + 2};
    case u'r':
      return {0x0D, at + 2};
    case u't':
      return {0x09, at + 2};
    case u'v':
      return {0x0B, at + 2};
    case u'f':
      return {0x0C, at + 2};
    case u'a':
      return {0x07, at + 2};
    case u'b':
      return {0x08, at + 2};
    case u'\\':
    case u'\'':
    case u'"':
    case u'?':
      return {escape, at + 2};
    case u'\n':
      return {-1, at + 2};
    case u'\r':
      return {-1, at + 2 < text.size() && text[at + 2] == u'\n' ? at + 3 : at + 2};
    default:
      break;
  }
  if (escape >= u'0' && escape <= u'7') {
    std::size_t end = at + 1;
    int value = 0;
    while (end < text.size() && end < at + 4 && text[end] >= u'0' && text[end] <= u'7') {
      value = value * 8 + (text[end] - u'0');
      ++end;
    }
    if (value > 0xFF) {
      Fail(text, at, QuotedRun(text.substr(at, end - at)) + u"不是一个字节");
    }
    return {value, end};
  }
  Fail(text, at, u"未知的转义" + QuotedRun(text.substr(at, 2)));
}

// One value of an array at text[at]: an optional cast such as (byte), a
// sign, then a hex (0x), binary (0b), octal (0o) or decimal number with an
// optional type suffix (u8, i8, u, uy), or a character literal.
struct Element {
  std::uint8_t byte;
  std::size_t next;
};

Element ReadElement(std::u16string_view text, std::size_t at, StopCheck& check) {
  const std::size_t start = at;
  if (text[at] == u'(') {
    const std::size_t close =
        Seek(text, at, text.size(), check, [](char16_t c) { return c == u')'; });
    if (close == text.size()) {
      Fail(text, at, u"类型转换没有“)”");
    }
    const std::size_t bad = Seek(text, at + 1, close, check,
                                 [](char16_t c) { return !IsIdentifier(c) && !IsBlank(c); });
    if (bad < close) {
      Fail(text, bad, Quoted(text[bad]) + u"不是类型转换的一部分");
    }
    check.Count(close - at);
    at = SkipSpace(text, close + 1, check);
  }
  if (at < text.size() && text[at] == u'\'') {
    if (at + 1 == text.size()) {
      Fail(text, at, u"字符常量应是引号中的一个字符");
    }
    const Character character = ReadCharacter(text, at + 1);
    if (character.byte < 0 || character.next >= text.size() || text[character.next] != u'\'') {
      Fail(text, at, u"字符常量应是引号中的一个字符");
    }
    return {static_cast<std::uint8_t>(character.byte), character.next + 1};
  }
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
    negative = text[at] == u'-';
    at = SkipSpace(text, at + 1, check);
  }
  int radix = 10;
  if (at + 1 < text.size() && text[at] == u'0') {
    switch (text[at + 1]) {
      case u'x':
      case u'X':
        radix = 16;
        break;
      case u'b':
      case u'B':
        radix = 2;
        break;
      case u'o':
      case u'O':
        radix = 8;
        break;
      default:
        break;
    }
  }
  if (radix != 10) {
    at += 2;
  }
  const std::size_t digits = at;
  std::uint64_t value = 0;
  at = FirstWhere(at, text.size(), check, [&](std::size_t index) {
    const char16_t c = text[index];
    if (c == u'_' && index > digits) {
      return false;
    }
    const int digit = IsHexDigit(c) ? HexDigitValue(c) : -1;
    if (digit < 0 || digit >= radix) {
      return true;
    }
    value = std::min<std::uint64_t>(
        value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit), 0x10000);
    return false;
  });
  check.Count(at - digits);
  if (at == digits) {
    Fail(text, at, at < text.size() ? Quoted(text[at]) + u"不是数组的值" : u"数组没有结束");
  }
  if (radix == 10 && text[digits] == u'0' && at - digits > 1) {
    Fail(text, digits,
         QuotedRun(text.substr(digits, at - digits)) + u"以 0 开头，不知是八进制还是十进制");
  }
  // Type suffixes of Rust (u8, i8), C (u) and F# (uy); a '_' may lead them.
  static constexpr std::array<std::u16string_view, 6> kSuffixes = {u"u8", u"i8", u"uy",
                                                                   u"u",  u"U",  u"y"};
  std::size_t suffix = at < text.size() && text[at] == u'_' ? at + 1 : at;
  for (const std::u16string_view candidate : kSuffixes) {
    if (text.substr(suffix, candidate.size()) == candidate &&
        (suffix + candidate.size() == text.size() ||
         !IsIdentifier(text[suffix + candidate.size()]))) {
      at = suffix + candidate.size();
      break;
    }
  }
  if (at < text.size() && IsIdentifier(text[at])) {
    Fail(text, at, Quoted(text[at]) + u"不是数组的值");
  }
  if ((negative && value > 0x80) || (!negative && value > 0xFF)) {
    Fail(text, start, QuotedRun(text.substr(start, at - start)) + u"超出一个字节的范围");
  }
  const auto byte = static_cast<std::uint8_t>(negative ? 0x100 - value : value);
  return {byte, at};
}

// What may close a declaration after its literal: ')' of a call, ';', ','.
void CheckDeclarationEnd(std::u16string_view text, std::size_t at, StopCheck& check) {
  while (at < text.size()) {
    if (text[at] != u')' && text[at] != u';' && text[at] != u',') {
      Fail(text, at, Quoted(text[at]) + u"不是字符串的一部分");
    }
    check.Count(1);
    at = SkipSpace(text, at + 1, check);
  }
}

}  // namespace

CodeLiteral LooksLikeCode(std::u16string_view text, StopCheck& check) {
  const std::size_t start = SkipSpace(text, 0, check);
  if (text.substr(start).starts_with(u"<Buffer")) {
    return CodeLiteral::kNodeBuffer;
  }
  const std::size_t quote = FirstQuote(text, check);
  const std::size_t opener = ArrayOpener(text, check);
  if (quote != kNone && (opener == kNone || quote < opener)) {
    const std::u16string_view before = text.substr(
        0, LastWhere(0, quote, check, [&](std::size_t index) { return !IsSpace(text[index]); }));
    return before.ends_with(u"fromhex(") ? CodeLiteral::kHexString : CodeLiteral::kString;
  }
  return opener != kNone ? CodeLiteral::kArray : CodeLiteral::kNone;
}

Bytes ReadByteArray(std::u16string_view text, const DumpLimits& limits) {
  StopCheck check(limits.stop);
  ByteSink sink(text, limits.maxBytes, check, text.size() / 5);
  const std::size_t opener = ArrayOpener(text, check);
  if (opener == kNone) {
    Fail(text, SkipSpace(text, 0, check), u"没有数组开头的“{”或“[”");
  }
  const char16_t closer = text[opener] == u'{' ? u'}' : u']';
  std::size_t at = SkipSpace(text, opener + 1, check);
  while (true) {
    if (at == text.size()) {
      Fail(text, at, u"数组没有结束");
    }
    if (text[at] == closer) {
      break;
    }
    const Element element = ReadElement(text, at, check);
    sink.Push(element.byte, at);
    at = SkipSpace(text, element.next, check);
    if (at < text.size() && text[at] == u',') {
      at = SkipSpace(text, at + 1, check);
    } else if (at < text.size() && text[at] != closer) {
      Fail(text, at, Quoted(text[at]) + u"不是“,”，数组的值之间应有逗号");
    }
  }
  const std::size_t another =
      Seek(text, at + 1, text.size(), check, [](char16_t c) { return c == u'{' || c == u'['; });
  if (another != text.size()) {
    Fail(text, another, u"数组之后还有一个数组，一次只读一个");
  }
  return sink.Take();
}

Bytes ReadStringLiterals(std::u16string_view text, const DumpLimits& limits, bool& bytesPrefix) {
  StopCheck check(limits.stop);
  ByteSink sink(text, limits.maxBytes, check, text.size() / 4);
  std::size_t at = FirstQuote(text, check);
  if (at == kNone) {
    Fail(text, SkipSpace(text, 0, check), u"没有引号括起的字符串");
  }
  // Only b (bytes) may stand before the first quote: another prefix (r, u8,
  // L) changes what the literal means.
  const std::size_t prefix =
      LastWhere(0, at, check, [&](std::size_t index) { return !IsIdentifier(text[index]); });
  const std::u16string_view letters = text.substr(prefix, at - prefix);
  if (!letters.empty() && letters != u"b" && letters != u"B") {
    Fail(text, prefix, u"不认识字符串前缀" + QuotedRun(letters));
  }
  bytesPrefix = !letters.empty();
  while (true) {
    const char16_t quote = text[at];
    ++at;
    check.Count(1);  // a literal may be empty
    while (true) {
      if (at == text.size()) {
        Fail(text, at, u"字符串没有结束");
      }
      if (text[at] == quote) {
        break;
      }
      const Character character = ReadCharacter(text, at);
      if (character.byte >= 0) {
        sink.Push(static_cast<std::uint8_t>(character.byte), at);
      } else {
        check.Count(character.next - at);  // a continued line gives no byte
      }
      at = character.next;
    }
    // Literals side by side, or joined by '+', are one.
    at = SkipSpace(text, at + 1, check);
    if (at < text.size() && text[at] == u'+') {
      at = SkipSpace(text, at + 1, check);
    }
    if (at < text.size() && (text[at] == u'b' || text[at] == u'B') && at + 1 < text.size() &&
        (text[at + 1] == u'\'' || text[at + 1] == u'"')) {
      ++at;
    }
    if (at == text.size() || (text[at] != u'\'' && text[at] != u'"')) {
      break;
    }
  }
  CheckDeclarationEnd(text, at, check);
  return sink.Take();
}

Bytes ReadHexString(std::u16string_view text, const DumpLimits& limits) {
  StopCheck check(limits.stop);
  const std::size_t open = FirstQuote(text, check);
  const char16_t quote = text[open];
  const std::size_t close =
      Seek(text, open + 1, text.size(), check, [quote](char16_t c) { return c == quote; });
  if (close == text.size()) {
    Fail(text, text.size(), u"字符串没有结束");
  }
  // The quoted text read as plain hex where it stands, everything else made
  // blank but the line breaks, so that a bad digit is found at its place.
  std::u16string inside(text.size(), u' ');
  FirstWhere(0, text.size(), check, [&](std::size_t at) {
    if ((at > open && at < close) || text[at] == u'\n') {
      inside[at] = text[at];
    }
    return false;  // every character
  });
  Bytes bytes = ReadPlainHex(inside, limits);
  CheckDeclarationEnd(text, SkipSpace(text, close + 1, check), check);
  return bytes;
}

Bytes ReadNodeBuffer(std::u16string_view text, const DumpLimits& limits) {
  StopCheck check(limits.stop);
  ByteSink sink(text, limits.maxBytes, check, text.size() / 3);
  std::size_t at = SkipSpace(text, 0, check);
  if (!text.substr(at).starts_with(u"<Buffer")) {
    Fail(text, at, u"不以“<Buffer”开头");
  }
  at += std::u16string_view(u"<Buffer").size();
  while (true) {
    at = SkipSpace(text, at, check);
    if (at == text.size()) {
      Fail(text, at, u"Buffer 没有结束的“>”");
    }
    if (text[at] == u'>') {
      break;
    }
    if (text.substr(at, 3) == u"...") {
      Fail(text, at, u"Buffer 的显示被截断了（“...”），少了后面的字节");
    }
    if (at + 1 >= text.size() || !IsHexDigit(text[at]) || !IsHexDigit(text[at + 1]) ||
        (at + 2 < text.size() && !IsSpace(text[at + 2]) && text[at + 2] != u'>')) {
      Fail(text, at, Quoted(text[at]) + u"不是两位的十六进制数");
    }
    sink.PushPair(at);
    at += 2;
  }
  const std::size_t rest = SkipSpace(text, at + 1, check);
  if (rest < text.size()) {
    Fail(text, rest, u"Buffer 之后还有" + Quoted(text[rest]));
  }
  return sink.Take();
}

}  // namespace convert::dump
