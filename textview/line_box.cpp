/*
 * Draws and edits a single line of text held by a line model, laying out just the slice that is
 * scrolled into view. Key, mouse, clipboard and input method events turn into calls on the model,
 * usually followed by Changed(), which repaints and informs input methods and screen readers.
 * Painting, hit testing and caret geometry share one cached layout from ShownPart(). LayoutIndex()
 * converts text positions into that layout, where a preedit shifts whatever follows the caret. The
 * model wraps no text but scrolls by an advance table, which is measured again when the font
 * changes.
 */
#include "textview/line_box.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include "analysis/text_control.h"
#include "textview/edit_keys.h"
#include "textview/edit_menu.h"
#include "textview/engine/text_units.h"
#include "textview/font_advances.h"
#include "textview/line_box_accessible.h"
#include "textview/qt_text.h"

namespace textview {
namespace {

// As a line edit leaves them between its frame and its text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// Zero-width characters take no room; the part laid out stays bounded anyway.
constexpr int kMaxShownUnits = 4096;
constexpr int kAutoScrollMs = 50;

}  // namespace

// The visible part laid out: [origin, end) of the text, drawn, with the
// preedit text of an input method at the caret.
struct LineBox::Shown {
  // The fields before the layout are the cache key that ShownPart() compares.
  std::uint64_t revision = 0;
  int origin = -1;
  int end = -1;
  QString preedit;
  // A position in the whole text, not an index into the layout.
  int preeditAt = 0;
  QTextLayout layout;
};

// The advance table is declared before the model in the class, so it is ready when the model's
// constructor receives it.
LineBox::LineBox(analysis::TextControl& control, QWidget* parent)
    : QWidget(parent),
      advances_(FontMeasure(ViewFont(font())), kTabStopUnits),
      model_(control, advances_) {
  InstallLineBoxAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_MacShowFocusRect);
  setCursor(Qt::IBeamCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setBackgroundRole(QPalette::Base);
}

// Defined here, where Shown is complete, because the unique_ptr to it cannot be destroyed from the
// header's forward declaration.
LineBox::~LineBox() = default;

void LineBox::SetKeyPressHandler(KeyPressHandler handler) {
  keyPressHandler_ = std::move(handler);
}

void LineBox::ApplyLogicChanges() {
  const engine::LineModel::LogicChanges changes = model_.TakeLogicChanges();
  // A call that finds nothing new leaves the caret's blink and the screen readers undisturbed.
  if (changes.text || changes.selection) {
    Changed();
  }
}

QString LineBox::text() const {
  return FromView(model_.Text());
}

void LineBox::setText(const QString& text) {
  model_.SetText(text.toStdU16String());
  Changed();
}

QString LineBox::selectedText() const {
  const engine::Selection selected = model_.Selected();
  return FromView(
      model_.Text().substr(static_cast<std::size_t>(selected.Start()),
                           static_cast<std::size_t>(selected.End() - selected.Start())));
}

bool LineBox::hasSelectedText() const {
  return !model_.Selected().Empty();
}

int LineBox::cursorPosition() const {
  return model_.Selected().caret;
}

int LineBox::selectionStart() const {
  // -1 without a selection, as QLineEdit reports it; selectionLength() is 0 then.
  return hasSelectedText() ? model_.Selected().Start() : -1;
}

int LineBox::selectionLength() const {
  return model_.Selected().End() - model_.Selected().Start();
}

void LineBox::SelectRange(int anchor, int caret) {
  model_.Select({anchor, caret});
  Changed();
}

void LineBox::ReplaceRange(int start, int end, const QString& text) {
  model_.ReplaceRange(start, end, ViewOf(text));
  Changed();
}

void LineBox::ShowRange(int start, int end) {
  // The start is scrolled to last, so it wins when the range is wider than the view.
  model_.ScrollTo(end);
  model_.ScrollTo(start);
  update();
}

void LineBox::selectAll() {
  model_.SelectAll();
  Changed();
}

void LineBox::copy() const {
  if (hasSelectedText()) {
    QApplication::clipboard()->setText(selectedText());
  }
}

void LineBox::cut() {
  if (hasSelectedText()) {
    // Copied first, since copy() reads the selection that the next call removes.
    copy();
    model_.DeleteSelection();
    Changed();
  }
}

void LineBox::paste() {
  // Exactly as it was copied: line breaks, NUL and all.
  const QString pasted = QApplication::clipboard()->text();
  // A clipboard without text leaves the selection as it is.
  if (pasted.isEmpty()) {
    return;
  }
  model_.Paste(ViewOf(pasted));
  Changed();
}

void LineBox::undo() {
  if (model_.Undo()) {
    Changed();
  }
}

void LineBox::redo() {
  if (model_.Redo()) {
    Changed();
  }
}

void LineBox::deleteSelection() {
  if (hasSelectedText()) {
    model_.DeleteSelection();
    Changed();
  }
}

// Describes a sunken line edit frame, so that the style measures and paints this box like a
// QLineEdit. Size hints, TextRect() and painting all go through it and therefore agree on the
// frame.
void LineBox::InitStyleOption(QStyleOptionFrame* option) const {
  option->initFrom(this);
  option->rect = contentsRect();
  option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
  option->midLineWidth = 0;
  option->state |= QStyle::State_Sunken;
  option->features = QStyleOptionFrame::None;
}

QRect LineBox::TextRect() const {
  QStyleOptionFrame option;
  InitStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  return contents.marginsRemoved(
      {kHorizontalMargin, kVerticalMargin, kHorizontalMargin, kVerticalMargin});
}

QSize LineBox::sizeHint() const {
  const QFontMetrics metrics(font());
  // At least 14 pixels for the text: a font 12 pixels high gives 14 + 2 = 16 before the style adds
  // its frame.
  const int height = std::max(metrics.height(), 14) + 2 * kVerticalMargin;
  // Room for 17 times the letter x: at 8 pixels each, 136 + 4 = 140 before the frame.
  const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin;
  QStyleOptionFrame option;
  InitStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize LineBox::minimumSizeHint() const {
  const QFontMetrics metrics(font());
  const int height = metrics.height() + 2 * kVerticalMargin;
  // Narrow, but still wide enough for the font's widest character.
  const int width = metrics.maxWidth() + 2 * kHorizontalMargin;
  QStyleOptionFrame option;
  InitStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

void LineBox::MeasureFont() {
  // The table is refilled before the model takes it, and the view width follows once the new
  // advances are in place.
  advances_.Reset(FontMeasure(ViewFont(font())), kTabStopUnits);
  model_.SetAdvances(advances_);
  UpdateViewWidth();
}

// Runs on resize, font and style changes. A text area of 200 pixels gives the model 199 pixels'
// worth of units, and a box too narrow for text gives 0 instead of a negative width.
void LineBox::UpdateViewWidth() {
  // One pixel stays for the caret behind the last character.
  model_.SetViewWidth(std::max(0, TextRect().width() - 1) * engine::kUnitsPerPixel);
}

// Where the layout's top left corner goes. There is no scroll offset, because the layout itself
// begins at the first visible character. The row is centred with an odd spare pixel above it: an
// area of 20 and a font height of 15 put it (20 - 15 + 1) / 2 = 3 pixels down, leaving 2 below.
QPointF LineBox::LayoutOrigin() const {
  const QRect area = TextRect();
  const QFontMetrics metrics(ViewFont(font()));
  return {static_cast<qreal>(area.left()),
          static_cast<qreal>(area.top() + (area.height() - metrics.height() + 1) / 2)};
}

// Returns the cached layout while its key still matches and builds a new one otherwise. A rebuild
// destroys the old layout, so the returned reference must not be kept across a change of the model
// or the preedit.
const LineBox::Shown& LineBox::ShownPart() const {
  const int origin = model_.Origin();
  const int end = model_.VisibleEnd(kMaxShownUnits);
  const int caret = model_.Selected().caret;
  // The caret counts only during a composition, when the preedit is drawn at it; plain caret moves
  // within the same slice reuse the layout.
  if (shown_ && shown_->revision == model_.Revision() && shown_->origin == origin &&
      shown_->end == end && shown_->preedit == preedit_.text &&
      (preedit_.Empty() || shown_->preeditAt == caret)) {
    return *shown_;
  }
  auto shown = std::make_unique<Shown>();
  shown->revision = model_.Revision();
  shown->origin = origin;
  shown->end = end;
  shown->preedit = preedit_.text;
  shown->preeditAt = caret;
  const std::u16string_view run = model_.Text().substr(static_cast<std::size_t>(origin),
                                                       static_cast<std::size_t>(end - origin));
  // Drawn and stored text match unit for unit, so caret - origin below is a valid index into the
  // drawn string.
  QString drawn = QString::fromStdU16String(engine::DisplayText(run));
  QList<QTextLayout::FormatRange> formats;
  if (!preedit_.Empty() && caret >= origin && caret <= end) {
    drawn.insert(caret - origin, preedit_.text);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    // With the origin at 10, the caret at 13 and a preedit of 2 units, the preedit is inserted at
    // index 3 and units 3 and 4 are underlined.
    formats.append({caret - origin, static_cast<int>(preedit_.text.size()), underlined});
  }
  shown->layout.setText(drawn);
  shown->layout.setFont(ViewFont(font()));
  QTextOption option;
  // The other methods read lineAt(0) alone, so the slice has to stay on one line.
  option.setWrapMode(QTextOption::NoWrap);
  // The same tab stops as the advance table uses; otherwise the model's widths and the drawn ones
  // would drift apart after a tab.
  option.setTabStopDistance(kTabStopPixels);
  shown->layout.setTextOption(option);
  shown->layout.setFormats(formats);
  // Keeps the shaped text, as one layout serves many paints and position lookups.
  shown->layout.setCacheEnabled(true);
  shown->layout.beginLayout();
  QTextLine line = shown->layout.createLine();
  line.setPosition({0, 0});
  shown->layout.endLayout();
  shown_ = std::move(shown);
  return *shown_;
}

// Maps a text position to an index in the layout, clamping it to the slice. Positions behind the
// caret skip the preedit: with the origin at 100 and a preedit of 2 units at 105, position 105
// gives 5 and 106 gives 8. The caret's own position maps to the front of the preedit, which is why
// callers drawing the caret add preedit_.cursor.
int LineBox::LayoutIndex(int position) const {
  const Shown& shown = ShownPart();
  const int index = std::clamp(position, shown.origin, shown.end) - shown.origin;
  const bool afterPreedit = !shown.preedit.isEmpty() && position > shown.preeditAt;
  return afterPreedit ? index + static_cast<int>(shown.preedit.size()) : index;
}

QRect LineBox::CharacterRect(int position) const {
  const Shown& shown = ShownPart();
  if (position < shown.origin || position >= shown.end) {
    return {};
  }
  const QTextLine line = shown.layout.lineAt(0);
  // A surrogate pair or a CR LF is one step and gets one box.
  const int next = engine::NextPosition(model_.Text(), position);
  const qreal left = line.cursorToX(LayoutIndex(position));
  const qreal right = line.cursorToX(LayoutIndex(std::min(next, shown.end)));
  const QPointF at = LayoutOrigin();
  // Rounded edges: neighbours meet without overlapping.
  const int top = qRound(at.y());
  // QRect corners are inclusive, hence the -1: edges at 10.4 and 17.6 cover pixels 10 to 17, and
  // the next character starts at 18.
  return {QPoint(qRound(at.x() + left), top),
          QPoint(qRound(at.x() + right) - 1, top + qRound(line.height()) - 1)};
}

int LineBox::PositionAt(int x) const {
  const Shown& shown = ShownPart();
  const QTextLine line = shown.layout.lineAt(0);
  int index = line.xToCursor(x - LayoutOrigin().x(), QTextLine::CursorBetweenCharacters);
  // Takes the preedit out again, the reverse of LayoutIndex(). With 3 preedit units at index 5, a
  // hit at 4 stays 4, a hit inside at 7 becomes 5, and a hit at 10 becomes 7.
  if (!shown.preedit.isEmpty() && index > shown.preeditAt - shown.origin) {
    index =
        std::max(shown.preeditAt - shown.origin, index - static_cast<int>(shown.preedit.size()));
  }
  return std::clamp(shown.origin + index, shown.origin, shown.end);
}

QRect LineBox::CaretRect() const {
  const Shown& shown = ShownPart();
  const QTextLine line = shown.layout.lineAt(0);
  const qreal x = line.cursorToX(LayoutIndex(model_.Selected().caret) + preedit_.cursor);
  const QPointF at = LayoutOrigin();
  // Widened to whole pixels: a caret at x 10.5 touches pixels 10 and 11, so the box is 2 wide.
  return QRectF(at.x() + x, at.y(), 1, line.height()).toAlignedRect();
}

void LineBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QStyleOptionFrame panel;
  InitStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

  const QRect area = TextRect();
  // Set after the panel is drawn, because the frame lies outside the text area.
  painter.setClipRect(area);
  const Shown& shown = ShownPart();
  QList<QTextLayout::FormatRange> selections;
  const engine::Selection selected = model_.Selected();
  // Cut to the slice, so a selection of the whole text formats just what is visible.
  const int from = std::max(selected.Start(), shown.origin);
  const int to = std::min(selected.End(), shown.end);
  if (from < to) {
    QTextCharFormat highlight;
    highlight.setBackground(palette().brush(QPalette::Highlight));
    highlight.setForeground(palette().brush(QPalette::HighlightedText));
    selections.append({LayoutIndex(from), LayoutIndex(to) - LayoutIndex(from), highlight});
  }
  painter.setPen(palette().color(QPalette::Text));
  const QPointF at = LayoutOrigin();
  shown.layout.draw(&painter, at, selections);
  if (caret_.Shown() && hasFocus()) {
    // The input method's cursor moves the caret inside the preedit. Its width of 1 is the pixel
    // that UpdateViewWidth() keeps free.
    shown.layout.drawCursor(&painter, at, LayoutIndex(selected.caret) + preedit_.cursor, 1);
  }
}

void LineBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateViewWidth();
}

void LineBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    // Sets the view width as well; a new style changes only the frame and margins, so the advances
    // can stay.
    MeasureFont();
  } else if (event->type() == QEvent::StyleChange) {
    UpdateViewWidth();
  }
  QWidget::changeEvent(event);
}

