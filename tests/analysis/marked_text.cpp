/*
 * Translates between the marked notation and a plain text with selection offsets. ParseMarked goes
 * through the notation once, building the text and taking each offset from the length built so
 * far. FormatMarked and ShowInvisibles go the other way through AppendRange, which decides where
 * CR LF becomes one symbol. Offsets count UTF-16 code units.
 */
#include "tests/analysis/marked_text.h"

#include <stdexcept>

namespace analysis::testing {
namespace {

constexpr char16_t kCrLf = u'⏎';
constexpr char16_t kCr = u'␍';
constexpr char16_t kLf = u'␊';
constexpr char16_t kTab = u'⇥';

void AppendVisible(std::u16string& out, char16_t c) {
  switch (c) {
    case u'\r':
      out.push_back(kCr);
      break;
    case u'\n':
      out.push_back(kLf);
      break;
    case u'\t':
      out.push_back(kTab);
      break;
    default:
      out.push_back(c);
  }
}

// Writes text[from, to) with CR LF pairs inside the range as one symbol.
void AppendRange(std::u16string& out, std::u16string_view text, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    // The LF must lie inside the range too. With the range ending between CR and LF, each is
    // written as its own symbol, which keeps a split pair visible.
    if (text[i] == u'\r' && i + 1 < to && text[i + 1] == u'\n') {
      out.push_back(kCrLf);
      ++i;
    } else {
      AppendVisible(out, text[i]);
    }
  }
}

}  // namespace

MarkedText ParseMarked(std::u16string_view notation) {
  MarkedText marked;
  bool markerSeen = false;
  bool inSelection = false;
  for (const char16_t c : notation) {
    // Markers add nothing to the text, so this is the offset of the next data character: in
    // "AA⏎[BB]" the bracket is met at 4.
    const int here = static_cast<int>(marked.text.size());
    switch (c) {
      case u'|':
      case u'[':
        if (markerSeen) {
          throw std::invalid_argument("more than one selection marker");
        }
        markerSeen = true;
        inSelection = c == u'[';
        marked.selStart = here;
        break;
      case u']':
        if (!inSelection) {
          throw std::invalid_argument("']' without '['");
        }
        // markerSeen stays set, so a further marker after a closed selection throws as well.
        inSelection = false;
        marked.selLength = here - marked.selStart;
        break;
      case kCrLf:
        marked.text.append(u"\r\n");
        break;
      case kCr:
        marked.text.push_back(u'\r');
        break;
      case kLf:
        marked.text.push_back(u'\n');
        break;
      case kTab:
        marked.text.push_back(u'\t');
        break;
      default:
        marked.text.push_back(c);
    }
  }
  if (inSelection) {
    throw std::invalid_argument("'[' without ']'");
  }
  return marked;
}

std::u16string FormatMarked(std::u16string_view text, int selStart, int selLength) {
  const auto start = static_cast<std::size_t>(selStart);
  const auto end = start + static_cast<std::size_t>(selLength);
  std::u16string out;
  // Needs 0 <= selStart and selStart + selLength <= text.size(). Three separate ranges keep pairs
  // from joining across a bracket: "AA\r\nBB" with 3 and 2 gives "AA␍[␊B]B".
  AppendRange(out, text, 0, start);
  if (selLength == 0) {
    out.push_back(u'|');
  } else {
    out.push_back(u'[');
    AppendRange(out, text, start, end);
    out.push_back(u']');
  }
  AppendRange(out, text, end, text.size());
  return out;
}

std::u16string ShowInvisibles(std::u16string_view text) {
  std::u16string out;
  AppendRange(out, text, 0, text.size());
  return out;
}

}  // namespace analysis::testing
