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
  const int insertedLength = SizeOf(text);
  std::swap(text_, text);
  ++edits_;
  RecordSplice(0, std::move(text), insertedLength);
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

void TextControl::ReplaceSelection(std::u16string inserted) {
  const int insertedLength = SizeOf(inserted);
  std::u16string removed = Splice(selStart_, selLength_, std::move(inserted));
  RecordSplice(selStart_, std::move(removed), insertedLength);
  selStart_ += insertedLength;
  selLength_ = 0;
  changes_.text = true;
  changes_.selection = true;
}

void TextControl::AddLine(std::u16string_view line) {
  const bool atLineStart = text_.empty() || text_.ends_with(kLineBreak);
  const int start = SizeOf(text_);
  if (atLineStart) {
    text_.append(line);
    text_.append(kLineBreak);
  } else {
    text_.append(kLineBreak);
    text_.append(line);
  }
  ++edits_;
  RecordSplice(start, {}, SizeOf(text_) - start);
  selStart_ = SizeOf(text_);
  selLength_ = 0;
  changes_.text = true;
  changes_.selection = true;
}

void TextControl::Load(std::u16string text, int selStart, int selLength) {
  // What the view loads is what it shows: no change of the logic is pending.
  splice_.reset();
  text_ = std::move(text);
  ++edits_;
  LoadSelection(selStart, selLength);
}

void TextControl::LoadSelection(int selStart, int selLength) {
  selStart_ = std::clamp(selStart, 0, SizeOf(text_));
  selLength_ = std::clamp(selLength, 0, SizeOf(text_) - selStart_);
}

std::u16string TextControl::Replace(int start, int length, std::u16string inserted) {
  splice_.reset();
  return Splice(start, length, std::move(inserted));
}

std::u16string TextControl::Splice(int start, int length, std::u16string inserted) {
  ++edits_;
  // The whole text is swapped, not copied: 格式化 of a large dump replaces it all.
  if (start == 0 && length == SizeOf(text_)) {
    std::swap(text_, inserted);
    return inserted;
  }
  const auto at = static_cast<std::size_t>(start);
  const auto count = static_cast<std::size_t>(length);
  std::u16string removed = text_.substr(at, count);
  text_.replace(at, count, inserted);
  return removed;
}

TextChanges TextControl::TakeChanges() {
  return std::exchange(changes_, TextChanges{});
}

std::optional<TextSplice> TextControl::TakeSplice() {
  return std::exchange(splice_, std::nullopt);
}

void TextControl::RecordSplice(int start, std::u16string removed, int insertedLength) {
  if (!splice_) {
    splice_ = TextSplice{start, std::move(removed), insertedLength};
    return;
  }
  // A second change before the view took the first: one splice of the whole
  // text, from the text that the view still shows.
  const std::u16string_view now = text_;
  std::u16string between(now.substr(0, static_cast<std::size_t>(start)));
  between += removed;
  between += now.substr(static_cast<std::size_t>(start + insertedLength));
  const auto firstStart = static_cast<std::size_t>(splice_->start);
  const auto firstEnd = firstStart + static_cast<std::size_t>(splice_->insertedLength);
  std::u16string shown = between.substr(0, firstStart);
  shown += splice_->removed;
  shown += std::u16string_view(between).substr(firstEnd);
  if (shown == text_) {
    // Back to what the view shows: nothing for it to re-index or to undo.
    splice_.reset();
    return;
  }
  splice_ = TextSplice{0, std::move(shown), SizeOf(text_)};
}

}  // namespace analysis
