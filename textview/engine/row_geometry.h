#pragma once

#include <string_view>

#include "textview/engine/advance_table.h"
#include "textview/engine/row_index.h"

namespace textview::engine {

// Where positions stand across a row, in 1/64 pixel from the row's start: what
// the caret's vertical steps need. The view answers from the rows it lays
// out; AdvanceGeometry answers from the advance table alone.
class RowGeometry {
 public:
  virtual ~RowGeometry() = default;
  // The caret's x before the character at the position, which lies on the
  // row (its end included).
  virtual int XOf(int row, int position) const = 0;
  // The position on the row nearest to x; past the row's last character, the
  // row's content end, or its end where the row wraps.
  virtual int PositionAt(int row, int x) const = 0;
};

// Geometry from the advances, as the rows were wrapped.
class AdvanceGeometry : public RowGeometry {
 public:
  AdvanceGeometry(std::u16string_view text, const RowIndex& rows, AdvanceTable& advances)
      : text_(text), rows_(rows), advances_(advances) {}

  int XOf(int row, int position) const override;
  int PositionAt(int row, int x) const override;

 private:
  std::u16string_view text_;
  const RowIndex& rows_;
  AdvanceTable& advances_;
};

}  // namespace textview::engine
