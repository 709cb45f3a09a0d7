#pragma once

#include "textview/text_accessible.h"

namespace textview {

class LineBox;

// A line box as screen readers see it: a single-line editable text, whose
// shown characters have boxes where they are drawn.
class LineBoxAccessible : public TextAccessible {
 public:
  explicit LineBoxAccessible(LineBox* box);

 protected:
  std::u16string_view Text() const override;
  engine::Selection Selected() const override;
  void Select(int anchor, int caret) override;
  void Replace(int start, int end, const QString& text) override;
  void Show(int start, int end) override;
  std::pair<int, int> LineAt(int offset) const override;
  std::pair<int, int> ParagraphAt(int offset) const override;
  QRect CharacterBox(int offset) const override;
  int OffsetAt(const QPoint& widgetPoint) const override;

 private:
  LineBox* Box() const;
};

// Makes Qt build a LineBoxAccessible for every line box; once per process.
void InstallLineBoxAccessibility();

}  // namespace textview