void LineBox::Changed() {
  RestartCaretBlink();
  update();
  // Makes the input method ask again for the caret's rectangle and the text around it.
  updateMicroFocus();
  TellScreenReaders(this, model_, toldVersion_);
}

void LineBox::RestartCaretBlink() {
  caret_.Restart(this, hasFocus());
}

void LineBox::timerEvent(QTimerEvent* event) {
  if (caret_.Blink(*event)) {
    // Just the caret's strip is repainted, with a pixel to spare on either side.
    update(CaretRect().adjusted(-1, 0, 1, 0));
  } else if (event->timerId() == scrollTimer_.timerId()) {
    AutoScroll();
  } else {
    QWidget::timerEvent(event);
  }
}

// Lets the handler see the typed text one UTF-16 unit at a time before the key is acted on. Keys
// without text, such as the arrows, bypass it. If it drops every unit, nothing reaches the model.
void LineBox::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  if (!keyPressHandler_ || typed.isEmpty()) {
    HandleKey(event);
    return;
  }
  QString passed;
  for (const QChar character : typed) {
    char16_t key = character.unicode();
    keyPressHandler_(key);
    if (key != 0) {
      passed += QChar(key);
    }
  }
  // Unchanged text keeps the original event, whose key code HandleKey() needs for Backspace and
  // the shortcuts.
  if (passed == typed) {
    HandleKey(event);
  } else if (!passed.isEmpty()) {
    // Altered text travels under an unknown key, so that HandleKey() goes by the new text and not
    // by the old key: a Backspace turned into a letter must not delete.
    QKeyEvent changed(event->type(), Qt::Key_unknown, event->modifiers(), passed,
                      event->isAutoRepeat(), static_cast<quint16>(passed.size()));
    HandleKey(&changed);
  }
}

