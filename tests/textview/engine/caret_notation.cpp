/*
 * Converts between a marked fixture string and a text with its selection. Parsing drops the
 * markers and expands the symbols, so positions count code units of the resulting text; formatting
 * walks that text and puts markers and symbols back.
 */
#include "tests/textview/engine/caret_notation.h"

#include <optional>
#include <stdexcept>

namespace textview::engine::testing {
namespace {

constexpr char16_t kCaret = u'|';
constexpr char16_t kAnchor = u'^';
constexpr char16_t kCrLf = u'⏎';
constexpr char16_t kCr = u'␍';
constexpr char16_t kLf = u'␊';
constexpr char16_t kTab = u'⇥';

void SetOnce(std::optional<int>& marker, int position) {
  if (marker) {
    throw std::invalid_argument("repeated marker");
  }
  marker = position;
}

}  // namespace

CaretText ParseCaret(std::u16string_view notation) {
  CaretText parsed;
  std::optional<int> caret;
  std::optional<int> anchor;
  for (const char16_t c : notation) {
    // Taken before anything is appended: in "A⏎|B" the symbol has already added two units, so the
    // caret is 3.
    const int position = static_cast<int>(parsed.text.size());
    switch (c) {
      case kCaret:
        SetOnce(caret, position);
        break;
      case kAnchor:
        SetOnce(anchor, position);
        break;
      case kCrLf:
        parsed.text += u"\r\n";
        break;
      case kCr:
        parsed.text += u'\r';
        break;
      case kLf:
        parsed.text += u'\n';
        break;
      case kTab:
        parsed.text += u'\t';
        break;
      default:
        parsed.text += c;
    }
  }
  if (anchor && !caret) {
    throw std::invalid_argument("anchor without a caret");
  }
  parsed.selection.caret = caret.value_or(0);
  // Without an anchor the selection is empty, both ends at the caret.
  parsed.selection.anchor = anchor.value_or(parsed.selection.caret);
  return parsed;
}

std::u16string FormatCaret(std::u16string_view text, Selection selection) {
  std::u16string out;
  auto markersAt = [&](std::size_t position) {
    if (!selection.Empty() && static_cast<std::size_t>(selection.anchor) == position) {
      out += kAnchor;
    }
    if (static_cast<std::size_t>(selection.caret) == position) {
      out += kCaret;
    }
  };
  auto markerAt = [&](std::size_t position) {
    return static_cast<std::size_t>(selection.anchor) == position ||
           static_cast<std::size_t>(selection.caret) == position;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    markersAt(i);
    const char16_t c = text[i];
    // The joined branch steps over the LF and so never calls markersAt for its position; without
    // the markerAt check a caret between CR and LF would vanish from the output.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' && !markerAt(i + 1)) {
      out += kCrLf;
      ++i;
    } else if (c == u'\r') {
      out += kCr;
    } else if (c == u'\n') {
      out += kLf;
    } else if (c == u'\t') {
      out += kTab;
    } else {
      out += c;
    }
  }
  // The loop stops before the end position, where a marker may also stand.
  markersAt(text.size());
  return out;
}

}  // namespace textview::engine::testing
