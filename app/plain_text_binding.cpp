#include "app/plain_text_binding.h"

#include <algorithm>
#include <climits>
#include <vector>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "app/memo_edit.h"

namespace app {
namespace {

// Below this a paragraph shapes in well under a millisecond on every paint.
constexpr int kLongBlock = 1024;

// Keeps shaped glyphs between paints: a formatted dump is one paragraph, and
// without the cache every click re-shapes all of it. Short blocks are left
// alone: asking for their layouts would create one for every line of a pasted
// dump, hundreds of thousands of them, where Qt creates only the shown ones.
void EnableLayoutCache(const QTextDocument& document, int from, int to) {
  const QTextBlock last = document.findBlock(to);
  for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
    if (block.length() > kLongBlock) {
      block.layout()->setCacheEnabled(true);
    }
    if (block == last) {
      break;
    }
  }
}

// Whether the document holds a text inserted into it exactly as given: CR, LF,
// the paragraph separator and the two frame marks become block breaks.
bool InsertsVerbatim(const std::u16string& text) {
  return std::none_of(text.begin(), text.end(), [](char16_t c) {
    return c == u'\r' || c == u'\n' || c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1';
  });
}

}  // namespace

std::u16string LogicText(const QTextDocument& document) {
  std::u16string text;
  text.reserve(static_cast<std::size_t>(document.characterCount() + document.blockCount()));
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) {
      text += u"\r\n";
    }
    const QString line = block.text();
    text.append(reinterpret_cast<const char16_t*>(line.utf16()),
                static_cast<std::size_t>(line.size()));
  }
  return text;
}

LineBreakMap LineBreakMapOf(const QTextDocument& document) {
  std::vector<int> lengths;
  lengths.reserve(static_cast<std::size_t>(document.blockCount()));
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    lengths.push_back(block.length() - 1);
  }
  return LineBreakMap(lengths);
}

PlainTextBinding::PlainTextBinding(MemoEdit* edit) : QObject(edit), edit_(edit) {
  QTextDocument* document = edit->document();
  EnableLayoutCache(*document, 0, document->characterCount());
  connect(document, &QTextDocument::contentsChange, this, &PlainTextBinding::OnContentsChange);
}

void PlainTextBinding::OnContentsChange(int position, int /*removed*/, int added) {
  textStale_ = true;
  map_.reset();
  kept_.reset();
  EnableLayoutCache(*edit_->document(), position, position + added);
}

const LineBreakMap& PlainTextBinding::Map() {
  if (!map_) {
    map_ = LineBreakMapOf(*edit_->document());
  }
  return *map_;
}

void PlainTextBinding::Load(analysis::TextControl& control) {
  const QTextCursor cursor = edit_->textCursor();
  int start = 0;
  int length = 0;
  if (kept_ && cursor.anchor() == kept_->anchor && cursor.position() == kept_->position) {
    start = kept_->start;
    length = kept_->length;
  } else {
    start = Map().ToLogic(cursor.selectionStart());
    length = Map().ToLogic(cursor.selectionEnd()) - start;
  }
  if (textStale_) {
    control.Load(LogicText(*edit_->document()), start, length);
    textStale_ = false;
  } else {
    control.LoadSelection(start, length);
  }
}

void PlainTextBinding::Apply(analysis::TextControl& control) {
  // The document keeps its own undo: the replaced text is not needed, and a
  // splice left behind would be merged with the next one.
  control.TakeSplice();
  const analysis::TextChanges changes = control.TakeChanges();
  if (changes.text) {
    ReplaceText(control.Text());
  }
  if (changes.text || changes.selection) {
    ShowSelection(control.SelStart(), control.SelLength(),
                  changes.text || changes.scrollToSelectionEnd);
  }
}

void PlainTextBinding::ReplaceText(const std::u16string& text) {
  // One edit block, so that one undo brings the old text back.
  QTextCursor cursor(edit_->document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  const QString replacement = QString::fromStdU16String(text);
  edit_->PrepareWrapping(replacement, true);
  cursor.insertText(replacement);
  cursor.endEditBlock();
  // The control already holds what the document now shows: copying it back
  // on the next event would cost a full copy of a text of many megabytes.
  textStale_ = !InsertsVerbatim(text);
}

void PlainTextBinding::ShowSelection(int start, int length, bool scroll) {
  const LineBreakMap& map = Map();
  const int end = start + std::clamp(length, 0, INT_MAX - start);
  // A break that is partly selected is shown selected.
  const int shownStart = map.ToShown(start, LineBreakMap::Between::kLineEnd);
  const int shownEnd =
      end > start ? map.ToShown(end, LineBreakMap::Between::kNextLineStart) : shownStart;
  QTextCursor cursor(edit_->document());
  cursor.setPosition(shownStart);
  cursor.setPosition(shownEnd, QTextCursor::KeepAnchor);
  if (scroll) {
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
  } else {
    // setTextCursor scrolls the caret into view by itself; undo that.
    QScrollBar* vertical = edit_->verticalScrollBar();
    QScrollBar* horizontal = edit_->horizontalScrollBar();
    const int top = vertical->value();
    const int left = horizontal->value();
    edit_->setTextCursor(cursor);
    vertical->setValue(top);
    horizontal->setValue(left);
  }
  kept_ = KeptSelection{cursor.anchor(), cursor.position(), start, length};
}

}  // namespace app