bool LineBox::HandleShortcut(QKeyEvent* event) {
  using Step = engine::LineModel::Step;
  const EditCommand command = EditCommandOf(*event);
  if (command == EditCommand::kNone) {
    return false;
  }
  if (command != EditCommand::kDeleteWordBefore && command != EditCommand::kDeleteWordAfter) {
    return RunEditAction(command, EditActions());
  }
  const bool before = command == EditCommand::kDeleteWordBefore;
  // Without a selection, the stretch up to the word boundary is selected first, so the ordinary
  // deletion below removes it. An existing selection is used as it stands.
  if (model_.Selected().Empty()) {
    model_.Move(before ? Step::kWordLeft : Step::kWordRight, true);
  }
  if (before) {
    model_.Backspace();
  } else {
    model_.Delete();
  }
  Changed();
  return true;
}

void LineBox::HandleKey(QKeyEvent* event) {
  // Commands come first, so that a combination with Backspace or Delete is not taken for the plain
  // key below.
  if (HandleShortcut(event)) {
    event->accept();
    return;
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool control = (modifiers & Qt::ControlModifier) != 0;
  const bool shift = (modifiers & Qt::ShiftModifier) != 0;
  using Step = engine::LineModel::Step;
  // Shift extends the selection from its anchor instead of just moving the caret.
  const auto move = [this, shift](Step step) {
    model_.Move(step, shift);
    Changed();
  };
  switch (event->key()) {
    case Qt::Key_Left:
      move(control ? Step::kWordLeft : Step::kLeft);
      break;
    case Qt::Key_Right:
      move(control ? Step::kWordRight : Step::kRight);
      break;
    case Qt::Key_Home:
      move(Step::kHome);
      break;
    case Qt::Key_End:
      move(Step::kEnd);
      break;
    case Qt::Key_Backspace:
      model_.Backspace();
      Changed();
      break;
    case Qt::Key_Delete:
      model_.Delete();
      Changed();
      break;
    default:
      // Enter, Escape and the keys a single line has no use for go on to the
      // parent, as a line edit lets them.
      if (!TypesText(*event)) {
        event->ignore();
        return;
      }
      model_.Type(ViewOf(event->text()));
      Changed();
      break;
  }
  event->accept();
}

void LineBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    // On platforms with a separate mouse selection, such as X11, a middle click puts the caret
    // under the pointer and pastes that selection there.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
      FinishComposition(preedit_);
      model_.Select(
          {PositionAt(qRound(event->position().x())), PositionAt(qRound(event->position().x()))});
      const QString pasted = QApplication::clipboard()->text(QClipboard::Selection);
      if (!pasted.isEmpty()) {
        model_.Paste(ViewOf(pasted));
      }
      Changed();
    }
    event->ignore();
    return;
  }
  // The composition stays where it was typed, before the caret moves.
  FinishComposition(preedit_);
  // Looked up after the composition has ended, since a commit changes the text and the layout.
  const int position = PositionAt(qRound(event->position().x()));
  const engine::Selection selected = model_.Selected();
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  // Shift keeps the old anchor and stretches the selection to the click.
  model_.Select({extend ? selected.anchor : position, position});
  dragging_ = true;
  Changed();
}

