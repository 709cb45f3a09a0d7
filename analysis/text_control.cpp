#include "analysis/text_control.h"

#include <algorithm>
#include <climits>

namespace analysis {
namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

// Positions are ints, as the window's controls count them; a text beyond
// INT_MAX code units is not representable there either.
int SizeOf(const std::u16string& text) {
  return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
}

}  // namespace

std::u16string TextControl::SelText() const {
  return text_.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}

void TextControl::SetText(std::u16string text) {
  if (text == text_) {
    return;
  }
  text_ = std::move(text);
  selStart_ = 0;
  selLength_ = 0;
  changes_.text = true;
}

void TextControl::SetSelStart(int start) {
  selStart_ = std::clamp(start, 0, SizeOf(text_));
  selLength_ = 0;
  changes_.selection = true;
}

void TextControl::SetSelLength(int length) {
  selLength_ = std::clamp(length, 0, SizeOf(text_) - selStart_);
  changes_.selection = true;
  changes_.scrollToSelectionEnd = true;
}

void TextControl::AddLine(std::u16string_view line) {
  const bool atLineStart = text_.empty() || text_.ends_with(kLineBreak);
  if (atLineStart) {
    text_.append(line);
    text_.append(kLineBreak);
  } else {
    text_.append(kLineBreak);
    text_.append(line);
  }
  selStart_ = SizeOf(text_);
  selLength_ = 0;
  changes_.text = true;
  changes_.selection = true;
}

void TextControl::Load(std::u16string text, int selStart, int selLength) {
  text_ = std::move(text);
  LoadSelection(selStart, selLength);
}

void TextControl::LoadSelection(int selStart, int selLength) {
  selStart_ = std::clamp(selStart, 0, SizeOf(text_));
  selLength_ = std::clamp(selLength, 0, SizeOf(text_) - selStart_);
}

TextChanges TextControl::TakeChanges() {
  return std::exchange(changes_, TextChanges{});
}

}  // namespace analysis
