// base64 of the standard or the URL-safe alphabet, in lines of any length,
// padded with '=' to whole groups of four as encoders write it. Unpadded
// text is refused: with hex digits among its symbols, a short hex text with
// a typo would too often read as base64.

#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

int SymbolValue(char16_t c) {
  if (c >= u'A' && c <= u'Z') {
    return c - u'A';
  }
  if (c >= u'a' && c <= u'z') {
    return c - u'a' + 26;
  }
  if (c >= u'0' && c <= u'9') {
    return c - u'0' + 52;
  }
  if (c == u'+' || c == u'-') {
    return 62;
  }
  if (c == u'/' || c == u'_') {
    return 63;
  }
  return -1;
}

}  // namespace

bool CouldBeBase64(std::u16string_view text) {
  LineReader lines(text);
  Line line;
  while (lines.Next(line)) {
    line = Trimmed(text, line);
    for (std::size_t at = line.begin; at < line.end; ++at) {
      if (SymbolValue(text[at]) < 0 && text[at] != u'=') {
        return false;
      }
    }
  }
  return true;
}

Bytes ReadBase64(std::u16string_view text, std::size_t maxBytes) {
  ByteSink sink(text, maxBytes, text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int bitCount = 0;
  std::size_t symbols = 0;
  std::size_t padding = 0;
  std::size_t groupStart = 0;  // the first character of the group of four being read
  // Blanks may stand at either end of a line, never between its symbols.
  bool lineHasSymbol = false;
  std::size_t blankAfterSymbol = std::u16string_view::npos;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (c == u'\r' || c == u'\n') {
      lineHasSymbol = false;
      blankAfterSymbol = std::u16string_view::npos;
      continue;
    }
    if (IsBlank(c)) {
      if (lineHasSymbol && blankAfterSymbol == std::u16string_view::npos) {
        blankAfterSymbol = at;
      }
      continue;
    }
    if (blankAfterSymbol != std::u16string_view::npos) {
      Fail(text, blankAfterSymbol, Quoted(text[blankAfterSymbol]) + u"不是 base64 字符");
    }
    lineHasSymbol = true;
    if ((symbols + padding) % 4 == 0) {
      groupStart = at;
    }
    if (c == u'=') {
      if (++padding > 2) {
        Fail(text, at, u"base64 末尾最多有两个“=”");
      }
      continue;
    }
    if (padding > 0) {
      Fail(text, at, u"base64 的“=”只能在末尾");
    }
    const int value = SymbolValue(c);
    if (value < 0) {
      Fail(text, at, Quoted(c) + u"不是 base64 字符");
    }
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    bitCount += 6;
    ++symbols;
    if (bitCount >= 8) {
      bitCount -= 8;
      sink.Push(static_cast<std::uint8_t>(bits >> bitCount), at);
    }
  }
  if ((symbols + padding) % 4 != 0) {
    Fail(text, groupStart, u"base64 的最后一组不足 4 个字符");
  }
  return sink.Take();
}

}  // namespace convert::dump
