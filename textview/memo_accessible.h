#pragma once

#include "textview/text_accessible.h"

namespace textview {

class MemoView;

// A memo as screen readers see it: a multi-line editable text whose lines are
// the shown rows and whose paragraphs run between line breaks.
class MemoAccessible : public TextAccessible {
 public:
  explicit MemoAccessible(MemoView* memo);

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
  MemoView* Memo() const;
};

// Makes screen readers see every MemoView through MemoAccessible.
void InstallMemoAccessibility();

}  // namespace textview
