#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <QFont>
#include <QTextLayout>

#include "textview/engine/memo_model.h"
#include "textview/engine/row_geometry.h"

class QPaintDevice;

namespace textview {

// The rows of a memo as Qt lays them out, one QTextLayout of one line per row,
// made when a row is first painted or measured and kept while the text, the
// wrap width and the font stay. Only the rows on screen, and the rows that a
// caret step lands on, are ever laid out, and of a row only what can be seen:
// spaces and tabs that hang far past the width (a run of a million, say) are
// left out, and positions among them are measured from the advance table.
class MemoRowLayouts : public engine::RowGeometry {
 public:
  MemoRowLayouts(const engine::MemoModel& model, engine::AdvanceTable& advances,
                 QPaintDevice* device);

  void SetFont(const QFont& font);
  // The row's layout, its line at the origin: the row's characters up to its
  // content end or up to LaidOutEnd.
  const QTextLayout& Of(int row) const;
  // Where the row's layout ends.
  int LaidOutEnd(int row) const;
  // A layout made for one paint only: the row with the input method's
  // uncommitted text shown at the caret.
  std::unique_ptr<QTextLayout> WithPreedit(int row, int caret, const QString& preedit) const;

  // The caret's x on the row, in pixels.
  qreal CaretX(int row, int position) const;
  // The position nearest to x (pixels) on the row; past its characters, the
  // content end, or the row's end where it wraps.
  int PositionAtX(int row, qreal x) const;

  int XOf(int row, int position) const override;
  int PositionAt(int row, int x) const override;

 private:
  std::unique_ptr<QTextLayout> Make(int row, int caret, const QString& preedit) const;
  // The end of what can be seen of the row from its start to its content end.
  int VisibleEnd(int start, int contentEnd) const;
  // The x (1/64 pixel) of a position past the laid-out part of the row.
  int HangingX(int row, int position) const;
  void Forget() const;

  const engine::MemoModel& model_;
  engine::AdvanceTable& advances_;
  QPaintDevice* device_;
  QFont font_;
  mutable std::unordered_map<int, std::unique_ptr<QTextLayout>> layouts_;
  mutable std::uint64_t revision_ = 0;
  mutable int width_ = -1;
};

}  // namespace textview
