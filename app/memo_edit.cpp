/*
 * Builds a plain text box on its own document layout and picks the wrap mode from the text about
 * to come in. Pasted or dropped text gets there through insertFromMimeData; other callers must
 * call PrepareWrapping before they insert.
 */
#include "app/memo_edit.h"

#include <QMimeData>
#include <QTextDocument>

#include "app/plain_text_layout.h"

namespace app {
namespace {

// Below this a run lays out in a few milliseconds even wrapped at words.
constexpr qsizetype kLongRun = 4096;

bool HasLongRun(QStringView text) {
  qsizetype run = 0;
  for (const QChar character : text) {
    // Whitespace restarts the count; 4096 characters in a row still pass, the next one makes the
    // run long.
    run = character.isSpace() ? 0 : run + 1;
    if (run > kLongRun) {
      return true;
    }
  }
  return false;
}

}  // namespace

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
  auto* document = new QTextDocument(this);
  auto* layout = new PlainTextLayout(document);
  // QPlainTextEdit requires a plain text layout on the document it is given, so this precedes
  // setDocument.
  document->setDocumentLayout(layout);
  layout->setPaintDevice(viewport());
  setDocument(document);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void MemoEdit::PrepareWrapping(QStringView incoming, bool becomesWholeText) {
  if (HasLongRun(incoming)) {
    setWordWrapMode(QTextOption::WrapAnywhere);
  } else if (becomesWholeText) {
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  }
}

void MemoEdit::insertFromMimeData(const QMimeData* source) {
  if (source->hasText()) {
    // The existing text stays and may hold a long run, so a paste never restores word wrapping.
    PrepareWrapping(source->text(), false);
  }
  QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace app
