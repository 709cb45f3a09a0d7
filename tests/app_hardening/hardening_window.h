#pragma once

#include <memory>
#include <string>

#include <QPoint>
#include <QString>
#include <QStringList>

#include "app/digital_tools_window.h"

class QTimer;

namespace textview {
class LineBox;
class MemoView;
}  // namespace textview

namespace hardening {

// The names of the single-line boxes, in layout order.
inline const QStringList kLineEdits = {"txtPos",        "txtSelect",  "txt10",
                                       "txtTrueSelect", "txt10Tools", "txt16Tools"};
inline const QStringList kButtons = {"btFormat", "btAdd", "btSearch", "btConv10to16",
                                     "btConv16to10"};

// One shown window, driven the way a user drives it. A modal box or a popup
// menu that opens is recorded and closed at once, so that a test never waits
// on one and can tell that a handler let an error escape.
class HardeningWindow {
 public:
  HardeningWindow();
  ~HardeningWindow();

  app::DigitalToolsWindow& Window() const { return *window_; }
  textview::MemoView* Data() const;
  textview::MemoView* Notes() const;
  textview::LineBox* Line(const QString& name) const;

  // The texts as the logic counts them: lines joined by CR LF, every
  // character as stored.
  std::u16string DataText() const;
  std::u16string NoteText() const;
  QString StatusPanel2() const;

  // Through the clipboard, at the caret, as Ctrl+V does.
  void Paste(const QString& text) const;
  // Through the clipboard over the whole notes.
  void ReplaceNotes(const QString& text) const;
  void Press(const QString& button) const;
  void PressEnterInDecimalBox() const;
  void Choose(const QString& group, int index) const;
  void ToggleSign() const;
  // At a position as the logic counts it (CR LF is two).
  void ClickData(int position) const;
  // From the start of the data text to below its end, released outside the
  // text area: the whole text selected and analysed without snapping.
  void DragOverAllData() const;
  // Ctrl+A, then a right click inside the text area: the whole text, however
  // long, analysed without snapping. The context menu that opens is closed.
  void SelectAllDataAndRightClick() const;

  // Every modal box that opened so far, by its text or class: a handler let
  // an error escape.
  const QStringList& ModalsSeen() const { return modals_; }
  int PopupsClosed() const { return popups_; }

 private:
  QPoint PointAt(int position) const;
  void CloseModals();

  std::unique_ptr<app::DigitalToolsWindow> window_;
  QTimer* modalWatch_;
  QStringList modals_;
  int popups_ = 0;
};

// "\uXXXX" for every character outside printable ASCII, for failure output.
QString Escaped(const std::u16string& text);

}  // namespace hardening
