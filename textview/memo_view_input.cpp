// The memo's input: keys, mouse, the edit menu, the clipboard and input
// methods, each turned into one call of the model.

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include "textview/edit_keys.h"
#include "textview/edit_menu.h"
#include "textview/engine/text_units.h"
#include "textview/memo_view.h"
#include "textview/qt_text.h"
#include "textview/wait_cursor.h"

namespace textview {
namespace {

using Step = engine::MemoModel::Step;

// Texts beyond this take long enough to lay out to show the wait cursor.
constexpr qsizetype kLargeText = qsizetype{1} << 16;
// How often a drag past an edge scrolls by one row.
constexpr int kAutoScrollMs = 50;

// One row of the key table: a key press that matches the standard key makes the caret take the
// step. With extend set the selection's anchor stays and only the caret moves.
struct MoveKey {
  QKeySequence::StandardKey key;
  Step step;
  bool extend;
};

// HandleMove takes the first row whose key matches, through Qt's bindings for the platform. The
// array's count must equal the number of rows: a larger one would leave zeroed entries at the end,
// which are no moves at all.
constexpr std::array<MoveKey, 24> kMoveKeys = {{
    {QKeySequence::MoveToNextChar, Step::kRight, false},
    {QKeySequence::SelectNextChar, Step::kRight, true},
    {QKeySequence::MoveToPreviousChar, Step::kLeft, false},
    {QKeySequence::SelectPreviousChar, Step::kLeft, true},
    {QKeySequence::MoveToNextWord, Step::kWordRight, false},
    {QKeySequence::SelectNextWord, Step::kWordRight, true},
    {QKeySequence::MoveToPreviousWord, Step::kWordLeft, false},
    {QKeySequence::SelectPreviousWord, Step::kWordLeft, true},
    {QKeySequence::MoveToNextLine, Step::kDown, false},
    {QKeySequence::SelectNextLine, Step::kDown, true},
    {QKeySequence::MoveToPreviousLine, Step::kUp, false},
    {QKeySequence::SelectPreviousLine, Step::kUp, true},
    {QKeySequence::MoveToNextPage, Step::kPageDown, false},
    {QKeySequence::SelectNextPage, Step::kPageDown, true},
    {QKeySequence::MoveToPreviousPage, Step::kPageUp, false},
    {QKeySequence::SelectPreviousPage, Step::kPageUp, true},
    {QKeySequence::MoveToStartOfLine, Step::kRowStart, false},
    {QKeySequence::SelectStartOfLine, Step::kRowStart, true},
    {QKeySequence::MoveToEndOfLine, Step::kRowEnd, false},
    {QKeySequence::SelectEndOfLine, Step::kRowEnd, true},
    {QKeySequence::MoveToStartOfDocument, Step::kTextStart, false},
    {QKeySequence::SelectStartOfDocument, Step::kTextStart, true},
    {QKeySequence::MoveToEndOfDocument, Step::kTextEnd, false},
    {QKeySequence::SelectEndOfDocument, Step::kTextEnd, true},
}};

// The clipboard holds line breaks as LF, as other programs on this platform
// expect; pasting turns them back into CR LF.
QString ForClipboard(std::u16string_view text) {
  QString copied;
  copied.reserve(static_cast<qsizetype>(text.size()));
  const auto append = [&copied, text](std::size_t from, std::size_t to) {
    copied.append(reinterpret_cast<const QChar*>(text.data() + from),
                  static_cast<qsizetype>(to - from));
  };
  // Each piece runs up to a CR that an LF follows, and the next piece starts at that LF, so only
  // the CR is dropped. For "a\r\nb" the match at index 1 appends [0, 1), then the tail [2, 4)
  // gives "a\nb". A CR without an LF is kept.
  std::size_t from = 0;
  for (std::size_t index = 0; index + 1 < text.size(); ++index) {
    if (text[index] == u'\r' && text[index + 1] == u'\n') {
      append(from, index);
      from = index + 1;
    }
  }
  append(from, text.size());
  return copied;
}

}  // namespace

// Commands are tried first, then caret moves, and only then the keys that edit directly. The two
// handlers do their own updating of the view, so their branch returns before AfterEdit; each
// editing key in the switch shares the one call at the end.
void MemoView::keyPressEvent(QKeyEvent* event) {
  if (HandleShortcut(event) || HandleMove(event)) {
    event->accept();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Backspace:
      model_.Backspace();
      break;
    case Qt::Key_Delete:
      model_.Delete();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      model_.InsertLineBreak();
      break;
    default:
      // A key that types nothing is ignored, so that Qt offers it to the parent widget, and the
      // view is not updated.
      if (!TypesText(*event)) {
        event->ignore();
        return;
      }
      model_.Type(ViewOf(event->text()));
      break;
  }
  event->accept();
  AfterEdit();
}

// Returns whether the key was used; on false keyPressEvent goes on to the moves and the plain
// keys. The two word deletions are carried out here, the other commands by RunEditAction.
bool MemoView::HandleShortcut(QKeyEvent* event) {
  const EditCommand command = EditCommandOf(*event);
  if (command == EditCommand::kNone) {
    return false;
  }
  if (command != EditCommand::kDeleteWordBefore && command != EditCommand::kDeleteWordAfter) {
    return RunEditAction(command, EditActions());
  }
  // Without a selection, one word step with extend set selects what is to go. An existing
  // selection is deleted as it stands, with no word added.
  if (model_.Selected().Empty()) {
    const bool before = command == EditCommand::kDeleteWordBefore;
    model_.Move(before ? Step::kWordLeft : Step::kWordRight, true, layouts_, VisibleRows());
  }
  DeleteSelection();
  return true;
}

bool MemoView::HandleMove(QKeyEvent* event) {
  for (const MoveKey& move : kMoveKeys) {
    if (!event->matches(move.key)) {
      continue;
    }
    const bool page = move.step == Step::kPageUp || move.step == Step::kPageDown;
    // Taken before the move, as the caret's distance from the top row. With the caret on row 12
    // and the top at row 10 it is 2; if the page step lands on row 32, the scroll bar is set to
    // 30.
    const int screenRow = model_.CaretRow() - TopRow();
    model_.Move(move.step, move.extend, layouts_, VisibleRows());
    if (page) {
      // The page turns with the caret, which keeps its place on the screen.
      const int caretRow = model_.CaretRow();
      // The scroll bar clamps a value to its range, so the range is brought up to date before the
      // value is set.
      UpdateScrollBars();
      verticalScrollBar()->setValue(caretRow - screenRow);
    }
    AfterCaretMove();
    return true;
  }
  return false;
}

void MemoView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    return;
  }
  // The composition stays where it was typed, before the caret moves.
  FinishComposition(preedit_);
  const Hit hit = HitAt(event->position().toPoint());
  const engine::Selection selection = model_.Selected();
  // Shift keeps the old anchor. With anchor 3 and caret 8, a click at 20 selects {3, 20} with
  // Shift and gives the bare caret {20, 20} without.
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  model_.Select({extend ? selection.anchor : hit.position, hit.position}, hit.upstream);
  pressed_ = true;
  dragging_ = true;
  AfterCaretMove();
}

