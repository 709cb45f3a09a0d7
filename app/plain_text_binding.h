#pragma once

#include <optional>
#include <string>

#include <QObject>

#include "analysis/text_control.h"
#include "app/line_break_map.h"

class QTextDocument;

namespace app {

class MemoEdit;

// Moves a multi-line text box's text and selection between its QPlainTextEdit
// and the logic's TextControl, which counts a line break as CR LF. Lives as a
// child of the edit.
class PlainTextBinding : public QObject {
  Q_OBJECT

 public:
  explicit PlainTextBinding(MemoEdit* edit);

  // Loads the widget into the control: the text only when the document has
  // changed since the last load (a click on a large text must not copy it),
  // the selection always. While the widget still shows the selection that
  // Apply gave it, the control gets that exact selection back, also where it
  // ends between CR and LF, which the document cannot show.
  void Load(analysis::TextControl& control);

  // Applies what the logic changed: a replaced text as one undoable edit, then
  // the selection; it scrolls only where the logic asked for the selection's
  // end to be shown, or after replacing the text.
  void Apply(analysis::TextControl& control);

 private:
  void OnContentsChange(int position, int removed, int added);
  const LineBreakMap& Map();
  void ReplaceText(const std::u16string& text);
  void ShowSelection(int start, int length, bool scroll);

  struct KeptSelection {
    int anchor;
    int position;
    int start;
    int length;
  };

  MemoEdit* edit_;
  bool textStale_ = true;
  std::optional<LineBreakMap> map_;
  std::optional<KeptSelection> kept_;
};

// The document's blocks joined by CR LF, every character as stored:
// QTextDocument::toPlainText() would turn U+00A0 into a space.
std::u16string LogicText(const QTextDocument& document);

LineBreakMap LineBreakMapOf(const QTextDocument& document);

}  // namespace app
