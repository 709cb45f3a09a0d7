// Plain hex: runs of hex digits between separators, each run optionally marked
// as a number by a 0x or \x prefix or an h suffix. A run that begins a line
// and ends in ':' and a blank ("0x0040: 01 02") is an address or offset of a
// layout that no reader knows, and is refused rather than read as bytes.

#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

constexpr bool IsSeparator(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u',' || c == u':' || c == u'-';
}

// Whether only blanks stand between the line's start and text[at].
bool StartsLine(std::u16string_view text, std::size_t at, StopCheck& check) {
  at = LastWhere(0, at, check, [&](std::size_t index) { return !IsBlank(text[index]); });
  return at == 0 || text[at - 1] == u'\n';
}

// A run from `start` that ends at text[at] == ':' before a blank or a break.
bool IsLabel(std::u16string_view text, std::size_t start, std::size_t at, StopCheck& check) {
  return at < text.size() && text[at] == u':' &&
         (at + 1 == text.size() || IsBlank(text[at + 1]) || text[at + 1] == u'\r' ||
          text[at + 1] == u'\n') &&
         StartsLine(text, start, check);
}

constexpr bool IsPrefix(std::u16string_view text, std::size_t at) {
  return at + 1 < text.size() && (text[at] == u'0' || text[at] == u'\\') &&
         (text[at + 1] == u'x' || text[at + 1] == u'X');
}

}  // namespace

Bytes ReadPlainHex(std::u16string_view text, const DumpLimits& limits) {
  StopCheck check(limits.stop);
  ByteSink sink(text, limits.maxBytes, check, text.size() / 2);
  const std::size_t size = text.size();
  std::size_t at = 0;
  while (at < size) {
    // Two digits in a row, the common case, take one step.
    if (at + 1 < size && IsHexDigit(text[at]) && IsHexDigit(text[at + 1]) &&
        (at + 2 == size || (IsSeparator(text[at + 2]) && text[at + 2] != u':'))) {
      sink.PushPair(at);
      at += 3;
      continue;
    }
    if (IsSeparator(text[at])) {
      check.Count(1);  // the pairs count as the bytes they give
      ++at;
      continue;
    }
    const std::size_t start = at;
    bool marked = IsPrefix(text, at);
    if (marked) {
      at += 2;
    }
    const std::size_t digits = at;
    at += HexRun(text, at, size, check);
    const std::size_t count = at - digits;
    if (count == 0) {
      if (marked) {
        Fail(text, at, QuotedRun(text.substr(start, 2)) + u"后面没有十六进制数字");
      }
      Fail(text, at, Quoted(text[at]) + u"不是十六进制数字");
    }
    if (at < size && (text[at] == u'h' || text[at] == u'H')) {
      ++at;
      marked = true;
    }
    if (at < size && !IsSeparator(text[at]) && text[at] != u'\\') {
      Fail(text, at, Quoted(text[at]) + u"不是十六进制数字");
    }
    if (IsLabel(text, start, at, check)) {
      Fail(text, start,
           QuotedRun(text.substr(start, at + 1 - start)) +
               u"像是地址或偏移（后面跟着“:”），不读作数据");
    }
    std::size_t pair = digits;
    if (count % 2 == 1) {
      if (!marked) {
        Fail(text, start, QuotedRun(text.substr(start, at - start)) + u"的十六进制数字个数是奇数");
      }
      // A number written with an odd count of digits: the assembler's leading
      // 0 (0FFh) goes, any other first digit is a byte of its own.
      if (count == 1 || text[digits] != u'0') {
        sink.Push(static_cast<std::uint8_t>(HexDigitValue(text[digits])), digits);
      }
      ++pair;
    }
    sink.PushPairs(pair, (digits + count - pair) / 2, false);
  }
  return sink.Take();
}

}  // namespace convert::dump