void MemoView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
    return;
  }
  dragPoint_ = event->position().toPoint();
  DragTo(dragPoint_);
  // Only the vertical edges count. The timer is started once on leaving and not again by further
  // moves outside, since each restart would put off its next tick.
  const bool outside = dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height();
  if (outside && !autoScroll_.isActive()) {
    autoScroll_.start(kAutoScrollMs, this);
  } else if (!outside) {
    autoScroll_.stop();
  }
}

// Moves only the caret end of the selection; the anchor set by the press stays, so dragging back
// across it turns the selection round.
void MemoView::DragTo(const QPoint& viewportPoint) {
  const Hit hit = HitAt(viewportPoint);
  model_.Select({model_.Selected().anchor, hit.position}, hit.upstream);
  AfterCaretMove();
}

void MemoView::mouseReleaseEvent(QMouseEvent* event) {
  bool completesClick = false;
  if (event->button() == Qt::LeftButton) {
    autoScroll_.stop();
    dragging_ = false;
    if (pressed_) {
      pressed_ = false;
      // Rounding down finds the pixel the pointer is in. A y of -0.4 becomes -1 and lies outside,
      // where a plain cast would give 0; an x of 99.6 in a viewport 100 wide stays at 99, inside.
      const QPointF at = event->position();
      const QPoint pixel(static_cast<int>(std::floor(at.x())),
                         static_cast<int>(std::floor(at.y())));
      completesClick = viewport()->rect().contains(pixel);
    }
  }
  const QPoint globalPosition = event->globalPosition().toPoint();
  const bool rightButton = event->button() == Qt::RightButton;
  // Emitted for every button, with true only when a left press seen by mousePressEvent ends inside
  // the viewport. The signal goes out before the context menu opens.
  emit mouseReleased(completesClick);
  if (rightButton) {
    OpenContextMenu(globalPosition);
  }
}

void MemoView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    return;
  }
  // The second press of a double-click is no click of its own.
  pressed_ = false;
  dragging_ = false;
  model_.SelectWordAt(HitAt(event->position().toPoint()).position);
  AfterCaretMove();
}

void MemoView::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  // A press would open the menu before the release is analysed (X11 sends
  // this event on the press); the release opens it instead.
  if (event->reason() != QContextMenuEvent::Mouse) {
    // A menu asked for without the mouse has no useful pointer position, so it opens below the
    // caret.
    const QRect caret = CaretRect(model_.Selected().caret);
    OpenContextMenu(viewport()->mapToGlobal(caret.bottomLeft()));
  }
}

