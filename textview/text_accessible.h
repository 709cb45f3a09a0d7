#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

#include "textview/engine/edit_history.h"
#include "textview/engine/text_change.h"

namespace textview {

// A text view as screen readers see it: an editable text with its caret and
// selection, the text by character, word, line and paragraph around an
// offset, character rectangles, and edits. Offsets are the view's positions,
// UTF-16 code units (a CR LF counts two). What differs between the views,
// where their lines lie and where characters are drawn, the subclass gives;
// nothing here walks more of a long text than an answer holds.
class TextAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  TextAccessible(QWidget* view, bool multiLine);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text type) const override;
  void setText(QAccessible::Text type, const QString& text) override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 protected:
  virtual std::u16string_view Text() const = 0;
  virtual engine::Selection Selected() const = 0;
  virtual void Select(int anchor, int caret) = 0;
  virtual void Replace(int start, int end, const QString& text) = 0;
  virtual void Show(int start, int end) = 0;
  // [start, end) of the shown line and of the paragraph around an offset.
  virtual std::pair<int, int> LineAt(int offset) const = 0;
  virtual std::pair<int, int> ParagraphAt(int offset) const = 0;
  // The character's box in the widget's coordinates; empty where not shown.
  virtual QRect CharacterBox(int offset) const = 0;
  // The offset under a point of the widget, or -1 where no text is shown.
  virtual int OffsetAt(const QPoint& widgetPoint) const = 0;

 private:
  // The unit of the boundary type around an offset: [start, end).
  std::pair<int, int> UnitAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
  QString Unit(std::pair<int, int> unit, int* startOffset, int* endOffset) const;

  bool multiLine_;
};

// Makes Qt build an Accessible for every widget of exactly the class View
// (not of a subclass, which may answer otherwise); once per process.
template <typename View, typename Accessible>
void InstallTextAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(
        [](const QString& /*className*/, QObject* object) -> QAccessibleInterface* {
          return object->metaObject() == &View::staticMetaObject
                     ? new Accessible(static_cast<View*>(object))
                     : nullptr;
        });
    return true;
  }();
  (void)installed;
}

// A change of a view's text as screen readers are told it: where, the text
// removed and the text inserted. Screen readers take the lengths from the
// texts: a removed text too long to have been kept is told as as many spaces,
// as Qt's own text edits tell every removal.
struct TextUpdate {
  int position = 0;
  QString removed;
  QString inserted;

  bool operator==(const TextUpdate&) const = default;
};
TextUpdate DescribeTextChange(std::u16string_view now, const engine::TextChange& change);

// Tells screen readers how a view's text changed (change.extent in the text
// as it is now).
void TellTextChange(QWidget* view, std::u16string_view now, const engine::TextChange& change);
// Tells screen readers where a view's caret and selection are.
void TellSelection(QWidget* view, engine::Selection selection);

// Tells screen readers of a view after input or a write of the logic: the
// change of its text when its version moved on from `toldVersion`, then its
// caret and selection. Costs nothing while no screen reader listens.
template <typename Model>
void TellScreenReaders(QWidget* view, const Model& model, std::uint64_t& toldVersion) {
  if (!QAccessible::isActive()) {
    return;
  }
  if (model.TextVersion() != toldVersion) {
    toldVersion = model.TextVersion();
    TellTextChange(view, model.Text(), model.LastChange());
  }
  TellSelection(view, model.Selected());
}

}  // namespace textview