void LineBox::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || (event->buttons() & Qt::LeftButton) == 0) {
    return;
  }
  dragX_ = qRound(event->position().x());
  const QRect area = TextRect();
  if (dragX_ < area.left() || dragX_ > area.right()) {
    if (!scrollTimer_.isActive()) {
      // The first step is taken at once and the timer repeats it. While it runs, further moves
      // outside only update dragX_, so the pointer's speed does not set the scrolling speed.
      scrollTimer_.start(kAutoScrollMs, this);
      AutoScroll();
    }
    return;
  }
  scrollTimer_.stop();
  model_.Select({model_.Selected().anchor, PositionAt(dragX_)});
  Changed();
}

void LineBox::AutoScroll() {
  if (!dragging_) {
    scrollTimer_.stop();
    return;
  }
  const QRect area = TextRect();
  const std::u16string_view text = model_.Text();
  const engine::Selection selected = model_.Selected();
  // A step further per tick the further the pointer is beyond the edge.
  const int distance = dragX_ < area.left() ? area.left() - dragX_ : dragX_ - area.right();
  // At 5 pixels beyond the edge this is 1 character per tick, at 40 pixels 1 + 40 / 16 = 3.
  const int steps = 1 + distance / 16;
  int caret = selected.caret;
  if (dragX_ < area.left()) {
    // Starting from the view's edge makes the first tick scroll, instead of walking the caret
    // through text already visible. The steps stop at the start of the text, where
    // PreviousPosition() clamps.
    caret = std::min(caret, model_.Origin());
    for (int step = 0; step < steps; ++step) {
      caret = engine::PreviousPosition(text, caret);
    }
  } else {
    // The same for the right edge, with the text's end as the limit.
    caret = std::max(caret, PositionAt(area.right()));
    for (int step = 0; step < steps; ++step) {
      caret = engine::NextPosition(text, caret);
    }
  }
  model_.Select({selected.anchor, caret});
  Changed();
}

void LineBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  dragging_ = false;
  scrollTimer_.stop();
  QClipboard* clipboard = QApplication::clipboard();
  // Published once the button is up, so a drag does not rewrite the mouse selection at every move.
  if (clipboard->supportsSelection() && hasSelectedText()) {
    clipboard->setText(selectedText(), QClipboard::Selection);
  }
}

void LineBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  model_.SelectWordAt(PositionAt(qRound(event->position().x())));
  // Otherwise a small move before the release would replace the selected word with a selection by
  // characters.
  dragging_ = false;
  Changed();
}

void LineBox::focusInEvent(QFocusEvent* event) {
  // As a line edit: arriving by the keyboard selects the whole text.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
      reason == Qt::ShortcutFocusReason) {
    model_.SelectAll();
  }
  QWidget::focusInEvent(event);
  Changed();
}

void LineBox::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  // The selection survives a switch to another window and an opened popup; the context menu's cut
  // and copy depend on it. Other losses of focus collapse it to the caret.
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
    const int caret = model_.Selected().caret;
    model_.Select({caret, caret});
  }
  preedit_ = {};
  caret_.Stop();
  QWidget::focusOutEvent(event);
  update();
}

QMenu* LineBox::CreateContextMenu() {
  const QMimeData* clipboard = QApplication::clipboard()->mimeData();
  EditMenuState state;
  state.canUndo = model_.CanUndo();
  state.canRedo = model_.CanRedo();
  state.hasSelection = hasSelectedText();
  state.canPaste = clipboard != nullptr && clipboard->hasText();
  // Offered only when there is text and not all of it is selected yet.
  state.canSelectAll = model_.Size() > 0 && selectionLength() < model_.Size();
  return MakeEditMenu(state, EditActions(), this);
}