void MemoView::OpenContextMenu(const QPoint& globalPosition) {
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  const EditMenuState state{model_.CanUndo(), model_.CanRedo(), !model_.Selected().Empty(),
                            clipboard != nullptr && clipboard->hasText(), !model_.Text().empty()};
  QMenu* menu = MakeEditMenu(state, EditActions(), this);
  // The optional hook gets the finished menu before it is shown, so its changes are there when it
  // appears.
  if (extendMenu_) {
    extendMenu_(*menu);
  }
  // popup() returns at once, so the menu has to outlive this call; it cannot be a local object.
  menu->popup(globalPosition);
}

// The actions are bound by their order in this list. They capture the view itself, so they may be
// run only while it lives.
EditMenuActions MemoView::EditActions() {
  return {[this] { Undo(); },     [this] { Redo(); },  [this] { Cut(); },
          [this] { Copy(); },     [this] { Paste(); }, [this] { DeleteSelection(); },
          [this] { SelectAll(); }};
}

// An empty selection leaves the clipboard's content alone. Start and End put the two ends in
// order, so a selection made backwards copies the same text.
void MemoView::Copy() const {
  const engine::Selection selection = model_.Selected();
  if (selection.Empty()) {
    return;
  }
  const std::u16string_view selected =
      model_.Text().substr(static_cast<std::size_t>(selection.Start()),
                           static_cast<std::size_t>(selection.End() - selection.Start()));
  QGuiApplication::clipboard()->setText(ForClipboard(selected));
}

void MemoView::Cut() {
  // The copy must come first, as the deletion takes away the text it reads.
  Copy();
  DeleteSelection();
}

void MemoView::Paste() {
  // A clipboard without text (an image, say) has nothing to put in the
  // selection's place.
  const QString pasted = QGuiApplication::clipboard()->text();
  if (pasted.isEmpty()) {
    return;
  }
  // Lives to the end of the function, so the wait cursor also covers AfterEdit. The limit itself,
  // 65536 units, does not show it yet.
  const WaitCursor wait(pasted.size() > kLargeText);
  model_.Paste(ViewOf(pasted));
  AfterEdit();
}

void MemoView::DeleteSelection() {
  model_.DeleteSelection();
  AfterEdit();
}

void MemoView::SelectAll() {
  model_.SelectAll();
  AfterCaretMove();
}

void MemoView::Undo() {
  // Judged by the length before the step. The cast keeps the comparison between two unsigned
  // values.
  const WaitCursor wait(model_.Text().size() > static_cast<std::size_t>(kLargeText));
  model_.Undo();
  AfterEdit();
}

void MemoView::Redo() {
  const WaitCursor wait(model_.Text().size() > static_cast<std::size_t>(kLargeText));
  model_.Redo();
  AfterEdit();
}

// Selects the range and pastes over it, so line breaks are treated as in a paste. Unlike Paste(),
// an empty replacement is passed on to the model, and start equal to end names a place to insert.
void MemoView::ReplaceRange(int start, int end, const QString& replacement) {
  model_.Select({start, end});
  model_.Paste(ViewOf(replacement));
  AfterEdit();
}

void MemoView::SetSelection(int anchor, int caret) {
  model_.Select({anchor, caret});
  AfterCaretMove();
}

void MemoView::ShowRange(int start, int end) {
  const engine::RowIndex& rows = model_.Rows();
  // The end is shown first and the start last, so when the range is taller than the view the start
  // is what remains visible. The selection is not touched.
  EnsureRowVisible(rows.RowOf(end));
  EnsureRowVisible(rows.RowOf(start));
  viewport()->update();
}

void MemoView::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
    // The input method may replace text around the caret that it read
    // through ImSurroundingText, a correction for example.
    if (event->replacementLength() > 0) {
      // The replacement start counts from the caret: with the caret at 10, a start of -3 and a
      // length of 3 select [7, 10), which the committed text then takes the place of.
      const int start = model_.Selected().caret + event->replacementStart();
      model_.Select({start, start + event->replacementLength()});
    }
    model_.Type(ViewOf(event->commitString()));
  }
  // Set after the commit, so the new composition belongs to the caret's place behind the committed
  // text. An event that only changes the composition leaves the model's text alone and comes
  // straight here.
  preedit_ = PreeditOf(*event);
  event->accept();
  AfterEdit();
}

QVariant MemoView::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle: {
      // The caret rectangle is in viewport coordinates, while Qt asks for it in those of the view,
      // hence the mapping of its corner.
      const QRect caret = DrawnCaretRect();
      return QRect(viewport()->mapToParent(caret.topLeft()), caret.size());
    }
    case Qt::ImFont:
      return font();
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    default: {
      // An invalid answer means the query is not about the surrounding text, and the base class
      // answers it.
      const QVariant surrounding = SurroundingTextQuery(query, model_.Text(), model_.Selected());
      return surrounding.isValid() ? surrounding : QAbstractScrollArea::inputMethodQuery(query);
    }
  }
}

}  // namespace textview
