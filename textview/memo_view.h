#pragma once

#include <cstdint>
#include <functional>

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>

#include "analysis/text_control.h"
#include "textview/caret_blink.h"
#include "textview/edit_menu.h"
#include "textview/engine/advance_table.h"
#include "textview/engine/memo_model.h"
#include "textview/input_method.h"
#include "textview/memo_row_layouts.h"

class QMenu;

namespace textview {

// A multi-line text box that stays instant on texts of many megabytes. Its
// document is the logic's own TextControl, edited in place: the rows of the
// wrapped text are indexed once and kept up to date from each edit, and only
// the rows on screen are laid out and painted. A line break is CR LF, as the
// logic counts it, and the selection is the logic's, exactly, also where it
// begins or ends between CR and LF.
//
// It reports each mouse-button release once its own handling of the release
// is done, and says whether the release completes a click: a left press that
// was not the second press of a double-click, released inside the viewport.
// A right-button release is reported first and then opens the edit menu.
class MemoView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit MemoView(analysis::TextControl& text, QWidget* parent = nullptr);
  ~MemoView() override;

  const engine::MemoModel& Model() const { return model_; }

  // Applies what a handler of the logic changed: a replaced text (one undo
  // step), a selection, and the scroll to the selection's end where the logic
  // asked for it.
  void ApplyLogicChanges();

  // Adds the caller's items to the edit menu before it opens.
  void SetContextMenuExtension(std::function<void(QMenu&)> extend);

  // Where the caret stands before the character at the position, in the
  // viewport's coordinates: one row high, one pixel wide.
  QRect CaretRect(int position) const;
  // The box of the character at the position on the row that holds it, in
  // the viewport's coordinates, wherever the caret stands.
  QRect CharacterRect(int position) const;
  // The position under a point of the viewport, and whether it stands at the
  // end of a wrapped row rather than at the start of the next one.
  struct Hit {
    int position;
    bool upstream;
  };
  Hit HitAt(const QPoint& viewportPoint) const;

  // The edits of the edit menu and of the keys, for the menu, accessibility
  // and tests.
  void Copy() const;
  void Cut();
  void Paste();
  void DeleteSelection();
  void SelectAll();
  void Undo();
  void Redo();
  // Replaces [start, end) by the text, its line breaks made CR LF, as one
  // step of the history: an edit made on the user's behalf.
  void ReplaceRange(int start, int end, const QString& replacement);
  void SetSelection(int anchor, int caret);
  // Scrolls [start, end) into view, its start first; the selection stays.
  void ShowRange(int start, int end);

 signals:
  void mouseReleased(bool completesClick);
  // The text changed, by the user or by the logic.
  void textChanged();
  // The selected range changed (its ends, not the direction), by the user or
  // by the logic; a drag reports each step.
  void selectionChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  bool HandleShortcut(QKeyEvent* event);
  // What the edit menu and the keys of its commands do.
  EditMenuActions EditActions();
  bool HandleMove(QKeyEvent* event);
  void AfterEdit();
  void AfterCaretMove();
  // Emits selectionChanged when the selected range is not the one last reported.
  void ReportSelection();
  void UpdateFontMetrics();
  // Wraps the rows again at the viewport's width, and with `newAdvances` from
  // the advance table, keeping the first character shown in the top row.
  void Rewrap(bool newAdvances);
  void UpdateScrollBars();
  int TopRow() const;
  int VisibleRows() const;
  int RowTop(int row) const;
  int RowAtY(int y) const;
  void EnsureCaretVisible();
  void EnsureRowVisible(int row);
  void RestartBlink();
  void DragTo(const QPoint& viewportPoint);
  void OpenContextMenu(const QPoint& globalPosition);
  void PaintRow(QPainter& painter, int row, const QRect& area) const;
  // Where the caret is drawn: inside the preedit text where the input method
  // composes, else before the character at the caret.
  QRect DrawnCaretRect() const;
  void NotifyAccessibility();

  engine::AdvanceTable advances_;
  engine::MemoModel model_;
  MemoRowLayouts layouts_;
  std::function<void(QMenu&)> extendMenu_;
  int rowHeight_ = 1;
  qreal ascent_ = 0;
  bool pressed_ = false;  // a single left press awaits its release
  bool dragging_ = false;
  QPoint dragPoint_;
  QBasicTimer autoScroll_;
  CaretBlink caret_;
  Preedit preedit_;
  std::uint64_t reportedVersion_ = 0;
  engine::Selection reportedSelection_;
  std::uint64_t toldVersion_ = 0;
};

}  // namespace textview
