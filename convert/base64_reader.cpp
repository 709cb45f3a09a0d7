// base64 of the standard or the URL-safe alphabet (not both), in lines of
// any length, padded with '=' to whole groups of four as encoders write it.
// Unpadded text is refused: with hex digits among its symbols, a short hex
// text with a typo would too often read as base64. Unless the user names the
// form, a text is taken for base64 only when it looks like an encoder's:
// lines of one length, a multiple of four, and letters or digits among its
// symbols; a text that could as well be base32 is refused.

#include <optional>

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

bool IsBase32Symbol(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'2' && c <= u'7');
}

bool IsBase32HexSymbol(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'V');
}

}  // namespace

std::optional<Doubt> Base64Doubt(std::u16string_view text, StopCheck& check) {
  LineReader lines(text, check);
  Line line;
  std::size_t lineCount = 0;
  std::size_t width = 0;  // the first line's length, which every line but the last has
  Line previous;
  std::size_t characters = 0;
  bool alphanumeric = false;
  bool base32 = true;
  bool base32Hex = true;
  while (lines.NextFilled(line)) {
    line = Trimmed(text, line, check);
    const std::size_t length = line.end - line.begin;
    if (lineCount == 0) {
      width = length;
    } else if (previous.end - previous.begin != width) {
      return Doubt{previous.begin,
                   u"这一行与第一行长短不同，后面却还有行，不像 base64 编码器写出的行", false};
    } else if (length > width) {
      return Doubt{line.begin, u"这一行比第一行长，不像 base64 编码器写出的行", false};
    }
    FirstWhere(line.begin, line.end, check, [&](std::size_t at) {
      const char16_t c = text[at];
      alphanumeric = alphanumeric || (c != u'=' && SymbolValue(c) < 62);
      base32 = base32 && (c == u'=' || IsBase32Symbol(c));
      base32Hex = base32Hex && (c == u'=' || IsBase32HexSymbol(c));
      return false;  // every symbol
    });
    characters += length;
    previous = line;
    ++lineCount;
  }
  if (lineCount > 1 && width % 4 != 0) {
    return Doubt{
        0,
        u"这一行有 " + GroupedCount(width) + u" 个字符，不是 4 的倍数，不像 base64 编码器写出的行",
        false};
  }
  if (!alphanumeric) {
    return Doubt{0, u"这段文字没有字母或数字，不像 base64", false};
  }
  if ((base32 || base32Hex) && characters % 8 == 0) {
    return Doubt{0,
                 u"这段文字只用了 base32 的字符，长度也合 base32，不能确定是 base64；"
                 u"若确是 base64，请在“粘贴为十六进制”的子菜单中选择 base64",
                 true};
  }
  return std::nullopt;
}

bool CouldBeBase64(std::u16string_view text, StopCheck& check) {
  LineReader lines(text, check);
  Line line;
  while (lines.Next(line)) {
    line = Trimmed(text, line, check);
    if (Seek(text, line.begin, line.end, check,
             [](char16_t c) { return SymbolValue(c) < 0 && c != u'='; }) < line.end) {
      return false;
    }
  }
  return true;
}

Bytes ReadBase64(std::u16string_view text, const DumpLimits& limits) {
  StopCheck check(limits.stop);
  ByteSink sink(text, limits.maxBytes, check, text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int bitCount = 0;
  std::size_t symbols = 0;
  std::size_t padding = 0;
  std::size_t groupStart = 0;  // the first character of the group of four being read
  // Blanks may stand at either end of a line, never between its symbols.
  bool lineHasSymbol = false;
  std::size_t blankAfterSymbol = std::u16string_view::npos;
  int alphabet = 0;  // 1: "+/", 2: "-_" (URL-safe)
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (c == u'\r' || c == u'\n') {
      check.Count(1);  // the symbols count as the bytes they give
      lineHasSymbol = false;
      blankAfterSymbol = std::u16string_view::npos;
      continue;
    }
    if (IsBlank(c)) {
      check.Count(1);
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
    if (value >= 62) {
      const bool urlSafe = c == u'-' || c == u'_';
      if (alphabet != 0 && alphabet != (urlSafe ? 2 : 1)) {
        Fail(text, at, Quoted(c) + u"与前面的“+”“/”或“-”“_”不是同一种 base64 字母表");
      }
      alphabet = urlSafe ? 2 : 1;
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
