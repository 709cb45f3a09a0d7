#include "app/plain_text_layout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace app {
namespace {

// Below this, walking the lines costs less than comparing the key.
constexpr int kManyLines = 64;

}  // namespace

PlainTextLayout::PlainTextLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

PlainTextLayout::Key PlainTextLayout::KeyOf(const QTextBlock& block) const {
  const QTextLayout* layout = block.layout();
  const QTextLine last = layout->lineAt(layout->lineCount() - 1);
  return {layout,
          layout->lineCount(),
          last.y() + last.height(),
          layout->lineAt(0).width(),
          document()->documentMargin(),
          !block.next().isValid(),
          block.isVisible()};
}

QRectF PlainTextLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!block.isValid() || block.layout()->lineCount() < kManyLines) {
    return QPlainTextDocumentLayout::blockBoundingRect(block);
  }
  const Key key = KeyOf(block);
  if (remembered_ && remembered_->key == key) {
    return remembered_->rect;
  }
  const QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
  remembered_ = Remembered{key, rect};
  return rect;
}

void PlainTextLayout::documentChanged(int from, int removed, int added) {
  // The base compares a changed block's rectangle before and after laying it
  // out again; neither may come from before the change, nor outlive it.
  remembered_.reset();
  QPlainTextDocumentLayout::documentChanged(from, removed, added);
  remembered_.reset();
}

}  // namespace app