EditMenuActions LineBox::EditActions() {
  // Matched by position, so the order has to follow the members of EditMenuActions. The lambdas
  // capture this and must not outlive the box.
  return {[this] { undo(); },     [this] { redo(); },  [this] { cut(); },
          [this] { copy(); },     [this] { paste(); }, [this] { deleteSelection(); },
          [this] { selectAll(); }};
}

void LineBox::contextMenuEvent(QContextMenuEvent* event) {
  // popup() returns at once, unlike exec(), so the menu has to outlive this call.
  CreateContextMenu()->popup(event->globalPos());
  event->accept();
}

void LineBox::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
    if (event->replacementLength() > 0) {
      const int caret = model_.Selected().caret;
      // The replaced range is relative to the caret: with the caret at 10, a start of -3 and a
      // length of 2 select [7, 9) for the typed text to replace.
      const int start = caret + event->replacementStart();
      model_.Select({start, start + event->replacementLength()});
    }
    model_.Type(ViewOf(event->commitString()));
  }
  // Set after the commit, so the next preedit appears at the caret the committed text leaves. An
  // event without preedit text clears it.
  preedit_ = PreeditOf(*event);
  Changed();
  event->accept();
}

QVariant LineBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  const engine::Selection selected = model_.Selected();
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      return CaretRect();
    case Qt::ImAnchorRectangle: {
      const QRect anchor = CharacterRect(selected.anchor);
      // An anchor that is scrolled away or at the end of the text has no character box, so the
      // caret's box is given instead.
      return anchor.isEmpty() ? CaretRect() : anchor;
    }
    case Qt::ImFont:
      return font();
    case Qt::ImHints:
      return static_cast<int>(inputMethodHints());
    case Qt::ImReadOnly:
      return false;
    default: {
      const QVariant surrounding = SurroundingTextQuery(query, model_.Text(), selected);
      // Queries that the shared answers do not cover fall through to QWidget.
      return surrounding.isValid() ? surrounding : QWidget::inputMethodQuery(query);
    }
  }
}

}  // namespace textview
