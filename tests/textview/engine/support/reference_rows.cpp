/*
 * Works out the expected row starts for the wrapping tests. The text is first cut into characters
 * with a kind each; a loop then lays out one row at a time, adding advances until a line break or
 * an ink character that does not fit, and records where the next row starts. RowTexts cuts the
 * text at such starts.
 */
#include "tests/textview/engine/support/reference_rows.h"

#include <cstddef>
#include <optional>

#include "tests/textview/engine/support/fake_advances.h"

namespace textview::engine::testing {
namespace {

enum class Kind { kLineBreak, kSpace, kTab, kInk };

// One character as the caret steps over it: CR LF and a surrogate pair are
// one; a lone CR, a lone LF and a lone surrogate are one each.
struct Character {
  int start;
  int length;
  Kind kind;
  char32_t code;
};

bool IsHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

std::vector<Character> Characters(std::u16string_view text) {
  std::vector<Character> characters;
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    const bool hasNext = i + 1 < text.size();
    Character character{static_cast<int>(i), 1, Kind::kInk, c};
    // Tested before the lone CR, or a CR LF would count as two breaks: "\r\r\n" gives a lone CR
    // and then one CR LF.
    if (c == u'\r' && hasNext && text[i + 1] == u'\n') {
      character = {static_cast<int>(i), 2, Kind::kLineBreak, c};
    } else if (c == u'\r' || c == u'\n') {
      character.kind = Kind::kLineBreak;
    } else if (c == u' ') {
      character.kind = Kind::kSpace;
    } else if (c == u'\t') {
      character.kind = Kind::kTab;
    } else if (IsHigh(c) && hasNext && IsLow(text[i + 1])) {
      // For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
      const char32_t code = 0x10000 + ((c - 0xD800u) << 10) + (text[i + 1] - 0xDC00u);
      character = {static_cast<int>(i), 2, Kind::kInk, code};
    }
    characters.push_back(character);
    i += static_cast<std::size_t>(character.length);
  }
  return characters;
}

// The advance of a stored character: control characters are drawn as their
// pictures (U+2400 + code, U+2421 for DEL), lone surrogates as U+FFFD, the
// rest as themselves.
int Advance(const Character& character, int x, const AdvanceTable::Measure& measure) {
  const int tabStop = Pixels(kFakeTabStopPixels);
  if (character.kind == Kind::kTab) {
    // x counts from the row's start. At 40 px the tab takes 32 - 8 = 24 px; exactly at a stop, as
    // at 64 px, it takes a whole 32.
    return tabStop - x % tabStop;
  }
  const char32_t c = character.code;
  if (c < 0x20) {
    return measure(0x2400 + c);
  }
  if (c == 0x7F) {
    return measure(0x2421);
  }
  if (c >= 0xD800 && c <= 0xDFFF) {
    return measure(0xFFFD);
  }
  return measure(c);
}

}  // namespace

std::vector<int> ReferenceRowStarts(std::u16string_view text, int width,
                                    const AdvanceTable::Measure& measure) {
  const std::vector<Character> characters = Characters(text);
  std::vector<int> starts{0};
  std::size_t first = 0;  // the row's first character
  while (first < characters.size()) {
    int x = 0;
    std::optional<std::size_t> afterBlank;
    std::optional<std::size_t> next;  // the next row's first character
    for (std::size_t i = first; i < characters.size(); ++i) {
      const Character& c = characters[i];
      if (c.kind == Kind::kLineBreak) {
        next = i + 1;
        break;
      }
      const int advance = Advance(c, x, measure);
      // Without i > first, a character wider than the row would start the same row again and the
      // outer loop would not end. At 20 px "1234567" breaks before the 3, as 14 + 7 > 20.
      if (c.kind == Kind::kInk && i > first && x + advance > width) {
        next = afterBlank ? *afterBlank : i;
        break;
      }
      x += advance;
      if (c.kind != Kind::kInk) {
        afterBlank = i + 1;
      }
    }
    if (!next) {
      break;
    }
    // After a final line break next is one past the last character, so the text's length starts an
    // empty last row: "12\r\n" gives 0 and 4.
    starts.push_back(*next < characters.size() ? characters[*next].start
                                               : static_cast<int>(text.size()));
    first = *next;
  }
  return starts;
}

std::vector<std::u16string> RowTexts(std::u16string_view text, const std::vector<int>& starts) {
  std::vector<std::u16string> rows;
  for (std::size_t row = 0; row < starts.size(); ++row) {
    const int end = row + 1 < starts.size() ? starts[row + 1] : static_cast<int>(text.size());
    rows.emplace_back(text.substr(static_cast<std::size_t>(starts[row]),
                                  static_cast<std::size_t>(end - starts[row])));
  }
  return rows;
}

}  // namespace textview::engine::testing
