#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QBasicTimer>
#include <QWidget>

#include "textview/caret_blink.h"
#include "textview/edit_menu.h"
#include "textview/engine/line_model.h"
#include "textview/input_method.h"

class QMenu;
class QStyleOptionFrame;
class QTextLayout;

namespace analysis {
class TextControl;
}

namespace textview {

// A single-line text box on the logic's own TextControl: the control's text
// is the document, edited in place, so a text of many megabytes is never
// copied to be shown. Only the visible part is laid out and painted, control
// characters as their visible pictures. Framed, edited and selected like a
// line edit, with a Chinese context menu, input methods and an editable text
// for screen readers; Enter inserts nothing and Tab moves the focus.
class LineBox : public QWidget {
  Q_OBJECT

 public:
  // Gets every typed character before the box handles it; it may change the
  // character, and one it sets to 0 is dropped.
  using KeyPressHandler = std::function<void(char16_t& key)>;

  LineBox(analysis::TextControl& control, QWidget* parent = nullptr);
  ~LineBox() override;

  void SetKeyPressHandler(KeyPressHandler handler);

  // Applies what a handler of the logic wrote into the control: a replaced
  // text clears the undo history and is shown from its start.
  void ApplyLogicChanges();

  const engine::LineModel& Model() const { return model_; }

  // As a line edit has them, for the window's users and tests. setText is a
  // program's write: the history is cleared and the caret goes to the end.
  QString text() const;
  void setText(const QString& text);
  QString selectedText() const;
  bool hasSelectedText() const;
  int cursorPosition() const;
  int selectionStart() const;
  int selectionLength() const;

  // Selects from the anchor to the caret and shows the caret.
  void SelectRange(int anchor, int caret);
  // Replaces [start, end) as one undo step, the caret after the new text.
  void ReplaceRange(int start, int end, const QString& text);
  // Scrolls so that as much as fits of [start, end) shows, its start first.
  void ShowRange(int start, int end);

  // Where the characters stand, in the widget's coordinates: the box of the
  // character at a position, empty when it is not shown; the position nearest
  // to x; the caret's box.
  QRect CharacterRect(int position) const;
  int PositionAt(int x) const;
  QRect CaretRect() const;
  // The part of the widget that shows the text.
  QRect TextRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 public slots:
  void selectAll();
  void copy() const;
  void cut();
  void paste();
  void undo();
  void redo();
  void deleteSelection();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  struct Shown;

  void InitStyleOption(QStyleOptionFrame* option) const;
  void HandleKey(QKeyEvent* event);
  bool HandleShortcut(QKeyEvent* event);
  // What the edit menu and the keys of its commands do.
  EditMenuActions EditActions();
  QMenu* CreateContextMenu();
  void MeasureFont();
  void UpdateViewWidth();
  // After every change of the text, the selection or the view.
  void Changed();
  void RestartCaretBlink();
  void AutoScroll();
  const Shown& ShownPart() const;
  int LayoutIndex(int position) const;
  QPointF LayoutOrigin() const;

  engine::AdvanceTable advances_;
  engine::LineModel model_;
  KeyPressHandler keyPressHandler_;
  mutable std::unique_ptr<Shown> shown_;
  Preedit preedit_;
  CaretBlink caret_;
  QBasicTimer scrollTimer_;
  int dragX_ = 0;
  bool dragging_ = false;
  std::uint64_t toldVersion_ = 0;  // the text's version screen readers know
};

}  // namespace textview
